/*
 * Breaks the text into lines with the text metrics, reports the room they need and draws them
 * aligned within the control. The lines are worked out afresh on each call from the current text,
 * font size and width, so there is no cache to invalidate, but measuring and drawing each pay for
 * the wrapping.
 */
#include "engine/ui/label.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/text_metrics.h"

Label::Label(std::string name, std::string text) : Control(std::move(name)), _text(std::move(text)) {
    // Lets pointer events through, so a label laid over a button does not take its clicks.
    set_mouse_filter(MouseFilter::ignore);
}

void Label::set_text(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    queue_redraw();
}

void Label::set_h_align(HAlign align) {
    _h_align = align;
    queue_redraw();
}

void Label::set_v_align(VAlign align) {
    _v_align = align;
    queue_redraw();
}

void Label::set_autowrap(bool wrap) {
    _autowrap = wrap;
    queue_redraw();
}

void Label::set_clip_text(bool clip) {
    _clip = clip;
    queue_redraw();
}

void Label::set_outline(double size, Color color) {
    // The non-const theme() queues the redraw, so none is requested here.
    theme().outline_size = std::clamp(size, 0.0, 4.0);
    theme().outline_color = color;
}

// While the size is still zero, the custom minimum supplies a width to wrap at.
double Label::wrap_width() const { return std::max(size().x, custom_minimum_size().x); }

std::vector<std::string> Label::lines() const {
    const TextMetrics& metrics = text_metrics();
    const double fs = font_size();
    std::vector<std::string> out = metrics.wrap(_text, fs, _autowrap ? wrap_width() : 0.0);
    if (_clip && size().x > 0.0) {
        for (std::string& line : out) line = metrics.fit(line, fs, size().x);
    }
    return out;
}

Vec2 Label::_get_minimum_size() const {
    const TextMetrics& metrics = text_metrics();
    const double fs = font_size();
    if (_autowrap || _clip) {
        const double count = static_cast<double>(_autowrap ? lines().size() : metrics.wrap(_text, fs, 0.0).size());
        // Asks for no width, since a wrapped or clipped label adapts to what it is given; asking
        // for the text's full width would stop a container from narrowing it.
        return {0.0, count * metrics.line_height(fs)};
    }
    return metrics.text_size(_text, fs);
}

void Label::_engine_draw(Canvas& canvas) {
    if (_text.empty()) return;
    const TextMetrics& metrics = text_metrics();
    const double fs = font_size();
    const std::vector<std::string> shown = lines();
    const double lh = metrics.line_height(fs);
    const double total = lh * static_cast<double>(shown.size());
    double top = 0.0;
    // Text taller than the control gives a negative top and spills equally both ways: 60 in a
    // height of 40 starts at -10.
    if (_v_align == VAlign::center) top = (size().y - total) / 2.0;
    if (_v_align == VAlign::bottom) top = size().y - total;
    const Color color = font_color(is_disabled() ? ControlState::disabled : ControlState::normal);
    // Read through overrides(), because theme() in this non-const method would queue another
    // redraw on every draw.
    const double outline = overrides().outline_size.value_or(0.0);
    const Color outline_color = overrides().outline_color.value_or(Color::black());
    for (size_t i = 0; i < shown.size(); ++i) {
        // A blank line draws nothing but still takes up its height, since the position comes from
        // `i`.
        if (shown[i].empty()) continue;
        const double w = metrics.line_width(shown[i], fs);
        double x = 0.0;
        if (_h_align == HAlign::center) x = (size().x - w) / 2.0;
        if (_h_align == HAlign::right) x = size().x - w;
        // Strings are placed by their baseline, hence the ascent: with ascent 12, line height 16
        // and top 0, the second line sits at 28.
        const Vec2 baseline{std::round(x), std::round(top + metrics.ascent(fs) + lh * static_cast<double>(i))};
        if (outline > 0.0) {
            canvas.draw_string_outlined(baseline, shown[i], fs, color, outline_color, outline);
        } else {
            canvas.draw_string(baseline, shown[i], fs, color);
        }
    }
}
