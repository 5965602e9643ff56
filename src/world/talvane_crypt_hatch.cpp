/*
 * Paints a stone-framed stairwell in the node's own coordinates, with nothing kept between draws.
 */
#include "world/talvane_crypt_hatch.h"

namespace {

constexpr Rect2 FRAME{-12, -10, 24, 20};
constexpr double FRAME_WIDTH = 2.0;
constexpr Color STONE = Color::from_rgba8(141, 132, 120);
constexpr Color TOP_STEP = Color::from_rgba8(112, 104, 94);
constexpr Color DEPTH = Color::from_rgba8(30, 27, 25);

}  // namespace

TalvaneCryptHatch::TalvaneCryptHatch() : Node2D("EntreeCrypte") {}

void TalvaneCryptHatch::_draw(Canvas& canvas) {
    const Rect2 inside = FRAME.grow(-FRAME_WIDTH);
    const double step = inside.size.y / STEPS;
    for (int i = 0; i < STEPS; ++i) {
        // Runs from 0 to exactly 1: with 4 steps the depths are 0, 1/3, 2/3 and 1. STEPS must stay
        // above 1, or this divides by zero.
        const float depth = static_cast<float>(i) / (STEPS - 1);
        canvas.draw_rect(Rect2(inside.position.x, inside.position.y + step * i, inside.size.x, step),
                         TOP_STEP.lerp(DEPTH, depth));
    }
    canvas.draw_rect_outline(FRAME.grow(-FRAME_WIDTH / 2), STONE, FRAME_WIDTH);
}
