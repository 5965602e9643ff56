/*
 * Decides where a boat may float, where it can start and land, and which course leads to a dock.
 * Every movement and dock search rests on one water test, applied to all points of the hull;
 * island tiles come from grids cached by slot and version. A course joins the nearest lane,
 * follows lanes around the hub block to the destination's entry, then leaves them for the dock.
 * Points that cannot be found are passed on as the non-finite no-point value, which callers test
 * before use.
 */
#include "world/talvane_sea.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/printf.h>

#include "engine/core/det.h"
#include "world/talvane_hub.h"

namespace {

// The rings run from 16 to 108 px in steps of 4, which makes 24 rings of 24 directions, or 576
// candidates at worst.
constexpr int LAUNCH_FIRST_RADIUS = 16;
constexpr int LAUNCH_LAST_RADIUS = 108;
constexpr int LAUNCH_RADIUS_STEP = 4;
constexpr int LAUNCH_DIRECTIONS = 24;
constexpr int APPROACH_FIRST = 12;
constexpr int APPROACH_LAST = 110;
constexpr int APPROACH_STEP = 2;
// Islands in the hub's row meet the lanes on the hub block's top edge.
constexpr int HUB_ROW = 1;
constexpr Rect2 HUB_BLOCK = TalvaneIsland::HUB_BLOCK;
// The hub block less its edges: the lanes along the edges stay open.
constexpr Rect2 HUB_INSIDE = HUB_BLOCK.grow(-1.0);

using Lanes = TalvaneIsland;

// Unit vectors of the launch directions, from +x toward +y (south). Built
// once with det:: trigonometry, so every peer rounds the same candidates.
const std::array<Vec2, LAUNCH_DIRECTIONS>& launch_directions() {
    static const std::array<Vec2, LAUNCH_DIRECTIONS> table = [] {
        std::array<Vec2, LAUNCH_DIRECTIONS> out{};
        for (int i = 0; i < LAUNCH_DIRECTIONS; ++i) {
            const double angle = det::TAU * i / LAUNCH_DIRECTIONS;
            out[i] = Vec2{det::cos(angle), det::sin(angle)};
        }
        return out;
    }();
    return table;
}

std::map<std::string, IslandGrid>& grid_cache() {
    // A std::map keeps references to its entries valid while others are added; the reference that
    // _grid returns relies on this.
    static std::map<std::string, IslandGrid> cache;
    return cache;
}

bool near_listed(double value, const auto& lanes) {
    return std::any_of(lanes.begin(), lanes.end(),
                       [value](double lane) { return std::abs(value - lane) <= TalvaneSea::LANE_EPSILON; });
}

bool listed(int slot, const std::vector<int>& slots) {
    return std::find(slots.begin(), slots.end(), slot) != slots.end();
}

}  // namespace

// --- Water and movement ----------------------------------------------------------

bool TalvaneSea::water(Vec2 point) {
    // Beyond the sea's area nothing counts as water, which keeps boats inside it.
    if (!AREA.has_point(point)) return false;
    if (TalvaneHub::BOUNDS.has_point(point)) return TalvaneHub::is_water(point);
    const int slot = TalvaneIsland::slot_at(point);
    if (slot >= 0) {
        const Rect2 square = TalvaneIsland::rect(slot);
        // The slot found may belong to a point in the margin around the square, so the square is
        // tested too before its grid is read.
        if (square.has_point(point)) {
            const Vec2 local = point - square.position;
            // The local offset is in pixels from the square's corner; flooring it by the tile size
            // gives the column, and the next line the row.
            const auto x = static_cast<int>(det::floor_div(local.x, double{TalvaneIslandGen::TILE}));
            const auto y = static_cast<int>(det::floor_div(local.y, double{TalvaneIslandGen::TILE}));
            return TalvaneIslandGen::class_at(_grid(slot), x, y) == TalvaneIslandGen::SEA;
        }
    }
    // The margins around the island squares, the hub block around the hub
    // and the open sea.
    return true;
}

bool TalvaneSea::navigable(Vec2 point) {
    return std::all_of(HULL.begin(), HULL.end(), [point](Vec2 probe) { return water(point + probe); });
}

Vec2 TalvaneSea::step(Vec2 from, Vec2 motion) {
    if (motion.x == 0.0 && motion.y == 0.0) return from;
    // Tries the full motion, then its sideways part, then its vertical part, so a boat pushed
    // against a coast slides along it. With a motion of (3, 2) the attempts are (3, 2), (3, 0) and
    // (0, 2).
    for (const Vec2 move : {motion, Vec2{motion.x, 0.0}, Vec2{0.0, motion.y}}) {
        if (navigable(from + move)) return from + move;
    }
    return from;
}

// --- Docks -----------------------------------------------------------------------

Vec2 TalvaneSea::launch_point(int dock) {
    const Vec2 centre = TalvaneIsland::arrival(dock);
    // Goes outward ring by ring, so the first hit lies on the smallest ring that has room. Within
    // a ring the search starts at +x and turns toward +y, direction 6 of 24 being straight down.
    for (int radius = LAUNCH_FIRST_RADIUS; radius <= LAUNCH_LAST_RADIUS; radius += LAUNCH_RADIUS_STEP) {
        for (const Vec2 direction : launch_directions()) {
            // Candidates are rounded to whole pixels before the test, so the point returned is
            // exactly the one that was tested.
            const Vec2 candidate{det::round_half_away(centre.x + radius * direction.x),
                                 det::round_half_away(centre.y + radius * direction.y)};
            if (navigable(candidate)) return candidate;
        }
    }
    return Vec2::no_point();
}

Vec2 TalvaneSea::approach_point(int destination) {
    const Vec2 dock = TalvaneIsland::arrival(destination);
    // Looks straight up from the dock, from 12 to 110 px in steps of 2, and takes the nearest
    // place where the hull fits. If the whole column is blocked, the ring search decides.
    for (int up = APPROACH_FIRST; up <= APPROACH_LAST; up += APPROACH_STEP) {
        const Vec2 candidate = dock - Vec2{0.0, static_cast<double>(up)};
        if (navigable(candidate)) return candidate;
    }
    return launch_point(destination);
}

int TalvaneSea::dock_in_reach(Vec2 point) {
    // The first dock in reach wins, not the nearest: the hub comes before the islands, and a lower
    // slot before a higher one.
    if (point.distance_to(TalvaneIsland::HUB_DOCK()) <= DOCK_REACH) return TalvaneIsland::HUB;
    for (int slot = 0; slot < TalvaneIsland::TOTAL; ++slot) {
        if (point.distance_to(TalvaneIsland::dock(slot)) <= DOCK_REACH) return slot;
    }
    return TalvaneIsland::NO_DOCK;
}

// --- Checks ----------------------------------------------------------------------

std::string TalvaneSea::embark_error(Vec2 point, int floor, bool boating) {
    if (boating) return "Vous êtes déjà dans la barque.";
    if (floor != 0) return "Sortez d'abord de la maison.";
    const int dock = TalvaneIsland::dock_near(point, EMBARK_SLACK);
    if (dock == TalvaneIsland::NO_DOCK) return "Approchez-vous du ponton.";
    // Tested last because it may have to search all the rings, while the checks above are settled
    // by simpler ones.
    if (!launch_point(dock).is_finite()) return "Pas d'eau libre près du ponton.";
    return "";
}

std::string TalvaneSea::land_error(Vec2 point, bool boating, int destination, const std::vector<int>& occupied) {
    if (!boating) return "Vous n'êtes pas en barque.";
    // The range is checked before the destination is used as a slot below.
    if (destination < TalvaneIsland::HUB || destination >= TalvaneIsland::TOTAL) return "Destination inconnue.";
    // Being in reach of some other dock is refused as well; the dock found has to be the one asked
    // for.
    if (dock_in_reach(point) != destination) return "Approchez-vous du ponton pour accoster.";
    if (TalvaneIsland::is_wild(destination) && !listed(destination, occupied)) {
        return "Cette île sauvage s'est éloignée : revenez plus tard.";
    }
    // Wild islands were handled above with their own message. The hub is negative and needs no
    // entry in the list.
    if (destination >= 0 && !listed(destination, occupied)) {
        return "Personne n'habite cette île : on ne peut pas y accoster.";
    }
    return "";
}

// --- Course ----------------------------------------------------------------------

Vec2 TalvaneSea::lane_entry(int destination) {
    if (destination >= TalvaneIsland::TOTAL) return Vec2::no_point();
    // The hub is entered from below, on the lower edge of its block in line with its dock.
    if (destination < 0) return {TalvaneIsland::HUB_DOCK().x, HUB_BLOCK.end().y};
    const int row = TalvaneIsland::cell_of(destination).y;
    // Islands beside the hub use the block's top edge, while other rows use the lane of their own
    // row.
    const double y = row == HUB_ROW ? HUB_BLOCK.position.y : TalvaneIsland::row_y(row);
    return {TalvaneIsland::dock(destination).x, y};
}

Vec2 TalvaneSea::_nearest_lane_point(Vec2 point) {
    const double min_x = Lanes::LANES_X.front(), max_x = Lanes::LANES_X.back();
    const double min_y = Lanes::LANES_Y.front(), max_y = Lanes::LANES_Y.back();
    Vec2 best = Vec2::no_point();
    double best_distance = INFINITY;
    // Strictly less keeps the first of two equally near points. Points inside the hub block are
    // dropped, because no lane runs there.
    const auto consider = [&](Vec2 candidate) {
        if (HUB_INSIDE.has_point(candidate)) return;
        const double distance = point.distance_to(candidate);
        if (distance < best_distance) {
            best = candidate;
            best_distance = distance;
        }
    };
    // Projects the point onto each lane and clamps it to the ends of the lane grid. For a lane at
    // x = 100, a boat at (130, 40) gives (100, 40) if 40 lies within the lanes' range.
    for (const double x : Lanes::LANES_X) consider({x, std::clamp(point.y, min_y, max_y)});
    for (const double y : Lanes::LANES_Y) consider({std::clamp(point.x, min_x, max_x), y});
    return best;
}

bool TalvaneSea::_lane_open(Vec2 a, Vec2 b) {
    // Legs run along one axis, so this box is the leg itself, with no width or no height.
    const Rect2 box{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y)};
    return !box.intersects(HUB_INSIDE);
}

bool TalvaneSea::_on_lane(Vec2 a, Vec2 b) {
    // Only an exactly equal x makes a leg vertical; any other leg is taken as horizontal and
    // judged by its y.
    if (a.x == b.x) return near_listed(a.x, Lanes::LANES_X);
    return near_listed(a.y, Lanes::LANES_Y);
}

std::vector<int> TalvaneSea::_neighbours(const std::vector<Vec2>& nodes, int index) {
    static constexpr std::array<Vec2, 4> DIRECTIONS{Vec2{-1, 0}, Vec2{1, 0}, Vec2{0, -1}, Vec2{0, 1}};
    std::vector<int> out;
    const Vec2 here = nodes[index];
    // Finds the nearest node straight ahead in each direction, so a node has at most four
    // neighbours. If the leg to that nearest node is closed, nothing behind it is tried.
    for (const Vec2 direction : DIRECTIONS) {
        int nearest = -1;
        double nearest_along = INFINITY;
        for (int other = 0; other < static_cast<int>(nodes.size()); ++other) {
            if (other == index) continue;
            const Vec2 offset = nodes[other] - here;
            // The dot product gives the distance ahead and the cross product the distance aside.
            // An offset of (50, 0) is 50 ahead and 0 aside toward +x, but 0 ahead and 50 aside
            // toward +y, so only +x accepts it.
            const double along = offset.x * direction.x + offset.y * direction.y;
            const double across = std::abs(offset.x * direction.y - offset.y * direction.x);
            if (along > LANE_EPSILON && across <= LANE_EPSILON && along < nearest_along) {
                nearest = other;
                nearest_along = along;
            }
        }
        if (nearest >= 0 && _lane_open(here, nodes[nearest]) && _on_lane(here, nodes[nearest])) {
            out.push_back(nearest);
        }
    }
    return out;
}

std::vector<Vec2> TalvaneSea::route(Vec2 from, int destination) {
    if (!from.is_finite()) return {};
    const Vec2 entry = lane_entry(destination);
    if (!entry.is_finite()) return {};
    const Vec2 finish =
        destination < 0 ? TalvaneIsland::HUB_DOCK() + HUB_APPROACH : approach_point(destination);
    // A dock where no boat fits gives nothing to steer toward.
    if (!finish.is_finite()) return {};

    const double low = std::min(entry.y, finish.y) - SHORTCUT_SLACK;
    const double high = std::max(entry.y, finish.y) + SHORTCUT_SLACK;
    // A boat already between the entry and the dock, in line with the entry, steers straight to
    // the finish; otherwise it would first be sent back to the lane.
    if (std::abs(from.x - entry.x) < SHORTCUT_SLACK && from.y >= low && from.y <= high) return {finish};

    std::vector<Vec2> nodes;
    nodes.reserve(ENTRY_NODE + 1);
    for (const double x : Lanes::LANES_X) {
        for (const double y : Lanes::LANES_Y) nodes.emplace_back(x, y);
    }
    // START_NODE and ENTRY_NODE are positions in this list, so the start must follow all lane
    // crossings and the entry must come last.
    nodes.push_back(_nearest_lane_point(from));
    nodes.push_back(entry);

    const auto count = nodes.size();
    std::vector<double> distance(count, INFINITY);
    std::vector<bool> reached(count, false);
    std::vector<bool> done(count, false);
    std::vector<int> previous(count, -1);
    std::vector<int> open{START_NODE};
    distance[START_NODE] = 0.0;
    reached[START_NODE] = true;

    // Dijkstra's shortest path over the lane nodes, finding the cheapest open node by a plain
    // scan.
    while (!open.empty()) {
        auto pick = open.begin();
        for (auto it = open.begin(); it != open.end(); ++it) {
            if (distance[*it] < distance[*pick]) pick = it;
        }
        const int node = *pick;
        open.erase(pick);
        // The entry was picked as the cheapest open node, so no later step could shorten the way
        // to it.
        if (node == ENTRY_NODE) break;
        done[node] = true;
        for (const int next : _neighbours(nodes, node)) {
            if (done[next]) continue;
            const double cost = distance[node] + nodes[node].distance_to(nodes[next]);
            // The margin stops a route of equal length from replacing the earlier one through
            // rounding alone.
            if (!reached[next] || cost < distance[next] - LANE_EPSILON) {
                distance[next] = cost;
                previous[next] = node;
                reached[next] = true;
                if (std::find(open.begin(), open.end(), next) == open.end()) open.push_back(next);
            }
        }
    }

    std::vector<Vec2> course;
    if (reached[ENTRY_NODE]) {
        // Follows the predecessors back until the start, whose predecessor stays -1; the course is
        // then turned around.
        for (int node = ENTRY_NODE; node >= 0; node = previous[node]) course.push_back(nodes[node]);
        std::reverse(course.begin(), course.end());
    } else {
        // With no lane connection, the course is just the nearest lane point and then the finish.
        course.push_back(nodes[START_NODE]);
    }
    course.push_back(finish);
    return course;
}

std::string TalvaneSea::dock_label(int destination, int own, std::string_view owner_label) {
    if (destination < 0) return "Accoster : le bourg";
    if (destination == own) return "Accoster : votre île";
    if (TalvaneIsland::is_wild(destination)) return "Accoster : île sauvage";
    // Without a label the island goes by its number counted from 1, so slot 4 reads "île de 5".
    const std::string name = owner_label.empty() ? std::to_string(destination + 1) : std::string(owner_label);
    return fmt::sprintf("Accoster : île de %s", name);
}

// --- Grid cache ------------------------------------------------------------------

const IslandGrid& TalvaneSea::_grid(int slot) {
    // Wild slots come after the first COUNT slots, hence the subtraction to index their seeds. A
    // changed seed or land version makes a new key, so the grid is built afresh instead of reusing
    // the old one.
    const int64_t version = TalvaneIsland::is_wild(slot) ? TalvaneIsland::wild_seeds()[slot - TalvaneIsland::COUNT]
                                                         : -TalvaneIsland::land_version(slot);
    const std::string key = fmt::sprintf("%d:%d", slot, version);
    auto& cache = grid_cache();
    if (const auto found = cache.find(key); found != cache.end()) return found->second;
    return cache.emplace(key, TalvaneIsland::grid(slot)).first->second;
}

// Ends the life of every reference _grid has handed out, so none may be kept across this call.
void TalvaneSea::clear_grids() { grid_cache().clear(); }
