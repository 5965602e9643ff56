#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/item_counts.h"
#include "engine/core/color.h"
#include "engine/core/json.h"
#include "engine/core/vec2.h"
#include "engine/physics/character_body_2d.h"

class AnimatedSprite2D;
class CollisionShape2D;

// One monster of the world: a kinematic body that idles at home, chases the
// nearest player in reach, winds up a strike on a marked circle, recovers,
// and walks home when its prey runs off too far. Five kinds share this code
// and differ only by their rows of KINDS and SPRITES.
//
// Where the world is authoritative (solo play, the server) the world steps
// every enemy with `step`; on a client each enemy is a replica that shows the
// server's rows and glides toward the reported position. The state machine,
// the movement, the damage and the rows need nothing a server lacks; the
// pictures are loaded only once the tree draws.
class TalvaneEnemy : public CharacterBody2D {
public:
    // The numbers travel on the wire.
    enum class State : int64_t { IDLE = 0, CHASE = 1, WINDUP = 2, RECOVER = 3, RETURN = 4, DEAD = 5 };

    // Who a player is to the enemies: "local" in solo play, a peer id online.
    using Key = std::variant<std::string, int64_t>;
    // A player who may be attacked in this step.
    struct Target {
        Key key;
        Vec2 position;
    };
    // A player struck in this step.
    struct Hit {
        Key key;
        int64_t damage = 0;
        bool operator==(const Hit&) const = default;
    };

    struct Kind {
        std::string_view id;
        std::string_view label;
        int64_t health;
        double speed;         // px/s chasing
        double return_speed;  // px/s going home, never slowed
        double aggro;         // notices prey nearer than this to itself
        double leash;         // never takes or keeps prey farther than this from home
        double strike;        // starts a wind-up this near its target
        double windup;        // s
        double recover;       // s
        double hit;           // radius of the strike circle
        int64_t damage;
        double respawn;  // s; the largest values mean never on its own
        std::string_view loot_item;
        int64_t loot_count;
        std::string_view defeat;
        std::string_view loot_name;

        // What the killer is given.
        ItemCounts loot() const { return ItemCounts{{std::string(loot_item), loot_count}}; }
    };

    struct Sprite {
        std::string_view id;
        std::string_view sheet;  // prefix of the strip files
        double scale;
        double body_radius;
        double bar_top;  // top of the health bar, negative above the feet
        double shadow_radius;
        Color tint;  // white for none
    };

    // The first row is also the default kind.
    static constexpr std::array<Kind, 5> KINDS{{
        {"slime", "Gobelin", 30, 34.0, 52.0, 72.0, 130.0, 20.0, 0.7, 1.0, 17.0, 8, 20.0, "slime_gel", 1,
         "Gobelin vaincu !", "gelée visqueuse"},
        {"guardian", "Gobelin doré", 70, 26.0, 44.0, 80.0, 120.0, 24.0, 0.95, 1.3, 22.0, 15, 40.0, "golden_resin", 1,
         "Gobelin doré vaincu !", "résine dorée"},
        {"golem", "Squelette des ruines", 150, 19.0, 40.0, 78.0, 130.0, 26.0, 1.15, 1.5, 25.0, 22, 60.0, "rune_stone",
         1, "Squelette des ruines vaincu !", "pierre runique"},
        {"crypt_lord", "Seigneur des os", 320, 22.0, 44.0, 90.0, 110.0, 28.0, 1.0, 1.2, 28.0, 20, 1000000000.0,
         "rune_stone", 1, "Le Seigneur des os s'effondre ! Le coffre de la crypte est à vous.", "pierre runique"},
        {"abyssal", "Ombre de l'Abysse", 55, 30.0, 50.0, 90.0, 140.0, 22.0, 0.8, 1.0, 20.0, 12, 1000000000.0,
         "abyss_shard", 1, "Ombre de l'Abysse dissipée !", "éclat de l'Abysse"},
    }};

    static constexpr std::array<Sprite, 5> SPRITES{{
        {"slime", "goblin", 1.0, 6.0, -22.0, 7.0, Color::white()},
        {"guardian", "goblin_gold", 1.35, 8.0, -28.0, 9.0, Color::white()},
        {"golem", "skeleton", 1.6, 10.0, -34.0, 11.0, Color::white()},
        {"crypt_lord", "skeleton", 2.2, 13.0, -46.0, 15.0, Color::white()},
        {"abyssal", "goblin", 1.2, 7.0, -24.0, 8.0, Color(0.62f, 0.45f, 1.0f)},
    }};

    static constexpr std::string_view FOLDER = "assets/licensed/sunnyside/enemies/";
    static constexpr Vec2i FRAME{96, 64};
    // The frame's centre sits this many sheet pixels above the feet.
    static constexpr double SPRITE_LIFT = 7.0;
    // The body circle's centre sits this far above the feet.
    static constexpr double BODY_LIFT = 3.0;
    static constexpr double FLASH_TIME = 0.18;
    // Home counts as reached nearer than this.
    static constexpr double HOME_REACHED = 3.0;
    // A received position farther than this is jumped to rather than glided to.
    static constexpr double SNAP_DISTANCE = 60.0;
    // Rate of the replica's glide: each step closes 1 - e^(-rate * step) of the gap.
    static constexpr double GLIDE_RATE = 18.0;
    static constexpr std::string_view GROUP = "enemies";

    // The row of a kind id; an unknown id gives the first row.
    static const Kind& kind_row(std::string_view id);
    static const Sprite& sprite_row(std::string_view id);
    // Game path of one strip ("idle", "walk", "attack", "death") of a kind's sheet.
    static std::string sheet_path(std::string_view kind, std::string_view strip);

    explicit TalvaneEnemy(std::string name = "Enemy");

    // Fields the world, the skills and the session write directly.
    int64_t net_id = -1;    // place in the world's enemy list
    Vec2 spawn;             // home; still (0, 0) on entering the tree, it becomes the position
    double slow_time = 0.0;  // s of half-speed chasing left
    bool network_replica = false;

    // Sets the kind (an unknown one becomes "slime") and full health.
    void configure(std::string_view value);
    int64_t max_health() const { return _spec->health; }
    // Neither dead nor dormant.
    bool alive() const { return _state != State::DEAD && !_dormant; }
    // Home, full health, idle, no timer, no target, at rest.
    void reset();

    // One fixed-rate step of the state machine; the players struck in it.
    // A replica or a dormant enemy changes nothing and strikes nobody.
    std::vector<Hit> step(double delta, const std::vector<Target>& targets);
    // True when this damage killed the enemy. Nothing happens (false) to an
    // enemy that is dead, dormant or a replica, or for an amount of 0 or less.
    bool take_damage(int64_t amount, const Key& attacker);

    // [net_id, [x, y], health, state, timer, [x, y] of the strike circle].
    Value network_state() const;
    // Takes a row from the server. The whole row is ignored unless it has six
    // elements: a whole number, a finite point, three finite numbers and a
    // finite point. Health and state are limited to their ranges, the timer
    // to 0 or more.
    void apply_network_state(const Value& data);

    const std::string& kind() const { return _kind; }
    const Kind& spec() const { return *_spec; }
    int64_t health() const { return _health; }
    State state() const { return _state; }
    double timer() const { return _timer; }
    Vec2 telegraph() const { return _telegraph; }
    const std::optional<Key>& target_key() const { return _target_key; }
    Vec2 replica_position() const { return _replica_position; }
    double flash() const { return _flash; }
    bool dormant() const { return _dormant; }
    // Hides or shows the enemy at once.
    void set_dormant(bool dormant);

    AnimatedSprite2D* sprite() const { return _sprite; }

protected:
    void _enter_tree() override;
    void _physics_process(double delta) override;
    void _draw(Canvas& canvas) override;

private:
    const Sprite& looks() const { return sprite_row(_kind); }
    // Health falls to `health`: flash, floating number and sound.
    void show_loss(int64_t health);
    void walk(Vec2 toward, double speed, double delta);
    void stop_moving() { set_velocity({}); }
    void glide(double delta);
    void load_pictures();
    void animate();

    std::string _kind = "slime";
    const Kind* _spec = &KINDS.front();
    int64_t _health = KINDS.front().health;
    State _state = State::IDLE;
    double _timer = 0.0;
    Vec2 _telegraph;
    std::optional<Key> _target_key;
    Vec2 _replica_position;
    double _flash = 0.0;
    bool _dormant = false;
    bool _facing_left = false;

    CollisionShape2D* _body = nullptr;
    AnimatedSprite2D* _sprite = nullptr;
};
