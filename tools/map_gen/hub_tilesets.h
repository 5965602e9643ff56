#pragma once

#include <cstdint>

#include "engine/core/json.h"

// The hub map's two tilesets, saved beside the maps: the ground atlas
// ("terrain.tsj") with each shore tile's water mask and Tiled terrain sets
// for painting the ground by corners, and the scenery pieces ("relief.tsj"),
// an image collection whose tiles carry their collision rectangles.
namespace hub_tilesets {

inline constexpr const char* TERRAIN_FILE = "terrain.tsj";
inline constexpr const char* RELIEF_FILE = "relief.tsj";
inline constexpr uint32_t TERRAIN_FIRST_GID = 1;
// Past the terrain atlas's 128 tiles.
inline constexpr uint32_t RELIEF_FIRST_GID = 129;

Value terrain();
Value relief();

// The map's tile id of an atlas tile and of a scenery piece (by catalog index).
constexpr uint32_t terrain_gid(int tile) {
    return TERRAIN_FIRST_GID + static_cast<uint32_t>(tile);
}
constexpr uint32_t relief_gid(int piece) {
    return RELIEF_FIRST_GID + static_cast<uint32_t>(piece);
}

}  // namespace hub_tilesets
