#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/det_rng.h"
#include "engine/core/vec2.h"
#include "engine/scene/node_2d.h"
#include "engine/scene/node_ref.h"

class AnimatedSprite2D;
class SpriteFrames;

// One ambient animal of a sheet: which strip row holds each animation.
struct CritterStrip {
    int row;
    int frames;
};

struct CritterSheet {
    std::string_view kind;
    std::string_view file;
    int frame;  // square frames, px
    CritterStrip idle;
    CritterStrip walk;
    double speed;  // px/s
    // The frame's pixel row, from its top, that stands on the position.
    int foot;
};

// A critter the world places: its kind, home, wander radius and seed.
struct CritterSpawn {
    std::string kind;
    Vec2 home;
    double wander = 0.0;
    int64_t seed = 0;
    bool operator==(const CritterSpawn&) const = default;
};

// An animal wandering around its home point with pauses, drawn from its own
// seeded generator, so two critters set up alike walk alike. Birds flee an
// observer that comes near. Local to each peer: never replicated.
class TalvaneCritter : public Node2D {
public:
    static constexpr const char* FOLDER = "assets/licensed/sunnyside/animals/";
    static constexpr std::array<CritterSheet, 5> SHEETS{{
        {"duck", "duck.png", 16, {0, 4}, {0, 4}, 7.0, 13},
        {"bird", "chicken.png", 32, {0, 4}, {0, 4}, 16.0, 22},
        {"cow", "cow.png", 32, {0, 4}, {0, 4}, 6.0, 25},
        {"sheep", "sheep.png", 32, {0, 4}, {0, 4}, 7.0, 24},
        {"pig", "pig.png", 32, {0, 4}, {0, 4}, 8.0, 24},
    }};
    static constexpr const char* DEFAULT_KIND = "bird";
    static constexpr double IDLE_FPS = 5.0;
    static constexpr double WALK_FPS = 9.0;
    // A bird flees an observer nearer than this, three times as fast.
    static constexpr double FLEE_RANGE = 26.0;
    static constexpr double FLEE_SPEEDUP = 3.0;
    // A target nearer than this is reached.
    static constexpr double ARRIVED = 1.5;
    // Facing changes only for a way with more sideways than this.
    static constexpr double TURN_MARGIN = 0.3;
    // Ducks wander in a flat ellipse.
    static constexpr double DUCK_FLATTEN = 0.45;
    static constexpr double DUCK_RIPPLE = 7.0;
    // The hub's ambient animals: seeds and wander radii.
    static constexpr int64_t FIRST_SEED = 7;
    static constexpr int64_t FARM_SEED_STEP = 17;
    static constexpr int64_t MARKER_SEED_STEP = 13;
    static constexpr double DUCK_WANDER = 10.0;
    static constexpr double MARKER_WANDER = 16.0;
    // A "cow" marker this near a farm cow is that cow.
    static constexpr double SAME_COW = 4.0;

    std::string kind{DEFAULT_KIND};
    Vec2 home;
    double radius = 30.0;
    Vec2 target;
    double pause = 0.0;
    // The node it watches (the player), or none.
    NodeRef<Node2D> observer;

    explicit TalvaneCritter(std::string name = "Critter");

    // Places the critter at home and seeds its walk; before it enters the
    // world. An unknown kind walks as a bird.
    TalvaneCritter* setup(std::string_view kind, Vec2 home, double wander, int64_t seed);

    // The sheet row of a kind; the bird's for an unknown kind.
    static const CritterSheet& sheet(std::string_view kind);

    // The hub's animals in the world's order: a cow at each farm cow place,
    // then the map's "Animaux" markers (a "cow" marker on a farm cow's place
    // is left out), with their seeds.
    static std::vector<CritterSpawn> hub_spawns();

    // Forgets the animal sheets and animations (after the game data changed).
    static void clear_caches();

    AnimatedSprite2D* sprite() const { return _sprite; }

protected:
    void _enter_tree() override;
    void _process(double delta) override;
    void _draw(Canvas& canvas) override;

private:
    void play(const char* animation);

    det::Rng _rng;
    AnimatedSprite2D* _sprite = nullptr;
};
