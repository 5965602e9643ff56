/*
 * Ties a player's home to a bed on the plot: checks the stored record, decides whether a player
 * can reach a bed to choose it, and finds where to stand on return. state_error() runs before a
 * bed is used, because home_bed() relies on its checks when it indexes the furniture and follows
 * the lookup. bedside_cells() then supplies the free cells beside the bed, to bind_error() as
 * goals of a walk and, through bedside(), to return_plan() as places to try. Plot and player state
 * are only read here.
 */
#include "housing/talvane_home.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <set>

#include "housing/housing_view_queries.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_plot.h"
#include "professions/prototype_progress.h"

namespace {

constexpr const char* INVALID = "Foyer invalide.";
constexpr const char* BED_GONE = "Le lit du foyer n'existe plus.";
constexpr const char* NOT_YOURS = "Ce lit ne vous appartient pas.";
constexpr const char* OTHER_LEVEL = "Rejoignez le lit au bon étage.";
constexpr const char* STALE = "La parcelle a changé. Réessayez.";
constexpr const char* OUT_OF_REACH = "Approchez-vous d'un côté accessible du lit.";
constexpr const char* NO_HOME = "Choisissez votre foyer avec E près d'un lit de votre maison.";
constexpr const char* NO_FREE_SIDE = "Aucun côté libre près du lit. Dégagez le passage pour revenir.";

constexpr double CELL = 16.0;
// Beyond this many cells from the level's origin no bed can be in reach, and
// cell numbers stay far from the limits of int.
constexpr double FARTHEST_CELL = 1.0e6;

// The bed a sound home names.
struct HomeBed {
    int level = 0;
    Vec2i anchor;
    int rotation = 0;
};

// The bed of a home that state_error passes; nothing otherwise.
std::optional<HomeBed> home_bed(const TalvanePlot& plot, const Value& home) {
    // An empty home passes state_error() as "none chosen" but names no bed, so it has to be turned
    // away separately.
    if (!home.is_object() || home.empty() || !TalvaneHome::state_error(plot, home).empty()) return std::nullopt;
    // The unchecked dereferences from here down hold because state_error() has proved the level,
    // the cell text and the bed's presence. Loosening a check there means adding one here.
    const int level = static_cast<int>(*json_whole(home, "level", 0, TalvanePlot::FLOORS - 1));
    const Vec2i anchor = *TalvanePlot::coordinate(*json_text(home, "cell"));
    const FurniturePiece* bed = plot.furniture[static_cast<std::size_t>(level)].find(TalvaneFurniture::key("bed", anchor));
    return HomeBed{level, anchor, bed->rotation};
}

// Walls and shut doors of the older cell-by-cell layers stop a walk.
bool closed_edge(const TalvanePlot& plot, int level, Vec2i cell, int side) {
    const LegacyEdges* edges = plot.level_edges(level);
    if (!edges) return false;
    const LegacyEdge* edge = edges->find(TalvanePlot::edge_key(cell, side));
    // A wall blocks whatever its open flag says, any other piece while it is not open. An edge
    // without an entry is free to cross.
    return edge && (edge->piece == "wall" || !edge->open);
}

// The standing point is the middle of the column and slightly below the middle of the row: cell
// 2,3 gives an offset of 40,58 from the level origin.
Vec2 bedside_point(int slot, int level, Vec2i cell) {
    return TalvanePlot::level_origin(slot, level) + Vec2{CELL * cell.x + 8.0, CELL * cell.y + 10.0};
}

// Looks at the four neighbours of each bed cell, so cells touching only a corner do not count. An
// unturned 2 x 3 bed has at most ten. The order is fixed by the bed's cells and DIRECTIONS, and
// return_plan() takes the first usable spot in it.
std::vector<Vec2i> bedside_cells(const TalvanePlot& plot, const HomeBed& bed) {
    const std::vector<Vec2i> own = TalvaneFurniture::cells(bed.anchor, "bed", bed.rotation);
    const std::set<Vec2i> taken = TalvaneFurniture::occupied(plot.furniture[static_cast<std::size_t>(bed.level)]);
    std::vector<Vec2i> out;
    for (Vec2i cell : own) {
        for (int side = 0; side < 4; ++side) {
            const Vec2i next = cell + TalvanePlot::DIRECTIONS[static_cast<std::size_t>(side)];
            if (std::find(own.begin(), own.end(), next) != own.end()) continue;
            if (taken.count(next) != 0 || !plot.walkable(bed.level, next)) continue;
            // The edge is tested from the bed's own cell, so a floor cell behind a wall is not a
            // side of the bed.
            if (closed_edge(plot, bed.level, cell, side)) continue;
            if (std::find(out.begin(), out.end(), next) == out.end()) out.push_back(next);
        }
    }
    return out;
}

}  // namespace

Value TalvaneHome::record(int64_t level, Vec2i cell) {
    Value out = Value::object();
    out["level"] = level;
    out["cell"] = TalvanePlot::key(cell);
    return out;
}

std::string TalvaneHome::state_error(const TalvanePlot& plot, const Value& home) {
    if (!home.is_object()) return INVALID;
    // An empty object is a valid state meaning that no home has been chosen.
    if (home.empty()) return {};
    if (home.size() != 2) return INVALID;
    const Value* level = json_field(home, "level");
    const Value* cell = json_field(home, "cell");
    if (!level || !cell || !PrototypeProgress::_valid_integer(*level)) return INVALID;
    const std::optional<int64_t> floor = num::whole(*level, 0, TalvanePlot::FLOORS - 1);
    // The string test must stay ahead of get_ref, which needs a string value. The floor range
    // checked here is what makes the furniture index below valid.
    if (!floor || !cell->is_string() || !TalvanePlot::_valid_room_key(cell->get_ref<const std::string&>()))
        return INVALID;
    if (plot.slot < 0) return BED_GONE;
    const std::string bed_key = "bed:" + cell->get_ref<const std::string&>();
    const FurniturePiece* bed = plot.furniture[static_cast<std::size_t>(*floor)].find(bed_key);
    // Key and piece are stored separately, so the piece's own kind is checked as well as the key
    // it was found under.
    if (!bed || bed->kind != "bed") return BED_GONE;
    return {};
}

std::vector<Vec2> TalvaneHome::bedside(const TalvanePlot& plot, const Value& home) {
    const std::optional<HomeBed> bed = home_bed(plot, home);
    if (!bed) return {};
    std::vector<Vec2> out;
    for (Vec2i cell : bedside_cells(plot, *bed)) out.push_back(bedside_point(plot.slot, bed->level, cell));
    return out;
}

// Returns the empty text when the bed may become the home. Identity, level and revision are
// compared first, so the record check and the walk run on the plot the request was made for.
std::string TalvaneHome::bind_error(const PrototypeProgress& state, int64_t slot, int64_t level, Vec2i cell,
                                    int64_t revision, Vec2 point, int64_t actor_level, int64_t actor_slot) {
    const TalvanePlot& plot = state.plot;
    if (slot != plot.slot) return NOT_YOURS;
    // On level 0 the player's own slot is not compared; above it, the player must also be in the
    // same slot as the bed.
    if (level != actor_level || (level > 0 && actor_slot != slot)) return OTHER_LEVEL;
    if (revision != plot.revision) return STALE;
    // The request is put in the stored form so that it passes the same rules as a saved home; this
    // also catches a level or cell out of range.
    const Value wanted = record(level, cell);
    std::string refusal = state_error(plot, wanted);
    if (!refusal.empty()) return refusal;

    const HomeBed bed = *home_bed(plot, wanted);
    const std::vector<Vec2i> targets = bedside_cells(plot, bed);
    const std::set<Vec2i> taken = TalvaneFurniture::occupied(plot.furniture[static_cast<std::size_t>(bed.level)]);

    const Vec2 local = (point - TalvanePlot::level_origin(plot.slot, bed.level)) / CELL;
    // This has to precede the conversion to int below, which is undefined for values that are not
    // finite or do not fit.
    if (!std::isfinite(local.x) || !std::isfinite(local.y) || std::abs(local.x) > FARTHEST_CELL ||
        std::abs(local.y) > FARTHEST_CELL)
        return OUT_OF_REACH;

    // Walk from the player's cell toward the bed; only cells whose standing
    // point stays within reach of the player carry the walk on.
    const Vec2i start{static_cast<int>(std::floor(local.x)), static_cast<int>(std::floor(local.y))};
    std::set<Vec2i> marked{start};
    std::deque<Vec2i> queue{start};
    while (!queue.empty()) {
        const Vec2i here = queue.front();
        queue.pop_front();
        // The starting cell is held to the same tests as the others, so a player whose cell is not
        // walkable or is taken gets no further.
        if (!plot.walkable(bed.level, here) || taken.count(here) != 0) continue;
        // Distance is measured from the player, not along the path, which bounds the search and
        // applies to the goal cell too.
        if (bedside_point(plot.slot, bed.level, here).distance_to(point) > RANGE) continue;
        if (std::find(targets.begin(), targets.end(), here) != targets.end()) return {};
        for (int side = 0; side < 4; ++side) {
            const Vec2i next = here + TalvanePlot::DIRECTIONS[static_cast<std::size_t>(side)];
            // A neighbour behind a closed edge is left unmarked, so the walk may still enter it
            // from another side. Marking on insertion keeps a cell from being queued twice.
            if (marked.count(next) != 0 || closed_edge(plot, bed.level, here, side)) continue;
            marked.insert(next);
            queue.push_back(next);
        }
    }
    return OUT_OF_REACH;
}

ClimbPlan TalvaneHome::return_plan(const PrototypeProgress& state, const HousingViewQueries& housing) {
    if (state.home.is_object() && state.home.empty()) return ClimbPlan::refused(NO_HOME);
    std::string refusal = state_error(state.plot, state.home);
    if (!refusal.empty()) return ClimbPlan::refused(std::move(refusal));

    const HomeBed bed = *home_bed(state.plot, state.home);
    // Level 0 is queried with slot -1, upper levels with the plot's own slot; the plan carries the
    // same pair that was tested.
    const int64_t slot = bed.level > 0 ? state.plot.slot : -1;
    for (Vec2 spot : bedside(state.plot, state.home)) {
        if (!housing.blocked(spot, bed.level, slot)) return ClimbPlan{{}, bed.level, slot, spot};
    }
    // Reached both when the bed has no free side and when each of its free sides is blocked; the
    // home itself is kept.
    return ClimbPlan::refused(NO_FREE_SIDE);
}
