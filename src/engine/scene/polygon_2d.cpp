/*
 * Keeps a polygon's shape and look; each setter queues a redraw, and the draw hook passes the
 * current values to the canvas.
 */
#include "engine/scene/polygon_2d.h"

void Polygon2D::set_polygon(std::vector<Vec2> points) {
    _points = std::move(points);
    queue_redraw();
}

void Polygon2D::set_color(Color color) {
    _color = color;
    queue_redraw();
}

void Polygon2D::set_texture(TextureRef texture) {
    _texture = std::move(texture);
    queue_redraw();
}

void Polygon2D::set_uv(std::vector<Vec2> uv) {
    _uv = std::move(uv);
    queue_redraw();
}

void Polygon2D::_engine_draw(Canvas& canvas) {
    // Without a texture the UVs go unused and the colour alone fills the shape.
    if (_texture) {
        canvas.draw_textured_polygon(_points, _uv, _texture, _color);
    } else {
        canvas.draw_polygon(_points, _color);
    }
}
