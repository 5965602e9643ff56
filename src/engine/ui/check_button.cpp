/*
 * Reuses the button's text and toggle behaviour but replaces its measuring and drawing: a square
 * on the left, 8 pixels, then one line of text. Both methods must keep the same 8 pixel gap, or
 * the text no longer fits the measured width.
 */
#include "engine/ui/check_button.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/text_metrics.h"

CheckButton::CheckButton(std::string name, std::string text) : Button(std::move(name), std::move(text)) {
    set_toggle_mode(true);
    set_flat(true);
    set_text_align(HAlign::left);
}

Vec2 CheckButton::_get_minimum_size() const {
    const Vec2 text = text_metrics().text_size(this->text(), font_size());
    return {BOX + 8.0 + text.x, std::max(BOX, text.y)};
}

void CheckButton::_engine_draw(Canvas& canvas) {
    const ControlState state = draw_state();
    const Rect2 box{0.0, std::round((size().y - BOX) / 2.0), BOX, BOX};
    // Hovering and pressing keep the normal colour; only the disabled state changes it.
    const Color ink = font_color(state == ControlState::disabled ? ControlState::disabled : ControlState::normal);
    canvas.draw_rect_outline(box.grow(-1.0), ink, 2.0);
    if (is_pressed()) canvas.draw_rect(box.grow(-5.0), ink);
    if (has_focus()) canvas.draw_rect_outline(box.grow(1.0), ink.with_alpha(ink.a * 0.55f), 1.0);
    const TextMetrics& metrics = text_metrics();
    const double fs = font_size();
    const double baseline = std::round((size().y - metrics.line_height(fs)) / 2.0 + metrics.ascent(fs));
    canvas.draw_string({BOX + 8.0, baseline}, text(), fs, ink);
}
