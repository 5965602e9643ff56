#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/popup.h"

class Button;
class VBoxContainer;

// A list of choices that pops up at a point: a press outside or Escape (pad
// B) closes it, the arrows and the D-pad move between items, and choosing
// one emits its id and closes the menu.
class PopupMenu : public Popup {
public:
    explicit PopupMenu(std::string name = "PopupMenu");

    void clear();
    void add_item(std::string text, int id);
    size_t item_count() const { return _items.size(); }
    // The item's button, for tests and for styling.
    Button* item_button(size_t index) const;
    void set_font_size(double size);
    // Shows the menu with its top-left corner at `position`, `width` wide
    // (0: as wide as its widest item) and as tall as its items.
    void popup_at(Vec2 position, double width = 0.0);

    bool closes_on_outside_press() const override { return true; }

    Signal<int> id_pressed;

private:
    struct Item {
        int id;
        NodeRef<Button> button;
    };
    VBoxContainer* _list = nullptr;
    std::vector<Item> _items;
    std::optional<double> _font_size;
};
