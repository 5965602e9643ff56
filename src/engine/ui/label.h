#pragma once

#include <string>
#include <vector>

#include "engine/ui/control.h"

enum class HAlign : uint8_t { left, center, right };
enum class VAlign : uint8_t { top, center, bottom };

// Plain text: drawn exactly as given, never read as markup or a format.
// "\n" starts a line; with autowrap on, lines also break at spaces to fit
// the width; with clip on, each line is cut (whole characters) at the width.
class Label : public Control {
public:
    explicit Label(std::string name = "Label", std::string text = "");

    const std::string& text() const { return _text; }
    void set_text(std::string text);
    HAlign h_align() const { return _h_align; }
    void set_h_align(HAlign align);
    VAlign v_align() const { return _v_align; }
    void set_v_align(VAlign align);
    bool autowrap() const { return _autowrap; }
    void set_autowrap(bool wrap);
    bool clip_text() const { return _clip; }
    void set_clip_text(bool clip);
    // An outline 1 to 4 px wide around every glyph; 0 draws none.
    void set_outline(double size, Color color);

    // The lines as drawn at the current width.
    std::vector<std::string> lines() const;

protected:
    Vec2 _get_minimum_size() const override;
    void _engine_draw(Canvas& canvas) override;

private:
    double wrap_width() const;

    std::string _text;
    HAlign _h_align = HAlign::left;
    VAlign _v_align = VAlign::top;
    bool _autowrap = false;
    bool _clip = false;
};
