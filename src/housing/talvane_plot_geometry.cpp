#include <algorithm>
#include <array>

#include "engine/core/det.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_plot.h"

namespace {

constexpr double CELL = 16.0;

// Where the player islands sit in the ocean. Each island is a 448 px square
// inset 96 px in its 640 px ocean cell; the table gives each slot's cell
// (column, row), the slots nearest the hub first, and the cells' left and top
// edges for the columns 0 to 5 and rows 0 to 2 that player islands use.
// These are the world map's fixed numbers: moving an island moves its plot.
constexpr std::array<Vec2i, TalvanePlot::SLOT_COUNT> PLAYER_CELLS{
    Vec2i{2, 0}, Vec2i{3, 0}, Vec2i{2, 2}, Vec2i{3, 2}, Vec2i{1, 1}, Vec2i{4, 1}, Vec2i{1, 0}, Vec2i{4, 0},
    Vec2i{1, 2}, Vec2i{4, 2}, Vec2i{0, 1}, Vec2i{5, 1}, Vec2i{0, 0}, Vec2i{5, 0}, Vec2i{0, 2}, Vec2i{5, 2},
};
constexpr std::array<double, 6> COLUMN_X{-1440.0, -800.0, -160.0, 480.0, 1120.0, 1760.0};
constexpr std::array<double, 3> ROW_Y{-800.0, 0.0, 800.0};
constexpr double ISLAND_MARGIN = 96.0;

// The plot grid starts at island tile PLOT_TILE, so the plot origin and the
// yard and land rules (which map plot cell (0, 0) to that tile) always agree.
// The model island's "Parcelle" marker is placed at this same offset.
constexpr Vec2 PLOT_OFFSET{TalvanePlot::PLOT_TILE.x * CELL, TalvanePlot::PLOT_TILE.y * CELL};

Vec2 island_corner(int slot) {
    const Vec2i cell = PLAYER_CELLS[static_cast<size_t>(std::clamp(slot, 0, TalvanePlot::SLOT_COUNT - 1))];
    return {COLUMN_X[static_cast<size_t>(cell.x)] + ISLAND_MARGIN, ROW_Y[static_cast<size_t>(cell.y)] + ISLAND_MARGIN};
}

// Every interior area is this big whatever the slot's room, so a player
// walking out of a small room's door is still found in it.
constexpr double AREA_SIDE = TalvanePlot::ROOM_MAX.x * CELL;
constexpr double AREA_GROWTH = 24.0;
constexpr int INTERIOR_LEVELS = TalvanePlot::FLOORS - 1;

std::array<Vec2i, TalvanePlot::SLOT_COUNT>& room_table() {
    static std::array<Vec2i, TalvanePlot::SLOT_COUNT> sizes = [] {
        std::array<Vec2i, TalvanePlot::SLOT_COUNT> fresh;
        fresh.fill(TalvanePlot::ROOM_SIZES[0]);
        return fresh;
    }();
    return sizes;
}

Vec2 scaled(Vec2i cell) { return cell.to_vec2() * CELL; }

}  // namespace

Vec2 TalvanePlot::origin(int slot) { return island_corner(slot) + PLOT_OFFSET; }

Vec2 TalvanePlot::center(int slot) { return origin(slot) + Vec2{EXTENT / 2.0, EXTENT / 2.0}; }

Rect2 TalvanePlot::garden_rect(int slot) {
    const Vec2 corner = origin(slot);
    return {corner.x, corner.y + EXTENT, static_cast<double>(EXTENT), GARDEN_ROWS * CELL};
}

Vec2 TalvanePlot::garden_cell_center(int slot, Vec2i cell) {
    return garden_rect(slot).position + scaled(cell) + Vec2{CELL / 2.0, CELL / 2.0};
}

std::optional<Vec2> TalvanePlot::edge_center(int slot, std::string_view edge_key) {
    const std::optional<PlotEdge> edge = parse_edge_key(edge_key);
    if (!edge) return std::nullopt;
    const Vec2 half = edge->horizontal ? Vec2{CELL / 2.0, 0.0} : Vec2{0.0, CELL / 2.0};
    return origin(slot) + scaled(edge->cell) + half;
}

std::optional<Rect2> TalvanePlot::edge_rect(int slot, std::string_view edge_key) {
    const std::optional<PlotEdge> edge = parse_edge_key(edge_key);
    const std::optional<Vec2> middle = edge_center(slot, edge_key);
    if (!edge || !middle) return std::nullopt;
    const Vec2 size = edge->horizontal ? Vec2{CELL, 4.0} : Vec2{4.0, CELL};
    return Rect2{*middle - size / 2.0, size};
}

Vec2 TalvanePlot::interior_origin(int slot) {
    const double column = static_cast<double>(det::pos_mod(slot, 4));
    const double row = static_cast<double>(det::floor_div(slot, 4));
    return INTERIOR_BASE + Vec2{column * INTERIOR_STRIDE.x, row * INTERIOR_STRIDE.y};
}

Vec2 TalvanePlot::level_origin(int slot, int level) {
    if (level <= 0) return origin(slot);
    return interior_origin(slot) + Vec2{(level - 1) * LEVEL_STRIDE, 0.0};
}

Rect2 TalvanePlot::interior_rect(int slot, int level) {
    return {level_origin(slot, std::max(level, 1)), scaled(room_size_of(slot))};
}

InteriorPlace TalvanePlot::interior_place(Vec2 point) {
    // Everything left of the first area's growth is the ocean side of the world.
    if (point.x < INTERIOR_BASE.x - 64.0) return {};
    for (int level = 1; level <= INTERIOR_LEVELS; ++level) {
        for (int slot = 0; slot < SLOT_COUNT; ++slot) {
            const Rect2 area = Rect2{level_origin(slot, level), {AREA_SIDE, AREA_SIDE}}.grow(AREA_GROWTH);
            if (area.has_point(point)) return {slot, level};
        }
    }
    return {};
}

Vec2i TalvanePlot::room_size_of(int slot) {
    if (slot < 0 || slot >= SLOT_COUNT) return ROOM_SIZES[0];
    return room_table()[static_cast<size_t>(slot)];
}

bool TalvanePlot::record_room_size(int slot, Vec2i size) {
    if (slot < 0 || slot >= SLOT_COUNT) return false;
    // Only the three room sizes keep neighbouring rooms apart.
    if (std::find(ROOM_SIZES.begin(), ROOM_SIZES.end(), size) == ROOM_SIZES.end()) return false;
    room_table()[static_cast<size_t>(slot)] = size;
    return true;
}

void TalvanePlot::reset_room_sizes() { room_table().fill(ROOM_SIZES[0]); }

std::vector<Vec2i> TalvanePlot::stairs_cells(int level) const {
    if (level < 1 || level > INTERIOR_LEVELS) return {};
    for (const auto& [key, piece] : furniture[static_cast<size_t>(level)]) {
        if (piece.kind != "stairs") continue;
        // A key that names no cell cannot place the stairs; the next entry may.
        const std::optional<Vec2i> anchor = TalvaneFurniture::anchor(key);
        if (!anchor) continue;
        return TalvaneFurniture::cells(*anchor, piece.kind, piece.rotation);
    }
    return {};
}
