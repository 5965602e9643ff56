#pragma once

#include "engine/canvas/image.h"
#include "engine/core/vec2.h"

// Paints the 13 flora overlays laid over inner grass: flowers, tufts, clover,
// a mushroom, pebbles and a bush, each on a transparent tile with a soft
// shadow under it.
class FloraPainter {
public:
    FloraPainter() = delete;

    static constexpr int COUNT = 13;

    // Overlay `index` (0 to 12) at the tile whose top-left corner is `corner`.
    static void paint(Image& atlas, Vec2i corner, int index);
};
