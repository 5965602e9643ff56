#pragma once

#include <cstdint>
#include <string>

#include "data/item_counts.h"
#include "engine/core/ordered_map.h"
#include "engine/core/vec2.h"

// The entries a plot's dictionaries hold. Keys stay the canonical key texts
// of TalvanePlot and TalvaneFurniture, so a plot writes back exactly what it
// read; every dictionary keeps the order in which its entries were added.

// The ready-made house standing outdoors.
struct PlotHouse {
    std::string model;  // a house model id
    Vec2i cell;         // anchor: the top-left cell of its footprint, in plot cells
    bool operator==(const PlotHouse&) const = default;
};

// One placed piece of furniture, keyed by its furniture key "kind:x,y".
struct FurniturePiece {
    std::string kind;
    int rotation = 0;  // quarter turns, 0 to 3
    // Whether a torch burns. Only torches carry it in stored data; a torch
    // read without it is lit, so the default is true for every kind.
    bool lit = true;
    bool operator==(const FurniturePiece&) const = default;
};

// The furniture of one level: furniture key -> piece.
using FurnitureLevel = OrderedMap<std::string, FurniturePiece>;

// A sown garden cell, keyed by its garden cell key.
struct GardenPlanting {
    std::string crop;     // a crop id of the garden
    int64_t planted = 0;  // Unix seconds
    bool operator==(const GardenPlanting&) const = default;
};

// Layers left by the older cell-by-cell building. A plot in play holds them
// empty; they exist so older saves can be read, checked and refunded.

// A floor cell as stored: always a floor, with no piece and shut, so only its
// rotation carries information.
struct LegacyFloorCell {
    int rotation = 0;
    bool operator==(const LegacyFloorCell&) const = default;
};

// A wall or door between two cells, with what removing it gives back.
struct LegacyEdge {
    std::string piece;  // "wall" or "door"
    bool open = false;  // doors only
    ItemCounts refund;
    bool operator==(const LegacyEdge&) const = default;
};

struct LegacyStair {
    int rotation = 0;
    bool operator==(const LegacyStair&) const = default;
};

struct LegacyRoof {
    int level = 0;
    int rotation = 0;
    bool operator==(const LegacyRoof&) const = default;
};

using LegacyCells = OrderedMap<std::string, LegacyFloorCell>;  // cell key -> floor cell
using LegacyEdges = OrderedMap<std::string, LegacyEdge>;       // edge key -> edge
using LegacyStairs = OrderedMap<std::string, LegacyStair>;     // cell key -> stair
using LegacyRoofs = OrderedMap<std::string, LegacyRoof>;       // cell key -> roof tile

// One older level: its floor cells, walls and doors, and stairs.
struct LegacyLayer {
    LegacyCells cells;
    LegacyEdges edges;
    LegacyStairs stairs;
    bool empty() const { return cells.empty() && edges.empty() && stairs.empty(); }
    bool operator==(const LegacyLayer&) const = default;
};

// Plot land: island tile key -> "land" or "bridge".
using PlotLand = OrderedMap<std::string, std::string>;
