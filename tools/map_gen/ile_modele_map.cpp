#include "ile_modele_map.h"

#include <string>
#include <vector>

#include "tiled_document.h"

namespace {

constexpr Vec2i TILES{28, 28};
// The plot's top-left corner and the dock, in pixels from the island's
// corner. Island shapes are generated around these two, and saved land
// edits depend on those shapes: moving either changes every island.
constexpr Vec2 PLOT{96, 80};
constexpr Vec2 DOCK{224, 40};

struct Starter {
    const char* kind;
    Vec2i cell;  // footprint's top-left cell, counted from the plot's corner
};

// Along the plot's edges, leaving the middle free for the first house and
// the bottom rows free for the garden below the plot.
const std::vector<Starter> STARTER{
    {"tree", {0, 1}},   {"tree", {9, 1}},  {"bench", {1, 8}},  {"chicken", {3, 7}},
    {"torch", {5, 8}},  {"craft_table", {6, 8}}, {"chest", {9, 7}},
};

}  // namespace

namespace ile_modele_map {

Value document() {
    TiledDocument map(TILES);
    std::vector<Value> layers;
    layers.push_back(map.object_layer("Reperes", {map.point("Parcelle", PLOT), map.point("Ponton", DOCK)}));
    std::vector<Value> starter;
    for (const Starter& piece : STARTER) {
        // On the cell's corner, so that the offset from the plot is whole.
        const Vec2 at = PLOT + Vec2(piece.cell.x * 16.0, piece.cell.y * 16.0);
        starter.push_back(map.point(piece.kind, at, {{"kind", piece.kind}}));
    }
    layers.push_back(map.object_layer("Depart", std::move(starter)));
    return map.map(std::move(layers));
}

}  // namespace ile_modele_map
