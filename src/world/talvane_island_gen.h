#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/rect2.h"
#include "engine/core/vec2.h"
#include "housing/plot_entries.h"

class Image;

// An island's ground: 28 x 28 cells of 16 px, row by row from the top
// (index y x 28 + x), one class code per cell.
using IslandGrid = std::array<uint8_t, 784>;
// Which cells of an island are land, in the same order.
using IslandMask = std::array<bool, 784>;

// Island shapes made from a seed, the players' land edits applied to them,
// and what the game derives from a grid: its picture, its collision
// rectangles, the walkable test and seeded spots for content.
//
// Every peer computes islands itself and players' stored land edits are
// cells of these grids, so the shapes are frozen: they use only det:: and
// a change to any step breaks saved islands.
class TalvaneIslandGen {
public:
    TalvaneIslandGen() = delete;

    static constexpr uint8_t SEA = 0;
    static constexpr uint8_t GRASS = 2;
    static constexpr uint8_t CLIFF = 3;  // the face under a land edge
    static constexpr uint8_t BRIDGE = 4;  // a player's bridge over the sea
    static constexpr int TILES = 28;      // cells per side
    static constexpr int TILE = 16;       // px per cell
    static constexpr int SIZE = TILES * TILE;
    static constexpr double FLORA_CHANCE = 0.14;
    static constexpr int MAX_SPOT_DRAWS = 400;

    // The house plot with a margin, 14 x 17 cells from the model island's
    // "Parcelle" marker, and the dock area, 5 x 4 cells from its "Ponton".
    // Generation keeps both as land.
    static Rect2i plot_cells();
    static Rect2i dock_cells();
    static Rect2i plot_cells(Vec2 parcelle);
    static Rect2i dock_cells(Vec2 ponton);

    // The seeded shape with the model island's areas, cached by seed and
    // flag. A personal island (a player's slot) keeps its plot area as land.
    static IslandGrid classes(int64_t seed, bool personal);
    // The same shape with the areas given, uncached. Parts of an area outside
    // the grid are ignored.
    static IslandGrid generate(int64_t seed, bool personal, Rect2i plot, Rect2i dock);
    // Forgets the cached shapes (tests that change the model island).
    static void clear_cache();
    // The land joined to `start` through side neighbours, with the water it
    // encloses filled in; a blob touching it only at a corner is dropped.
    // All sea when the start is not land. The open sea is what cell (0, 0)
    // reaches, so that corner must be sea (trimmed islands always have it).
    static IslandMask keep_joined(const IslandMask& land, Vec2i start);

    // The base with the land edits applied: "land" cells become grass, cliffs
    // are made again, then "bridge" cells still at sea become bridges. Keys
    // that are not cells of the grid and other values are ignored.
    static IslandGrid compose(const IslandGrid& base, const PlotLand& land);

    // A grid of sea everywhere.
    static IslandGrid all_sea();
    // SEA outside the grid.
    static uint8_t class_at(const IslandGrid& grid, int x, int y);
    // Turns sea cells under grass, and sea cells under such a cliff, into
    // cliff: every land edge facing down carries a face up to two cells tall.
    static void add_cliffs(IslandGrid& grid);

    // The autotile of every cell, row by row: -1 where nothing is drawn.
    static std::array<int, 784> tiles(const IslandGrid& grid);
    // The island's 448 x 448 ground picture over a transparent sea, with
    // flora seeded by the grid itself. Nothing when the atlas cannot be read.
    static std::optional<Image> image(const IslandGrid& grid);

    // Grass or bridge under a point in island pixels; false outside.
    static bool walkable(const IslandGrid& grid, Vec2 local);
    // Rectangles in island pixels over every cell that is not walkable:
    // runs along each row, a run spanning the same columns as one on the row
    // above extending that rectangle down, in the order they were started.
    static std::vector<Rect2> solids(const IslandGrid& grid);
    // Up to `count` points on open grass, drawn from `seed`, none inside an
    // `avoid` rectangle nor closer than `spacing` px to another point or to a
    // point of `taken`. At most 400 draws.
    static std::vector<Vec2> spots(const IslandGrid& grid, int64_t seed, int count, const std::vector<Rect2>& avoid,
                                   double spacing, const std::vector<Vec2>& taken = {});
};
