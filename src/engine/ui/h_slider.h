#pragma once

#include "engine/ui/control.h"

// A value between `min` and `max` on `step`s (0.05 by default), dragged by
// the mouse or a finger and stepped by the left and right arrows or the
// D-pad while focused. `value_changed` fires on every change the player
// makes; set_value_no_signal is silent.
class HSlider : public Control {
public:
    static constexpr double GRABBER = 14.0;

    explicit HSlider(std::string name = "HSlider");

    double min() const { return _min; }
    double max() const { return _max; }
    double step() const { return _step; }
    void set_range(double min, double max, double step = 0.05);
    double value() const { return _value; }
    // Clamped and snapped; emits when it changes.
    void set_value(double value);
    void set_value_no_signal(double value);

    Signal<double> value_changed;

protected:
    Vec2 _get_minimum_size() const override { return {GRABBER * 4.0, GRABBER + 4.0}; }
    bool _gui_input(const InputEvent& event) override;
    void _engine_draw(Canvas& canvas) override;

private:
    double snapped(double value) const;
    double value_at(double x) const;

    double _min = 0.0;
    double _max = 1.0;
    double _step = 0.05;
    double _value = 0.0;
    bool _dragging = false;
};
