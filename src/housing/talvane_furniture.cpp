/*
 * Answers what can be placed, which cells a placed piece covers, and which piece lies at a point
 * or cell. The catalog decides sizes and blocking, and size_of() turns a catalog size into the
 * footprint that cells(), pick() and at() work from. Placed pieces are stored under text keys, so
 * the searches get the anchor cell back through anchor() and skip a piece whose key does not yield
 * one. The tables are built on first use and stay constant afterwards; the class keeps no other
 * state.
 */
#include "housing/talvane_furniture.h"

#include <cstdint>

#include "engine/core/rect2.h"
#include "housing/talvane_plot.h"

namespace {

constexpr int CELL = 16;
// Picking slack around a piece's drawn area, in pixels.
constexpr int PICK_MARGIN = 2;

// No profession is asked for: the job stays empty and the level 0.
FurnitureItem plain(std::string label, Vec2i size, bool blocking, ItemCounts cost) {
    return FurnitureItem{std::move(label), size, blocking, std::move(cost), {}, 0, false};
}

// Builder pieces all take one blocking cell, so a larger or walkable one needs its own helper or a
// size parameter here.
FurnitureItem for_builder(std::string label, int level, ItemCounts cost) {
    return FurnitureItem{std::move(label), {1, 1}, true, std::move(cost), "builder", level, false};
}

// Differs from plain() in the animal flag alone, which trees, rocks and beehives carry as well as
// creatures.
FurnitureItem animal(std::string label, Vec2i size, bool blocking, ItemCounts cost) {
    return FurnitureItem{std::move(label), size, blocking, std::move(cost), {}, 0, true};
}

}  // namespace

// Built once on the first call; the reference and the item pointers found through it stay valid,
// because the map is const and lives until the program ends.
const OrderedMap<std::string, FurnitureItem>& TalvaneFurniture::ITEMS() {
    static const OrderedMap<std::string, FurnitureItem> items{
        {"bench", plain("Banc", {2, 1}, true, {{"planks", 4}})},
        {"plant", plain("Plante", {1, 1}, true, {{"wood", 2}, {"planks", 1}})},
        {"rug", plain("Tapis", {2, 2}, false, {{"wood", 3}, {"planks", 2}})},
        {"torch", plain("Brasero", {1, 1}, false, {{"wood", 2}, {"iron_ingot", 1}})},
        {"chest", plain("Coffre", {1, 1}, true, {{"planks", 6}, {"iron_ingot", 2}})},
        {"bed", plain("Lit", {2, 3}, true, {{"planks", 8}, {"wood", 4}})},
        {"craft_table", plain("Établi", {2, 1}, true, {{"planks", 6}, {"iron_ingot", 1}})},
        {"chair", for_builder("Chaise", 2, {{"planks", 2}})},
        {"dresser", for_builder("Commode", 3, {{"planks", 4}, {"wood", 1}})},
        {"clock", for_builder("Armoire", 4, {{"planks", 2}, {"iron_ingot", 1}})},
        {"chicken", animal("Poule", {1, 1}, false, {{"chick", 1}})},
        {"cow", animal("Vache", {2, 1}, true, {{"calf", 1}})},
        {"beehive", animal("Ruche", {1, 1}, true, {{"beehive_kit", 1}})},
        {"trough", plain("Abreuvoir", {2, 1}, true, {{"planks", 4}, {"wood", 2}})},
        {"tree", animal("Arbre", {1, 1}, true, {{"sapling", 1}})},
        {"ore_rock", animal("Rocher de fer", {1, 1}, true, {{"ore_boulder", 1}})},
        {"home_sawmill", plain("Scierie", {2, 1}, true, {{"sawmill_kit", 1}})},
        {"home_furnace", plain("Four", {1, 1}, true, {{"furnace_kit", 1}})},
        {"stove", plain("Fourneau", {1, 1}, true, {{"planks", 4}, {"iron_ingot", 2}})},
        {"alembic", plain("Alambic", {1, 1}, true, {{"planks", 2}, {"iron_ingot", 2}})},
        {"stairs", plain("Escalier", {1, 2}, false, {{"planks", 12}, {"iron_ingot", 1}})},
    };
    return items;
}

const OrderedMap<std::string, std::string>& TalvaneFurniture::STATIONS() {
    static const OrderedMap<std::string, std::string> stations{
        {"craft_table", "table"},     {"stove", "kitchen"},         {"alembic", "apothecary"},
        {"home_sawmill", "sawmill"}, {"home_furnace", "furnace"},
    };
    return stations;
}

// The rug's 0 has to be listed: a kind left out gets the default of 14, which would let a flat rug
// be picked well above its cells.
const OrderedMap<std::string, int>& TalvaneFurniture::DRAWN_HEIGHT() {
    static const OrderedMap<std::string, int> heights{
        {"tree", 30},  {"home_furnace", 22}, {"clock", 18}, {"home_sawmill", 16}, {"dresser", 12},
        {"cow", 10},   {"bed", 6},           {"chest", 6},  {"chicken", 4},       {"rug", 0},
    };
    return heights;
}

bool TalvaneFurniture::is_animal(std::string_view kind) {
    const FurnitureItem* item = ITEMS().find(kind);
    return item && item->animal;
}

Vec2i TalvaneFurniture::size_of(std::string_view kind, int turns) {
    const FurnitureItem* item = ITEMS().find(kind);
    const Vec2i size = item ? item->size : Vec2i{1, 1};
    // Comparing with 0 rather than 1 also covers negative odd turns, since -1 % 2 is -1 in C++. A
    // bed of 2 x 3 becomes 3 x 2 after one turn and 2 x 3 again after two.
    return turns % 2 != 0 ? Vec2i{size.y, size.x} : size;
}

// The anchor is the top-left cell at every rotation, so a turned piece extends right and down from
// the same cell. A bed anchored at 4,5 with one turn covers x 4 to 6 and y 5 to 6.
std::vector<Vec2i> TalvaneFurniture::cells(Vec2i anchor, std::string_view kind, int turns) {
    const Vec2i size = size_of(kind, turns);
    std::vector<Vec2i> out;
    out.reserve(static_cast<std::size_t>(size.x * size.y));
    for (int x = 0; x < size.x; ++x) {
        for (int y = 0; y < size.y; ++y) {
            // Only a corrupt key puts an anchor at the edge of int; such cells
            // are left out rather than wrapped around.
            const int64_t cx = int64_t{anchor.x} + x;
            const int64_t cy = int64_t{anchor.y} + y;
            // Only the upper bound needs a test, because the offsets added to the anchor are never
            // negative.
            if (cx > INT32_MAX || cy > INT32_MAX) continue;
            out.push_back({static_cast<int>(cx), static_cast<int>(cy)});
        }
    }
    return out;
}

int TalvaneFurniture::drawn_height(std::string_view kind) {
    return DRAWN_HEIGHT().get(kind, DEFAULT_DRAWN_HEIGHT);
}

std::string TalvaneFurniture::key(std::string_view kind, Vec2i cell) {
    std::string out(kind);
    out += ':';
    out += TalvanePlot::key(cell);
    return out;
}

// The kind before the colon is not checked here, so pieces of unknown kind still give a cell;
// split_key() is the strict reading.
std::optional<Vec2i> TalvaneFurniture::anchor(std::string_view key) {
    const std::size_t colon = key.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    return TalvanePlot::coordinate(key.substr(colon + 1));
}

std::optional<FurnitureKey> TalvaneFurniture::split_key(std::string_view key) {
    const std::size_t colon = key.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view kind = key.substr(0, colon);
    if (!ITEMS().contains(kind)) return std::nullopt;
    // A second colon lands in the cell part, which coordinate() refuses.
    const std::optional<Vec2i> cell = TalvanePlot::coordinate(key.substr(colon + 1));
    if (!cell) return std::nullopt;
    return FurnitureKey{std::string(kind), *cell};
}

std::set<Vec2i> TalvaneFurniture::occupied(const FurnitureLevel& furniture) {
    std::set<Vec2i> out;
    for (const auto& [piece_key, piece] : furniture) {
        const FurnitureItem* item = ITEMS().find(piece.kind);
        const std::optional<Vec2i> origin = anchor(piece_key);
        // The kind comes from the piece, not from its key. Walkable pieces such as rugs and
        // torches claim no cells, and neither do kinds outside the catalog.
        if (!item || !item->blocking || !origin) continue;
        for (Vec2i cell : cells(*origin, piece.kind, piece.rotation)) out.insert(cell);
    }
    return out;
}

// Tests the point against the footprint enlarged upward by the drawn height and by the margin on
// all sides. Pieces whose areas overlap on screen are ranked by their lower edge, the one further
// down counting as in front.
std::string TalvaneFurniture::pick(const FurnitureLevel& furniture, Vec2 point) {
    const std::string* best = nullptr;
    double best_bottom = 0.0;
    const std::string* rug = nullptr;
    for (const auto& [piece_key, piece] : furniture) {
        const std::optional<Vec2i> origin = anchor(piece_key);
        if (!origin) continue;
        const Vec2i size = size_of(piece.kind, piece.rotation);
        const double rise = drawn_height(piece.kind) + PICK_MARGIN;
        // Reals, so no anchor can overflow the pixel arithmetic.
        const Rect2 area{origin->x * double{CELL} - PICK_MARGIN, origin->y * double{CELL} - rise,
                         size.x * double{CELL} + 2 * PICK_MARGIN, size.y * double{CELL} + rise + PICK_MARGIN};
        if (!area.has_point(point)) continue;
        // Rugs are remembered apart and kept out of the ranking, where a large rug could otherwise
        // win over a chair standing on it. With several rugs under the point the last one in map
        // order is returned.
        if (piece.kind == "rug") {
            rug = &piece_key;
            continue;
        }
        const double bottom = area.end().y;
        // The strict comparison keeps the earlier piece when two share the same bottom edge.
        if (!best || bottom > best_bottom) {
            best = &piece_key;
            best_bottom = bottom;
        }
    }
    if (best) return *best;
    return rug ? *rug : std::string{};
}

// Uses the bare footprint, without the drawn height or margin that pick() adds.
std::string TalvaneFurniture::at(const FurnitureLevel& furniture, Vec2i cell) {
    const std::string* rug = nullptr;
    for (const auto& [piece_key, piece] : furniture) {
        const std::optional<Vec2i> origin = anchor(piece_key);
        if (!origin) continue;
        const Vec2i size = size_of(piece.kind, piece.rotation);
        // Widened before subtracting, since the distance between two int cells may not fit in an
        // int.
        const int64_t dx = int64_t{cell.x} - origin->x;
        const int64_t dy = int64_t{cell.y} - origin->y;
        if (dx < 0 || dy < 0 || dx >= size.x || dy >= size.y) continue;
        // The first piece that is not a rug ends the search, while a rug has to wait until all the
        // others have been tried.
        if (piece.kind != "rug") return piece_key;
        rug = &piece_key;
    }
    return rug ? *rug : std::string{};
}
