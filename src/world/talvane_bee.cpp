/*
 * Moves a bee along a closed curve worked out from its elapsed time. setup() has to come first: it
 * gives the sprite its frames and sets phase and speed, which place() turns into a position and a
 * facing on every _process(). Bees of the same sheet take their frames from one shared cache.
 */
#include "world/talvane_bee.h"

#include <map>
#include <memory>
#include <utility>

#include "engine/canvas/texture_cache.h"
#include "engine/core/det.h"
#include "engine/scene/sprite_frames.h"
#include "engine/vfs/cache_registry.h"

namespace {

struct BeeCache {
    TextureCache sheets;
    std::map<std::string, std::shared_ptr<const SpriteFrames>, std::less<>> frames;
};

BeeCache& cache() {
    static BeeCache instance;
    [[maybe_unused]] static const bool registered = CacheRegistry::add("bees", &TalvaneBee::clear_caches);
    return instance;
}

std::shared_ptr<const SpriteFrames> frames_of(std::string_view sheet) {
    BeeCache& c = cache();
    // std::less<> lets the map compare the string_view directly, so a hit builds no string.
    if (const auto found = c.frames.find(sheet); found != c.frames.end()) return found->second;
    auto frames = std::make_shared<SpriteFrames>();
    frames->add_animation(TalvaneBee::ANIMATION, TalvaneBee::FPS, true);
    frames->add_strip(TalvaneBee::ANIMATION, c.sheets.load(std::string(sheet)), {TalvaneBee::FRAME, TalvaneBee::FRAME},
                      TalvaneBee::FRAMES);
    return c.frames.emplace(std::string(sheet), std::move(frames)).first->second;
}

}  // namespace

TalvaneBee::TalvaneBee(std::string name) : AnimatedSprite2D(std::move(name)) {
    set_texture_nearest(true);
}

TalvaneBee* TalvaneBee::setup(std::string_view sheet, int64_t seed) {
    set_sprite_frames(frames_of(sheet));
    play(ANIMATION);
    set_scale({SCALE, SCALE});
    set_z_index(Z);
    phase = 2.1 * static_cast<double>(seed);
    // pos_mod gives 0, 1 or 2, for negative seeds too, so the speed is 0.9, 1.25 or 1.6.
    speed = 0.9 + 0.35 * static_cast<double>(det::pos_mod(seed, int64_t{3}));
    time = 0.0;
    place();
    return this;
}

Vec2 TalvaneBee::loop_point(double angle) {
    // Angle 0 gives (16, -22) and a quarter turn (0, -18).
    return {16.0 * det::cos(angle), -22.0 + 6.0 * det::sin(2.0 * angle) + 4.0 * det::sin(angle)};
}

void TalvaneBee::clear_caches() {
    cache().sheets.clear();
    cache().frames.clear();
}

void TalvaneBee::_process(double delta) {
    time += delta;
    place();
}

void TalvaneBee::place() {
    const double angle = phase + time * speed;
    set_position(loop_point(angle));
    // The sheet faces right; on this half of the loop the bee flies left.
    set_flip_h(det::sin(angle) > 0.0);
}
