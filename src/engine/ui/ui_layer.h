#pragma once

#include <string>

#include "engine/core/vec2.h"
#include "engine/scene/canvas_layer.h"

// A screen layer for the interface: laid out at a logical resolution whose
// height is 720 and whose width follows the window's aspect, then scaled to
// the window. A 1920 x 1080 window shows a 1280 x 720 root at scale 1.5; a
// 1024 x 768 one a 960 x 720 root.
class UiLayer : public CanvasLayer {
public:
    static constexpr double LOGICAL_WIDTH = 1280.0;
    static constexpr double LOGICAL_HEIGHT = 720.0;

    explicit UiLayer(std::string name = "UiLayer", int layer = 1);

    static Vec2 root_size_for(Vec2 screen_size);
    Vec2 root_size() const { return _root_size; }

    // Scales to `screen_size` and lays out every control under the layer.
    void layout(Vec2 screen_size);
    // From window pixels to the layer's logical pixels.
    Vec2 to_logical(Vec2 screen) const { return transform().affine_inverse().xform(screen); }

private:
    Vec2 _root_size{LOGICAL_WIDTH, LOGICAL_HEIGHT};
};
