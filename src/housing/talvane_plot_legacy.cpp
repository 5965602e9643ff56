/*
 * Judges a plot with older pieces and converts it to one without them. legacy_validation_error
 * only reads: it climbs from the ground to the top level, carrying the stair landings of one level
 * up as the starting points of the next, and returns an empty text if all holds. strip_legacy
 * changes the record in place and returns what to pay back and which upper levels held furniture.
 * Its refunds must be summed before the layers are cleared, since they are computed from those
 * layers.
 */
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/det.h"
#include "housing/talvane_building.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_houses.h"
#include "housing/talvane_plot.h"

// Plots saved while players still built houses cell by cell: floors, walls,
// doors, stairs and roofs. Such a plot is checked under the rules it was
// built with, then stripped and refunded, so only ready-made houses reach play;
// whatever else the current rules refuse is taken away and refunded too, since
// the plot is written back in the current format and must read back.

namespace {

// The prices are the building rules' table of the older pieces, so a
// converted plot refunds exactly what those pieces cost.
const ItemCounts& price_of(const std::string& piece) {
    // Static because a reference to it is returned. A piece without a price therefore refunds
    // nothing instead of failing.
    static const ItemCounts nothing;
    const ItemCounts* price = TalvaneBuilding::COSTS().find(piece);
    return price ? *price : nothing;
}

// Adds to what `total` already holds. With `times` 3, a count of 2 adds 6; an empty layer gives 0
// and adds nothing.
void add_to(ItemCounts& total, const ItemCounts& counts, int64_t times = 1) {
    if (times <= 0) return;
    for (const auto& [id, count] : counts) total.set(id, total.get(id, 0) + count * times);
}

// Failures here only make the reader refuse a stored plot; nobody sees them.
const std::string LOWER_FLOOR = "Sol sans appui.";
const std::string LOOSE_DOOR = "Porte sans sol.";
const std::string BAD_STAIR = "Escalier impossible.";
const std::string BAD_PIECE = "Meuble mal placé.";
const std::string BAD_ANIMAL = "Animal mal placé.";
const std::string NO_PATH = "Pièce inaccessible.";
const std::string BAD_ROOF = "Toit mal placé.";

// A null layer gives an empty set, and a key that is not a coordinate is skipped.
std::set<Vec2i> cells_of(const LegacyCells* layer) {
    std::set<Vec2i> out;
    if (!layer) return out;
    for (const auto& [cell_key, floor] : *layer) {
        if (const std::optional<Vec2i> cell = TalvanePlot::coordinate(cell_key)) out.insert(*cell);
    }
    return out;
}

// The side of `from` that faces `to`, for side neighbours; -1 otherwise.
int side_towards(Vec2i from, Vec2i to) {
    for (int side = 0; side < 4; ++side) {
        if (from + TalvanePlot::DIRECTIONS[static_cast<std::size_t>(side)] == to) return side;
    }
    return -1;
}

}  // namespace

Value LegacyStrip::to_value() const {
    Value out = Value::object();
    out["refund"] = item_counts_to_value(refund);
    out["levels"] = Value::array();
    for (int level : levels) out["levels"].push_back(level);
    return out;
}

// True for anything the current rules refuse, not just for older pieces; a badly placed piece of
// furniture is enough.
bool TalvanePlot::has_legacy() const { return !validation_error().empty(); }

LegacyStrip TalvanePlot::strip_legacy() {
    LegacyStrip result;
    for (int level = 0; level < FLOORS; ++level) {
        add_to(result.refund, price_of("floor"), static_cast<int64_t>(level_cells(level)->size()));
        for (const auto& [edge_key, edge] : *level_edges(level)) {
            // What was recorded for this very edge comes first, such as the share a migrated wall
            // received. The price table is used only if nothing was recorded.
            if (!edge.refund.empty()) {
                add_to(result.refund, edge.refund);
            } else {
                add_to(result.refund, edge.piece == "door" ? price_of("door") : price_of("wall"));
            }
        }
        add_to(result.refund, price_of("stair"), static_cast<int64_t>(level_stairs(level)->size()));
    }
    add_to(result.refund, price_of("roof"), static_cast<int64_t>(roofs.size()));

    // Starts at level 1: furniture on the ground stays, unless drop_refused takes it away below.
    // Each upper level that held any is listed in `levels`.
    for (int level = 1; level < FLOORS; ++level) {
        FurnitureLevel& pieces = furniture[static_cast<std::size_t>(level)];
        if (pieces.empty()) continue;
        result.levels.push_back(level);
        for (const auto& [piece_key, piece] : pieces) {
            if (const FurnitureItem* item = TalvaneFurniture::ITEMS().find(piece.kind)) add_to(result.refund, item->cost);
        }
        pieces = FurnitureLevel{};
    }

    cells = {};
    edges = {};
    stairs = {};
    upper_cells = {};
    upper_edges = {};
    upper_stairs = {};
    higher_levels = {};
    roofs = {};
    // Has to come last, so that what remains is judged without the older layers, and its refunds
    // join the same total.
    drop_refused(result.refund);
    return result;
}

std::string TalvanePlot::legacy_validation_error() const {
    std::array<std::set<Vec2i>, FLOORS> floor;
    // All levels are gathered first, because stairs look at the floor above and roofs at every
    // floor over them.
    for (int level = 0; level < FLOORS; ++level) floor[static_cast<std::size_t>(level)] = cells_of(level_cells(level));

    std::vector<Vec2i> starts;  // landings of the stairs of the level below
    for (int level = 0; level < FLOORS; ++level) {
        const std::set<Vec2i>& here = floor[static_cast<std::size_t>(level)];
        const LegacyEdges& walls = *level_edges(level);
        const std::set<Vec2i> reserved(starts.begin(), starts.end());

        if (level >= 1) {
            const std::set<Vec2i>& below = floor[static_cast<std::size_t>(level - 1)];
            for (Vec2i cell : here) {
                if (below.count(cell) == 0) return LOWER_FLOOR;
            }
            // Above the ground a door needs floor on both sides, or it would open onto a drop. A
            // ground door may lead outside.
            for (const auto& [edge_key, edge] : walls) {
                if (edge.piece != "door") continue;
                const auto sides = adjacent_cells(edge_key);
                if (!sides || here.count(sides->first) == 0 || here.count(sides->second) == 0) return LOOSE_DOOR;
            }
        }

        // Stairs: each takes its cell and its landing, which nothing else may.
        std::set<Vec2i> stair_cells;
        std::vector<Vec2i> landings;
        for (const auto& [cell_key, stair] : *level_stairs(level)) {
            const std::optional<Vec2i> cell = coordinate(cell_key);
            // Refusing stairs on the top level also keeps the lookup of `level + 1` below inside
            // the array.
            if (!cell || level == FLOORS - 1) return BAD_STAIR;
            const Vec2i top = landing(*cell, stair.rotation);
            if (here.count(*cell) == 0 || here.count(top) == 0) return BAD_STAIR;
            if (walls.contains(edge_key(*cell, static_cast<int>(det::pos_mod(stair.rotation, 4))))) return BAD_STAIR;
            for (Vec2i used : {*cell, top}) {
                // Claims the stair's cell and its landing together, so two stairs cannot share
                // either one, nor use a landing of the stairs from below.
                if (reserved.count(used) != 0 || !stair_cells.insert(used).second) return BAD_STAIR;
            }
            if (floor[static_cast<std::size_t>(level + 1)].count(top) == 0) return BAD_STAIR;
            landings.push_back(top);
        }

        std::set<Vec2i> rug_layer;
        std::set<Vec2i> other_layer;
        std::set<Vec2i> blocked;
        int animals = 0;
        for (const auto& [piece_key, piece] : furniture[static_cast<std::size_t>(level)]) {
            // The count rises only on the ground, since `level > 0` already decides the test above
            // it. MAX_ANIMALS animals pass and the next one fails.
            if (TalvaneFurniture::is_animal(piece.kind) && (level > 0 || ++animals > TalvaneFurniture::MAX_ANIMALS)) {
                return BAD_ANIMAL;
            }
            const std::optional<Vec2i> anchor = TalvaneFurniture::anchor(piece_key);
            if (!anchor) return BAD_PIECE;
            const bool rug = piece.kind == "rug";
            const FurnitureItem* item = TalvaneFurniture::ITEMS().find(piece.kind);
            const std::vector<Vec2i> footprint = TalvaneFurniture::cells(*anchor, piece.kind, piece.rotation);
            for (Vec2i cell : footprint) {
                // Rugs have a layer of their own: other furniture may stand on a rug, but two rugs
                // may not overlap.
                if (!(rug ? rug_layer : other_layer).insert(cell).second) return BAD_PIECE;
                if (!furniture_cell_in_range(cell, level)) return BAD_PIECE;
                // On the ground a piece may also stand off the floor, where yard_error has no
                // objection. Higher up it needs floor under each cell.
                if (here.count(cell) == 0 && (level > 0 || !yard_error(cell).empty())) return BAD_PIECE;
                if (!rug && (stair_cells.count(cell) != 0 || reserved.count(cell) != 0)) return BAD_PIECE;
                // No wall or door may run between two cells of one piece. A cell compared with
                // itself gives side -1 and is passed over.
                for (Vec2i other : footprint) {
                    const int side = side_towards(cell, other);
                    if (side >= 0 && walls.contains(edge_key(cell, side))) return BAD_PIECE;
                }
                if (!item || item->blocking) blocked.insert(cell);
            }
        }

        if (!accessible(here, walls, starts, level > 0, blocked)) return NO_PATH;
        // Replaced only after the access check, which still needs the landings that lead into this
        // level.
        starts = std::move(landings);
    }

    for (const auto& [cell_key, roof] : roofs) {
        const std::optional<Vec2i> cell = coordinate(cell_key);
        if (!cell || roof.level < 0 || roof.level >= FLOORS) return BAD_ROOF;
        if (floor[static_cast<std::size_t>(roof.level)].count(*cell) == 0) return BAD_ROOF;
        // A floor on any higher level over the same cell refuses the roof: one at level 1 fails if
        // level 2 or 3 has floor there.
        for (int above = roof.level + 1; above < FLOORS; ++above) {
            if (floor[static_cast<std::size_t>(above)].count(*cell) != 0) return BAD_ROOF;
        }
    }
    return {};
}
