#pragma once

#include "engine/ui/container.h"

// One child scrolled along one axis (vertical lists, sideways palette rows)
// and clipped to the container. It scrolls by the wheel, by dragging its
// bar, by a finger dragged past the threshold (even when the finger first
// pressed a button in the list: the button lets go), and to the focused
// child whenever the focus moves inside it.
class ScrollContainer : public Container {
public:
    static constexpr double BAR_WIDTH = 8.0;
    static constexpr double WHEEL_STEP = 40.0;

    explicit ScrollContainer(std::string name = "ScrollContainer", bool horizontal = false);

    bool is_horizontal() const { return _horizontal; }
    double scroll() const { return _scroll; }
    void set_scroll(double value);
    // How far the content reaches past the viewport.
    double max_scroll() const;
    void ensure_control_visible(const Control& control);

protected:
    Vec2 _get_minimum_size() const override;
    void sort_children() override;
    bool _gui_input(const InputEvent& event) override;
    bool _wants_drag_scroll(Vec2 moved) const override;
    void _engine_draw(Canvas& canvas) override;
    void _draw_bar(Canvas& canvas);

private:
    Control* content() const;
    double viewport_length() const { return _horizontal ? size().x : size().y; }
    double content_length() const;
    Rect2 bar_rect() const;

    bool _horizontal;
    double _scroll = 0.0;
    bool _dragging_bar = false;
    bool _finger = false;
    Vec2 _last;
    NodeRef<Control> _last_focus;
};
