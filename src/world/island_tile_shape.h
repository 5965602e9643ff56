#pragma once

#include <array>
#include <cstdint>

// What one island autotile shows, reduced from a cell's 3 x 3 neighbourhood to
// the details its picture depends on. The atlas painter draws one tile per
// shape and the autotile table maps every neighbourhood to its shape's tile,
// both from the list below, so the picture and the table cannot drift apart.
//
// Neighbourhood digits are class codes in reading order:
//   0 NW  1 N  2 NE
//   3 W   4 C  5 E
//   6 SW  7 S  8 SE
// with cells outside the island and bridges already read as sea.
struct IslandTileShape {
    enum class Ground : uint8_t { SEA, GRASS, CLIFF };
    // How a cliff face meets the cell beside it: it goes on, or it ends
    // against open water or against grass.
    enum class Side : uint8_t { FACE, SEA, GRASS };
    // What lies under a cliff cell.
    enum class Foot : uint8_t { CLIFF, SEA, GRASS };

    // Direction bits, sides then corners.
    static constexpr uint8_t N = 1, E = 2, S = 4, W = 8;
    static constexpr uint8_t NE = 16, SE = 32, SW = 64, NW = 128;

    Ground ground = Ground::SEA;
    // Grass: the sides that face something other than grass, plus the inner
    // corners (both sides grass, the diagonal not). Sea: the sides facing land.
    uint8_t edges = 0;
    // Cliff only. `upper`: grass lies above, so this is the face's top row.
    bool upper = true;
    Foot foot = Foot::CLIFF;
    Side left = Side::FACE;
    Side right = Side::FACE;

    // The shape that draws a neighbourhood.
    static IslandTileShape of(const std::array<uint8_t, 9>& digits);

    // Sea with no land on any side: nothing is drawn there, so the animated
    // sea under the islands shows through.
    bool is_open_sea() const { return ground == Ground::SEA && edges == 0; }

    bool operator==(const IslandTileShape&) const = default;
};
