/*
 * Measures and draws an icon followed by text as one block inside the style box's content area.
 * icon_size() and lines() serve both measuring and drawing, the minimum size being built from them
 * and the style margins. Setters only store the value and queue a redraw, as the size is worked
 * out anew whenever it is asked for.
 */
#include "engine/ui/button.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/text_metrics.h"
#include "engine/ui/style_box.h"

Button::Button(std::string name, std::string text) : BaseButton(std::move(name)), _text(std::move(text)) {}

void Button::set_text(std::string text) {
    _text = std::move(text);
    queue_redraw();
}

void Button::set_icon(TextureRef icon) {
    _icon = std::move(icon);
    queue_redraw();
}

void Button::set_flat(bool flat) {
    _flat = flat;
    queue_redraw();
}

void Button::set_text_align(HAlign align) {
    _align = align;
    queue_redraw();
}

void Button::set_autowrap(bool wrap) {
    _autowrap = wrap;
    queue_redraw();
}

Vec2 Button::icon_size(double content_height) const {
    // A missing or empty icon gives a zero size, which the callers read as no icon and no gap.
    if (!_icon || _icon->width <= 0 || _icon->height <= 0) return {};
    Vec2 s{static_cast<double>(_icon->width), static_cast<double>(_icon->height)};
    const double max_w = overrides().icon_max_width.value_or(0.0);
    if (max_w > 0.0 && s.x > max_w) s = s * (max_w / s.x);
    // Both limits keep the proportions, and the height limit applies only when a maximum width is
    // set. A 64 x 32 icon with a maximum width of 32 becomes 32 x 16, then 16 x 8 if the content
    // is 8 high. A `content_height` of 0 means no height limit.
    if (content_height > 0.0 && s.y > content_height && max_w > 0.0) s = s * (content_height / s.y);
    return s;
}

std::vector<std::string> Button::lines(double width) const {
    return text_metrics().wrap(_text, font_size(), _autowrap ? width : 0.0);
}

Vec2 Button::_get_minimum_size() const {
    const TextMetrics& metrics = text_metrics();
    const double fs = font_size();
    Vec2 content;
    if (!_text.empty()) {
        if (_autowrap) {
            // Wrapped text asks for no width, so the button can be made narrower than its text.
            // The height depends on the current width, which must therefore be set before this
            // result is used for layout.
            content = {0.0, metrics.line_height(fs) * static_cast<double>(lines(std::max(0.0, size().x)).size())};
        } else {
            content = metrics.text_size(_text, fs);
        }
    }
    const Vec2 icon = icon_size(0.0);
    if (icon.x > 0.0) {
        const double gap = _text.empty() ? 0.0 : overrides().icon_separation.value_or(DEFAULT_ICON_SEPARATION);
        content = {content.x + icon.x + gap, std::max(content.y, icon.y)};
    }
    if (!_flat) {
        Vec2 margins;
        // The largest margins over all states are used, not those of the current one, so hovering
        // or pressing does not change the minimum size and shift the neighbours.
        for (int s = 0; s < CONTROL_STATE_COUNT; ++s) {
            if (const StyleBox* box = overrides().style_for(static_cast<ControlState>(s))) {
                const Vec2 m = box->minimum_size();
                margins = {std::max(margins.x, m.x), std::max(margins.y, m.y)};
            }
        }
        content += margins;
    }
    return content;
}

void Button::_engine_draw(Canvas& canvas) {
    const ControlState state = draw_state();
    const Rect2 whole{{}, size()};
    Rect2 inner = whole;
    if (!_flat) {
        if (const StyleBox* box = style_box(state)) {
            box->draw(canvas, whole);
            inner = box->content_rect(whole);
        }
        // The focus box leaves `inner` alone, so gaining focus does not move the content.
        if (has_focus() && state != ControlState::disabled) {
            if (const StyleBox* focus = overrides().style_for(ControlState::focus)) focus->draw(canvas, whole);
        }
    }
    double x = inner.position.x;
    const double gap = overrides().icon_separation.value_or(DEFAULT_ICON_SEPARATION);
    const Vec2 icon = icon_size(inner.size.y);
    const TextMetrics& metrics = text_metrics();
    const double fs = font_size();
    const std::vector<std::string> shown = _text.empty() ? std::vector<std::string>{} : lines(inner.size.x);
    double text_w = 0.0;
    for (const std::string& line : shown) text_w = std::max(text_w, metrics.line_width(line, fs));
    const double content_w = icon.x + (icon.x > 0.0 && !shown.empty() ? gap : 0.0) + text_w;
    // Content wider than the button starts at the left edge of the content area. In a width of
    // 100, an icon of 16, a gap of 4 and text of 40 make 60, so centring moves the start by 20.
    if (_align == HAlign::center) x += std::max(0.0, (inner.size.x - content_w) / 2.0);
    if (_align == HAlign::right) x += std::max(0.0, inner.size.x - content_w);
    if (icon.x > 0.0) {
        const double y = inner.position.y + (inner.size.y - icon.y) / 2.0;
        const Color tint = state == ControlState::disabled ? Color{1, 1, 1, 0.4f} : Color::white();
        canvas.draw_texture_rect_region(_icon, {std::round(x), std::round(y), icon.x, icon.y},
                                        {0, 0, static_cast<double>(_icon->width), static_cast<double>(_icon->height)},
                                        tint);
        x += icon.x + gap;
    }
    if (shown.empty()) return;
    const double lh = metrics.line_height(fs);
    const double top = inner.position.y + (inner.size.y - lh * static_cast<double>(shown.size())) / 2.0;
    // Focus changes the text colour only in the normal state; hover, pressed and disabled keep
    // their own.
    ControlState color_state = state;
    if (has_focus() && state == ControlState::normal) color_state = ControlState::focus;
    const Color color = font_color(color_state);
    const double outline = overrides().outline_size.value_or(0.0);
    for (size_t i = 0; i < shown.size(); ++i) {
        const double w = metrics.line_width(shown[i], fs);
        double lx = x;
        // Each line is centred within the widest one: a line of 30 in a block of 40 moves right by
        // 5. With the other alignments, all lines start at the same x.
        if (_align == HAlign::center) lx = x + (text_w - w) / 2.0;
        const Vec2 baseline{std::round(lx), std::round(top + metrics.ascent(fs) + lh * static_cast<double>(i))};
        if (outline > 0.0) {
            canvas.draw_string_outlined(baseline, shown[i], fs, color, overrides().outline_color.value_or(Color::black()),
                                        outline);
        } else {
            canvas.draw_string(baseline, shown[i], fs, color);
        }
    }
}
