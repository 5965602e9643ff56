/*
 * Gives containers their shared tools: the list of children that count for layout, and the placing
 * of one child in a cell according to its size flags, each axis on its own.
 */
#include "engine/ui/container.h"

namespace {

void fit_axis(uint8_t flags, double start, double room, double min, double& pos, double& size) {
    if (flags & SIZE_FILL) {
        pos = start;
        // Fill wins over the shrink flags. If the cell is smaller than the minimum, the child
        // keeps its minimum and passes the cell's end.
        size = std::max(room, min);
        return;
    }
    size = min;
    if (flags & SIZE_SHRINK_CENTER) {
        pos = start + (room - min) / 2.0;
    } else if (flags & SIZE_SHRINK_END) {
        pos = start + room - min;
    } else {
        pos = start;
    }
}

}  // namespace

void Container::fit_child_in_rect(Control& child, const Rect2& rect) {
    const Vec2 min = child.combined_minimum_size();
    Rect2 r;
    fit_axis(child.h_size_flags(), rect.position.x, rect.size.x, min.x, r.position.x, r.size.x);
    fit_axis(child.v_size_flags(), rect.position.y, rect.size.y, min.y, r.position.y, r.size.y);
    child.set_rect_from_layout(r);
    child.layout();
}

std::vector<Control*> Container::layout_children() const {
    std::vector<Control*> out;
    for (size_t i = 0; i < child_count(); ++i) {
        if (auto* c = dynamic_cast<Control*>(child(i)); c && c->is_visible()) out.push_back(c);
    }
    return out;
}
