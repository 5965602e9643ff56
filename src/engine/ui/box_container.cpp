/*
 * Lays children out along one axis in two passes: the first adds up minimum sizes and stretch
 * ratios, the second places the cells. The minimum size is the sum along the axis, gaps included,
 * and the largest child across it.
 */
#include "engine/ui/box_container.h"

#include <algorithm>

Vec2 BoxContainer::_get_minimum_size() const {
    const std::vector<Control*> kids = layout_children();
    double along = 0.0, across = 0.0;
    for (Control* c : kids) {
        const Vec2 m = c->combined_minimum_size();
        along += _vertical ? m.y : m.x;
        across = std::max(across, _vertical ? m.x : m.y);
    }
    if (!kids.empty()) along += separation() * static_cast<double>(kids.size() - 1);
    return _vertical ? Vec2{across, along} : Vec2{along, across};
}

void BoxContainer::sort_children() {
    const std::vector<Control*> kids = layout_children();
    if (kids.empty()) return;
    // Children that fill across get their width first, so text that wraps
    // measures its height at the width it will have, in this very pass.
    if (_vertical) {
        for (Control* c : kids) {
            if ((c->h_size_flags() & SIZE_FILL) && c->size().x != size().x) {
                c->set_rect_from_layout({c->position(), {size().x, c->size().y}});
            }
        }
    }
    const double sep = separation();
    const double room = _vertical ? size().y : size().x;
    const double cross = _vertical ? size().x : size().y;
    double used = sep * static_cast<double>(kids.size() - 1);
    double ratios = 0.0;
    for (Control* c : kids) {
        const Vec2 m = c->combined_minimum_size();
        used += _vertical ? m.y : m.x;
        if ((_vertical ? c->v_size_flags() : c->h_size_flags()) & SIZE_EXPAND) ratios += c->stretch_ratio();
    }
    // Never negative: with too little room the children keep their minimum sizes and run past the
    // end.
    const double extra = std::max(0.0, room - used);
    double pos = 0.0;
    if (ratios <= 0.0) {
        if (_alignment == Alignment::center) pos = extra / 2.0;
        if (_alignment == Alignment::end) pos = extra;
    }
    for (Control* c : kids) {
        const Vec2 m = c->combined_minimum_size();
        double length = _vertical ? m.y : m.x;
        if (ratios > 0.0 && ((_vertical ? c->v_size_flags() : c->h_size_flags()) & SIZE_EXPAND)) {
            // With room for 204, a gap of 4, and minimums of 40 and 60, 100 is left over. Ratios 1
            // and 3 split it into 25 and 75, so the lengths are 65 and 135 and, with the gap, fill
            // the 204 exactly.
            length += extra * c->stretch_ratio() / ratios;
        }
        const Rect2 cell = _vertical ? Rect2{0.0, pos, cross, length} : Rect2{pos, 0.0, length, cross};
        fit_child_in_rect(*c, cell);
        pos += length + sep;
    }
}
