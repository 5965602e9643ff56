#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/ordered_map.h"
#include "engine/core/rect2.h"
#include "engine/core/vec2.h"

// What the game takes from its three hand-made maps, as read by TalvaneMaps.

// One marker of a group: its name, its position (marker + group position)
// and a copy of its metadata (an object of text keys).
struct MapMarker {
    std::string name;
    Vec2 position;
    Value metadata = Value::object();
    bool operator==(const MapMarker&) const = default;
};

using MapGroup = std::vector<MapMarker>;

// The used cells of one ground layer: cell -> coordinates of its tile in the
// atlas (in tiles, not pixels).
struct MapTileLayer {
    std::map<Vec2i, Vec2i> cells;
    // Game paths of every picture the layer's tiles come from, each once, in
    // the order first met; a layer drawn from one atlas lists exactly one.
    std::vector<std::string> atlases;
};

// A scenery piece of the hub's relief: its picture, where the picture's
// top-left corner lies, and the collision rectangles it brings.
struct ReliefPiece {
    std::string image;
    Vec2 position;
    Vec2 size;
    std::vector<Rect2> shapes;
};

struct HubMap {
    Vec2i size;  // the map's size in pixels
    OrderedMap<std::string, Vec2> points;
    OrderedMap<std::string, MapGroup> groups;
    // 16 px tile cell -> water mask; only masks other than 0.
    std::map<Vec2i, int> water;
    // Layer name -> cells, in the ground's layer order.
    OrderedMap<std::string, MapTileLayer> tiles;
    // The enabled rectangles of "Collisions", then of the relief pieces, then
    // the water runs row by row: everything a walker cannot cross.
    std::vector<Rect2> solids;
    // Route name -> its points in world pixels.
    OrderedMap<std::string, std::vector<Vec2>> routes;
    // The enabled rectangles of "Collisions" alone, in child order.
    std::vector<Rect2> collisions;
    std::vector<ReliefPiece> relief;
    // Whether the map holds the ground, relief and collision elements the
    // hub is built from.
    bool has_ground = false;
    bool has_relief = false;
    bool has_collisions = false;
};

// The layout every island shares; points are pixels from the island
// square's top-left corner.
struct IslandMap {
    Vec2i size;
    OrderedMap<std::string, Vec2> points;
    OrderedMap<std::string, MapGroup> groups;
    Vec2 plot;
    Vec2 dock;
    // Starter furniture: kind and cell offset from the plot, in map order.
    std::vector<std::pair<std::string, Vec2i>> starter;
};

// The crypt in 16 px cells of its own map.
struct CryptMap {
    Vec2i size;
    std::vector<Rect2i> rooms;
    std::vector<Rect2i> halls;
    OrderedMap<std::string, Vec2i> cells;
    OrderedMap<std::string, std::vector<Vec2i>> lists;
};
