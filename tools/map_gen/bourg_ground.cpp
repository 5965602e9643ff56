#include "bourg_ground.h"

#include "bourg_plan.h"
#include "hub_tilesets.h"
#include "terrain_tiles/terrain_atlas.h"

namespace {

namespace ta = terrain_atlas;
using bourg_plan::TILES;

// A stable pick from a tile's place, so that reruns give the same map.
uint32_t pick(int x, int y, int salt) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
                 static_cast<uint32_t>(salt) * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    return h;
}

// One tile per cell whose mask is not 0, from the layer's mask row; whole
// tiles sometimes take a variation instead.
template <typename Variation>
std::vector<uint32_t> overlay(const CornerGrid& grid, ta::MaskRow row, Variation variation) {
    std::vector<uint32_t> cells;
    for (int y = 0; y < TILES.y; ++y) {
        for (int x = 0; x < TILES.x; ++x) {
            const int mask = grid.mask(x, y);
            int tile = mask == 0 ? -1 : ta::mask_tile(row, mask);
            if (mask == ta::MASKS - 1) tile = variation(x, y, tile);
            cells.push_back(tile < 0 ? 0 : hub_tilesets::terrain_gid(tile));
        }
    }
    return cells;
}

}  // namespace

BourgGround::BourgGround()
    : _water(TILES), _grass(TILES), _dirt(TILES), _paving(TILES), _ruins(TILES), _pontoon(TILES) {
    CornerGrid land(TILES);
    land.polygon(bourg_plan::COAST);
    land.despeckle();
    _pontoon.corners(bourg_plan::PIER_CORNERS);
    land = land | _pontoon;
    CornerGrid sea(TILES);
    sea.corners({0, 0, TILES.x + 1, TILES.y + 1});
    sea = sea - land;

    CornerGrid pond(TILES);
    for (const bourg_plan::Ellipse& part : bourg_plan::POND) pond.ellipse(part.center, part.radii);
    land = land - pond;
    _water = sea | pond;

    // Grass stops a corner short of the sea, leaving a beach; the pond has
    // grassy banks.
    CornerGrid beach(TILES);
    beach.area(bourg_plan::HARBOUR_BEACH);
    _grass = land.inner(land | pond) - beach - _pontoon;

    for (const bourg_plan::Road& road : bourg_plan::ROADS) _dirt.line(road.line, road.reach);
    _dirt = (_dirt & land) - _pontoon;
    _paving.corners(bourg_plan::PLAZA_CORNERS);
    // The ruins' floor is broken at its edges, and grass comes up through it.
    const Rect2i& ruins = bourg_plan::RUINS_CORNERS;
    _ruins.corners(ruins);
    for (int j = ruins.position.y; j < ruins.end().y; ++j) {
        for (int i = ruins.position.x; i < ruins.end().x; ++i) {
            const bool edge = i == ruins.position.x || j == ruins.position.y || i == ruins.end().x - 1 ||
                              j == ruins.end().y - 1;
            if (pick(i, j, 7) % 100 < (edge ? 40u : 10u)) _ruins.set(i, j, false);
        }
    }
    _paving = (_paving | _ruins) & land;
}

std::vector<uint32_t> BourgGround::base() const {
    std::vector<uint32_t> cells;
    for (int y = 0; y < TILES.y; ++y) {
        for (int x = 0; x < TILES.x; ++x) cells.push_back(hub_tilesets::terrain_gid(ta::mask_tile(ta::WATER, _water.mask(x, y))));
    }
    return cells;
}

std::vector<uint32_t> BourgGround::grass() const {
    return overlay(_grass, ta::GRASS, [](int x, int y, int tile) {
        return pick(x, y, 1) % 100 < 14 ? ta::grass_detail(static_cast<int>(pick(x, y, 2) % ta::GRASS_DETAILS)) : tile;
    });
}

std::vector<uint32_t> BourgGround::dirt() const {
    return overlay(_dirt, ta::DIRT, [](int x, int y, int tile) {
        return pick(x, y, 3) % 100 < 12 ? ta::dirt_variant(static_cast<int>(pick(x, y, 4) % ta::DIRT_VARIANTS)) : tile;
    });
}

std::vector<uint32_t> BourgGround::paving() const {
    // The ruins' flagstones are cracked, mossy and worn far more often.
    return overlay(_paving, ta::PAVING, [this](int x, int y, int tile) {
        const bool ruins = _ruins.mask(x, y) == ta::MASKS - 1;
        const uint32_t chance = ruins ? 55 : 8;
        if (pick(x, y, 5) % 100 >= chance) return tile;
        return ta::paving_variant(static_cast<int>(pick(x, y, 6) % (ruins ? ta::PAVING_VARIANTS : 3)));
    });
}

std::vector<uint32_t> BourgGround::pontoon() const {
    return overlay(_pontoon, ta::PONTOON, [](int, int, int tile) { return tile; });
}
