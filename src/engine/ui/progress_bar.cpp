/*
 * Keeps the value inside its range and draws the fill as that share of the width.
 */
#include "engine/ui/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/style_box.h"

void ProgressBar::set_range(double min, double max) {
    _min = min;
    // std::clamp needs min <= max, so a lower max is raised to min.
    _max = std::max(min, max);
    set_value(_value);
}

void ProgressBar::set_value(double value) {
    // NaN and infinities count as the minimum.
    _value = std::isfinite(value) ? std::clamp(value, _min, _max) : _min;
    queue_redraw();
}

// An empty range gives 0, not a division by zero.
double ProgressBar::ratio() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0; }

void ProgressBar::_engine_draw(Canvas& canvas) {
    if (const StyleBox* back = style_box(ControlState::normal)) back->draw(canvas, {{}, size()});
    // 25 of 0 to 100 on a 90 px bar: 22.5, drawn as 23.
    const double w = std::round(size().x * ratio());
    if (_fill && w > 0.0) _fill->draw(canvas, {0.0, 0.0, w, size().y});
}
