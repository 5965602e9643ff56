/*
 * Hashes pixel coordinates into repeatable noise, clips writes to one 16 px tile so that a shape
 * drawn near its edge cannot spill into the next tile, and scales colours.
 */
#include "pixel_art.h"

#include <algorithm>

#include "engine/core/det_hash.h"

namespace pixel_art {

namespace {

constexpr int TILE = 16;

bool in_tile(int x, int y) { return x >= 0 && y >= 0 && x < TILE && y < TILE; }

}  // namespace

uint32_t noise(int x, int y, int salt) {
    // The casts through uint32_t keep a negative argument from sign-extending over the other
    // fields.
    const uint64_t packed = (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) ^
                            static_cast<uint64_t>(static_cast<uint32_t>(y)) ^
                            (static_cast<uint64_t>(static_cast<uint32_t>(salt)) << 48);
    return static_cast<uint32_t>(det::mix64(packed) >> 32);
}

void put(Image& image, Vec2i tile, int x, int y, Color c) {
    if (in_tile(x, y)) image.set_pixel(tile.x + x, tile.y + y, c);
}

void blend(Image& image, Vec2i tile, int x, int y, Color c) {
    if (in_tile(x, y)) image.blend_pixel(tile.x + x, tile.y + y, c);
}

Color shade(Color c, float factor) {
    if (factor <= 1.0f) return {c.r * factor, c.g * factor, c.b * factor, c.a};
    // A factor of 1.25 moves each channel a quarter of the way to 1; 2 and above give white.
    const float t = std::min(factor - 1.0f, 1.0f);
    return {c.r + (1.0f - c.r) * t, c.g + (1.0f - c.g) * t, c.b + (1.0f - c.b) * t, c.a};
}

}  // namespace pixel_art
