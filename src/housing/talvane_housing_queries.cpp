// What the housing view answers about the world: where an actor may stand
// and which housing targets are near.
#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "housing/talvane_furnishing.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_garden.h"
#include "housing/talvane_houses.h"
#include "housing/talvane_housing.h"
#include "housing/talvane_stairs.h"

namespace {

// The feet are stopped by the very boxes the bodies collide with: blocking
// furniture's footprint and the house's, each shrunk on every side by half
// of what its body loses in each direction.
constexpr double FURNITURE_INSET = TalvaneFurnishing::INSET / 2.0;
// Named apart from TalvaneHousing::HOUSE_INSET, which would hide it inside
// the class's own members.
constexpr double HOUSE_FEET_INSET = TalvaneHousing::HOUSE_INSET / 2.0;
// A garden cell is offered within this share of the interaction distance.
constexpr double GARDEN_SHARE = 0.6;

Value cell_value(Vec2i cell) { return Value::array({cell.x, cell.y}); }

// Decides which furniture reaches the candidate list at all. A piece that is neither torch, chest,
// bed nor station is passed over, however near it is.
bool interaction_kind(std::string_view kind) {
    return kind == "torch" || kind == "chest" || kind == "bed" || TalvaneFurniture::STATIONS().contains(std::string(kind));
}

// Folds piece kinds into the kinds offered to the player: a torch becomes "lamp", every station
// becomes "table", and chest and bed keep their name. The piece's own kind still travels in the
// candidate's data under "kind", so two different stations stay distinguishable.
std::string offered_kind(std::string_view kind) {
    if (kind == "torch") return "lamp";
    if (TalvaneFurniture::STATIONS().contains(std::string(kind))) return "table";
    return std::string(kind);
}

InteractionCandidate candidate(std::string kind, int slot, int level, std::string_view key, Value data, Vec2 point,
                               double distance) {
    InteractionCandidate made;
    // The id has to be formatted before `kind` is moved from on the next line. A chest at cell 4,5
    // on level 1 of slot 3 gives "chest:3:1:4,5"; slot, level and key together keep equal kinds
    // apart.
    made.id = fmt::format("{}:{}:{}:{}", kind, slot, level, key);
    made.kind = std::move(kind);
    made.data = std::move(data);
    made.point = point;
    made.distance = distance;
    return made;
}

Value stair_data(const TalvanePlot& plot, int level, int destination) {
    return Value{{"slot", plot.slot},
                 {"cell", cell_value({0, 0})},
                 {"source", level},
                 {"destination", destination},
                 {"level", level},
                 {"house", plot.house ? plot.house->model : std::string()}};
}

// Clamps each axis on its own, so a point already inside the area comes back unchanged and its
// distance is 0. The area must not have a negative size, because std::clamp needs its lower bound
// at or below its upper one.
Vec2 nearest_in(const Rect2& area, Vec2 point) {
    return {std::clamp(point.x, area.position.x, area.end().x), std::clamp(point.y, area.position.y, area.end().y)};
}

// Offers up to three passages, told apart by the last part of the id: "maison" for the door
// between levels 0 and 1, "monter" for going up, "descendre" for going down. A plot without a
// house offers none. Level 1 has no "descendre" because its way down is the door.
void add_doors_and_stairs(const TalvanePlot& plot, Vec2 p, double d, int level, std::vector<InteractionCandidate>& out) {
    if (!plot.house) return;
    if (level == 0 || level == 1) {
        const Vec2 door = level == 0 ? TalvaneHouses::outside_door(plot.slot, *plot.house)
                                     : TalvaneHouses::inside_door(plot.slot);
        // The caller's distance can only shorten a passage's own range, never stretch it. The
        // comparison below is strict, so a point exactly at `reach` gets nothing.
        const double reach = std::min(d, level == 0 ? TalvaneStairs::RANGE : TalvaneStairs::INSIDE_DOOR_RANGE);
        const double distance = p.distance_to(door);
        if (distance < reach) {
            // `1 - level` swaps the two ends of the door: 0 leads to 1 and 1 leads to 0.
            out.push_back(candidate("stair", plot.slot, level, "maison", stair_data(plot, level, 1 - level), door, distance));
        }
    }
    if (level < 1) return;
    const double reach = std::min(d, TalvaneStairs::RANGE);
    const Vec2 up = TalvaneStairs::stair_point(plot, level);
    // With one floor built top_level() is 2, so the way up is offered on level 1 but not on level
    // 2. The no-point test comes first so that a level without a stair position is never measured
    // against.
    if (!up.is_no_point() && level < plot.top_level() && p.distance_to(up) < reach) {
        out.push_back(candidate("stair", plot.slot, level, "monter", stair_data(plot, level, level + 1), up,
                                p.distance_to(up)));
    }
    if (level < 2) return;
    const Vec2 down = TalvaneStairs::arrival_point(plot, level);
    if (!down.is_no_point() && p.distance_to(down) < reach) {
        out.push_back(candidate("stair", plot.slot, level, "descendre", stair_data(plot, level, level - 1), down,
                                p.distance_to(down)));
    }
}

// `level` indexes the furniture array directly and must already lie in 0 to FLOORS - 1;
// interaction_candidates checks that before calling.
void add_furniture(const TalvanePlot& plot, Vec2 p, double d, int level, std::vector<InteractionCandidate>& out) {
    for (const auto& [key, piece] : plot.furniture[static_cast<size_t>(level)]) {
        if (!interaction_kind(piece.kind)) continue;
        const std::optional<Vec2i> anchor = TalvaneFurniture::anchor(key);
        if (!anchor) continue;
        const Rect2 area = TalvaneHousing::furniture_area(plot.slot, level, *anchor, piece.kind, piece.rotation);
        // A bed is long: beside its long side a player is near it whatever
        // its middle's distance.
        const double distance = piece.kind == "bed" ? p.distance_to(nearest_in(area, p)) : p.distance_to(area.center());
        if (distance >= d) continue;
        const Value data{{"slot", plot.slot},   {"cell", cell_value(*anchor)}, {"level", level},
                         {"revision", plot.revision}, {"lit", piece.lit}, {"kind", piece.kind}};
        // The offered point is the middle of the piece even for a bed, whose distance was measured
        // to its nearest point. The two therefore need not agree, and distance should not be
        // recomputed from the point.
        out.push_back(candidate(offered_kind(piece.kind), plot.slot, level, key, data, area.center(), distance));
    }
}

void add_garden(const TalvanePlot& plot, Vec2 p, double d, std::vector<InteractionCandidate>& out) {
    // A cheap rejection before the cell loop. Cells are accepted only within GARDEN_SHARE of `d`,
    // which is less than `d`, so growing the strip by the full distance drops no cell that could
    // qualify.
    if (!TalvanePlot::garden_rect(plot.slot).grow(d).has_point(p)) return;
    for (int y = 0; y < TalvanePlot::GARDEN_ROWS; ++y) {
        for (int x = 0; x < TalvanePlot::SIZE; ++x) {
            const Vec2i cell{x, y};
            const Vec2 center = TalvanePlot::garden_cell_center(plot.slot, cell);
            const double distance = p.distance_to(center);
            // For an interaction distance of 40, a cell is offered only when its centre is less
            // than 24 away.
            if (distance >= GARDEN_SHARE * d) continue;
            const std::string cell_key = TalvanePlot::key(cell);
            // An unplanted cell is offered too, with an empty object as its "entry", so bare
            // ground can be a target.
            const GardenPlanting* entry = plot.garden.find(cell_key);
            const Value data{{"slot", plot.slot},
                             {"level", 0},
                             {"cell", cell_value(cell)},
                             {"entry", entry ? TalvaneGarden::entry_to_value(*entry) : Value::object()},
                             {"revision", plot.revision}};
            out.push_back(candidate("garden", plot.slot, 0, "garden:" + cell_key, data, center, distance));
        }
    }
}

}  // namespace

// Anything that cannot be placed counts as blocked: a level out of range, an indoor level without
// a matching plot, or feet reaching outside the room. Outdoors `slot` is ignored and every known
// plot's furniture and house are tested; indoors only the slot's own plot is.
bool TalvaneHousing::blocked(Vec2 point, int64_t level, int64_t slot) const {
    if (level < 0 || level >= TalvanePlot::FLOORS) return true;
    const Rect2 box = feet(point);
    const int floor = static_cast<int>(level);
    std::vector<const TalvanePlot*> searched;
    if (floor == 0) {
        for (const auto& [known_slot, plot] : plots) searched.push_back(&plot);
    } else {
        // The range test runs on the 64-bit slot before the cast, since narrowing first could turn
        // a huge number into a valid slot: 4294967296 would become 0.
        const TalvanePlot* own = slot >= 0 && slot < TalvanePlot::SLOT_COUNT ? plot(static_cast<int>(slot)) : nullptr;
        if (!own || !has_level(*own, floor)) return true;
        // The whole feet box must fit in the room, not just the point, so an actor stops before
        // the middle of its feet reaches the wall.
        if (!TalvanePlot::interior_rect(own->slot, floor).encloses(box)) return true;
        searched.push_back(own);
    }
    for (const TalvanePlot* known : searched) {
        for (const auto& [key, piece] : known->furniture[static_cast<size_t>(floor)]) {
            const FurnitureItem* item = TalvaneFurniture::ITEMS().find(piece.kind);
            // A kind missing from the item table is treated like a non-blocking one, and so is a
            // piece whose key cannot be read just below.
            if (!item || !item->blocking) continue;
            const std::optional<Vec2i> anchor = TalvaneFurniture::anchor(key);
            if (!anchor) continue;
            const Rect2 area = furniture_area(known->slot, floor, *anchor, piece.kind, piece.rotation);
            if (area.grow(-FURNITURE_INSET).intersects(box)) return true;
        }
        if (floor == 0 && known->house && house_area(known->slot, *known->house).grow(-HOUSE_FEET_INSET).intersects(box)) {
            return true;
        }
    }
    return false;
}

// Gathers targets plot by plot, in the order passages, furniture, garden. The list is not sorted
// by distance, so a caller wanting the nearest must compare the `distance` fields. Outdoors all
// plots are visited; indoors only the plot of `active_slot`, and an unknown one yields an empty
// list.
std::vector<InteractionCandidate> TalvaneHousing::interaction_candidates(Vec2 point, double distance, int level,
                                                                         int active_slot) const {
    std::vector<InteractionCandidate> out;
    if (level < 0 || level >= TalvanePlot::FLOORS) return out;
    std::vector<const TalvanePlot*> visited;
    if (level == 0) {
        for (const auto& [slot, plot] : plots) visited.push_back(&plot);
    } else if (const TalvanePlot* own = plot(active_slot)) {
        visited.push_back(own);
    }
    for (const TalvanePlot* known : visited) {
        add_doors_and_stairs(*known, point, distance, level, out);
        if (has_level(*known, level)) add_furniture(*known, point, distance, level, out);
        // Garden cells are offered for the player's own plot alone, while doors and furniture of
        // other plots remain on offer.
        if (level == 0 && known->slot == own_slot) add_garden(*known, point, distance, out);
    }
    return out;
}
