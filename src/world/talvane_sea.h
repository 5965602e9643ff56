#pragma once

#include <array>

#include "engine/core/rect2.h"
#include "engine/core/vec2.h"
#include "world/talvane_island.h"

// Open water and the boat's place at the docks: where a boat may float, how
// it moves along a coast, where a boarding player is put and where a course
// ends before an island's dock. Every peer computes the same answers from the
// same island grids and hub water.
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

    // Inside the hub its map's water; inside an island square a sea cell of
    // the island's current ground; anywhere else in the sea, water.
    static bool water(Vec2 point);
    // Water under every probe of the hull.
    static bool navigable(Vec2 point);
    // The whole motion when the hull fits there, else its x part alone, else
    // its y part alone, else no move.
    static Vec2 step(Vec2 from, Vec2 motion);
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
};
