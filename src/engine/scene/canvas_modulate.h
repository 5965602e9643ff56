#pragma once

#include "engine/core/color.h"
#include "engine/scene/node_2d.h"

// The world tint: while one is visible in the world, the renderer multiplies
// the world's picture (not the canvas layers) by its colour.
class CanvasModulate : public Node2D {
public:
    CanvasModulate() { add_kind(NodeKind::canvas_modulate); }
    explicit CanvasModulate(std::string name) : Node2D(std::move(name)) { add_kind(NodeKind::canvas_modulate); }

    Color color() const { return _color; }
    void set_color(Color color) { _color = color; }

private:
    Color _color;
};
