/*
 * Looks its picture up on the first draw, then paints it whole at its own pixel size in the area
 * that rect() works out.
 */
#include "world/ruins_picture.h"

#include "engine/canvas/canvas.h"
#include "world/talvane_ruins.h"

RuinsPicture::RuinsPicture(std::string name, std::string file, Anchor anchor, double y)
    : Node2D(std::move(name)), _file(std::move(file)), _anchor(anchor), _y(y) {
    set_texture_nearest(true);
}

Rect2 RuinsPicture::rect() const {
    if (!_texture) return {};
    const Vec2 size(_texture->width, _texture->height);
    const double top = _anchor == Anchor::centre ? _y - size.y / 2.0 : _y - size.y;
    return {-size.x / 2.0, top, size.x, size.y};
}

void RuinsPicture::_draw(Canvas& canvas) {
    if (!_loaded) {
        _texture = TalvaneRuins::picture(_file);
        // Set even when no texture came back, so a missing picture is looked up once and not again
        // at each draw.
        _loaded = true;
    }
    if (!_texture) return;
    canvas.set_texture_nearest(true);
    canvas.draw_texture_rect_region(_texture, rect(), Rect2(0, 0, _texture->width, _texture->height));
}
