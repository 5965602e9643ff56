#pragma once

#include <vector>

#include "engine/ui/control.h"

// A control that places its children itself; their anchors and offsets are
// not used. Hidden children take no room.
class Container : public Control {
public:
    using Control::Control;

    // Puts `child` in `rect` by its size flags: filled, or at its minimum
    // size at the start, centre or end.
    static void fit_child_in_rect(Control& child, const Rect2& rect);

protected:
    // The visible child controls, in order.
    std::vector<Control*> layout_children() const;
    void _layout_children() override { sort_children(); }
    virtual void sort_children() = 0;
};
