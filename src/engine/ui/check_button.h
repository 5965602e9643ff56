#pragma once

#include "engine/ui/button.h"

// A toggle with a box before its text: `toggled` on a click, nothing on
// set_pressed_no_signal.
class CheckButton : public Button {
public:
    static constexpr double BOX = 18.0;
    explicit CheckButton(std::string name = "CheckButton", std::string text = "");

protected:
    Vec2 _get_minimum_size() const override;
    void _engine_draw(Canvas& canvas) override;
};
