/*
 * Gives a layer a fixed logical height and a width that follows the window's shape, then scales it
 * to the window and lays out its top-level controls.
 */
#include "engine/ui/ui_layer.h"

#include <vector>

#include "engine/ui/control.h"

UiLayer::UiLayer(std::string name, int layer) : CanvasLayer(std::move(name)) {
    add_kind(NodeKind::ui_layer);
    set_layer(layer);
}

Vec2 UiLayer::root_size_for(Vec2 screen_size) {
    // Written as negated comparisons so that NaN also falls back to the default size.
    if (!(screen_size.x > 0.0) || !(screen_size.y > 0.0)) return {LOGICAL_WIDTH, LOGICAL_HEIGHT};
    // A 1600 by 800 window gives a width of twice LOGICAL_HEIGHT.
    return {LOGICAL_HEIGHT * screen_size.x / screen_size.y, LOGICAL_HEIGHT};
}

namespace {

// Top-level controls of a layer: its control children, also through plain
// nodes, but not inside another layer.
void layout_below(Node* node, Vec2 root_size) {
    for (Node* n : node->children()) {
        if (auto* c = dynamic_cast<Control*>(n)) {
            if (c->is_visible()) c->layout_in(root_size);
        } else if (!dynamic_cast<CanvasLayer*>(n) && !dynamic_cast<CanvasItem*>(n)) {
            layout_below(n, root_size);
        }
    }
}

}  // namespace

void UiLayer::layout(Vec2 screen_size) {
    _root_size = root_size_for(screen_size);
    const double scale = screen_size.y > 0.0 ? screen_size.y / LOGICAL_HEIGHT : 1.0;
    set_scale({scale, scale});
    if (is_visible()) layout_below(this, _root_size);
}
