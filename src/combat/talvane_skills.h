#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "commerce/rule_result.h"
#include "engine/core/json.h"
#include "engine/core/vec2.h"

class PrototypeProgress;
class TalvaneEnemy;

// The figures of one skill: the table's row, or the copy the talents change.
// Fields a skill lacks are empty; `first` and `dash` are plain flags.
struct SkillRow {
    std::string_view id;
    std::string_view label;
    int64_t cost = 0;      // energy
    double cooldown = 0.0; // s
    // "cone", "circle", "line" reach enemies; "self" the caster; "ally" one
    // player, "allies" every player in range.
    std::string_view shape;
    std::optional<double> range;  // px
    std::optional<double> width;  // of a line, px
    std::optional<double> ahead;  // a circle's centre moved this far forward, px
    std::optional<int64_t> damage;
    bool first = false;  // only the nearest enemy reached
    std::optional<double> slow;  // s of half speed for the enemies hit
    bool dash = false;           // the caster rolls in the cast direction
    std::optional<double> guard; // s of half damage for the caster
    std::optional<int64_t> heal;
    std::optional<int64_t> shield;  // points, for SHIELD_TIME

    constexpr bool operator==(const SkillRow&) const = default;
};

// The guard and shield one player carries, kept by the caller on its own
// clock and never saved.
struct SkillBuffs {
    std::optional<double> guard_until;
    int64_t shield = 0;
    std::optional<double> shield_until;

    bool operator==(const SkillBuffs&) const = default;
};

// Combat classes and their skills: the tables, the cast check, the shapes
// that pick enemies and players, healing, and what the guard and the shield
// take off a blow. The cast itself is run by the callers (solo play, the
// server) with the talent-applied row.
class TalvaneSkills {
public:
    TalvaneSkills() = delete;

    struct ClassRow {
        std::string_view id;
        std::string_view label;
        std::string_view how;
        std::array<std::string_view, 4> skills;  // slots 0 to 3
    };

    // A player a heal or shield may reach. The key is "local" in solo play,
    // a peer id online.
    struct Candidate {
        std::variant<std::string, int64_t> key;
        const PrototypeProgress* progress = nullptr;
        Vec2 position;
    };

    static constexpr double ENERGY_MAX = 100.0;
    static constexpr double ENERGY_REGEN = 12.0;  // per s
    // The class of a new record, and of one whose class is unknown.
    static constexpr std::string_view DEFAULT = "warrior";
    static constexpr double GUARD_FACTOR = 0.5;
    static constexpr double SHIELD_TIME = 8.0;
    // A direction shorter than this aims straight down.
    static constexpr double MIN_AIM = 0.1;
    // Behind its start a line reaches no one.
    static constexpr double LINE_BACK = 4.0;
    // Added to half a line's width: the enemies' own size.
    static constexpr double LINE_SLACK = 6.0;

    static constexpr std::array<std::string_view, 4> ORDER{"warrior", "mage", "archer", "healer"};

    static constexpr std::array<ClassRow, 4> CLASSES{{
        {"warrior", "Guerrier", "Au contact : frappes lourdes, charge et garde.",
         {"heavy_strike", "whirlwind", "charge", "war_cry"}},
        {"mage", "Mage", "À distance : étincelles, givre et barrière.",
         {"spark", "frost_bolt", "nova", "arcane_barrier"}},
        {"archer", "Archer", "De loin : tirs rapides, tir chargé et roulade.",
         {"quick_shot", "charged_shot", "roll", "snare"}},
        {"healer", "Soigneur", "Soutien : soins, cercle de soin et bouclier.",
         {"heal", "holy_ray", "healing_circle", "light_shield"}},
    }};

    static constexpr std::array<SkillRow, 16> SKILLS = [] {
        auto row = [](std::string_view id, std::string_view label, int64_t cost, double cooldown,
                      std::string_view shape) {
            SkillRow r;
            r.id = id;
            r.label = label;
            r.cost = cost;
            r.cooldown = cooldown;
            r.shape = shape;
            return r;
        };
        std::array<SkillRow, 16> t{};
        t[0] = row("heavy_strike", "Frappe lourde", 15, 3.0, "cone");
        t[0].range = 34.0;
        t[0].damage = 22;
        t[1] = row("whirlwind", "Tourbillon", 30, 8.0, "circle");
        t[1].range = 42.0;
        t[1].damage = 14;
        t[2] = row("charge", "Charge", 25, 9.0, "line");
        t[2].range = 72.0;
        t[2].width = 18.0;
        t[2].damage = 12;
        t[2].dash = true;
        t[3] = row("war_cry", "Cri de guerre", 20, 20.0, "self");
        t[3].guard = 6.0;
        t[4] = row("spark", "Étincelle", 10, 1.5, "line");
        t[4].range = 130.0;
        t[4].width = 12.0;
        t[4].damage = 13;
        t[4].first = true;
        t[5] = row("frost_bolt", "Trait de givre", 20, 6.0, "line");
        t[5].range = 130.0;
        t[5].width = 16.0;
        t[5].damage = 10;
        t[5].slow = 3.0;
        t[6] = row("nova", "Nova", 35, 10.0, "circle");
        t[6].range = 58.0;
        t[6].damage = 17;
        t[7] = row("arcane_barrier", "Barrière arcanique", 25, 18.0, "self");
        t[7].shield = 30;
        t[8] = row("quick_shot", "Tir rapide", 8, 1.0, "line");
        t[8].range = 160.0;
        t[8].width = 10.0;
        t[8].damage = 9;
        t[8].first = true;
        t[9] = row("charged_shot", "Tir chargé", 25, 6.0, "line");
        t[9].range = 200.0;
        t[9].width = 12.0;
        t[9].damage = 26;
        t[10] = row("roll", "Roulade", 15, 5.0, "self");
        t[10].dash = true;
        t[11] = row("snare", "Piège ralentissant", 20, 12.0, "circle");
        t[11].range = 48.0;
        t[11].ahead = 40.0;
        t[11].damage = 6;
        t[11].slow = 4.0;
        t[12] = row("heal", "Soin direct", 20, 4.0, "ally");
        t[12].range = 90.0;
        t[12].heal = 28;
        t[13] = row("holy_ray", "Rayon sacré", 12, 2.5, "line");
        t[13].range = 120.0;
        t[13].width = 14.0;
        t[13].damage = 12;
        t[14] = row("healing_circle", "Cercle de soin", 35, 12.0, "allies");
        t[14].range = 72.0;
        t[14].heal = 18;
        t[15] = row("light_shield", "Bouclier lumineux", 25, 15.0, "ally");
        t[15].range = 90.0;
        t[15].shield = 25;
        return t;
    }();

    // Nullptr for an id that is not a class / a skill.
    static const ClassRow* class_row(std::string_view class_id);
    static const SkillRow* skill(std::string_view skill_id);
    // The class whose slots hold the skill, "" for none (online the effect
    // takes that class's colour).
    static std::string_view owner(std::string_view skill_id);

    // `class_id` when it names a class, else DEFAULT.
    static std::string class_of(const PrototypeProgress& state);
    // The skill of slot 0 to 3 of the player's class; "" for any other slot.
    static std::string skill_at(const PrototypeProgress& state, int64_t slot);

    // "" when the skill may be cast, else the first refusal. `cost` of 0 or
    // more replaces the table's (the talents lower it). Energy or a wait
    // that is not a number refuses.
    static std::string cast_error(std::string_view skill_id, int64_t level, double energy, double ready_in,
                                  bool down = false, int64_t cost = -1);

    // The living enemies the skill's shape reaches, in list order (only the
    // nearest for a `first` skill). `modified` replaces the table's row.
    static std::vector<TalvaneEnemy*> targets(std::string_view skill_id, Vec2 origin, Vec2 direction,
                                              const std::vector<TalvaneEnemy*>& enemies,
                                              const SkillRow* modified = nullptr);
    // The players a heal or shield reaches: every candidate in range for
    // "allies", the most hurt one in range for "ally" (the first among
    // equals), none for other shapes.
    static std::vector<Candidate> allies(std::string_view skill_id, Vec2 origin,
                                         const std::vector<Candidate>& candidates,
                                         const SkillRow* modified = nullptr);

    // Health raised by `amount` up to the soul-limited maximum; the points
    // gained. An amount of 0 or less gains nothing.
    static int64_t heal(PrototypeProgress& state, int64_t amount);
    // The damage left of a blow after the guard (halved, rounded up) and the
    // shield (which loses what it takes). A blow of 0 or less is nothing.
    static int64_t absorb(SkillBuffs& buffs, int64_t amount, double now);
    // Whether the cast heals or shields players: a heal or shield on allies
    // ("ally", "allies") or a shield on the caster ("self").
    static bool supports(const SkillRow& figures);
    // What such a cast gives one chosen player, as solo play and the server
    // both give it: the heal up to the soul-limited maximum, and a shield of
    // the figures' points until `now` + SHIELD_TIME. The points healed.
    static int64_t support(PrototypeProgress& state, SkillBuffs& buffs, const SkillRow& figures, double now);
    // Energy after `delta` seconds of refilling, at most ENERGY_MAX.
    static double regen_energy(double energy, double delta);

    // The class panel's choice, as solo play and the server both make it.
    static RuleResult choose_class(PrototypeProgress& state, std::string_view class_id, bool in_combat);

    // The stored class: a text naming a class.
    static bool valid_class(const Value& value);
};
