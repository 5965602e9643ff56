#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/rect2.h"
#include "world/island_tile_shape.h"

class Image;

// The island tile atlas and its autotile table. Tile n of the atlas lies at
// ((n mod 32) x 16, (n div 32) x 16): tile 0 is plain sea, tiles 1 to 110 the
// coast, grass and cliff autotiles, 111 to 123 the flora overlays.
class TalvaneIslandTiles {
public:
    TalvaneIslandTiles() = delete;

    static constexpr std::string_view ATLAS = "assets/licensed/sunnyside/islands/tiles.png";
    static constexpr int TILE = 16;
    static constexpr int COLUMNS = 32;
    static constexpr int ROWS = 4;  // 128 places, 124 to 127 spare
    static constexpr int SEA = 0;
    static constexpr int NONE = -1;  // nothing drawn
    static constexpr int LAST_AUTOTILE = 110;
    static constexpr std::array<int, 13> FLORA{111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123};
    // Base-4 keys of 3 x 3 neighbourhoods: 0 to 4^9 - 1.
    static constexpr int KEY_COUNT = 262144;

    struct Shape {
        int tile = 0;
        IslandTileShape shape;
    };
    // Every autotile with the shape it shows, in tile order. The atlas tool
    // draws exactly these; RULES() points at them.
    static const std::vector<Shape>& SHAPES();

    struct Rule {
        int key = 0;
        int tile = NONE;
    };
    // The autotile table in ascending key order: every neighbourhood that
    // island grids produce (a cliff lies under grass and is at most two
    // cells tall) plus the solid-cliff row. Other keys take the nearest rule.
    static const std::vector<Rule>& RULES();

    // ((d0 x 4 + d1) x 4 + d2) ... + d8, the first digit the most significant.
    static int key_of(const std::array<uint8_t, 9>& digits);
    static std::array<uint8_t, 9> digits_of(int key);

    // The tile of a neighbourhood key: its table row, else the nearest rule.
    // NONE for a key outside 0 to KEY_COUNT - 1.
    static int tile_for(int key);
    // The row with the same centre digit that differs least (2 per side, 1 per
    // corner), the smaller key on a tie; NONE when no row has that centre.
    static int nearest_rule(int key);

    // Where tile n lies in the atlas.
    static Rect2i tile_rect(int tile);

    // The atlas picture from the game data, read once; null (with one error
    // line) when it cannot be read.
    static const Image* atlas();
    // Forgets the atlas, so the next call reads it again (tests, packages).
    static void clear_atlas();
};
