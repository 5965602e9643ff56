/*
 * A single pass, flow, yields the total height and, when given a list, one cell per child, so
 * measuring and placing wrap by the same rule.
 */
#include "engine/ui/h_flow_container.h"

#include <algorithm>

double HFlowContainer::flow(double width, std::vector<Rect2>* cells) const {
    const std::vector<Control*> kids = layout_children();
    double x = 0.0, y = 0.0, row_height = 0.0;
    bool row_empty = true;
    for (Control* c : kids) {
        const Vec2 m = c->combined_minimum_size();
        // The first child of a row is exempt, so one wider than `width` overflows its row instead
        // of leaving an empty one above it.
        if (!row_empty && x + m.x > width) {
            y += row_height + v_separation();
            x = 0.0;
            row_height = 0.0;
            row_empty = true;
        }
        if (cells) cells->push_back({x, y, m.x, m.y});
        x += m.x + h_separation();
        row_height = std::max(row_height, m.y);
        row_empty = false;
    }
    return kids.empty() ? 0.0 : y + row_height;
}

Vec2 HFlowContainer::_get_minimum_size() const {
    double widest = 0.0;
    for (Control* c : layout_children()) widest = std::max(widest, c->combined_minimum_size().x);
    // Height depends on width, so it follows the current width, raised to the widest child if that
    // is larger.
    return {widest, flow(std::max(size().x, widest), nullptr)};
}

void HFlowContainer::sort_children() {
    std::vector<Rect2> cells;
    flow(size().x, &cells);
    const std::vector<Control*> kids = layout_children();
    for (size_t i = 0; i < kids.size() && i < cells.size(); ++i) {
        kids[i]->set_rect_from_layout(cells[i]);
        kids[i]->layout();
    }
}
