#pragma once

#include "engine/canvas/image.h"
#include "engine/core/vec2.h"
#include "world/island_tile_shape.h"

// Paints the island ground tiles: the plain sea, and one autotile per shape
// of the game's autotile list. Grass meets the sea with a sandy beach, the
// plateau's lower edge hangs over a reddish rock face one or two cells tall,
// and the water at a face's foot is shaded, with foam along every shore.
class IslandPainter {
public:
    IslandPainter() = delete;

    // Tile 0: opaque calm water that repeats seamlessly.
    static void paint_sea(Image& atlas, Vec2i corner);
    // One autotile at the tile whose top-left corner is `corner`.
    static void paint_shape(Image& atlas, Vec2i corner, const IslandTileShape& shape);

private:
    static void paint_grass(Image& atlas, Vec2i corner, uint8_t edges);
    static void paint_cliff(Image& atlas, Vec2i corner, const IslandTileShape& shape);
    static void paint_shore(Image& atlas, Vec2i corner, uint8_t land_sides);
};
