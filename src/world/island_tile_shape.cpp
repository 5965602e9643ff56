/*
 * Reduces a 3 x 3 neighbourhood to the details its tile depends on. The centre digit picks one of
 * three branches, and each fills only the fields of its own ground; the rest keep their defaults,
 * so neighbourhoods that look alike compare equal.
 */
#include "world/island_tile_shape.h"

namespace {

constexpr uint8_t GRASS = 2;
constexpr uint8_t CLIFF = 3;

bool is_land(uint8_t digit) { return digit == GRASS || digit == CLIFF; }

IslandTileShape::Side side_of(uint8_t digit) {
    if (digit == CLIFF) return IslandTileShape::Side::FACE;
    if (digit == GRASS) return IslandTileShape::Side::GRASS;
    return IslandTileShape::Side::SEA;
}

}  // namespace

IslandTileShape IslandTileShape::of(const std::array<uint8_t, 9>& d) {
    IslandTileShape shape;
    if (d[4] == GRASS) {
        shape.ground = Ground::GRASS;
        // Cliff counts as not grass, so grass beside a cliff gets an edge just as it does beside
        // the sea.
        const bool n = d[1] == GRASS, e = d[5] == GRASS, s = d[7] == GRASS, w = d[3] == GRASS;
        if (!n) shape.edges |= N;
        if (!e) shape.edges |= E;
        if (!s) shape.edges |= S;
        if (!w) shape.edges |= W;
        // A corner only shows when both of its sides are grass: otherwise
        // the side's edge already covers it.
        if (n && e && d[2] != GRASS) shape.edges |= NE;
        if (s && e && d[8] != GRASS) shape.edges |= SE;
        if (s && w && d[6] != GRASS) shape.edges |= SW;
        if (n && w && d[0] != GRASS) shape.edges |= NW;
        return shape;
    }
    if (d[4] == CLIFF) {
        shape.ground = Ground::CLIFF;
        shape.upper = d[1] != CLIFF;
        shape.foot = d[7] == CLIFF ? Foot::CLIFF : d[7] == GRASS ? Foot::GRASS : Foot::SEA;
        shape.left = side_of(d[3]);
        shape.right = side_of(d[5]);
        return shape;
    }
    // Any centre other than 2 or 3 ends here as sea. Land to the north and west alone gives 1 + 8
    // = 9; diagonals are not looked at.
    if (is_land(d[1])) shape.edges |= N;
    if (is_land(d[5])) shape.edges |= E;
    if (is_land(d[7])) shape.edges |= S;
    if (is_land(d[3])) shape.edges |= W;
    return shape;
}
