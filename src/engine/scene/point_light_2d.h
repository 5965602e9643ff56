#pragma once

#include "engine/canvas/texture.h"
#include "engine/scene/node_2d.h"

// A light the renderer adds over the world: its texture (a radial gradient)
// centred on the node, scaled by `texture_scale`, tinted by `color` times
// `energy`. Recorded with each frame while it is enabled and visible.
class PointLight2D : public Node2D {
public:
    PointLight2D() { add_kind(NodeKind::point_light); }
    explicit PointLight2D(std::string name) : Node2D(std::move(name)) { add_kind(NodeKind::point_light); }

    const TextureRef& texture() const { return _texture; }
    void set_texture(TextureRef texture) { _texture = std::move(texture); }
    Color color() const { return _color; }
    void set_color(Color color) { _color = color; }
    double energy() const { return _energy; }
    void set_energy(double energy) { _energy = energy; }
    double texture_scale() const { return _texture_scale; }
    void set_texture_scale(double scale) { _texture_scale = scale; }
    bool is_enabled() const { return _enabled; }
    void set_enabled(bool enabled) { _enabled = enabled; }

private:
    TextureRef _texture;
    Color _color;
    double _energy = 1.0;
    double _texture_scale = 1.0;
    bool _enabled = true;
};
