#pragma once

#include <string>

#include "engine/canvas/texture.h"
#include "engine/ui/base_button.h"
#include "engine/ui/label.h"

// A button with text and an optional icon before it, dressed by a style box
// per state; the focus style is drawn over the state's own. Text is drawn
// as given ("\n" makes two lines) and may wrap at the button's width.
class Button : public BaseButton {
public:
    static constexpr double DEFAULT_ICON_SEPARATION = 4.0;

    explicit Button(std::string name = "Button", std::string text = "");

    const std::string& text() const { return _text; }
    void set_text(std::string text);
    const TextureRef& icon() const { return _icon; }
    void set_icon(TextureRef icon);
    bool is_flat() const { return _flat; }
    // Flat buttons draw no style box.
    void set_flat(bool flat);
    HAlign text_align() const { return _align; }
    void set_text_align(HAlign align);
    void set_autowrap(bool wrap);

protected:
    Vec2 _get_minimum_size() const override;
    void _engine_draw(Canvas& canvas) override;

private:
    Vec2 icon_size(double content_height) const;
    std::vector<std::string> lines(double width) const;

    std::string _text;
    TextureRef _icon;
    bool _flat = false;
    bool _autowrap = false;
    HAlign _align = HAlign::center;
};
