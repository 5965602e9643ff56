#pragma once

#include <string_view>

#include "engine/core/color.h"
#include "engine/core/vec2.h"
#include "engine/scene/node_2d.h"

class Image;

// The sea under the whole world ("MerBourg"): one rectangle over the sea
// area drawn by the water effect. The effect's pixel function is written
// here in C++ as well, as the reference the shader is held to:
//
//   wobble   x' = x + 1.5 sin(0.09 y + 1.4 t), y' = y + sin(0.07 x' + 1.1 t)
//   base     the sea tile at floor(x', y') / 64, repeated every 64 px
//   glints   48 px cells, each with h = fract(43758.5453 sin(12.9898 cx +
//            78.233 cy)); phase = fract(0.22 t + h); below 0.32 the cell
//            shows frame floor(phase / 0.08) of the 16 px glint strip, its
//            corner 8 + floor(20 h) px into the cell, over the base by alpha
//
// The sea is only seen: nobody agrees on it, so plain sin serves.
class TalvaneSeaView : public Node2D {
public:
    static constexpr std::string_view EFFECT = "sea_water";
    static constexpr const char* SEA_TILE = "assets/licensed/sunnyside/tiles/sea.png";
    static constexpr const char* GLINT_STRIP = "assets/licensed/sunnyside/tiles/glint.png";
    static constexpr double TILE_SPAN = 64.0;
    static constexpr double GLINT_CELL = 48.0;
    static constexpr double GLINT_SIZE = 16.0;
    static constexpr int GLINT_FRAMES = 4;
    static constexpr double GLINT_SHOWN = 0.32;
    static constexpr double GLINT_FRAME = 0.08;
    static constexpr double GLINT_RATE = 0.22;

    TalvaneSeaView();

    struct Glint {
        bool shown = false;
        int frame = 0;
        Vec2 corner;  // world point of the glint's top-left corner
    };

    static Vec2 wobble(Vec2 point, double t);
    // The fixed pseudo-random value of the 48 px cell holding `point`, 0 to 1.
    static double cell_value(Vec2 point);
    static Glint glint(Vec2 point, double t);
    // The colour the effect gives the world point at time t.
    static Color pixel(const Image& sea, const Image& glints, Vec2 point, double t);
    // The effect's GLSL (`vec4 effect()`), declared once for every backend.
    static const char* glsl();

protected:
    void _enter_tree() override;
    void _draw(Canvas& canvas) override;
};
