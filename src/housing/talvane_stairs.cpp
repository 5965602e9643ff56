/*
 * Works out where a player ends up when using a house door or the stairs. plan tests the player's
 * level and distance and picks a way, and climb adds a check that the landing is free. The
 * positions derive from the stairs cells stored in the plot: stair_point gives their centre,
 * arrival_point carries that centre to the level above, and stair_foot gives the cell below them
 * for the way down. Nothing here changes the plot or moves the player; the caller gets a ClimbPlan
 * to apply.
 */
#include "housing/talvane_stairs.h"

#include <array>
#include <vector>

#include "housing/housing_view_queries.h"
#include "housing/talvane_houses.h"
#include "housing/talvane_plot.h"

namespace {

constexpr const char* POSITION_CHANGED = "Votre position a changé. Réessayez.";
constexpr const char* NO_HOUSE = "Il n'y a pas de maison ici.";
constexpr const char* GO_TO_DOOR = "Approchez-vous de la porte.";
constexpr const char* NOT_THIS_HOUSE = "Vous n'êtes pas dans cette maison.";
constexpr const char* GO_TO_STAIRS = "Approchez-vous de l'escalier.";
constexpr const char* LANDING_BLOCKED = "Le palier est bloqué.";

constexpr double CELL = 16.0;

// Distances equal to the reach are within it; a point that is not finite
// (or the no-point value) is never within reach.
bool within(Vec2 a, Vec2 b, double reach) {
    return a.distance_to(b) <= reach;
}

ClimbPlan to(int64_t level, int64_t slot, Vec2 position) {
    return ClimbPlan{{}, level, slot, position};
}

std::vector<Vec2i> stairs_of(const TalvanePlot& plot, int64_t level) {
    // Checked on the 64-bit value, before the cast to int below could change it.
    if (level < 1 || level >= TalvanePlot::FLOORS) return {};
    return plot.stairs_cells(static_cast<int>(level));
}

Vec2 origin_of(const TalvanePlot& plot, int64_t level) {
    return TalvanePlot::level_origin(plot.slot, static_cast<int>(level));
}

}  // namespace

Value ClimbPlan::to_value() const {
    Value out = Value::object();
    out["error"] = error;
    if (!error.empty()) return out;
    out["level"] = level;
    out["slot"] = slot;
    out["position"] = Value::array({position.x, position.y});
    return out;
}

ClimbPlan TalvaneStairs::plan(const TalvanePlot& plot, Vec2 point, int64_t level, int64_t slot,
                              Vec2i /*cell*/, int64_t expected_level, int64_t /*source_level*/,
                              int64_t destination) {
    // Also bounds `level` for everything that follows, so later code may treat it as a real level
    // of this house.
    if (expected_level != level || level < 0 || level > plot.top_level())
        return ClimbPlan::refused(POSITION_CHANGED);
    if (!plot.house) return ClimbPlan::refused(NO_HOUSE);
    // Outdoors there is only the door, so `destination` is not consulted.
    if (level == 0) {
        if (!within(point, TalvaneHouses::outside_door(plot.slot, *plot.house), RANGE))
            return ClimbPlan::refused(GO_TO_DOOR);
        return to(1, plot.slot, TalvaneHouses::inside_door(plot.slot));
    }
    if (slot != plot.slot) return ClimbPlan::refused(NOT_THIS_HOUSE);

    const bool has_stairs = !stairs_of(plot, level).empty();
    const Vec2 inside_door = TalvaneHouses::inside_door(plot.slot);

    // Every way out of this spot, in the order taken when no destination is
    // named: up the stairs, down the stairs, out through the door.
    struct Way {
        bool open;
        ClimbPlan plan;
    };
    // All three plans are built even when their way is closed, and a closed one may hold the
    // no-point position. `open` must therefore be tested before a plan is used.
    const std::array<Way, 3> ways{{
        {has_stairs && level < plot.top_level() && within(point, stair_point(plot, level), RANGE),
         to(level + 1, plot.slot, arrival_point(plot, level + 1))},
        {(level == 2 || level == 3) && within(point, arrival_point(plot, level), RANGE),
         to(level - 1, plot.slot, stair_foot(plot, level - 1))},
        {level == 1 && within(point, inside_door, INSIDE_DOOR_RANGE),
         to(0, -1, TalvaneHouses::outside_door(plot.slot, *plot.house))},
    }};
    // On level 2, within reach of both the stairs and the arrival, destination 1 goes down. With
    // -1, or with 0, which level 2 does not offer, the second loop takes the first open way, up to
    // level 3.
    for (const Way& way : ways)
        if (way.open && way.plan.level == destination) return way.plan;
    for (const Way& way : ways)
        if (way.open) return way.plan;
    // On level 1 without stairs the door is the only way out, so the text points there.
    return ClimbPlan::refused(level == 1 && !has_stairs ? GO_TO_DOOR : GO_TO_STAIRS);
}

ClimbPlan TalvaneStairs::climb(const TalvanePlot& plot, const HousingViewQueries& view, Vec2 point,
                               int64_t level, int64_t slot, Vec2i cell, int64_t expected_level,
                               int64_t source_level, int64_t destination) {
    ClimbPlan result = plan(plot, point, level, slot, cell, expected_level, source_level, destination);
    // A refused plan carries only default values, so the view is asked about successful plans
    // alone.
    if (result.ok() && view.blocked(result.position, result.level, result.slot))
        return ClimbPlan::refused(LANDING_BLOCKED);
    return result;
}

Vec2 TalvaneStairs::stair_point(const TalvanePlot& plot, int64_t level) {
    const std::vector<Vec2i> cells = stairs_of(plot, level);
    if (cells.empty()) return Vec2::no_point();
    Vec2 sum;
    // Averages the cell centres: cells (2, 3) and (3, 3) have centres (40, 56) and (56, 56),
    // giving (48, 56) from the level's origin. The empty case returned above, so the division is
    // never by zero.
    for (Vec2i cell : cells) sum += cell.to_vec2() * CELL + Vec2{CELL / 2.0, CELL / 2.0};
    return origin_of(plot, level) + sum / static_cast<double>(cells.size());
}

Vec2 TalvaneStairs::arrival_point(const TalvanePlot& plot, int64_t level) {
    // Only levels 1 to 3 have stairs, so only levels 2 to 4 an arrival.
    if (level < 2 || level > TalvanePlot::FLOORS) return Vec2::no_point();
    const Vec2 below = stair_point(plot, level - 1);
    // Returned before the shift, so callers receive the no-point value itself.
    if (below.is_no_point()) return below;
    // Each level has its own origin; swapping one for the other keeps the same place within the
    // room.
    return below - origin_of(plot, level - 1) + origin_of(plot, level);
}

Vec2 TalvaneStairs::stair_foot(const TalvanePlot& plot, int64_t level) {
    const std::vector<Vec2i> cells = stairs_of(plot, level);
    if (cells.empty()) return Vec2::no_point();
    Vec2i lowest = cells.front();
    for (Vec2i cell : cells)
        if (cell.y > lowest.y) lowest = cell;
    // One and a half cells down is the centre of the next row: from cell (2, 3), y is 48 + 24 =
    // 72, the middle of row 4. Whether that spot is free is left to climb.
    return origin_of(plot, level) + lowest.to_vec2() * CELL + Vec2{CELL / 2.0, CELL * 1.5};
}
