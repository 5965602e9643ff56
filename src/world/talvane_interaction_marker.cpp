/*
 * Draws a ringed disc above two strokes that meet 14 px over the node's origin, in local
 * coordinates, so moving the node carries the whole sign along.
 */
#include "world/talvane_interaction_marker.h"

#include <utility>

TalvaneInteractionMarker::TalvaneInteractionMarker(std::string name) : Node2D(std::move(name)) {
    set_z_index(Z);
    hide();
}

void TalvaneInteractionMarker::_draw(Canvas& canvas) {
    const Color face = Color::hex(FACE);
    const Color trim = Color::hex(TRIM);
    const Vec2 centre{0.0, -23.0};
    canvas.draw_circle(centre, 5.0, face);
    canvas.draw_ring(centre, 5.0, trim, 1.0);
    canvas.draw_line({-3.0, -17.0}, {0.0, -14.0}, trim, 1.0);
    canvas.draw_line({3.0, -17.0}, {0.0, -14.0}, trim, 1.0);
}
