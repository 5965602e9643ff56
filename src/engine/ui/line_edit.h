#pragma once

#include <string>

#include "engine/ui/control.h"

// A single line of text typed by the player: a name, an address, a chat
// line. Lengths, the caret and every cut count code points; the maximum
// length also bounds text that arrives whole from the input method. Typed
// text is kept as plain text (invalid UTF-8 and control characters are
// dropped). While the field has the focus the platform's text input runs
// (the on-screen keyboard on phones).
class LineEdit : public Control {
public:
    explicit LineEdit(std::string name = "LineEdit");

    const std::string& text() const { return _text; }
    // Replaces the text (cut to the maximum length) without a signal.
    void set_text(std::string_view text);
    // 0 for no limit.
    size_t max_length() const { return _max_length; }
    void set_max_length(size_t code_points);
    const std::string& placeholder() const { return _placeholder; }
    void set_placeholder(std::string text);
    bool is_editable() const { return _editable; }
    void set_editable(bool editable) { _editable = editable; }
    // In code points from the start.
    size_t caret() const { return _caret; }
    void set_caret(size_t caret);
    // The input method's text not yet typed, shown at the caret.
    const std::string& composition() const { return _composition; }

    bool is_text_field() const override { return true; }
    bool is_disabled() const override { return !_editable; }
    void set_composition(std::string_view text, int cursor) override;

    Signal<const std::string&> text_changed;
    Signal<const std::string&> text_submitted;

protected:
    Vec2 _get_minimum_size() const override;
    bool _gui_input(const InputEvent& event) override;
    void _focus_changed(bool focused) override;
    void _engine_draw(Canvas& canvas) override;

private:
    void insert(std::string_view typed);
    void erase(size_t from, size_t count);
    Rect2 inner_rect() const;

    std::u32string _chars;
    std::string _text;
    std::string _placeholder;
    std::string _composition;
    size_t _max_length = 0;
    size_t _caret = 0;
    bool _editable = true;
};
