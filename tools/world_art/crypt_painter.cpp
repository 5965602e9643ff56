/*
 * Draws one horizontal strip of 16 by 16 tiles and appends it to the caller's list as a single
 * picture. paint walks the tile numbers in order, takes a sketch of that frame and hands it to
 * rock, wall, floor or edged; edged starts from floor and lays rock over it, so bordered tiles
 * share the plain tile's paving. The tile number is also the frame's position, so reordering the
 * enum moves tiles within the picture.
 */
#include "crypt_painter.h"

#include <algorithm>

#include "world_palette.h"

namespace crypt_painter {
namespace {

const Color ROCK = Color::hex("3a3640");
const Color ROCK_LIGHT = Color::hex("4c4754");
const Color ROCK_DARK = Color::hex("28252d");
// FLAG is also the pale speck in the wall face, so a new value alters both floor and walls.
const Color FLAG = Color::hex("7b7683");
const Color FLAG_LIGHT = Color::hex("8d8896");
const Color FLAG_JOINT = Color::hex("55505c");
const Color WALL = Color::hex("5d5866");
const Color WALL_DARK = Color::hex("46424e");

// Tile order of the strip.
enum Tile { ROCK_TILE, WALL_TILE, WALL_L, WALL_R, TOP, TOP_L, TOP_R, LEFT, RIGHT, BOTTOM, BOTTOM_L, BOTTOM_R, FLOOR, COUNT };

void rock(Sketch& s) {
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Halving both coordinates gives each 2 by 2 block one noise value, so the mottling
            // comes in chunks rather than single pixels.
            const uint32_t n = Sketch::noise(x / 2, y / 2, 91) % 6;
            s.put(x, y, n == 0 ? ROCK_LIGHT : (n == 1 ? ROCK_DARK : ROCK));
        }
    }
}

// Flagstones of two sizes in a running bond that wraps at the tile's edge.
void floor(Sketch& s) {
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int row = y / 8;
            const int off = row ? 4 : 0;
            // Upright joints fall at columns 7 and 15 in the upper row and, shifted by 4, at 3 and
            // 11 in the lower one.
            const bool joint = y % 8 == 7 || (x + off) % 8 == 7;
            Color c = Sketch::noise(x, y, 92) % 7 == 0 ? FLAG_LIGHT : FLAG;
            if ((x + off) % 8 == 0 && y % 8 != 7) c = FLAG_LIGHT;
            s.put(x, y, joint ? FLAG_JOINT : c);
        }
    }
}

// A wall face: ashlar blocks with a dark foot where it meets the floor.
void wall(Sketch& s) {
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int row = y / 5;
            const int off = row % 2 ? 4 : 0;
            const bool joint = y % 5 == 4 || (x + off) % 8 == 0;
            s.put(x, y, joint ? WALL_DARK : (Sketch::noise(x, y, 93) % 6 == 0 ? FLAG : WALL));
        }
    }
    s.hline(0, 15, 0, ROCK_LIGHT);
    // Covers the joint at row 14 as well as row 15, which would otherwise start a fourth course.
    s.fill_rect(0, 14, 16, 2, ROCK_DARK);
}

// Floor bordered by rock on the marked sides; the rock casts a soft shadow
// onto the flagstones.
void edged(Sketch& s, bool top, bool left, bool right, bool bottom) {
    floor(s);
    const Color shadow = Color::black().with_alpha(0.28f);
    // Shading comes before the rock: of these four rows the band later takes 0 and 1 and the dark
    // edge takes row 2, leaving row 3 as the visible shadow.
    if (top) s.blend_rect(0, 0, 16, 4, shadow);
    if (left) s.blend_rect(0, 0, 3, 16, shadow);
    if (right) s.blend_rect(13, 0, 3, 16, shadow);
    auto band = [&](int x, int y, int w, int h) {
        s.fill_rect(x, y, w, h, ROCK);
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) {
                if (Sketch::noise(i, j, 94) % 5 == 0) s.put(i, j, ROCK_LIGHT);
            }
        }
    };
    if (top) band(0, 0, 16, 2);
    if (left) band(0, 0, 2, 16);
    if (right) band(14, 0, 2, 16);
    if (bottom) {
        band(0, 13, 16, 3);
        s.hline(0, 15, 12, ROCK_DARK);
    }
    if (left) s.vline(2, top ? 2 : 0, bottom ? 12 : 15, ROCK_DARK);
    if (right) s.vline(13, top ? 2 : 0, bottom ? 12 : 15, ROCK_DARK);
    if (top) s.hline(left ? 2 : 0, right ? 13 : 15, 2, ROCK_DARK);
}

}  // namespace

void paint(Pictures& out) {
    Image image = pen::blank(16 * COUNT, 16);
    for (int t = 0; t < COUNT; ++t) {
        Sketch s = pen::frame(image, t, 16);
        switch (t) {
        case ROCK_TILE: rock(s); break;
        case WALL_TILE:
        case WALL_L:
        case WALL_R: wall(s); break;
        case TOP: edged(s, true, false, false, false); break;
        case TOP_L: edged(s, true, true, false, false); break;
        case TOP_R: edged(s, true, false, true, false); break;
        case LEFT: edged(s, false, true, false, false); break;
        case RIGHT: edged(s, false, false, true, false); break;
        case BOTTOM: edged(s, false, false, false, true); break;
        case BOTTOM_L: edged(s, false, true, false, true); break;
        case BOTTOM_R: edged(s, false, false, true, true); break;
        // A tile number added without its own case ends up here as plain floor.
        default: floor(s); break;
        }
    }
    out.push_back({"assets/licensed/sunnyside/crypt/tiles.png", std::move(image)});
}

}  // namespace crypt_painter
