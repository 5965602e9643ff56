#pragma once

#include <initializer_list>
#include <string_view>

#include "world/talvane_island_gen.h"

// Island grids drawn as text for the tests: one string per row from row 0,
// one character per cell from column 0: '.' sea, '#' grass, '=' cliff,
// 'b' bridge. Rows and cells not drawn are `fill`.
inline IslandGrid drawn_grid(std::initializer_list<std::string_view> rows, uint8_t fill = TalvaneIslandGen::SEA) {
    IslandGrid grid{};
    grid.fill(fill);
    int y = 0;
    for (std::string_view row : rows) {
        for (int x = 0; x < static_cast<int>(row.size()) && x < TalvaneIslandGen::TILES; ++x) {
            const char c = row[x];
            const uint8_t code = c == '#'   ? TalvaneIslandGen::GRASS
                                 : c == '=' ? TalvaneIslandGen::CLIFF
                                 : c == 'b' ? TalvaneIslandGen::BRIDGE
                                            : TalvaneIslandGen::SEA;
            grid[y * TalvaneIslandGen::TILES + x] = code;
        }
        ++y;
    }
    return grid;
}

inline IslandGrid filled_grid(uint8_t code) {
    IslandGrid grid{};
    grid.fill(code);
    return grid;
}
