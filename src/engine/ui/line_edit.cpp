/*
 * Edits one line of text that is held twice: as code points, which the caret and every cut index,
 * and as the UTF-8 string that readers and signals get. The text changes through set_text, insert
 * and erase, and each re-encodes the string after touching the code points, so the two agree
 * between calls. Typing and deleting emit text_changed; set_text stays silent. Composed text lives
 * in a string of its own and is drawn at the caret without becoming part of text().
 */
#include "engine/ui/line_edit.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/text_metrics.h"
#include "engine/core/utf8.h"
#include "engine/ui/style_box.h"

namespace {

// One line of plain text: no control characters, no line breaks.
std::u32string plain(std::string_view text) {
    std::u32string out = utf8::decode(text);
    // Filtering after decoding matters: bytes 0x80 to 0x9f also occur inside valid multi-byte
    // UTF-8 characters, and only as whole code points are they control characters. "a\nb" becomes
    // "ab", with no space put in.
    std::erase_if(out, [](char32_t c) { return c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0); });
    return out;
}

}  // namespace

LineEdit::LineEdit(std::string name) : Control(std::move(name)) {
    set_focus_mode(FocusMode::all);
    set_mouse_filter(MouseFilter::stop);
}

void LineEdit::set_text(std::string_view text) {
    _chars = plain(text);
    if (_max_length > 0 && _chars.size() > _max_length) _chars.resize(_max_length);
    _text = utf8::encode(_chars);
    // After the text: a field focused by keys or the pad (a number field, a
    // name filled in beforehand) types on after what it shows.
    _caret = _chars.size();
    queue_redraw();
}

void LineEdit::set_max_length(size_t code_points) {
    _max_length = code_points;
    // Runs the current text through the cut again, which also moves the caret to the end. Passing
    // _text to its own setter works because plain() decodes it into a separate string before _text
    // is assigned.
    set_text(_text);
}

void LineEdit::set_placeholder(std::string text) {
    _placeholder = std::move(text);
    queue_redraw();
}

void LineEdit::set_caret(size_t caret) {
    // Keeps the caret between 0 and the length, both included. The drawing code splits the text
    // with substr at the caret, which throws for a position past the end.
    _caret = std::min(caret, _chars.size());
    queue_redraw();
}

void LineEdit::set_composition(std::string_view text, int /*cursor*/) {
    std::u32string shown = plain(text);
    // Composed text would be typed at the caret, so it gets only the room left.
    if (_max_length > 0) shown.resize(std::min(shown.size(), _max_length - std::min(_max_length, _chars.size())));
    _composition = utf8::encode(shown);
    queue_redraw();
}

void LineEdit::insert(std::string_view typed) {
    std::u32string add = plain(typed);
    // Only the new text is cut, never what is already there: with a limit of 10 and 8 characters
    // present, "abcd" goes in as "ab". The inner min keeps the unsigned subtraction from wrapping
    // round.
    if (_max_length > 0) add.resize(std::min(add.size(), _max_length - std::min(_max_length, _chars.size())));
    // Nothing left to add, because the field is full or all of it was dropped: no signal is sent.
    if (add.empty()) return;
    _chars.insert(_caret, add);
    _caret += add.size();
    _text = utf8::encode(_chars);
    queue_redraw();
    text_changed.emit(_text);
}

void LineEdit::erase(size_t from, size_t count) {
    // Delete with the caret at the end lands here, so it changes nothing and emits nothing.
    if (from >= _chars.size() || count == 0) return;
    _chars.erase(from, count);
    // The caret ends where the cut began: backspace at caret 3 calls erase(2, 1) and leaves it at
    // 2.
    _caret = std::min(from, _chars.size());
    _text = utf8::encode(_chars);
    queue_redraw();
    text_changed.emit(_text);
}

bool LineEdit::_gui_input(const InputEvent& event) {
    switch (event.type) {
        case InputEvent::Type::mouse_button:
        case InputEvent::Type::touch:
            if (event.pressed) {
                // The caret goes to the character boundary nearest the press.
                const TextMetrics& metrics = text_metrics();
                const double x = event.position.x - inner_rect().position.x;
                // A press to the right of all the text finds no wide enough prefix below and keeps
                // this value, the end.
                size_t best = _chars.size();
                // Measures ever longer prefixes until one reaches the press. With boundaries at 0,
                // 10 and 20, a press at 13 stops at i = 2; it is 3 from the boundary before and 7
                // from this one, so the caret goes to 1. At 15 the tie goes to the later boundary,
                // 2.
                for (size_t i = 0; i <= _chars.size(); ++i) {
                    const double w = metrics.line_width(utf8::encode(_chars.substr(0, i)), font_size());
                    if (w >= x) {
                        const double before =
                            i == 0 ? 0.0 : metrics.line_width(utf8::encode(_chars.substr(0, i - 1)), font_size());
                        best = (i > 0 && x - before < w - x) ? i - 1 : i;
                        break;
                    }
                }
                set_caret(best);
            }
            return true;
        case InputEvent::Type::text:
            // A field that is not editable still returns true for text and editing keys, but
            // leaves its content alone. The caret keys and Enter keep working there.
            if (_editable) insert(event.text);
            return true;
        case InputEvent::Type::key:
            // Only presses act; a release returns false. Every press returns true, even for a key
            // with no action here.
            if (!event.pressed) return false;
            switch (event.key) {
                case Key::enter:
                case Key::kp_enter: text_submitted.emit(_text); return true;
                case Key::backspace:
                    if (_editable && _caret > 0) erase(_caret - 1, 1);
                    return true;
                case Key::del:
                    if (_editable) erase(_caret, 1);
                    return true;
                case Key::home: set_caret(0); return true;
                case Key::end: set_caret(_chars.size()); return true;
                case Key::left:
                    if (_caret > 0) set_caret(_caret - 1);
                    return true;
                // May ask for one past the end; set_caret clamps it.
                case Key::right: set_caret(_caret + 1); return true;
                default: return true;
            }
        default: return false;
    }
}

void LineEdit::_focus_changed(bool focused) {
    // The composition was never inserted in the text, so it is simply dropped when the focus
    // leaves.
    if (!focused) _composition.clear();
    queue_redraw();
}

Rect2 LineEdit::inner_rect() const {
    const Rect2 whole{{}, size()};
    // Asks for the normal style even when the field is disabled, so the text area does not depend
    // on the state. Mouse hits and drawing both start from this rectangle and must go on sharing
    // it.
    const StyleBox* box = style_box(ControlState::normal);
    return box ? box->content_rect(whole) : whole.grow(-4.0);
}

Vec2 LineEdit::_get_minimum_size() const {
    Vec2 m{0.0, text_metrics().line_height(font_size())};
    if (const StyleBox* box = style_box(ControlState::normal)) {
        m += box->minimum_size();
    } else {
        // Matches the 4 px inset that inner_rect() uses on each side when there is no style box.
        m += Vec2{8.0, 8.0};
    }
    return m;
}

void LineEdit::_engine_draw(Canvas& canvas) {
    const Rect2 whole{{}, size()};
    if (const StyleBox* box = style_box(_editable ? ControlState::normal : ControlState::disabled)) box->draw(canvas, whole);
    if (has_focus()) {
        if (const StyleBox* focus = overrides().style_for(ControlState::focus)) focus->draw(canvas, whole);
    }
    const Rect2 inner = inner_rect();
    const TextMetrics& metrics = text_metrics();
    const double fs = font_size();
    // Centres the line in the inner area, then goes down by the ascent. With the area at y = 4 and
    // 20 high, a line height of 16 and an ascent of 12, the baseline is 4 + 2 + 12 = 18.
    const double baseline =
        std::round(inner.position.y + (inner.size.y - metrics.line_height(fs)) / 2.0 + metrics.ascent(fs));
    const double x0 = inner.position.x;
    if (_chars.empty() && _composition.empty()) {
        if (!_placeholder.empty()) {
            Color c = font_color(ControlState::normal);
            canvas.draw_string({x0, baseline}, _placeholder, fs, c.with_alpha(c.a * 0.5f), inner.size.x);
        }
    } else {
        // Three pieces are drawn side by side: the text before the caret, the underlined
        // composition, the text after. Each starts where the widths of the earlier ones end and
        // gets only the room left.
        const std::string before = utf8::encode(_chars.substr(0, _caret));
        const std::string after = utf8::encode(_chars.substr(_caret));
        const Color c = font_color(ControlState::normal);
        const double w_before = metrics.line_width(before, fs);
        const double w_comp = metrics.line_width(_composition, fs);
        canvas.draw_string({x0, baseline}, before, fs, c, inner.size.x);
        if (!_composition.empty()) {
            canvas.draw_string({x0 + w_before, baseline}, _composition, fs, c, inner.size.x - w_before);
            canvas.draw_line({x0 + w_before, baseline + 2}, {x0 + w_before + w_comp, baseline + 2}, c, 1.0);
        }
        canvas.draw_string({x0 + w_before + w_comp, baseline}, after, fs, c, inner.size.x - w_before - w_comp);
    }
    if (has_focus()) {
        // The caret stands after the composition, where the next composed character would appear.
        const double cx = x0 + metrics.line_width(utf8::encode(_chars.substr(0, _caret)), fs) +
                          metrics.line_width(_composition, fs);
        const double top = baseline - metrics.ascent(fs);
        canvas.draw_rect({std::round(cx), top, 1.0, metrics.line_height(fs)}, font_color(ControlState::normal));
    }
}
