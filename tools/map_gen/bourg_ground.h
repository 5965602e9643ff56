#pragma once

#include <cstdint>
#include <vector>

#include "corner_grid.h"

// The hub's ground, worked out from the village plan corner by corner: the
// land and its water, the grass behind the beach, the roads, the paving and
// the pier. Each layer becomes one tile layer of the hub map.
class BourgGround {
public:
    BourgGround();

    // Tile ids (map gids) of the five ground layers, row by row; every cell
    // of "Base" holds a tile, since its mask is the water the game reads.
    std::vector<uint32_t> base() const;
    std::vector<uint32_t> grass() const;
    std::vector<uint32_t> dirt() const;
    std::vector<uint32_t> paving() const;
    std::vector<uint32_t> pontoon() const;

    const CornerGrid& water() const { return _water; }

private:
    CornerGrid _water;
    CornerGrid _grass;
    CornerGrid _dirt;
    CornerGrid _paving;
    CornerGrid _ruins;
    CornerGrid _pontoon;
};
