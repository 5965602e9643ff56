#pragma once

#include <cstdint>

#include "engine/canvas/image.h"
#include "engine/core/color.h"
#include "engine/core/vec2.h"

// Small drawing helpers shared by the island tile painters: a stable pixel
// noise (the atlas comes out the same on every run) and pixel writes relative
// to a tile's top-left corner that stay inside the tile.
namespace pixel_art {

// A value 0 to 2^32 - 1 that depends only on the arguments.
uint32_t noise(int x, int y, int salt = 0);

// Writes or blends one pixel of the 16 px tile whose corner is `tile`;
// pixels outside the tile are left alone.
void put(Image& image, Vec2i tile, int x, int y, Color c);
void blend(Image& image, Vec2i tile, int x, int y, Color c);

// The colour scaled toward black (factor below 1) or white (above 1).
Color shade(Color c, float factor);

}  // namespace pixel_art
