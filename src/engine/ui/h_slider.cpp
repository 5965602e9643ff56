/*
 * Turns pointer positions, arrow keys and D-pad presses into a value, all through set_value, which
 * snaps it and emits only on a change. A press starts a drag that lasts until the release, and
 * motion counts only in between. Drawing insets the track by half a grabber, as value_at does, so
 * the grabber follows the pointer to within a step.
 */
#include "engine/ui/h_slider.h"

#include <algorithm>
#include <cmath>

HSlider::HSlider(std::string name) : Control(std::move(name)) { set_focus_mode(FocusMode::all); }

void HSlider::set_range(double min, double max, double step) {
    _min = min;
    _max = std::max(min, max);
    _step = step > 0.0 ? step : 0.0;
    // The old value is fitted to the new range without emitting, so listeners are not told if it
    // moves.
    _value = snapped(_value);
    queue_redraw();
}

double HSlider::snapped(double value) const {
    // A NaN would pass through the clamp below, so any non-finite value becomes the minimum.
    if (!std::isfinite(value)) value = _min;
    if (_step > 0.0) value = _min + std::round((value - _min) / _step) * _step;
    // Clamped last, because rounding can overshoot: from 0 to 1 in steps of 0.6, the value 1
    // rounds to two steps, 1.2, and comes back to 1.
    return std::clamp(value, _min, _max);
}

void HSlider::set_value_no_signal(double value) {
    _value = snapped(value);
    queue_redraw();
}

void HSlider::set_value(double value) {
    const double v = snapped(value);
    if (v == _value) return;
    _value = v;
    queue_redraw();
    // Emitted after the value is stored, so a listener that reads value() sees the new one.
    value_changed.emit(_value);
}

double HSlider::value_at(double x) const {
    // The grabber's centre travels the width less one grabber; the floor of 1 avoids dividing by
    // zero in a narrow control. At a width of 114 the track is 100, and x = 57 gives exactly half
    // the range.
    const double track = std::max(1.0, size().x - GRABBER);
    return _min + (_max - _min) * std::clamp((x - GRABBER / 2.0) / track, 0.0, 1.0);
}

bool HSlider::_gui_input(const InputEvent& event) {
    switch (event.type) {
        case InputEvent::Type::mouse_button:
        case InputEvent::Type::touch:
            if (event.type == InputEvent::Type::mouse_button && event.mouse_button != MouseButton::left) return false;
            _dragging = event.pressed;
            if (event.pressed) set_value(value_at(event.position.x));
            return true;
        case InputEvent::Type::mouse_motion:
        case InputEvent::Type::touch_drag:
            if (!_dragging) return false;
            set_value(value_at(event.position.x));
            return true;
        case InputEvent::Type::key:
            if (!event.pressed) return false;
            if (event.key == Key::left) set_value(_value - _step);
            else if (event.key == Key::right) set_value(_value + _step);
            else return false;
            return true;
        case InputEvent::Type::pad_button:
            if (!event.pressed) return false;
            if (event.pad_button == PadButton::dpad_left) set_value(_value - _step);
            else if (event.pad_button == PadButton::dpad_right) set_value(_value + _step);
            else return false;
            return true;
        default: return false;
    }
}

void HSlider::_engine_draw(Canvas& canvas) {
    const double mid = std::round(size().y / 2.0);
    // An empty range puts the grabber at the left end instead of dividing by zero.
    const double t = _max > _min ? (_value - _min) / (_max - _min) : 0.0;
    const double track = std::max(0.0, size().x - GRABBER);
    const Color ink = font_color(ControlState::normal);
    canvas.draw_rect({GRABBER / 2.0, mid - 2.0, track, 4.0}, ink.with_alpha(0.35f));
    canvas.draw_rect({GRABBER / 2.0, mid - 2.0, track * t, 4.0}, ink);
    const Vec2 centre{GRABBER / 2.0 + track * t, mid};
    canvas.draw_circle(centre, GRABBER / 2.0, ink);
    if (has_focus()) canvas.draw_ring(centre, GRABBER / 2.0 + 2.0, ink.with_alpha(0.6f), 1.5);
}
