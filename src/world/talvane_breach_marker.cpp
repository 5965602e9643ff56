/*
 * Draws the village side of the breach around its own origin, with pulse and spin taken from the
 * tree's clock. It starts hidden, and requests redraws only while visible.
 */
#include "world/talvane_breach_marker.h"

#include <cmath>
#include <numbers>

#include "engine/canvas/canvas.h"
#include "engine/scene/scene_tree.h"

namespace {

constexpr Color VIOLET{0.62f, 0.36f, 0.95f};
constexpr Color DEEP{0.16f, 0.05f, 0.26f};
constexpr int ARC_SEGMENTS = 18;
constexpr double ARC_SWEEP = 1.3 * std::numbers::pi;

}  // namespace

TalvaneBreachMarker::TalvaneBreachMarker() : Node2D("Breche") {
    set_z_index(-1);
    hide();
}

void TalvaneBreachMarker::_process(double) {
    if (is_visible()) queue_redraw();
}

void TalvaneBreachMarker::_draw(Canvas& canvas) {
    const double ms = static_cast<double>(tree()->clock().ticks_msec());
    const double pulse = 0.5 + 0.5 * std::sin(ms / PULSE_MS);
    // While warning the radius swings between 9 and 12; open, it stays at 16 and only the outer
    // glow pulses.
    const double r = radius(pulse);
    canvas.draw_circle({}, r + 6.0, VIOLET.with_alpha(static_cast<float>(0.18 + 0.12 * pulse)));
    canvas.draw_circle({}, r, DEEP.with_alpha(open ? 0.85f : 0.45f));
    for (int ring = 0; ring < 3; ++ring) {
        const double start = ms / SPIN_MS + ring;
        // The rings shrink by 4 px each, so the innermost is 8 px when open and at least 1 px
        // while warning.
        canvas.draw_arc({}, r - 4.0 * ring, start, start + ARC_SWEEP, ARC_SEGMENTS, VIOLET, 1.5);
    }
}
