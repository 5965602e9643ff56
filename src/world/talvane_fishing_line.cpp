/*
 * Draws a cast fishing line from a few stored values and a running clock. cast() resets them and
 * shows the node, _process() advances the clock while it is visible, and _draw() works out the
 * whole picture from that time, so no other animation state exists.
 */
#include "world/talvane_fishing_line.h"

#include <array>
#include <cmath>
#include <utility>

namespace {

constexpr Color ROD{0.45f, 0.28f, 0.14f};
constexpr Color LINE{0.95f, 0.95f, 0.9f, 0.75f};
constexpr Color BOBBER{0.86f, 0.2f, 0.18f};
constexpr Color HIGHLIGHT{0.98f, 0.96f, 0.9f};
constexpr Color SIGN_BORDER{0.25f, 0.14f, 0.08f};
constexpr Color SIGN_FACE{1.0f, 0.97f, 0.88f};

}  // namespace

TalvaneFishingLine::TalvaneFishingLine(std::string name) : Node2D(std::move(name)) {
    set_z_index(Z);
    hide();
}

void TalvaneFishingLine::cast(Node2D& owner, Vec2 point) {
    holder = owner.ref_as<Node2D>();
    bobber = point;
    bitten = false;
    time = 0.0;
    show();
    queue_redraw();
}

void TalvaneFishingLine::release() {
    hide();
    holder.reset();
    bitten = false;
    queue_redraw();
}

Vec2 TalvaneFishingLine::bobbing_point() const {
    // A bitten bobber sits 1.6 px down at time 0.4 (0.1 into its period) and returns to the gentle
    // half-pixel sway at 0.5.
    const bool dipping = bitten && std::fmod(time, DIP_PERIOD) < DIP_PERIOD / 2.0;
    const double drop = dipping ? DIP : 0.5 * std::sin(3.0 * time);
    return bobber + Vec2{0.0, drop};
}

void TalvaneFishingLine::_process(double delta) {
    if (!is_visible()) return;
    time += delta;
    queue_redraw();
}

void TalvaneFishingLine::_draw(Canvas& canvas) {
    const Node2D* angler = holder.get();
    if (angler == nullptr) return;
    const Vec2 at = angler->global_position();
    const Vec2 bob = bobbing_point();

    const Vec2 hand = at - Vec2{0.0, HAND_HEIGHT};
    // The rod aims at the resting bobber, not the bobbing one, so it stays still. With the hand at
    // (100, 91) and the bobber at (140, 91), the tip is (109, 87).
    const Vec2 tip = hand + (bobber - hand).normalized() * ROD_LENGTH - Vec2{0.0, ROD_RISE};
    canvas.draw_line(hand, tip, ROD, 1.2);
    canvas.draw_line(tip, bob - Vec2{0.0, 1.0}, LINE, 0.5);

    double whole = 0.0;
    // The fraction runs from 0 to 1 and restarts, so the ring grows from radius 2 to 7 while
    // fading out.
    const double ripple = std::modf(time * (bitten ? 2.0 : 0.7), &whole);
    canvas.draw_ring(bobber, 2.0 + 5.0 * ripple, Color(1, 1, 1, static_cast<float>(0.45 * (1.0 - ripple))), 0.5);

    canvas.draw_circle(bob, 1.5, BOBBER);
    canvas.draw_circle(bob - Vec2{0.0, 1.0}, 0.8, HIGHLIGHT);

    if (bitten) draw_bite_sign(canvas, at);
}

void TalvaneFishingLine::draw_bite_sign(Canvas& canvas, Vec2 holder_point) const {
    const Vec2 o = holder_point - Vec2{0.0, BITE_SIGN_HEIGHT + 1.5 * std::fabs(std::sin(9.0 * time))};
    canvas.draw_rect(Rect2(o + Vec2{-4, -6}, {8, 10}), SIGN_BORDER);
    canvas.draw_rect(Rect2(o + Vec2{-3, -5}, {6, 8}), SIGN_FACE);
    const std::array<Vec2, 3> tail{o + Vec2{-1.5, 4}, o + Vec2{1.5, 4}, o + Vec2{0, 6}};
    canvas.draw_polygon(tail, SIGN_FACE);
    canvas.draw_rect(Rect2(o + Vec2{-0.75, -4}, {1.5, 4}), BOBBER);
    canvas.draw_rect(Rect2(o + Vec2{-0.75, 1}, {1.5, 1.2}), BOBBER);
}
