#pragma once

#include <functional>
#include <string>

#include "engine/ui/panel_container.h"

class Label;
class TextureRect;
struct BagSlot;

// One cell of the bag's grid: an item's icon over its count "×%d", or
// nothing for an empty cell. Its pointer events go to its panel, which knows
// what the cell's stack is.
class TalvaneItemCell : public PanelContainer {
public:
    static constexpr double ICON = 28.0;
    static constexpr double SIZE = 54.0;

    TalvaneItemCell(std::string name, int index);

    int index() const { return _index; }
    // Shows a stack (its icon and count) or, for a quantity of 0, nothing.
    void show_stack(const BagSlot& stack);
    TextureRect* icon() const { return _icon; }
    Label* count() const { return _count; }

    std::function<bool(int index, const InputEvent& event)> on_input;

protected:
    bool _gui_input(const InputEvent& event) override;

private:
    int _index;
    TextureRect* _icon = nullptr;
    Label* _count = nullptr;
};
