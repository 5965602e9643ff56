/*
 * Keeps two flags handed in by show_state and paints the lever from them, so a change shows only
 * once the queued redraw runs _draw.
 */
#include "world/talvane_crypt_lever.h"

namespace {

constexpr Color BASE = Color::from_rgba8(58, 52, 60);
constexpr Color HANDLE = Color::from_rgba8(150, 140, 128);
constexpr Color KNOB = Color::from_rgba8(214, 58, 52);
constexpr Color RING = Color::from_rgba8(143, 216, 255, 200);
constexpr Vec2 PIVOT{0, 1};
// The knob points up and right while the lever is up, down and right once pulled.
constexpr Vec2 KNOB_UP{5, -6};
constexpr Vec2 KNOB_DOWN{5, 6};

}  // namespace

TalvaneCryptLever::TalvaneCryptLever() : Node2D("Levier") {}

void TalvaneCryptLever::show_state(bool revealed, bool down) {
    _revealed = revealed;
    _down = down;
    queue_redraw();
}

void TalvaneCryptLever::_draw(Canvas& canvas) {
    // A hidden lever keeps its node in place but draws nothing.
    if (!_revealed) return;
    canvas.draw_rect(Rect2(-4, 1, 8, 3), BASE);
    const Vec2 knob = _down ? KNOB_DOWN : KNOB_UP;
    canvas.draw_line(PIVOT, knob, HANDLE, 1.5);
    canvas.draw_circle(knob, 2.0, KNOB);
    // The ring surrounds the node's origin, not the knob, and goes away once the lever is pulled.
    if (!_down) canvas.draw_ring(Vec2(), RING_RADIUS, RING, 1.0);
}
