#pragma once

#include <memory>
#include <string_view>

class SpriteFrames;

// The animations of each enemy kind, cut from its sheet's strips: "idle" and
// "walk" looping, "attack" once over the wind-up plus 0.3 s, "death" once.
// Built once per kind and shared by every enemy of that kind; the strips
// themselves are decoded once per file. A missing strip leaves its animation
// without frames, which draws nothing.
class TalvaneEnemyFrames {
public:
    TalvaneEnemyFrames() = delete;

    static constexpr double IDLE_FPS = 8.0;
    static constexpr double WALK_FPS = 11.0;
    static constexpr double DEATH_FPS = 12.0;
    // The attack strip plays over the wind-up and this much more.
    static constexpr double ATTACK_TAIL = 0.3;

    // An unknown kind shares the first kind's set.
    static std::shared_ptr<const SpriteFrames> of(std::string_view kind);
    // Forgets every strip and set, so pictures are read again after an
    // update package is mounted over the game data.
    static void clear_caches();
};
