#pragma once

#include <string>

#include <gtest/gtest.h>

#include "housing/talvane_furniture.h"
#include "housing/talvane_plot.h"
#include "world/talvane_island.h"
#include "world/talvane_island_gen.h"

// Plots on slot 1, whose island is the seeded shape of that slot (frozen).
// Its tiles, as the tests rely on them: grass over columns 4 to 23 on rows
// 11 to 16, sea from column 24 on those rows, a cliff at (23, 17), and the
// dock tile (14, 2) with grass around it. Plot cell c lies on tile c + (6, 5).
namespace plot_test {

constexpr int SLOT = 1;

inline uint8_t base_tile(Vec2i tile) {
    return TalvaneIsland::base_grid(SLOT)[static_cast<std::size_t>(tile.y * TalvaneIslandGen::TILES + tile.x)];
}

// Stops a test whose island no longer has the shape it was written for.
inline void expect_island_shape() {
    ASSERT_EQ(base_tile({23, 12}), TalvaneIslandGen::GRASS);
    ASSERT_EQ(base_tile({24, 12}), TalvaneIslandGen::SEA);
    ASSERT_EQ(base_tile({25, 12}), TalvaneIslandGen::SEA);
    ASSERT_EQ(base_tile({24, 13}), TalvaneIslandGen::SEA);
    ASSERT_EQ(base_tile({23, 17}), TalvaneIslandGen::CLIFF);
    ASSERT_EQ(base_tile({12, 2}), TalvaneIslandGen::GRASS);
    ASSERT_EQ(TalvaneIsland::DOCK_OFFSET(), Vec2(224, 40));
    ASSERT_EQ(TalvaneIsland::PLOT_OFFSET(), Vec2(96, 80));
}

// A cabin at (2, 2): footprint (2, 2) to (3, 3), door cell (3, 4). Its room
// is 10 x 10 with the entrance at (4, 9) and (5, 9).
inline TalvanePlot housed(int floors = 0) {
    TalvanePlot plot;
    plot.slot = SLOT;
    plot.owner_label = "Lou";
    plot.house = PlotHouse{"cabane", {2, 2}};
    plot.floors = floors;
    return plot;
}

inline void put(TalvanePlot& plot, int level, const std::string& kind, Vec2i cell, int rotation = 0) {
    plot.furniture[static_cast<std::size_t>(level)].set(TalvaneFurniture::key(kind, cell),
                                                         FurniturePiece{kind, rotation});
}

}  // namespace plot_test
