/*
 * Draws one texture, or a region of it, as a single rectangle. Setters store a value and ask for a
 * redraw. When drawing, the source part in texture pixels goes to the target from rect(), which
 * has the same size, so one pixel covers one local unit.
 */
#include "engine/scene/sprite_2d.h"

void Sprite2D::set_texture(TextureRef texture) {
    _texture = std::move(texture);
    queue_redraw();
}

void Sprite2D::set_region(const Rect2& region) {
    _region = region;
    _region_enabled = true;
    queue_redraw();
}

void Sprite2D::clear_region() {
    // The rectangle itself stays stored, and region() still returns it.
    _region_enabled = false;
    queue_redraw();
}

void Sprite2D::set_offset(Vec2 offset) {
    _offset = offset;
    queue_redraw();
}

void Sprite2D::set_centered(bool centered) {
    _centered = centered;
    queue_redraw();
}

void Sprite2D::set_flip_h(bool flip) {
    if (_flip_h == flip) return;
    _flip_h = flip;
    queue_redraw();
}

void Sprite2D::set_flip_v(bool flip) {
    if (_flip_v == flip) return;
    _flip_v = flip;
    queue_redraw();
}

Rect2 Sprite2D::rect() const {
    if (!_texture) return {};
    Vec2 size = _region_enabled ? _region.size
                                : Vec2{static_cast<double>(_texture->width), static_cast<double>(_texture->height)};
    Vec2 top_left = _offset;
    // A 64 by 32 texture without offset starts at (-32, -16).
    if (_centered) top_left -= size / 2.0;
    return {top_left, size};
}

void Sprite2D::_engine_draw(Canvas& canvas) {
    if (!_texture) return;
    Rect2 source = _region_enabled
                       ? _region
                       : Rect2{0.0, 0.0, static_cast<double>(_texture->width), static_cast<double>(_texture->height)};
    canvas.draw_texture_rect_region(_texture, rect(), source, Color::white(), _flip_h, _flip_v);
}
