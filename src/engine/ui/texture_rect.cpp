/*
 * Draws a texture or one region of it, with source() choosing the pixels and drawn_rect() the
 * place they land.
 */
#include "engine/ui/texture_rect.h"

#include <algorithm>

void TextureRect::set_texture(TextureRef texture, std::optional<Rect2> region) {
    _texture = std::move(texture);
    _region = region;
    queue_redraw();
}

Rect2 TextureRect::source() const {
    if (_region) return *_region;
    if (!_texture) return {};
    return {0, 0, static_cast<double>(_texture->width), static_cast<double>(_texture->height)};
}

Rect2 TextureRect::drawn_rect() const {
    const Rect2 src = source();
    if (_stretch == Stretch::scale || !src.has_area()) return {{}, size()};
    // The smaller ratio lets both sides fit: a 64 by 32 source in a 100 by 100 control gives k =
    // 1.5625, a 100 by 50 picture and an offset of (0, 25).
    const double k = std::min(size().x / src.size.x, size().y / src.size.y);
    const Vec2 s = src.size * k;
    return {(size() - s) / 2.0, s};
}

void TextureRect::_engine_draw(Canvas& canvas) {
    if (!_texture || !source().has_area()) return;
    canvas.draw_texture_rect_region(_texture, drawn_rect(), source());
}
