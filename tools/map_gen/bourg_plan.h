#pragma once

#include <vector>

#include "engine/core/rect2.h"
#include "engine/core/vec2.h"

// The hub village's plan: the shapes both its ground and its places are laid
// out from, in world pixels (the hub's top-left corner is the world origin).
// Change the village here and run map_gen.
namespace bourg_plan {

inline constexpr int TILE = 16;
inline constexpr Vec2i TILES{60, 40};

// The island's coast, clockwise from the north-west: the sea runs all round
// the village, widest in the south where boats come in.
inline const std::vector<Vec2> COAST{
    {64, 48},   {150, 36},  {260, 44},  {360, 32},  {470, 40},  {580, 30},  {690, 42},  {800, 34},
    {880, 52},  {920, 100}, {928, 200}, {916, 300}, {930, 390}, {912, 470}, {870, 520}, {800, 540},
    {740, 530}, {672, 536}, {600, 546}, {520, 534}, {440, 548}, {360, 536}, {280, 548}, {200, 536},
    {120, 526}, {70, 490},  {44, 420},  {52, 330},  {36, 240},  {48, 140},
};

// The duck pond by the farm, two ellipses run together.
struct Ellipse {
    Vec2 center;
    Vec2 radii;
};
inline const std::vector<Ellipse> POND{{{140, 250}, {52, 30}}, {{104, 270}, {34, 24}}};

// The harbour pier, in tile corners: its deck covers the quarters around
// corners x 42..43, y 32..36, that is x 664..696 and y 504..584, running from
// the beach out over the water.
inline constexpr Rect2i PIER_CORNERS{42, 32, 2, 5};
// Where the pier leaves the land: sand, not grass, around it.
inline constexpr Rect2 HARBOUR_BEACH{600, 488, 160, 80};

// The village square with the market, and the old flagstones of the ruins,
// in tile corners (the paving reaches 8 px past the outer corners).
inline constexpr Rect2i PLAZA_CORNERS{26, 16, 17, 8};
inline constexpr Rect2i RUINS_CORNERS{6, 6, 8, 5};

// Dirt roads and paths: a width of 10 px around a line between two rows (or
// columns) of corners makes a road 32 px wide, 6 px around a line on a row of
// corners a path 16 px wide.
struct Road {
    std::vector<Vec2> line;
    double reach;
};
inline const std::vector<Road> ROADS{
    {{{96, 328}, {888, 328}}, 10},                 // the main road, west to east
    {{{488, 168}, {488, 472}}, 10},                // north to south through the square
    {{{488, 456}, {600, 488}, {680, 512}}, 10},    // down to the harbour
    {{{232, 176}, {848, 176}}, 6},                 // the northern path: ruins, forest, forge
    {{{848, 176}, {848, 328}}, 6},                 // up to the mine
    {{{856, 96}, {868, 148}}, 24},                 // the mine's trodden ground
    {{{160, 328}, {160, 392}}, 6},                 // the paddock gate
    {{{288, 328}, {288, 456}}, 6},                 // the barn
    {{{304, 232}, {304, 328}}, 6},                 // the carpenter's door
    {{{400, 344}, {400, 440}}, 6},                 // Rose's door
    {{{576, 440}, {576, 480}}, 6},                 // Jeanne's door
    {{{736, 288}, {736, 328}}, 6},                 // the apothecary's door
    {{{800, 344}, {800, 416}}, 6},                 // the east house
};

// The cows' paddock: a fence round it, open for two lengths in the north.
inline constexpr Rect2 PADDOCK{80, 384, 160, 96};
inline constexpr double PADDOCK_GATE_LEFT = 144;
inline constexpr double PADDOCK_GATE_RIGHT = 176;

}  // namespace bourg_plan
