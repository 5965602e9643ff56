#include <algorithm>
#include <array>

#include "engine/core/det.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_plot.h"
#include "world/talvane_island.h"

namespace {

constexpr double CELL = 16.0;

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

// The island slots own where plots lie. The yard and land rules map plot cell
// (0, 0) to island tile PLOT_TILE, so the model island's plot marker must sit
// at PLOT_TILE x 16 from the island's corner; the map checker holds it there.
Vec2 TalvanePlot::origin(int slot) { return TalvaneIsland::plot_origin(slot); }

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
