#pragma once

#include <vector>

#include "engine/canvas/texture.h"
#include "engine/scene/node_2d.h"

// A filled polygon in one colour, or textured through per-point UVs (texture
// pixels; the points themselves when no UVs are given).
class Polygon2D : public Node2D {
public:
    using Node2D::Node2D;

    const std::vector<Vec2>& polygon() const { return _points; }
    void set_polygon(std::vector<Vec2> points);
    Color color() const { return _color; }
    void set_color(Color color);
    const TextureRef& texture() const { return _texture; }
    void set_texture(TextureRef texture);
    const std::vector<Vec2>& uv() const { return _uv; }
    void set_uv(std::vector<Vec2> uv);

protected:
    void _engine_draw(Canvas& canvas) override;

private:
    std::vector<Vec2> _points;
    std::vector<Vec2> _uv;
    Color _color;
    TextureRef _texture;
};
