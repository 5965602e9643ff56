// Where a character may stand, and how saved positions from older layouts of
// the world reach the current one. Only the save reader calls these.

#include "engine/core/det.h"
#include "professions/prototype_progress.h"
#include "world/talvane_breach.h"
#include "world/talvane_crypt.h"
#include "world/talvane_hub.h"
#include "world/talvane_island.h"

namespace {

constexpr Rect2 HUB_STANDING = TalvaneHub::BOUNDS.grow(-TalvaneIsland::HUB_EDGE);

// The plot area of the plot rows: the plot and its garden strip below.
constexpr Vec2 OLD_PLOT_SIZE{TalvanePlot::EXTENT, TalvanePlot::EXTENT + TalvanePlot::GARDEN_ROWS * TalvaneIslandGen::TILE};

Rect2 old_plot_area(Vec2 top_left) {
    return Rect2{top_left, OLD_PLOT_SIZE}.grow(TalvaneIsland::OLD_PLOT_SLACK);
}

// Plots are numbered row by row from the origin: the remainder gives the column and the quotient
// the row, so k = OLD_PLOTS_PER_ROW starts the second row.
Vec2 old_row_plot(int k) {
    const Vec2 place{static_cast<double>(k % TalvaneIsland::OLD_PLOTS_PER_ROW),
                     static_cast<double>(k / TalvaneIsland::OLD_PLOTS_PER_ROW)};
    return TalvaneIsland::OLD_PLOTS_ORIGIN + place * TalvaneIsland::OLD_PLOTS_STRIDE;
}

// Uses the numbering migrate_ring_position computes, row x columns + column, so the corner
// returned belongs to the cell the point was found in.
Vec2 old_block_cell(int slot) {
    const Vec2 place{static_cast<double>(slot % TalvaneIsland::OLD_REGION_COLUMNS),
                     static_cast<double>(slot / TalvaneIsland::OLD_REGION_COLUMNS)};
    return TalvaneIsland::OLD_REGION_ORIGIN + place * TalvaneIsland::CELL;
}

bool on_island_ground(Vec2 point, const IslandGrid* own_grid, int own_slot) {
    const int slot = TalvaneIsland::slot_at(point);
    if (slot < 0) return false;
    const Rect2 square = TalvaneIsland::rect(slot);
    // The point must lie in the slot's own square before it is turned into island pixels, which
    // the walkable test takes.
    if (!square.has_point(point)) return false;
    const Vec2 local = point - square.position;
    // The passed grid replaces the stored one on its own slot only; other islands are judged by
    // grid(slot).
    if (own_grid && slot == own_slot) return TalvaneIslandGen::walkable(*own_grid, local);
    return TalvaneIslandGen::walkable(TalvaneIsland::grid(slot), local);
}

bool standable(Vec2 point, const IslandGrid* own_grid, int own_slot) {
    if (HUB_STANDING.has_point(point)) return true;
    if (TalvaneBreach::ARENA.has_point(point)) return true;
    // Inside the crypt its own test is final: a point refused there is not tried as island ground.
    if (TalvaneCrypt::contains(point)) return TalvaneCrypt::walkable(point);
    return on_island_ground(point, own_grid, own_slot);
}

}  // namespace

bool TalvaneIsland::playable(Vec2 point) { return standable(point, nullptr, -1); }

bool TalvaneIsland::playable(Vec2 point, int own_slot, const PlotLand& own_land) {
    // Land edits matter only on the player's own island, so the grid is composed just for a point
    // on that slot; an out-of-range slot also takes the general test.
    if (own_slot < 0 || own_slot >= COUNT || slot_at(point) != own_slot) return playable(point);
    const IslandGrid own = grid_with(own_slot, own_land);
    return standable(point, &own, own_slot);
}

void TalvaneIsland::migrate_position(PrototypeProgress& state) {
    int64_t k = state.player_plot_slot;
    // A stored plot slot decides the shift wherever the character stands; without one, the first
    // old plot area holding the position does.
    if (k < 0) {
        for (int candidate = 0; candidate < LEGACY_SLOTS; ++candidate) {
            if (old_plot_area(old_row_plot(candidate)).has_point(state.player_position)) {
                k = candidate;
                break;
            }
        }
    }
    // Reached with no old plot found or a slot past the old rows: the position stays as it was.
    if (k < 0 || k >= LEGACY_SLOTS) return;
    const int plot = static_cast<int>(k);
    // The offset from the plot's corner is kept: 30 px right of the old corner becomes 30 px right
    // of the new one.
    state.player_position += plot_origin(plot) - old_row_plot(plot);
}

void TalvaneIsland::migrate_ring_position(PrototypeProgress& state) {
    const Vec2 point = state.player_position;
    const Rect2 block{OLD_REGION_ORIGIN, Vec2{OLD_REGION_COLUMNS * CELL, OLD_REGION_ROWS * CELL}};
    if (!block.has_point(point)) return;
    const Vec2 offset = point - OLD_REGION_ORIGIN;
    const auto column = static_cast<int>(det::floor_div(offset.x, CELL));
    const auto row = static_cast<int>(det::floor_div(offset.y, CELL));
    const int slot = row * OLD_REGION_COLUMNS + column;
    // A wild slot has no matching place to shift to here, so the character is put at the hub's
    // dock.
    if (is_wild(slot)) {
        state.player_position = HUB_DOCK();
        return;
    }
    state.player_position += cell_rect(slot).position - old_block_cell(slot);
}

void TalvaneIsland::migrate_island_position(PrototypeProgress& state, int64_t version) {
    const int slot = slot_at(state.player_position);
    if (slot < 0 || slot >= COUNT) return;
    // Only version 20 shifts by the change of plot offset, and a shifted position returns before
    // the walkable check below.
    if (version == 20) {
        const Vec2 old_plot = rect(slot).position + OLD_PLOT_OFFSET;
        if (old_plot_area(old_plot).has_point(state.player_position)) {
            state.player_position += PLOT_OFFSET() - OLD_PLOT_OFFSET;
            return;
        }
    }
    // Only a character without a plot slot is sent to the dock of the island it stands on; one
    // with a slot stays put even on unwalkable ground.
    if (state.player_plot_slot < 0 && !playable(state.player_position, state.plot.slot, state.plot.land)) {
        state.player_position = dock(slot);
    }
}
