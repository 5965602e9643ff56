/*
 * Builds an enemy kind's animation set on the first request and hands out that same shared set
 * afterwards. A request resolves the id to its row, looks for a finished set, and on a miss cuts
 * four strips whose textures come from a second cache. Both caches sit in one object, created and
 * registered for clearing on first use.
 */
#include "combat/talvane_enemy_frames.h"

#include <string>
#include <unordered_map>

#include "combat/talvane_enemy.h"
#include "engine/canvas/texture_cache.h"
#include "engine/scene/sprite_frames.h"
#include "engine/vfs/cache_registry.h"

namespace {

struct EnemyPictureCaches {
    TextureCache strips;
    // Keyed by the kind the id resolves to, so stray ids cannot grow it.
    std::unordered_map<std::string, std::shared_ptr<const SpriteFrames>> sets;
};

EnemyPictureCaches& caches() {
    static EnemyPictureCaches instance;
    [[maybe_unused]] static const bool registered = CacheRegistry::add("enemy frames", &TalvaneEnemyFrames::clear_caches);
    return instance;
}

}  // namespace

std::shared_ptr<const SpriteFrames> TalvaneEnemyFrames::of(std::string_view kind) {
    const TalvaneEnemy::Kind& row = TalvaneEnemy::kind_row(kind);
    EnemyPictureCaches& c = caches();
    const std::string key(row.id);
    if (auto found = c.sets.find(key); found != c.sets.end()) return found->second;

    auto frames = std::make_shared<SpriteFrames>();
    auto add = [&](std::string_view strip, bool loop) {
        frames->add_animation(strip, 0.0, loop);
        // A negative count takes every whole frame the strip's width holds.
        return frames->add_strip(strip, c.strips.load(TalvaneEnemy::sheet_path(row.id, strip)), TalvaneEnemy::FRAME);
    };
    add("idle", true);
    frames->set_fps("idle", IDLE_FPS);
    add("walk", true);
    frames->set_fps("walk", WALK_FPS);
    const int attack_frames = add("attack", false);
    // The rate needs the strip's frame count, so it follows `add`. For the slime, 0.7 + 0.3 makes
    // any count last 1.0 s.
    frames->set_fps("attack", attack_frames / (row.windup + ATTACK_TAIL));
    add("death", false);
    frames->set_fps("death", DEATH_FPS);

    c.sets.emplace(key, frames);
    return frames;
}

// Sets already handed out live on through their shared pointers; only later calls of `of` build
// new ones.
void TalvaneEnemyFrames::clear_caches() {
    caches().strips.clear();
    caches().sets.clear();
}
