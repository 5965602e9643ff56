/*
 * Moves ambient animals around a home point and works out which ones the hub holds. setup has to
 * run before a critter enters the tree, because _enter_tree builds the sprite from the kind and
 * takes the first number from the seeded generator. From then on _process waits out a pause, picks
 * a new target or takes one step, and switches the sprite's animation to match. Sprite frames are
 * built once per kind and shared through a cache until clear_caches empties it.
 */
#include "world/talvane_critter.h"

#include <cmath>
#include <map>
#include <utility>

#include "engine/canvas/texture_cache.h"
#include "engine/core/det.h"
#include "engine/scene/animated_sprite_2d.h"
#include "engine/scene/sprite_frames.h"
#include "engine/vfs/cache_registry.h"
#include "world/talvane_farm.h"
#include "world/talvane_maps.h"

namespace {

constexpr const char* IDLE = "idle";
constexpr const char* WALK = "walk";

struct CritterCache {
    TextureCache sheets;
    std::map<std::string, std::shared_ptr<const SpriteFrames>, std::less<>> frames;
};

CritterCache& cache() {
    static CritterCache instance;
    // A static initialiser runs once, so the clearing hook is registered on the first use of the
    // cache and not again.
    [[maybe_unused]] static const bool registered = CacheRegistry::add("critters", &TalvaneCritter::clear_caches);
    return instance;
}

std::shared_ptr<const SpriteFrames> frames_of(const CritterSheet& sheet) {
    CritterCache& c = cache();
    if (const auto found = c.frames.find(sheet.kind); found != c.frames.end()) return found->second;
    const TextureRef texture = c.sheets.load(std::string(TalvaneCritter::FOLDER) + std::string(sheet.file));
    auto frames = std::make_shared<SpriteFrames>();
    const Vec2i size{sheet.frame, sheet.frame};
    frames->add_animation(IDLE, TalvaneCritter::IDLE_FPS, true);
    // The strip starts at y = row * frame. Idle and walk both use row 0 in the present table, so
    // they differ only in their frame rate.
    frames->add_strip(IDLE, texture, size, sheet.idle.frames, {0, sheet.idle.row * sheet.frame});
    frames->add_animation(WALK, TalvaneCritter::WALK_FPS, true);
    frames->add_strip(WALK, texture, size, sheet.walk.frames, {0, sheet.walk.row * sheet.frame});
    return c.frames.emplace(std::string(sheet.kind), std::move(frames)).first->second;
}

const CritterSheet* find_sheet(std::string_view kind) {
    for (const CritterSheet& sheet : TalvaneCritter::SHEETS) {
        if (sheet.kind == kind) return &sheet;
    }
    return nullptr;
}

}  // namespace

TalvaneCritter::TalvaneCritter(std::string name) : Node2D(std::move(name)) {
    set_texture_nearest(true);
}

TalvaneCritter* TalvaneCritter::setup(std::string_view new_kind, Vec2 new_home, double wander, int64_t seed) {
    kind = find_sheet(new_kind) ? std::string(new_kind) : std::string(DEFAULT_KIND);
    home = new_home;
    set_position(new_home);
    // Starting at the target makes the first tick after the opening pause count as an arrival,
    // which picks the first real target.
    target = new_home;
    radius = wander;
    _rng.seed(static_cast<uint64_t>(seed));
    queue_redraw();
    return this;
}

const CritterSheet& TalvaneCritter::sheet(std::string_view kind) {
    const CritterSheet* found = find_sheet(kind);
    // The fallback is dereferenced unchecked, so DEFAULT_KIND must keep its row in SHEETS.
    return found ? *found : *find_sheet(DEFAULT_KIND);
}

std::vector<CritterSpawn> TalvaneCritter::hub_spawns() {
    std::vector<CritterSpawn> spawns;
    int64_t seed = FIRST_SEED;
    const std::vector<Vec2> cows = TalvaneFarm::COWS();
    for (const Vec2& cow : cows) {
        spawns.push_back({"cow", cow, TalvaneFarm::WANDER, seed});
        seed += FARM_SEED_STEP;
    }
    for (const MapMarker& marker : TalvaneMaps::group("Animaux")) {
        const Value* given = json_field(marker.metadata, "kind");
        const std::string kind = given && given->is_string() ? given->get<std::string>() : DEFAULT_KIND;
        if (kind == "cow") {
            bool farm_cow = false;
            for (const Vec2& cow : cows) farm_cow = farm_cow || marker.position.distance_to(cow) < SAME_COW;
            // Leaving before the seed advances means a dropped marker does not shift the seeds
            // after it. With two farm cows (seeds 7 and 24), the first marker kept gets 41.
            if (farm_cow) continue;
        }
        spawns.push_back({kind, marker.position, kind == "duck" ? DUCK_WANDER : MARKER_WANDER, seed});
        seed += MARKER_SEED_STEP;
    }
    return spawns;
}

void TalvaneCritter::clear_caches() {
    cache().sheets.clear();
    cache().frames.clear();
}

void TalvaneCritter::_enter_tree() {
    // Entering the tree again keeps the first sprite and draws no further number.
    if (_sprite) return;
    const CritterSheet& own = sheet(kind);
    auto sprite = std::make_unique<AnimatedSprite2D>("Sprite");
    sprite->set_sprite_frames(frames_of(own));
    sprite->set_texture_nearest(true);
    // Centred across, with the foot row on the critter's position.
    sprite->set_offset({0.0, own.frame / 2.0 - own.foot});
    _sprite = add_child(std::move(sprite));
    play(IDLE);
    pause = _rng.randf_range(0.5, 3.0);
}

void TalvaneCritter::play(const char* animation) {
    if (_sprite) _sprite->play(animation);
}

void TalvaneCritter::_process(double delta) {
    double speed = sheet(kind).speed;

    if (kind == "bird") {
        if (const Node2D* watcher = observer.get(); watcher && watcher->is_inside_tree()) {
            const Vec2 away = global_position() - watcher->global_position();
            if (away.length() < FLEE_RANGE) {
                // An observer standing right on the bird gives no direction:
                // the bird then heads home.
                target = home + away.normalized() * radius;
                // Only this tick's local speed is raised: 16 * 3 = 48 px/s for a bird.
                speed *= FLEE_SPEEDUP;
                pause = 0.0;
            }
        }
    }

    if (pause > 0.0) {
        pause -= delta;
        play(IDLE);
        return;
    }

    if (position().distance_to(target) < ARRIVED) {
        // The order of these three draws (pause, angle, factor) is part of the walk: swapping them
        // changes the path a seed gives. With radius 10 and factor 1, a duck's target lies up to
        // 10 px sideways but only 4.5 px up or down.
        pause = _rng.randf_range(1.5, 4.0);
        const double angle = _rng.randf_range(0.0, det::TAU);
        const double factor = _rng.randf_range(0.3, 1.0);
        const double flatten = kind == "duck" ? DUCK_FLATTEN : 1.0;
        target = home + Vec2(det::cos(angle), det::sin(angle) * flatten) * (factor * radius);
        return;
    }

    set_position(position().move_toward(target, speed * delta));
    // Measured after the step. On a nearly vertical way the sprite keeps its last facing, which
    // stops it flickering.
    const double sideways = target.x - position().x;
    // The sheets face left.
    if (_sprite && std::abs(sideways) > TURN_MARGIN) _sprite->set_flip_h(sideways > 0.0);
    play(WALK);
}

void TalvaneCritter::_draw(Canvas& canvas) {
    if (kind != "duck") return;
    canvas.draw_ring({0.0, -1.0}, DUCK_RIPPLE, Color(1, 1, 1, 0.45f), 1.0);
}
