/*
 * Centres each visible child on its own, so several children overlap and the minimum size is the
 * largest of them per axis, not a sum.
 */
#include "engine/ui/center_container.h"

#include <algorithm>
#include <cmath>

Vec2 CenterContainer::_get_minimum_size() const {
    Vec2 most;
    for (Control* c : layout_children()) {
        const Vec2 m = c->combined_minimum_size();
        most = {std::max(most.x, m.x), std::max(most.y, m.y)};
    }
    return most;
}

void CenterContainer::sort_children() {
    for (Control* c : layout_children()) {
        const Vec2 m = c->combined_minimum_size();
        // Whole pixels, so centred text and pictures stay sharp.
        const Vec2 at{std::floor((size().x - m.x) / 2.0), std::floor((size().y - m.y) / 2.0)};
        c->set_rect_from_layout({at, m});
        c->layout();
    }
}
