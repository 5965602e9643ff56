/*
 * Shows and hides a framed window and keeps the UI root told of it: popup() registers it, close()
 * and leaving the tree unregister it.
 */
#include "engine/ui/popup.h"

#include <cmath>

#include "engine/ui/panel_container.h"
#include "engine/ui/ui_root.h"

Popup::Popup(std::string name) : UiLayer(std::move(name), POPUP_LAYER) {
    _frame = emplace_child<PanelContainer>("Cadre");
    set_visible(false);
}

void Popup::popup(const Rect2& rect) {
    _frame->set_offsets(rect.position.x, rect.position.y, rect.end().x, rect.end().y);
    set_visible(true);
    if (UiRoot* root = UiRoot::of(tree())) {
        root->popup_opened(this);
        // Lays out at once, so the content has its place when this returns.
        root->layout();
    }
}

void Popup::popup_centered(Vec2 size) {
    UiRoot* root = UiRoot::of(tree());
    // Without a root, centres in the logical screen size.
    const Vec2 area = root ? root->root_size() : Vec2{LOGICAL_WIDTH, LOGICAL_HEIGHT};
    popup({{std::floor((area.x - size.x) / 2.0), std::floor((area.y - size.y) / 2.0)}, size});
}

void Popup::close() {
    // A second close() emits no second popup_hide.
    if (!is_visible()) return;
    set_visible(false);
    if (UiRoot* root = UiRoot::of(tree())) {
        root->popup_closed(this);
        // Focus held outside this popup is left alone.
        if (Control* focus = root->focus_owner(); focus && is_ancestor_of(focus)) focus->release_focus();
    }
    popup_hide.emit();
}

void Popup::_engine_exit_tree() {
    if (UiRoot* root = UiRoot::of(tree())) root->popup_closed(this);
}
