#pragma once

#include <optional>

#include "engine/canvas/texture.h"
#include "engine/ui/control.h"

// A picture, or one region of an atlas, either stretched over the rect or
// kept in proportion and centred. A missing picture draws nothing.
class TextureRect : public Control {
public:
    enum class Stretch : uint8_t { scale, keep_aspect_centered };

    explicit TextureRect(std::string name = "TextureRect") : Control(std::move(name)) {
        set_mouse_filter(MouseFilter::ignore);
    }

    const TextureRef& texture() const { return _texture; }
    void set_texture(TextureRef texture, std::optional<Rect2> region = std::nullopt);
    Stretch stretch() const { return _stretch; }
    void set_stretch(Stretch stretch) {
        _stretch = stretch;
        queue_redraw();
    }
    // The rectangle it draws into, in its own space.
    Rect2 drawn_rect() const;

protected:
    void _engine_draw(Canvas& canvas) override;

private:
    Rect2 source() const;

    TextureRef _texture;
    std::optional<Rect2> _region;
    Stretch _stretch = Stretch::scale;
};
