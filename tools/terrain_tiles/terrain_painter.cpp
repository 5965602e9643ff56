/*
 * Fills the hub's ground atlas, one 16 px tile at a time, through sketches that are windows onto
 * the atlas. For the mask rows, a QuarterShape built from the mask tells for each pixel whether
 * the material covers it, how far it lies from the outline and which way the edge faces; the
 * painters turn that into edge bands, shadow or plain material. The plain colours come from
 * functions of the position inside the tile alone, with no state, so mask tiles and whole-tile
 * variations share the same ground and repeated runs give the same picture.
 */
#include "terrain_painter.h"

#include <array>

#include "quarter_shape.h"
#include "sketch.h"
#include "terrain_atlas.h"
#include "../art/land_palette.h"

namespace {

using namespace land_palette;

using terrain_atlas::TILE;
using Corners = QuarterShape::Corners;

// The map view's grass and sea colours, with the tones around them.
const Color DIRT = Color::hex("c9a46a");
const Color DIRT_LIGHT = Color::hex("d8b87f");
const Color DIRT_DARK = Color::hex("b38d57");
const Color DIRT_EDGE = Color::hex("97713f");
const Color STONE = Color::hex("cfc7b2");
const Color STONE_LIGHT = Color::hex("e0d9c6");
const Color STONE_DARK = Color::hex("b7ae98");
const Color MORTAR = Color::hex("948b77");
const Color CURB = Color::hex("7d7462");
const Color CURB_LIGHT = Color::hex("aba28d");
const Color MOSS = Color::hex("7f9f55");
const Color WOOD = Color::hex("b27c46");
const Color WOOD_LIGHT = Color::hex("c99158");
const Color WOOD_DARK = Color::hex("9a6836");
const Color WOOD_SEAM = Color::hex("6b4423");
const Color BEAM = Color::hex("7a4f2a");
const Color BEAM_DARK = Color::hex("5a391d");
const Color POST = Color::hex("4a2f18");
const Color NAIL = Color::hex("d9c9a8");
const Color FLOOR = Color::hex("b9824c");
const Color FLOOR_LIGHT = Color::hex("cd9a5e");
const Color FLOOR_DARK = Color::hex("a87440");
const Color FLOOR_SEAM = Color::hex("74492a");
const Color SHADOW = Color::black().with_alpha(0.18f);

// Edge bands, by distance in px from the outline.
constexpr double LINE = 1.01;
// The painters test these limits from the smallest up with <=, so they must stay in rising order.
// A depth of 1 falls in LINE, 2 in BAND and 3 in WIDE.
constexpr double BAND = 2.3;
constexpr double WIDE = 3.3;

// Gives a sketch whose (0, 0) is the tile's top-left corner in the atlas, and which paints into
// the atlas itself. Tile 104, for example, is column 104 % 16 = 8 and row 104 / 16 = 6, so it
// starts at pixel (128, 96).
Sketch tile_sketch(Image& atlas, int tile) {
    return Sketch(atlas, {tile % terrain_atlas::COLUMNS * TILE, tile / terrain_atlas::COLUMNS * TILE}, {TILE, TILE});
}

// Picks a tone from position noise: one value in 13 is dark, one is lighter and the rest are
// plain. Sand, grass and dirt each pass a different last argument to the noise, so that their
// specks do not repeat one another's pattern.
Color sand_at(int x, int y) {
    const uint32_t n = Sketch::noise(x, y, 11) % 13;
    if (n == 0) return SAND_DARK;
    if (n == 1) return Sketch::shade(SAND, 1.06f);
    return SAND;
}

// Of the 29 noise values, three give light grass, three dark, one the edge colour and the other 22
// the plain tone.
Color grass_at(int x, int y) {
    const uint32_t n = Sketch::noise(x, y, 12) % 29;
    if (n < 3) return GRASS_LIGHT;
    if (n < 6) return GRASS_DARK;
    if (n == 6) return GRASS_EDGE;
    return GRASS;
}

Color dirt_at(int x, int y) {
    const uint32_t n = Sketch::noise(x, y, 13) % 17;
    if (n < 2) return DIRT_DARK;
    if (n < 4) return DIRT_LIGHT;
    return DIRT;
}

// Stones in rows 4 px high, 8 px long, every other row shifted by half a
// stone: the pattern repeats every 16 px, so whole tiles join without seams.
Color paving_at(int x, int y) {
    const int row = y / 4;
    const int shifted = x + (row % 2 == 1 ? 4 : 0);
    // Mortar takes the last row of each course and the last column of each stone, which leaves
    // faces of 7 x 3 px. In row 0 the upright joints are at x 7 and 15, in row 1 at x 3 and 11.
    if (y % 4 == 3 || shifted % 8 == 7) return MORTAR;
    // Wrapping at 16 gives the two halves of a stone cut by the tile's edge the same number, hence
    // the same tone. In row 1, x 13 becomes 17 and wraps to 1, while x 2 becomes 6: both are stone
    // 3. Without the wrap the halves could differ where tiles meet.
    const int stone = row * 3 + (shifted % 16) / 8;
    const uint32_t tone = Sketch::noise(stone, 0, 14) % 5;
    Color c = tone == 0 ? STONE_DARK : tone == 1 ? STONE_LIGHT : STONE;
    if (y % 4 == 0 && shifted % 8 == 0) c = Sketch::shade(c, 1.08f);
    return c;
}

// Boards laid across, 4 px wide, each row with its joint at another place.
Color boards_at(int x, int y, Color base, Color light, Color dark, Color seam, int salt) {
    const int row = y / 4;
    // One joint per row of boards. With salt 0 the joints are at x 2, 7, 12 and 1 from top to
    // bottom; with salt 5 they are at 7, 12, 1 and 6, so the pontoon and the house floor do not
    // look alike.
    const int joint = (row * 5 + 2 + salt) % 16;
    if (y % 4 == 3 || x == joint) return seam;
    // The tone belongs to the board, told apart by its row and by the side of the joint it lies
    // on. The second noise below is per pixel and darkens about one in eleven as grain.
    const uint32_t tone = Sketch::noise(row, x < joint ? 0 : 1, 15 + salt) % 3;
    Color c = tone == 0 ? dark : tone == 1 ? light : base;
    if (Sketch::noise(x, y, 16 + salt) % 11 == 0) c = Sketch::shade(c, 0.93f);
    return c;
}

// Here the mask marks what is left open: the covered part is water and the rest is sand, so mask 0
// gives a whole tile of sand. The depth is used on both sides of the outline, which lets the foam
// and the wet sand meet along it.
void paint_water(Sketch& s, int mask) {
    const QuarterShape wet(mask, Corners::round);
    for (int y = 0; y < TILE; ++y) {
        for (int x = 0; x < TILE; ++x) {
            const double d = wet.depth(x, y);
            if (wet.covered(x, y)) {
                // Transparent water, with foam and a lighter shallow band
                // along the sand; the sea is drawn beneath.
                if (d <= LINE) s.put(x, y, FOAM.with_alpha(0.8f));
                else if (d <= BAND) s.put(x, y, SEA_LIGHT.with_alpha(0.5f));
                else if (d <= WIDE) s.put(x, y, SEA_LIGHT.with_alpha(0.22f));
                else s.put(x, y, Color::transparent());
            } else {
                s.put(x, y, d <= LINE ? SAND_WET : d <= BAND ? SAND_DARK : sand_at(x, y));
            }
        }
    }
}

// Grass is drawn as a raised edge. Where the outline faces 1 it gets a shadow outside, a dark lip
// and a second band inside; where it faces -1 the lip takes the edge tone, and elsewhere the
// ordinary lip tone.
void paint_grass(Sketch& s, int mask) {
    const QuarterShape grass(mask, Corners::round);
    for (int y = 0; y < TILE; ++y) {
        for (int x = 0; x < TILE; ++x) {
            const double d = grass.depth(x, y);
            const int facing = grass.facing(x, y);
            if (!grass.covered(x, y)) {
                // The shadow is mostly transparent, so the ground on the layer beneath shows
                // through, only darker.
                s.put(x, y, d <= LINE && facing == 1 ? SHADOW : Color::transparent());
            } else if (d <= LINE) {
                s.put(x, y, facing == 1 ? GRASS_LIP_DARK : facing == -1 ? GRASS_EDGE : GRASS_LIP);
            } else if (d <= BAND && facing == 1) {
                s.put(x, y, GRASS_EDGE);
            } else {
                s.put(x, y, grass_at(x, y));
            }
        }
    }
}

// A path casts no shadow and ignores which way its edge faces, so it reads as flat ground. In the
// second band, one noise value in three keeps the plain dirt tone, which breaks up the dark line.
void paint_dirt(Sketch& s, int mask) {
    const QuarterShape dirt(mask, Corners::round);
    for (int y = 0; y < TILE; ++y) {
        for (int x = 0; x < TILE; ++x) {
            const double d = dirt.depth(x, y);
            if (!dirt.covered(x, y)) s.put(x, y, Color::transparent());
            else if (d <= LINE) s.put(x, y, DIRT_EDGE);
            else if (d <= BAND) s.put(x, y, Sketch::noise(x, y, 17) % 3 == 0 ? DIRT : DIRT_DARK);
            else s.put(x, y, dirt_at(x, y));
        }
    }
}

// Two curb tones run around the stones, and the shadow falls outside only where the edge faces 1,
// as with grass.
void paint_paving(Sketch& s, int mask) {
    const QuarterShape paving(mask, Corners::round);
    for (int y = 0; y < TILE; ++y) {
        for (int x = 0; x < TILE; ++x) {
            const double d = paving.depth(x, y);
            if (!paving.covered(x, y)) s.put(x, y, d <= LINE && paving.facing(x, y) == 1 ? SHADOW : Color::transparent());
            else if (d <= LINE) s.put(x, y, CURB);
            else if (d <= BAND) s.put(x, y, CURB_LIGHT);
            else s.put(x, y, paving_at(x, y));
        }
    }
}

void paint_pontoon(Sketch& s, int mask) {
    const QuarterShape deck(mask, Corners::square);
    // Posts stand at the outer corners of the deck.
    auto post = [&deck](int x, int y) {
        // A pixel belongs to a post when the deck ends within 3 px of it both sideways and up or
        // down. With only the top-left quarter marked, x 5 to 7 and y 5 to 7 reach past the deck's
        // last column and row, so its lower right corner gets a 3 x 3 post. The test also asks
        // about pixels up to 3 px outside the tile.
        const bool open_x = !deck.covered(x - 3, y) || !deck.covered(x + 3, y);
        const bool open_y = !deck.covered(x, y - 3) || !deck.covered(x, y + 3);
        return deck.covered(x, y) && open_x && open_y;
    };
    for (int y = 0; y < TILE; ++y) {
        for (int x = 0; x < TILE; ++x) {
            const double d = deck.depth(x, y);
            // The order of these cases matters. Post pixels also lie close to the outline, so they
            // are tested before the two beam bands, which would otherwise paint over the corners.
            if (!deck.covered(x, y)) {
                // The deck's shadow on the water below its south edge.
                const bool under = deck.covered(x, y - 1) || deck.covered(x, y - 2);
                s.put(x, y, under && d <= 2.01 ? Color::black().with_alpha(0.22f) : Color::transparent());
            } else if (post(x, y)) {
                // A nail head in the middle of each post.
                s.put(x, y, post(x - 1, y) && post(x, y - 1) && post(x + 1, y) && post(x, y + 1) ? NAIL : POST);
            } else if (d <= LINE) {
                s.put(x, y, BEAM_DARK);
            } else if (d <= 2.01) {
                s.put(x, y, BEAM);
            } else {
                s.put(x, y, boards_at(x, y, WOOD, WOOD_LIGHT, WOOD_DARK, WOOD_SEAM, 0));
            }
        }
    }
}

// Lays a full tile of plain grass, then stamps the detail on it. Every stamp stays within the 16 x
// 16 tile, so none is cut where it meets a neighbour.
void paint_grass_detail(Sketch& s, int index) {
    for (int y = 0; y < TILE; ++y) {
        for (int x = 0; x < TILE; ++x) s.put(x, y, grass_at(x, y));
    }
    // Covers x - 1 to x + 1 and y - 1 to y + 2. The stem goes two rows below the heart because the
    // lowest petal takes the row between.
    auto flower = [&s](int x, int y, Color petal, Color heart) {
        s.put(x - 1, y, petal);
        s.put(x + 1, y, petal);
        s.put(x, y - 1, petal);
        s.put(x, y + 1, petal);
        s.put(x, y, heart);
        s.put(x, y + 2, GRASS_LIP);
    };
    auto tuft = [&s](int x, int y) {
        s.put(x, y, GRASS_LIP);
        s.put(x - 1, y - 1, GRASS_LIP);
        s.put(x + 1, y - 2, GRASS_EDGE);
        s.put(x + 2, y - 1, GRASS_LIP);
        s.put(x + 1, y, GRASS_LIP_DARK);
        s.put(x + 1, y - 3, GRASS_LIGHT);
    };
    auto pebble = [&s](int x, int y) {
        s.put(x, y, STONE);
        s.put(x + 1, y, STONE_DARK);
        s.put(x, y - 1, STONE_LIGHT);
        s.put(x + 1, y + 1, GRASS_LIP);
    };
    const Color white = Color::hex("f6f2e6");
    const Color yellow = Color::hex("f4d04a");
    const Color orange = Color::hex("e9a23b");
    const Color pink = Color::hex("e98aa6");
    const Color blue = Color::hex("7fa6e8");
    switch (index) {
        case 0: flower(4, 5, white, yellow); flower(11, 10, white, yellow); break;
        case 1: flower(5, 4, yellow, orange); flower(11, 8, yellow, orange); flower(6, 12, yellow, orange); break;
        case 2: flower(6, 6, pink, Color::hex("fbe3a0")); flower(11, 11, pink, Color::hex("fbe3a0")); break;
        case 3: flower(4, 10, blue, white); flower(10, 4, blue, white); break;
        case 4: tuft(6, 9); tuft(10, 13); break;
        case 5: tuft(4, 6); pebble(11, 11); break;
        case 6: pebble(4, 4); pebble(10, 9); pebble(6, 12); break;
        case 7:
            for (const Vec2i c : {Vec2i{4, 5}, Vec2i{10, 10}}) {
                s.put(c.x, c.y, GRASS_LIGHT);
                s.put(c.x + 1, c.y, GRASS_LIGHT);
                s.put(c.x, c.y + 1, GRASS_LIGHT);
                s.put(c.x + 1, c.y + 1, GRASS_EDGE);
                s.put(c.x - 1, c.y + 1, GRASS_LIGHT);
            }
            break;
        case 8:
            s.fill_rect(7, 9, 2, 3, Color::hex("efe4cf"));
            s.fill_rect(6, 7, 4, 2, Color::hex("c2483a"));
            s.put(7, 7, Color::hex("f6f2e6"));
            s.put(6, 12, GRASS_LIP);
            s.put(9, 12, GRASS_LIP);
            break;
        // Index 9, the last of the GRASS_DETAILS, ends up here. A higher count would repeat this
        // picture until a new case is added.
        default: flower(4, 4, white, yellow); flower(11, 6, yellow, orange); tuft(7, 13); break;
    }
}

// Same method as the grass details: plain path first, then the marks. The last variation, index 3,
// is the default case.
void paint_dirt_variant(Sketch& s, int index) {
    for (int y = 0; y < TILE; ++y) {
        for (int x = 0; x < TILE; ++x) s.put(x, y, dirt_at(x, y));
    }
    auto stone = [&s](int x, int y) {
        s.put(x, y, STONE);
        s.put(x + 1, y, STONE_DARK);
        s.put(x, y + 1, DIRT_EDGE);
        s.put(x + 1, y + 1, DIRT_EDGE);
    };
    switch (index) {
        case 0: stone(4, 5); stone(11, 10); break;
        case 1: s.hline(2, 7, 6, DIRT_DARK); s.hline(8, 13, 11, DIRT_DARK); break;
        case 2: stone(7, 3); stone(3, 11); stone(12, 8); break;
        default: s.put(5, 5, GRASS_EDGE); s.put(6, 4, GRASS_LIP); s.put(11, 12, GRASS_EDGE); stone(9, 7); break;
    }
}

void paint_paving_variant(Sketch& s, int index) {
    for (int y = 0; y < TILE; ++y) {
        for (int x = 0; x < TILE; ++x) s.put(x, y, paving_at(x, y));
    }
    switch (index) {
        case 0:  // a cracked stone
            s.put(2, 5, MORTAR); s.put(3, 6, MORTAR); s.put(4, 5, MORTAR);
            break;
        case 1:  // moss between the stones
            // Rows 3, 7 and 11 are mortar rows in paving_at, since y % 4 is 3 there. These spots
            // have to move if the height of the stones changes.
            for (const Vec2i c : {Vec2i{7, 3}, Vec2i{8, 3}, Vec2i{3, 7}, Vec2i{11, 11}, Vec2i{12, 11}}) s.put(c.x, c.y, MOSS);
            break;
        case 2:  // a darker, worn stone
            s.fill_rect(8, 4, 7, 3, Sketch::shade(STONE_DARK, 0.92f));
            break;
        default:  // a stone missing, earth showing
            s.fill_rect(4, 8, 7, 3, DIRT_DARK);
            s.put(5, 9, DIRT);
            break;
    }
}

void paint_interior_floor(Sketch& s) {
    for (int y = 0; y < TILE; ++y) {
        for (int x = 0; x < TILE; ++x) s.put(x, y, boards_at(x, y, FLOOR, FLOOR_LIGHT, FLOOR_DARK, FLOOR_SEAM, 5));
    }
}

}  // namespace

namespace terrain_painter {

void paint(Image& atlas) {
    // Tiles that no loop below reaches, such as columns 10 to 15 of the grass detail row, keep
    // this transparent fill.
    atlas.fill(Color::transparent());
    namespace ta = terrain_atlas;
    // The mask is both the column in the atlas and the shape to draw, so the same value goes to
    // mask_tile and to the painter. Dirt with mask 5 is tile 2 * 16 + 5 = 37.
    for (int mask = 0; mask < ta::MASKS; ++mask) {
        Sketch water = tile_sketch(atlas, ta::mask_tile(ta::WATER, mask));
        paint_water(water, mask);
        Sketch grass = tile_sketch(atlas, ta::mask_tile(ta::GRASS, mask));
        paint_grass(grass, mask);
        Sketch dirt = tile_sketch(atlas, ta::mask_tile(ta::DIRT, mask));
        paint_dirt(dirt, mask);
        Sketch paving = tile_sketch(atlas, ta::mask_tile(ta::PAVING, mask));
        paint_paving(paving, mask);
        Sketch pontoon = tile_sketch(atlas, ta::mask_tile(ta::PONTOON, mask));
        paint_pontoon(pontoon, mask);
    }
    for (int i = 0; i < ta::GRASS_DETAILS; ++i) {
        Sketch s = tile_sketch(atlas, ta::grass_detail(i));
        paint_grass_detail(s, i);
    }
    for (int i = 0; i < ta::DIRT_VARIANTS; ++i) {
        Sketch s = tile_sketch(atlas, ta::dirt_variant(i));
        paint_dirt_variant(s, i);
    }
    // These share row 6 with the path variations: dirt takes tiles 96 to 99 and paving starts at
    // column 8, tile 104. More than eight dirt variations would run into them.
    for (int i = 0; i < ta::PAVING_VARIANTS; ++i) {
        Sketch s = tile_sketch(atlas, ta::paving_variant(i));
        paint_paving_variant(s, i);
    }
    Sketch floor = tile_sketch(atlas, ta::INTERIOR_FLOOR);
    paint_interior_floor(floor);
}

}  // namespace terrain_painter
