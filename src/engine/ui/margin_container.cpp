/*
 * Gives every laid-out child the same rectangle, the container's area less its margins, so several
 * children overlap rather than share the space.
 */
#include "engine/ui/margin_container.h"

#include <algorithm>

void MarginContainer::set_margins(double left, double top, double right, double bottom) {
    _margins[0] = left;
    _margins[1] = top;
    _margins[2] = right;
    _margins[3] = bottom;
}

Vec2 MarginContainer::_get_minimum_size() const {
    Vec2 most;
    for (Control* c : layout_children()) {
        const Vec2 m = c->combined_minimum_size();
        most = {std::max(most.x, m.x), std::max(most.y, m.y)};
    }
    // Children of 50x20 and 30x40 with margins of 8 need 66x56.
    return most + Vec2{_margins[0] + _margins[2], _margins[1] + _margins[3]};
}

void MarginContainer::sort_children() {
    // Margins larger than the container give an empty area, not a negative size.
    const Rect2 inner{_margins[0], _margins[1], std::max(0.0, size().x - _margins[0] - _margins[2]),
                      std::max(0.0, size().y - _margins[1] - _margins[3])};
    for (Control* c : layout_children()) fit_child_in_rect(*c, inner);
}
