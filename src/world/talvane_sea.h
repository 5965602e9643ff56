#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/rect2.h"
#include "engine/core/vec2.h"
#include "world/talvane_island.h"
#include "world/talvane_island_gen.h"

// Sailing between the hub and the islands: where a boat may float, how it
// moves along a coast, where a boarding player is put, the boarding and
// landing checks, the course along the sea lanes that the autopilot and the
// sea map follow, and the landing labels. The player's boat, the game
// controller, the map view and the server's travel handler all ask here, so
// every peer computes the same answers from the same island grids, wild seeds
// and land edits.
class TalvaneSea {
public:
    TalvaneSea() = delete;

    // The whole sea; nothing outside it is water.
    static constexpr Rect2 AREA = TalvaneIsland::OCEAN;
    static constexpr double SPEED = 210.0;      // px per second
    static constexpr double DOCK_REACH = 56.0;  // landing reach around a dock
    // Probe offsets of the boat's hull from its position.
    static constexpr std::array<Vec2, 5> HULL{Vec2{0, 0}, Vec2{-9, 0}, Vec2{9, 0}, Vec2{0, -5}, Vec2{0, 5}};
    // The travel destination that means boarding the boat at the dock nearby.
    static constexpr int EMBARK = -10;
    // How much farther than a dock's own range a boarding player may stand.
    static constexpr double EMBARK_SLACK = 12.0;
    // Courses to the hub end this far from its dock: the dock is approached
    // from the south.
    static constexpr Vec2 HUB_APPROACH{0, 40};
    // A start this close to the entry's column, between the lane and the
    // dock, sails straight to the finish.
    static constexpr double SHORTCUT_SLACK = 24.0;
    // Tolerance of the lane tests and of a better path in the course search.
    static constexpr double LANE_EPSILON = 0.01;
    // The 54 lane crossings, then the start's lane point, then the entry.
    static constexpr int START_NODE = static_cast<int>(TalvaneIsland::LANES_X.size() * TalvaneIsland::LANES_Y.size());
    static constexpr int ENTRY_NODE = START_NODE + 1;

    // --- Water and movement -------------------------------------------------------

    // Inside the hub its map's water; inside an island square a sea cell of
    // the island's current ground; anywhere else in the sea, water.
    static bool water(Vec2 point);
    // Water under every probe of the hull.
    static bool navigable(Vec2 point);
    // The whole motion when the hull fits there, else its x part alone, else
    // its y part alone, else no move.
    static Vec2 step(Vec2 from, Vec2 motion);

    // --- Docks --------------------------------------------------------------------

    // Where a boarding player is put at a dock (-1 the hub, else a slot): the
    // first navigable point on circles of 16 to 108 px around its arrival
    // point, 24 directions each from +x toward +y; the no-point value when
    // the hull fits nowhere.
    static Vec2 launch_point(int dock);
    // The last course point before an island's dock: the first navigable
    // point 12 to 110 px straight north of it, else its launch point.
    static Vec2 approach_point(int destination);
    // -1 within reach of the hub dock, else the first slot whose dock is
    // within reach, else -2.
    static int dock_in_reach(Vec2 point);

    // --- Checks: "" when allowed, else the French refusal -------------------------

    static std::string embark_error(Vec2 point, int floor, bool boating);
    // `occupied` lists the island slots where landing is possible; the hub
    // is always open.
    static std::string land_error(Vec2 point, bool boating, int destination, const std::vector<int>& occupied);

    // --- Course -------------------------------------------------------------------

    // The points a boat follows from `from` to a destination (-1 the hub, or
    // a slot): along the lanes by the shortest path, ending at the approach
    // point of the destination's dock, without the dock itself. Empty, which
    // callers take as no course, for a start that is not a finite point, a
    // destination of 20 or more, or a dock with neither an approach nor a
    // launch point. Every negative destination is the hub.
    static std::vector<Vec2> route(Vec2 from, int destination);
    // Where the approach leaves the lanes: below the hub block for the hub,
    // above the island's cell (or on the hub block's top lane for islands in
    // the hub's row), at the dock's x. The no-point value for a destination
    // of 20 or more.
    static Vec2 lane_entry(int destination);
    // "Accoster : ..." for the destination, seen by the player whose own
    // island is `own`.
    static std::string dock_label(int destination, int own, std::string_view owner_label = "");

    // Pieces of the course search, exposed for the map view and the tests.

    // The nearest point on any lane, never inside the hub block; ties go to
    // the vertical lanes left to right, then the horizontal ones top down.
    static Vec2 _nearest_lane_point(Vec2 point);
    // Whether a straight segment stays off the inside of the hub block: its
    // edges are lanes, its middle is not.
    static bool _lane_open(Vec2 a, Vec2 b);
    // Whether a segment from `a` runs along a lane through `a`.
    static bool _on_lane(Vec2 a, Vec2 b);
    // The linked nodes of `nodes[index]`, toward -x, +x, -y, +y in turn.
    static std::vector<int> _neighbours(const std::vector<Vec2>& nodes, int index);

    // --- Grid cache ---------------------------------------------------------------

    // A slot's current ground, cached under "slot:seed" for a wild slot and
    // "slot:-version" of its land edits for a player slot, so a new seed or
    // an edit reads a fresh grid.
    static const IslandGrid& _grid(int slot);
    // Forgets every cached grid; the island slots call it when they reset.
    static void clear_grids();
};
