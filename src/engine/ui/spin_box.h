#pragma once

#include "engine/ui/control.h"

class LineEdit;

// A whole number between `min` and `max`, always clamped. The player types
// into its field ("Champ"); the typed value is applied on Enter or when the
// field loses the focus, and text that is no number puts the value back.
class SpinBox : public Control {
public:
    explicit SpinBox(std::string name = "SpinBox");

    int64_t min() const { return _min; }
    int64_t max() const { return _max; }
    void set_range(int64_t min, int64_t max);
    int64_t value() const { return _value; }
    // Clamped; emits when it changes.
    void set_value(int64_t value);
    void set_value_no_signal(int64_t value);
    LineEdit* field() const { return _field; }

    Signal<int64_t> value_changed;

protected:
    Vec2 _get_minimum_size() const override;
    void _layout_children() override;

private:
    void apply_typed();
    void show_value();

    LineEdit* _field = nullptr;
    int64_t _min = 0;
    int64_t _max = 100;
    int64_t _value = 0;
};
