#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/vec2.h"
#include "engine/scene/animated_sprite_2d.h"

// A bee circling its hive in a looping figure; a child of the hive, so its
// position is relative to it.
class TalvaneBee : public AnimatedSprite2D {
public:
    static constexpr int FRAMES = 8;
    static constexpr int FRAME = 16;
    static constexpr double FPS = 12.0;
    static constexpr double SCALE = 0.75;
    // Drawn this far above its hive.
    static constexpr int Z = 2;
    static constexpr const char* ANIMATION = "fly";

    double phase = 0.0;  // radians
    double speed = 0.0;  // radians per second
    double time = 0.0;   // seconds since creation

    explicit TalvaneBee(std::string name = "Abeille");

    // Builds the animation from the sheet (a game path) and places the bee
    // on its loop; the seed sets where on the loop it starts and how fast it
    // goes round.
    TalvaneBee* setup(std::string_view sheet, int64_t seed);

    // Where the bee flies at an angle of its loop, from the hive.
    static Vec2 loop_point(double angle);

    // Forgets the bee sheets (after the game data changed).
    static void clear_caches();

protected:
    void _process(double delta) override;

private:
    void place();
};
