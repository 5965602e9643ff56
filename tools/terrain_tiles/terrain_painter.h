#pragma once

#include "engine/canvas/image.h"

// Paints the hub's ground atlas (layout in terrain_atlas.h): the shore, grass,
// path, paving and pontoon tiles for every quarter mask, the whole-tile
// variations, and the house interior floor.
namespace terrain_painter {

// `atlas` must be COLUMNS x ROWS tiles of 16 px; every tile is painted.
void paint(Image& atlas);

}  // namespace terrain_painter
