/*
 * Lays all children over each other inside the normal style box's content area and draws that box
 * over the full size.
 */
#include "engine/ui/panel_container.h"

#include <algorithm>

#include "engine/ui/style_box.h"

Vec2 PanelContainer::_get_minimum_size() const {
    Vec2 most;
    for (Control* c : layout_children()) {
        const Vec2 m = c->combined_minimum_size();
        most = {std::max(most.x, m.x), std::max(most.y, m.y)};
    }
    // The largest child on each axis sets the size, and the box's own minimum is added once.
    if (const StyleBox* box = style_box(ControlState::normal)) most += box->minimum_size();
    return most;
}

void PanelContainer::sort_children() {
    Rect2 inner{{}, size()};
    // Without a style box the children get the whole area.
    if (const StyleBox* box = style_box(ControlState::normal)) inner = box->content_rect(inner);
    for (Control* c : layout_children()) fit_child_in_rect(*c, inner);
}

void PanelContainer::_engine_draw(Canvas& canvas) {
    if (const StyleBox* box = style_box(ControlState::normal)) box->draw(canvas, {{}, size()});
}
