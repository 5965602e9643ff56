#include "island_painter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pixel_art.h"
#include "../art/land_palette.h"

using pixel_art::blend;
using pixel_art::noise;
using pixel_art::put;
using pixel_art::shade;
using Shape = IslandTileShape;

namespace {

using namespace land_palette;

constexpr int TILE = 16;
constexpr double FAR = std::numeric_limits<double>::infinity();

// The palette of the map view and interface, with the in-between tones the
// tiles need.
const Color SEA = Color::hex("2f87c8");
const Color SEA_DEEP = Color::hex("2878b6");
const Color SHADOW = Color::hex("1d372f");
const Color SAND_SHADOW = Color::hex("a58a58");
const Color ROCK = Color::hex("b5654a");
const Color ROCK_LIGHT = Color::hex("cb7e5f");
const Color ROCK_DARK = Color::hex("93503b");
const Color ROCK_SHADOW = Color::hex("6a3427");
const Color ROCK_OUTLINE = Color::hex("55291f");

// Outer coast corners are rounded with this radius, in px.
constexpr double ROUND = 6.0;

Color grass_at(int x, int y) {
    const uint32_t n = noise(x, y, 1) % 29;
    if (n < 3) return GRASS_LIGHT;
    if (n < 6) return GRASS_DARK;
    // Short blades: a dark pixel with a light one above it.
    if (n == 6) return GRASS_EDGE;
    if (n == 7 && y > 0) return GRASS_LIGHT;
    return GRASS;
}

Color sand_at(int x, int y) {
    const uint32_t n = noise(x, y, 2) % 13;
    if (n == 0) return SAND_DARK;
    if (n == 1) return shade(SAND, 1.06f);
    return SAND;
}

}  // namespace

void IslandPainter::paint_sea(Image& atlas, Vec2i corner) {
    for (int y = 0; y < TILE; ++y) {
        for (int x = 0; x < TILE; ++x) put(atlas, corner, x, y, SEA);
    }
    // Short light crests and darker troughs; each wraps at the tile's edge so
    // that the tile repeats without a seam.
    struct Streak {
        int x, y, length;
        bool light;
    };
    constexpr Streak STREAKS[] = {{2, 2, 4, true}, {10, 5, 3, true},  {13, 10, 5, true}, {5, 13, 3, true},
                                  {7, 8, 4, false}, {0, 11, 3, false}, {12, 1, 3, false}, {3, 6, 2, false}};
    for (const Streak& s : STREAKS) {
        for (int i = 0; i < s.length; ++i) {
            const int x = (s.x + i) % TILE;
            put(atlas, corner, x, s.y, s.light ? SEA_LIGHT : SEA_DEEP);
            // A soft end on the light crests.
            if (s.light && (i == 0 || i == s.length - 1)) put(atlas, corner, x, s.y, SEA.lerp(SEA_LIGHT, 0.5f));
        }
    }
}

void IslandPainter::paint_shape(Image& atlas, Vec2i corner, const IslandTileShape& shape) {
    switch (shape.ground) {
        case Shape::Ground::GRASS: paint_grass(atlas, corner, shape.edges); break;
        case Shape::Ground::CLIFF: paint_cliff(atlas, corner, shape); break;
        case Shape::Ground::SEA: paint_shore(atlas, corner, shape.edges); break;
    }
}

void IslandPainter::paint_grass(Image& atlas, Vec2i corner, uint8_t edges) {
    auto has = [edges](uint8_t bit) { return (edges & bit) != 0; };
    for (int y = 0; y < TILE; ++y) {
        for (int x = 0; x < TILE; ++x) {
            const double u = x + 0.5, v = y + 0.5;
            // Distance to the shore: the sides facing the sea (or a cliff
            // beside), rounded where two of them meet, and a small sandy
            // bite at an inner corner.
            double coast = FAR;
            if (has(Shape::N)) coast = std::min(coast, v);
            if (has(Shape::W)) coast = std::min(coast, u);
            if (has(Shape::E)) coast = std::min(coast, TILE - u);
            if (has(Shape::N) && has(Shape::W) && u < ROUND && v < ROUND) {
                coast = ROUND - std::hypot(ROUND - u, ROUND - v);
            }
            if (has(Shape::N) && has(Shape::E) && TILE - u < ROUND && v < ROUND) {
                coast = ROUND - std::hypot(ROUND - (TILE - u), ROUND - v);
            }
            if (has(Shape::NW)) coast = std::min(coast, std::hypot(u, v));
            if (has(Shape::NE)) coast = std::min(coast, std::hypot(TILE - u, v));
            // Distance to the lip over the cliff below.
            double lip = FAR;
            if (has(Shape::S)) lip = TILE - v;
            if (has(Shape::SW)) lip = std::min(lip, std::hypot(u, TILE - v) - 1.0);
            if (has(Shape::SE)) lip = std::min(lip, std::hypot(TILE - u, TILE - v) - 1.0);

            if (coast < 0.0) continue;  // outside a rounded corner: the sea shows
            bool sandy = coast < 3.5;
            Color c = coast < 1.2 ? SAND_WET : sandy ? sand_at(x, y) : coast < 4.5 ? GRASS_EDGE : grass_at(x, y);
            if (lip < 1.0) {
                c = sandy ? SAND_SHADOW : GRASS_LIP_DARK;
            } else if (lip < 2.5) {
                c = sandy ? SAND_DARK : GRASS_LIP;
            }
            put(atlas, corner, x, y, c);
        }
    }
}

void IslandPainter::paint_cliff(Image& atlas, Vec2i corner, const IslandTileShape& shape) {
    const bool solid = !shape.upper && shape.foot == Shape::Foot::CLIFF;
    // The face darkens toward its foot over its two cells.
    const float top_light = shape.upper ? 1.0f : 0.92f;
    const int left_end = shape.left == Shape::Side::SEA ? 2 : shape.left == Shape::Side::GRASS ? 0 : -1;
    const int right_end = shape.right == Shape::Side::SEA ? 13 : shape.right == Shape::Side::GRASS ? 15 : TILE;
    const int bottom = shape.foot == Shape::Foot::SEA ? 13 : TILE;

    for (int y = 0; y < bottom; ++y) {
        const float light = solid ? 0.95f : top_light - 0.08f * (y / static_cast<float>(TILE));
        for (int x = 0; x < TILE; ++x) {
            if (x < left_end || x > right_end) continue;  // water beside the face's end
            // Vertical strata: a crack every few columns, broken here and
            // there, with a lit ridge beside it.
            Color c = ROCK;
            const int column = (x + (y / 6) * 2) % 5;
            if (column == 0 && noise(x, y, 3) % 7 != 0) c = ROCK_DARK;
            if (column == 1) c = ROCK_LIGHT;
            if (noise(x, y, 4) % 17 == 0) c = ROCK_DARK;
            c = shade(c, light);
            // A ledge across the lower cell of a two-cell face.
            if (!shape.upper && !solid && y == 6) c = ROCK_DARK;
            if (!shape.upper && !solid && y == 7) c = shade(ROCK_LIGHT, 0.95f);
            // The shadow that the grass lip casts on the top of the face.
            if (shape.upper && y == 0) c = ROCK_SHADOW;
            if (shape.upper && y == 1) c = shade(ROCK_DARK, 0.95f);
            if (shape.foot == Shape::Foot::GRASS && y == TILE - 1) c = ROCK_SHADOW;
            if (shape.foot == Shape::Foot::GRASS && y == TILE - 2) c = shade(ROCK_DARK, 0.9f);
            if (shape.foot == Shape::Foot::SEA && y >= bottom - 2) c = shade(ROCK_DARK, 0.85f);
            if (x == left_end || x == right_end) c = ROCK_OUTLINE;
            put(atlas, corner, x, y, c);
        }
    }
    if (shape.foot == Shape::Foot::SEA) {
        // Surf breaking at the foot of the face.
        for (int x = std::max(left_end, 0); x <= std::min(right_end, TILE - 1); ++x) {
            if (noise(x, 0, 5) % 4 != 0) blend(atlas, corner, x, bottom, FOAM.with_alpha(0.9f));
            if (noise(x, 1, 5) % 3 == 0) blend(atlas, corner, x, bottom + 1, FOAM.with_alpha(0.55f));
        }
    }
}

void IslandPainter::paint_shore(Image& atlas, Vec2i corner, uint8_t land_sides) {
    auto has = [land_sides](uint8_t bit) { return (land_sides & bit) != 0; };
    auto foam_dash = [](int along, int salt) { return noise(along, salt, 6) % 4 != 0; };
    if (has(Shape::N)) {
        // The shade at the foot of a cliff, then a line of surf.
        for (int x = 0; x < TILE; ++x) {
            blend(atlas, corner, x, 0, SHADOW.with_alpha(0.42f));
            blend(atlas, corner, x, 1, SHADOW.with_alpha(0.28f));
            blend(atlas, corner, x, 2, SHADOW.with_alpha(0.14f));
            if (foam_dash(x, 1)) blend(atlas, corner, x, 3, FOAM.with_alpha(0.6f));
            if (noise(x, 4, 7) % 3 == 0) blend(atlas, corner, x, 4, SEA_LIGHT.with_alpha(0.6f));
        }
    }
    if (has(Shape::S)) {
        for (int x = 0; x < TILE; ++x) {
            if (foam_dash(x, 2)) blend(atlas, corner, x, TILE - 1, FOAM.with_alpha(0.8f));
            if (noise(x, 14, 7) % 2 == 0) blend(atlas, corner, x, TILE - 2, SEA_LIGHT.with_alpha(0.55f));
        }
    }
    if (has(Shape::W)) {
        for (int y = 0; y < TILE; ++y) {
            if (foam_dash(y, 3)) blend(atlas, corner, 0, y, FOAM.with_alpha(0.8f));
            if (noise(1, y, 7) % 2 == 0) blend(atlas, corner, 1, y, SEA_LIGHT.with_alpha(0.55f));
        }
    }
    if (has(Shape::E)) {
        for (int y = 0; y < TILE; ++y) {
            if (foam_dash(y, 4)) blend(atlas, corner, TILE - 1, y, FOAM.with_alpha(0.8f));
            if (noise(14, y, 7) % 2 == 0) blend(atlas, corner, TILE - 2, y, SEA_LIGHT.with_alpha(0.55f));
        }
    }
}
