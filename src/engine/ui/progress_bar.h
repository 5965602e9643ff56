#pragma once

#include <memory>

#include "engine/ui/control.h"

class StyleBox;

// A bar filled in proportion to `value` between `min` and `max`: the normal
// style box behind, the fill style over the filled part. No text.
class ProgressBar : public Control {
public:
    explicit ProgressBar(std::string name = "ProgressBar") : Control(std::move(name)) {
        set_mouse_filter(MouseFilter::ignore);
    }

    void set_range(double min, double max);
    double value() const { return _value; }
    void set_value(double value);
    double ratio() const;
    void set_fill_style(std::shared_ptr<const StyleBox> fill) {
        _fill = std::move(fill);
        queue_redraw();
    }

protected:
    void _engine_draw(Canvas& canvas) override;

private:
    double _min = 0.0;
    double _max = 100.0;
    double _value = 0.0;
    std::shared_ptr<const StyleBox> _fill;
};
