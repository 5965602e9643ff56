/*
 * Builds a vertical list of buttons inside the popup's frame, one for each item, and turns a press
 * into the item's id. The items keep references to buttons that the list owns, so each use checks
 * that the button still exists. Add the items before popup_at(), which sizes the window from them.
 */
#include "engine/ui/popup_menu.h"

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/style_box_flat.h"

PopupMenu::PopupMenu(std::string name) : Popup(std::move(name)) {
    _list = frame()->emplace_child<VBoxContainer>("Elements");
    _list->set_separation(2);
}

void PopupMenu::clear() {
    for (Item& item : _items) {
        if (Button* b = item.button.get()) {
            // Gone now, not at the end of the frame: the list is rebuilt at once.
            std::unique_ptr<Node> owned = _list->remove_child(b);
            if (owned && b->is_inside_tree()) {
                _list->add_child(std::move(owned));
                b->queue_free();
                b->hide();
            }
        }
    }
    _items.clear();
}

void PopupMenu::add_item(std::string text, int id) {
    auto button = std::make_unique<Button>("Element", std::move(text));
    button->set_text_align(HAlign::left);
    // No box at rest; the item under the pointer or the focus is lit.
    static const auto lit = [] {
        auto box = std::make_shared<StyleBoxFlat>();
        box->bg_color = Color{1.0f, 1.0f, 1.0f, 0.16f};
        box->corner_radius = 2.0;
        box->set_content_margins(6, 2, 6, 2);
        return box;
    }();
    static const auto rest = [] {
        auto box = std::make_shared<StyleBoxFlat>();
        box->bg_color = Color::transparent();
        box->set_content_margins(6, 2, 6, 2);
        return box;
    }();
    button->add_theme_stylebox_override(ControlState::normal, rest);
    button->add_theme_stylebox_override(ControlState::hover, lit);
    button->add_theme_stylebox_override(ControlState::focus, lit);
    button->add_theme_stylebox_override(ControlState::pressed, lit);
    // Items added after set_font_size() get the remembered size here; those already in the list
    // were updated by that call.
    if (_font_size) button->add_theme_font_size_override(*_font_size);
    button->pressed.connect(
        [this, id] {
            // Closes first, so popup_hide comes before id_pressed and a handler for the id finds
            // this menu already hidden.
            close();
            id_pressed.emit(id);
        },
        this);
    Button* raw = _list->add_child(std::move(button));
    _items.push_back({id, raw->ref_as<Button>()});
}

// Null for an index past the end or a button that no longer exists.
Button* PopupMenu::item_button(size_t index) const { return index < _items.size() ? _items[index].button.get() : nullptr; }

void PopupMenu::set_font_size(double size) {
    _font_size = size;
    for (Item& item : _items) {
        if (Button* b = item.button.get()) b->add_theme_font_size_override(size);
    }
}

void PopupMenu::popup_at(Vec2 position, double width) {
    // The width goes in as a minimum before measuring, so the size read next takes it into
    // account.
    frame()->set_custom_minimum_size({width, 0.0});
    const Vec2 size = frame()->combined_minimum_size();
    popup({position, size});
}
