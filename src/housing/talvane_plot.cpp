/*
 * Turns cells, edges and chest places into text keys and back, checks them against the grid, and
 * maps level numbers to names, collision bits and the older layers. Every key read here passes
 * through coordinate and canonical_int, so a cell has exactly one accepted spelling and keys can
 * be compared as plain text. Reading a key and checking its range are separate steps: a parsed
 * cell may still lie outside the grid until a _valid_ function has judged it. For the older
 * layers, the const accessors hold the level table, and the mutable ones and set_stairs go through
 * them.
 */
#include "housing/talvane_plot.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>

#include <fmt/printf.h>

#include "engine/core/det.h"
#include "engine/core/json.h"

namespace {

// A whole number written exactly as "%d" writes it: digits with at most a
// leading minus, no leading zero, no "-0", and within int.
std::optional<int> canonical_int(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars never skips blanks or takes a leading plus, and comparing `end` with `last`
    // refuses trailing text such as "12a".
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc{} || end != last) return std::nullopt;
    // Writing the number back catches what from_chars tolerates: "007" reads as 7 and "-0" as 0,
    // and neither matches its own text.
    if (std::to_string(value) != text) return std::nullopt;
    return value;
}

// Both upper bounds are inclusive, so callers pass the count less one.
bool in_box(Vec2i cell, int max_x, int max_y) {
    return cell.x >= 0 && cell.y >= 0 && cell.x <= max_x && cell.y <= max_y;
}

}  // namespace

// With `extension` at 0 the next one costs 40 planks and 8 iron ingots, at 1 it costs 80 and 16.
// There is no entry for a plot already at MAX_EXTENSION, so the count must be checked before
// indexing.
const std::array<ItemCounts, 2>& TalvanePlot::EXTENSION_COSTS() {
    static const std::array<ItemCounts, 2> costs{
        ItemCounts{{"planks", 40}, {"iron_ingot", 8}},
        ItemCounts{{"planks", 80}, {"iron_ingot", 16}},
    };
    return costs;
}

// Indexed by `floors` under the same limit: entry 0 pays for level 2, entry 1 for level 3.
const std::array<ItemCounts, 2>& TalvanePlot::FLOOR_COSTS() {
    static const std::array<ItemCounts, 2> costs{
        ItemCounts{{"planks", 60}, {"iron_ingot", 10}},
        ItemCounts{{"planks", 100}, {"iron_ingot", 20}},
    };
    return costs;
}

const OrderedMap<std::string, ItemCounts>& TalvanePlot::LAND_COSTS() {
    static const OrderedMap<std::string, ItemCounts> costs{
        {"land", ItemCounts{{"wood", 4}}},
        {"bridge", ItemCounts{{"planks", 3}}},
    };
    return costs;
}

void TalvanePlot::copy_from(const TalvanePlot& other) {
    // Assignment clears the island cache, so without this test copying a plot onto itself would
    // throw away tiles that are still good.
    if (this != &other) *this = other;
}

void TalvanePlot::advance_revision() {
    // The bound is tested before adding, so the sum never passes MAX_REVISION. Both 0 and -5 lead
    // to 1.
    revision = revision >= num::MAX_REVISION || revision < 0 ? 1 : revision + 1;
}

std::string TalvanePlot::key(Vec2i cell) {
    return std::to_string(cell.x) + "," + std::to_string(cell.y);
}

std::optional<Vec2i> TalvanePlot::coordinate(std::string_view key) {
    const std::size_t comma = key.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::optional<int> x = canonical_int(key.substr(0, comma));
    // Only the first comma splits the key. In "3,4,5" the rest is "4,5", which canonical_int
    // refuses, so an extra comma needs no test of its own.
    const std::optional<int> y = canonical_int(key.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return Vec2i{*x, *y};
}

// Right and bottom sides are written as the left or top side of the neighbour, so two cells
// sharing an edge produce the same key: side 1 of (2, 3) and side 3 of (3, 3) are both "v:3,3".
std::string TalvanePlot::edge_key(Vec2i cell, int side) {
    // 64-bit so the far side of the last cell of int still has a key.
    const auto text = [](const char* axis, int64_t x, int64_t y) {
        return axis + std::to_string(x) + "," + std::to_string(y);
    };
    switch (side) {
        case 0: return text("h:", cell.x, cell.y);
        case 1: return text("v:", int64_t{cell.x} + 1, cell.y);
        case 2: return text("h:", cell.x, int64_t{cell.y} + 1);
        case 3: return text("v:", cell.x, cell.y);
        default: return {};
    }
}

std::optional<PlotEdge> TalvanePlot::parse_edge_key(std::string_view key) {
    // The size test must come first, as it guards the reads of key[0] and key[1]. A bare "h:"
    // passes here and is refused by coordinate.
    if (key.size() < 2 || key[1] != ':' || (key[0] != 'h' && key[0] != 'v')) return std::nullopt;
    const std::optional<Vec2i> cell = coordinate(key.substr(2));
    if (!cell) return std::nullopt;
    return PlotEdge{key[0] == 'h', *cell};
}

// "h:4,5" separates (4, 5) from (4, 4), and "v:4,5" separates it from (3, 5). The grid is not
// consulted: "h:0,0" gives (0, -1) as the second cell, so callers must expect cells outside it.
std::optional<std::pair<Vec2i, Vec2i>> TalvanePlot::adjacent_cells(std::string_view edge_key) {
    const std::optional<PlotEdge> edge = parse_edge_key(edge_key);
    if (!edge) return std::nullopt;
    const Vec2i cell = edge->cell;
    // The cell beyond the lowest int does not exist, so neither does the edge.
    if ((edge->horizontal ? cell.y : cell.x) == INT32_MIN) return std::nullopt;
    const Vec2i other = edge->horizontal ? Vec2i{cell.x, cell.y - 1} : Vec2i{cell.x - 1, cell.y};
    return std::pair{cell, other};
}

std::string TalvanePlot::chest_key(int level, Vec2i cell) {
    return std::to_string(level) + ":" + key(cell);
}

// Reads "1:4,5" as level 1, cell (4, 5), and refuses "4:0,0" and "01:4,5". The cell is not checked
// against the room or the yard.
std::optional<ChestPlace> TalvanePlot::parse_chest_key(std::string_view key) {
    const std::size_t colon = key.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::optional<int> level = canonical_int(key.substr(0, colon));
    if (!level || *level < 0 || *level >= FLOORS) return std::nullopt;
    const std::optional<Vec2i> cell = coordinate(key.substr(colon + 1));
    if (!cell) return std::nullopt;
    return ChestPlace{*level, *cell};
}

bool TalvanePlot::_valid_cell_key(std::string_view key) {
    const std::optional<Vec2i> cell = coordinate(key);
    return cell && in_box(*cell, SIZE - 1, SIZE - 1);
}

// Measures against the largest room rather than the plot's present one, so "13,13" passes whatever
// the extension.
bool TalvanePlot::_valid_room_key(std::string_view key) {
    const std::optional<Vec2i> cell = coordinate(key);
    return cell && in_box(*cell, ROOM_MAX.x - 1, ROOM_MAX.y - 1);
}

// Indoors this too allows the largest room, through the default `room`. At level 0 negative cells
// are valid, such as "-6,-5" at the yard's corner.
bool TalvanePlot::_valid_furniture_cell_key(std::string_view key, int level) {
    const std::optional<Vec2i> cell = coordinate(key);
    return cell && furniture_cell_in_range(*cell, level);
}

// The extra row and column are the far borders: "h:0,10" and "v:10,0" are valid, while "h:10,0" is
// not.
bool TalvanePlot::_valid_edge_key(std::string_view key) {
    const std::optional<PlotEdge> edge = parse_edge_key(key);
    if (!edge) return false;
    // An "h:" edge of the grid lies on one of 11 rows, a "v:" edge on one of 11 columns.
    return edge->horizontal ? in_box(edge->cell, SIZE - 1, SIZE) : in_box(edge->cell, SIZE, SIZE - 1);
}

bool TalvanePlot::valid_garden_cell(Vec2i cell) {
    return cell.x >= 0 && cell.x < SIZE && cell.y >= 0 && cell.y < GARDEN_ROWS;
}

// pos_mod keeps the index in 0 to 3 for negative rotations as well: -1 becomes 3 (left) and 5
// becomes 1 (right).
Vec2i TalvanePlot::landing(Vec2i cell, int rotation) {
    return cell + DIRECTIONS[static_cast<std::size_t>(det::pos_mod(rotation, 4))];
}

bool TalvanePlot::furniture_cell_in_range(Vec2i cell, int level, Vec2i room) {
    if (level == 0) return YARD.has_point(cell);
    if (level < 0 || level >= FLOORS) return false;
    return Rect2i{{0, 0}, room}.has_point(cell);
}

// Floors are counted above the house's ground level, so level 2 reads "Étage 1" and level 3 "Étage
// 2".
std::string TalvanePlot::level_name(int level) {
    if (level <= 0) return "Dehors";
    if (level == 1) return "Maison";
    return fmt::sprintf("Étage %d", level - 1);
}

// Levels 1, 2 and 3 give 4, 8 and 16. The value 2 is given to no level, and since no two levels
// share a bit, bodies on different levels can be kept apart.
uint32_t TalvanePlot::collision_layer_for(int level) {
    if (level == 0) return 1u;
    if (level < 0 || level >= FLOORS) return 0u;
    return 1u << (level + 1);
}

// The clamp keeps an out-of-range `extension` from indexing past ROOM_SIZES: 5 reads as 2, a 14 x
// 14 room.
Vec2i TalvanePlot::room_size() const {
    return ROOM_SIZES[static_cast<std::size_t>(std::clamp(extension, 0, MAX_EXTENSION))];
}

// Ranges from 1 to 3 and does not look at `house`, so it returns at least 1 even for a plot
// without one.
int TalvanePlot::top_level() const {
    return 1 + std::clamp(floors, 0, MAX_FLOORS);
}

// Looks only at the older layers, roofs included; house, furniture, garden and land do not count.
bool TalvanePlot::has_built() const {
    return !cells.empty() || !edges.empty() || !stairs.empty() || !upper_cells.empty() ||
           !upper_edges.empty() || !upper_stairs.empty() || !roofs.empty() || !higher_levels[0].empty() ||
           !higher_levels[1].empty();
}

LegacyCells* TalvanePlot::level_cells(int level) {
    // as_const selects the const overload, without which this would call itself forever. Casting
    // the const away is sound because the record is not const here. The pointer leads into this
    // plot and lives no longer than it does.
    return const_cast<LegacyCells*>(std::as_const(*this).level_cells(level));
}

// Levels 2 and 3 sit at indexes 0 and 1 of higher_levels, while levels 0 and 1 have fields of
// their own. The edges and stairs tables must keep the same mapping.
const LegacyCells* TalvanePlot::level_cells(int level) const {
    switch (level) {
        case 0: return &cells;
        case 1: return &upper_cells;
        case 2: return &higher_levels[0].cells;
        case 3: return &higher_levels[1].cells;
        default: return nullptr;
    }
}

LegacyEdges* TalvanePlot::level_edges(int level) {
    return const_cast<LegacyEdges*>(std::as_const(*this).level_edges(level));
}

const LegacyEdges* TalvanePlot::level_edges(int level) const {
    switch (level) {
        case 0: return &edges;
        case 1: return &upper_edges;
        case 2: return &higher_levels[0].edges;
        case 3: return &higher_levels[1].edges;
        default: return nullptr;
    }
}

LegacyStairs* TalvanePlot::level_stairs(int level) {
    return const_cast<LegacyStairs*>(std::as_const(*this).level_stairs(level));
}

const LegacyStairs* TalvanePlot::level_stairs(int level) const {
    switch (level) {
        case 0: return &stairs;
        case 1: return &upper_stairs;
        case 2: return &higher_levels[0].stairs;
        case 3: return &higher_levels[1].stairs;
        default: return nullptr;
    }
}

bool TalvanePlot::set_stairs(int level, LegacyStairs value) {
    LegacyStairs* target = level_stairs(level);
    // Leaves before the move, so a bad level changes no layer.
    if (!target) return false;
    *target = std::move(value);
    return true;
}
