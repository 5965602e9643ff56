#pragma once

#include "engine/core/transform2d.h"
#include "engine/core/vec2.h"
#include "engine/scene/canvas_item.h"

// A canvas item placed by position, rotation (radians, clockwise on screen)
// and scale, relative to its parent.
class Node2D : public CanvasItem {
public:
    using CanvasItem::CanvasItem;

    Vec2 position() const { return _position; }
    void set_position(Vec2 position) { _position = position; }
    double rotation() const { return _rotation; }
    void set_rotation(double radians) { _rotation = radians; }
    Vec2 scale() const { return _scale; }
    void set_scale(Vec2 scale) { _scale = scale; }
    void translate(Vec2 offset) { _position += offset; }

    Transform2D transform() const { return Transform2D::from_parts(_position, _rotation, _scale); }
    Transform2D local_transform() const override { return transform(); }

    // In this node's canvas (world coordinates for the world).
    Vec2 global_position() const { return global_transform().origin; }
    void set_global_position(Vec2 position);
    double global_rotation() const { return global_transform().get_rotation(); }

    // Between this node's own space and its canvas.
    Vec2 to_local(Vec2 global_point) const { return global_transform().affine_inverse().xform(global_point); }
    Vec2 to_global(Vec2 local_point) const { return global_transform().xform(local_point); }

private:
    Vec2 _position;
    double _rotation = 0.0;
    Vec2 _scale{1.0, 1.0};
};
