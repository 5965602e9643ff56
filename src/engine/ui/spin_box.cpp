/*
 * Pairs a clamped integer with a text field. Typed text is read only on Enter or when the focus
 * leaves, and the field is then rewritten from the value, so it shows the number really held.
 */
#include "engine/ui/spin_box.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/utf8.h"
#include "engine/ui/line_edit.h"

SpinBox::SpinBox(std::string name) : Control(std::move(name)) {
    _field = emplace_child<LineEdit>("Champ");
    // Room for the longest 64-bit value, -9223372036854775808, which has 20 characters.
    _field->set_max_length(20);
    _field->text_submitted.connect([this](const std::string&) { apply_typed(); }, this);
    _field->focus_exited.connect([this] { apply_typed(); }, this);
    show_value();
}

void SpinBox::set_range(int64_t min, int64_t max) {
    _min = min;
    _max = std::max(min, max);
    // Fits the value to the new range without emitting value_changed.
    set_value_no_signal(_value);
}

void SpinBox::set_value_no_signal(int64_t value) {
    _value = std::clamp(value, _min, _max);
    show_value();
}

void SpinBox::set_value(int64_t value) {
    const int64_t v = std::clamp(value, _min, _max);
    const bool changed = v != _value;
    _value = v;
    // Rewrites the field even when the value is the same, so "007" turns into "7".
    show_value();
    if (changed) value_changed.emit(_value);
}

void SpinBox::show_value() { _field->set_text(std::to_string(_value)); }

void SpinBox::apply_typed() {
    const std::string typed = utf8::trim(_field->text());
    int64_t parsed = 0;
    const char* end = typed.data() + typed.size();
    auto [ptr, ec] = std::from_chars(typed.data(), end, parsed);
    // The whole text must be a number: "12abc" stops early and "+5" is not accepted, so both
    // restore the old value.
    if (typed.empty() || ptr != end) {
        show_value();
        return;
    }
    // Too many digits still parse to the end, so they get here and go to the nearest limit by
    // sign.
    if (ec == std::errc::result_out_of_range) parsed = typed.front() == '-' ? _min : _max;
    set_value(parsed);
}

Vec2 SpinBox::_get_minimum_size() const { return _field->combined_minimum_size() + Vec2{40.0, 0.0}; }

void SpinBox::_layout_children() {
    _field->set_rect_from_layout({{}, size()});
    _field->layout();
}
