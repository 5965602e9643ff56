#pragma once

#include "engine/core/transform2d.h"
#include "engine/scene/node.h"

// A canvas of its own in screen space, drawn after (higher layer) or before
// (negative layer) the world, which is layer 0. The camera and the world tint
// do not touch it: the HUD, rain and full-screen layers live in one.
class CanvasLayer : public Node {
public:
    CanvasLayer() { add_kind(NodeKind::canvas_layer); }
    explicit CanvasLayer(std::string name) : Node(std::move(name)) { add_kind(NodeKind::canvas_layer); }

    int layer() const { return _layer; }
    void set_layer(int layer) { _layer = layer; }
    bool is_visible() const { return _visible; }
    void set_visible(bool visible) { _visible = visible; }

    Vec2 offset() const { return _offset; }
    void set_offset(Vec2 offset) { _offset = offset; }
    double rotation() const { return _rotation; }
    void set_rotation(double radians) { _rotation = radians; }
    Vec2 scale() const { return _scale; }
    void set_scale(Vec2 scale) { _scale = scale; }
    // From the layer's canvas to the screen.
    Transform2D transform() const { return Transform2D::from_parts(_offset, _rotation, _scale); }

private:
    int _layer = 1;
    bool _visible = true;
    Vec2 _offset;
    double _rotation = 0.0;
    Vec2 _scale{1.0, 1.0};
};
