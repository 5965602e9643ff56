#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/rect2.h"
#include "engine/core/vec2.h"
#include "housing/plot_entries.h"
#include "world/talvane_island_gen.h"
#include "world/talvane_maps.h"

class PrototypeProgress;

// The islands laid out in the one world space. Around the hub lies an ocean
// of 640 px cells; each island is a 448 px square in the middle of one cell.
// Slots: -1 the hub, 0 to 15 the players' islands in fixed cells, 16 to 19
// the wild islands, each in one of a few candidate cells picked by its seed.
// The class also keeps the players' land edits, so that an island's ground
// is its generated base grid with those edits applied.
//
// Cells and coordinates reach below zero, so every division and remainder
// here rounds toward negative infinity (det::floor_div, det::pos_mod).
class TalvaneIsland {
public:
    TalvaneIsland() = delete;

    static constexpr int COUNT = 16;
    static constexpr int WILD_COUNT = 4;
    static constexpr int TOTAL = 20;
    static constexpr int HUB = -1;      // the slot of the hub village
    static constexpr int NO_DOCK = -2;  // dock queries: no dock near

    static constexpr double SIZE = 448.0;   // side of an island square
    static constexpr double CELL = 640.0;   // side of an ocean cell
    static constexpr double MARGIN = 96.0;  // inset of the square in its cell
    static constexpr double DOCK_RANGE = 34.0;

    // Left x of the cells of columns -1 to 6, top y of rows -1 to 3. Rows 0
    // to 2 are 800 px apart: the 160 px strips between them belong to no cell.
    static constexpr int FIRST_COLUMN = -1;
    static constexpr int FIRST_ROW = -1;
    static constexpr std::array<double, 8> COLUMN_X{-2080, -1440, -800, -160, 480, 1120, 1760, 2400};
    static constexpr std::array<double, 5> ROW_Y{-1440, -800, 0, 800, 1440};
    // The hub (0, 0, 960, 640) with 160 px of sea around it.
    static constexpr Rect2 HUB_BLOCK{-160, -160, 1280, 960};
    // Columns -1 to 6 and rows -1 to 3.
    static constexpr Rect2 OCEAN{-2080, -1440, 5120, 3520};
    // Sea lanes along the cells' edges, for the route planner.
    static constexpr std::array<double, 9> LANES_X{-2080, -1440, -800, -160, 480, 1120, 1760, 2400, 3040};
    static constexpr std::array<double, 6> LANES_Y{-1440, -800, -160, 800, 1440, 2080};
    // The cell (column, row) of each player slot; the first are nearest the hub.
    static constexpr std::array<Vec2i, 16> PLAYER_CELLS{
        Vec2i{2, 0}, Vec2i{3, 0}, Vec2i{2, 2}, Vec2i{3, 2}, Vec2i{1, 1}, Vec2i{4, 1}, Vec2i{1, 0}, Vec2i{4, 0},
        Vec2i{1, 2}, Vec2i{4, 2}, Vec2i{0, 1}, Vec2i{5, 1}, Vec2i{0, 0}, Vec2i{5, 0}, Vec2i{0, 2}, Vec2i{5, 2}};
    // The candidate cells of each wild slot, 16 to 19, in order.
    static const std::array<std::vector<Vec2i>, 4>& WILD_CELLS();
    // The optional per-slot island map, slot on two digits.
    static constexpr std::string_view ISLAND_SCENES = TalvaneMaps::ISLAND_SCENES;
    static constexpr int PLAYER_SEED_STEP = 7919;
    static constexpr int PLAYER_SEED_BASE = 17;

    // From the model island's "Parcelle" and "Ponton" markers, relative to an
    // island square's top-left corner: the plot's top-left corner and the dock.
    static Vec2 PLOT_OFFSET();
    static Vec2 DOCK_OFFSET();
    // The hub's dock, the hub marker "Port".
    static Vec2 HUB_DOCK();
    static constexpr Vec2 HUB_DOCK_FALLBACK{1286.0, 532.0};

    // The current seed of each wild island and the index 0 to 3 of the one
    // reseeded last. The world sets both from its shared wild state; until
    // then [1, 2, 3, 4] and 0.
    static std::array<int64_t, 4>& wild_seeds();
    static int& wild_featured();

    // --- Geometry -----------------------------------------------------------

    static bool is_wild(int slot) { return slot >= COUNT && slot < TOTAL; }
    // Player slots below 0 or above 19 are taken as 0 and 15.
    static Vec2i cell_of(int slot);
    // Left x of a column and top y of a row; a column or row outside the
    // ocean is taken as the nearest one inside.
    static double column_x(int column);
    static double row_y(int row);
    static Rect2 cell_rect(int slot);
    // The 448 px island square inside the cell.
    static Rect2 rect(int slot);
    static Vec2 plot_origin(int slot);
    static Vec2 dock(int slot);
    // The slot whose cell holds the point; -1 outside the ocean, inside the
    // hub block, in the strips between rows and in empty wild cells.
    static int slot_at(Vec2 point);
    // -1 within 34 + slack px of the hub dock; the slot under the point when
    // within that distance of its dock; else -2.
    static int dock_near(Vec2 point, double slack = 0.0);
    // Where a traveller is put ashore: the hub dock below 0, else the dock.
    static Vec2 arrival(int destination);
    static std::string arrival_message(int destination, int own);

    // --- Ground -------------------------------------------------------------

    // The seed of a player slot's shape.
    static int64_t player_seed(int slot) { return int64_t{slot} * PLAYER_SEED_STEP + PLAYER_SEED_BASE; }
    // The unedited grid: a player slot's packaged island map, else its seeded
    // shape; a wild slot's current seeded shape; all sea for any other slot.
    static IslandGrid base_grid(int slot);
    // The current grid: the base with the slot's stored land edits.
    static IslandGrid grid(int slot);
    // The base with other edits, uncached: to check and preview edits.
    static IslandGrid grid_with(int slot, const PlotLand& overrides);
    // Stores a player slot's land edits. False, and nothing changed, when
    // they equal the stored ones (a slot never set holds none) or the slot is
    // no player slot; else bumps the slot's land_version.
    static bool set_land(int slot, const PlotLand& value);
    // The stored edits of a slot (empty when none).
    static const PlotLand& land(int slot);
    // Changes stored for the slot since the start.
    static int64_t land_version(int slot);

    // --- Standing and saved positions (talvane_island_positions.cpp) ----------

    // Where older saves laid things out: the block of 4 x 5 island cells
    // (versions 20 to 27), the 8 plots in rows on the main land (before
    // version 20), and the plot's place in its square in version 20.
    static constexpr Vec2 OLD_REGION_ORIGIN{-768, 2048};
    static constexpr int OLD_REGION_COLUMNS = 4;
    static constexpr int OLD_REGION_ROWS = 5;
    static constexpr int LEGACY_SLOTS = 8;
    static constexpr Vec2 OLD_PLOTS_ORIGIN{64, 720};
    static constexpr Vec2 OLD_PLOTS_STRIDE{240, 224};
    static constexpr int OLD_PLOTS_PER_ROW = 4;
    static constexpr Vec2 OLD_PLOT_OFFSET{48, 40};
    // A saved position this close around an old plot still belonged to it.
    static constexpr double OLD_PLOT_SLACK = 8.0;
    // The hub's edge band, where a character may not stand.
    static constexpr double HUB_EDGE = 8.0;

    // Whether a character may stand at the point: anywhere in the hub away
    // from its edges, in the breach arena, on the crypt's floor, and on an
    // island's grass or bridges.
    static bool playable(Vec2 point);
    // The same, judging the island `own_slot` by `own_land` in place of its
    // stored edits: a saved record stands on its own land even before its
    // plot has reached the world.
    static bool playable(Vec2 point, int own_slot, const PlotLand& own_land);
    // Carry a saved position onto the current layout; each changes only the
    // record's player_position and leaves positions it does not recognise.
    // From the block of island cells.
    static void migrate_ring_position(PrototypeProgress& state);
    // From the plot rows.
    static void migrate_position(PrototypeProgress& state);
    // Onto the current plot (version 20), else to the dock when the player
    // stood outdoors off playable ground.
    static void migrate_island_position(PrototypeProgress& state, int64_t version);

    // Back to the start of a run: starting wild seeds, no land edits, empty
    // caches (tests, and a world that is rebuilt from scratch).
    static void reset();
};
