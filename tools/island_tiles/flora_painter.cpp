/*
 * Builds each overlay from a few pixel-level plant painters, chosen by index. Coordinates are
 * relative to the tile's corner, and the painters draw in layers: shadow first, then the plant,
 * with later pixels replacing earlier ones. The flower, tuft and clover take a position, so one
 * tile can combine several; the mushroom, pebbles and bush have fixed places.
 */
#include "flora_painter.h"

#include "pixel_art.h"

using pixel_art::blend;
using pixel_art::put;

namespace {

const Color SHADOW = Color::hex("1d372f").with_alpha(0.22f);
const Color STEM = Color::hex("4f8a34");
const Color LEAF = Color::hex("6cab43");
const Color LEAF_LIGHT = Color::hex("9ad062");
const Color LEAF_DARK = Color::hex("3f6f2a");

// A four-petal flower with its centre at (x, y), on a short stem.
void flower(Image& atlas, Vec2i corner, int x, int y, Color petal, Color heart) {
    // A flower reaches one pixel left, right and above its centre and three below, counting the
    // shadow, so the centre needs that much room inside the tile.
    blend(atlas, corner, x, y + 3, SHADOW);
    blend(atlas, corner, x + 1, y + 3, SHADOW);
    put(atlas, corner, x, y + 2, STEM);
    put(atlas, corner, x, y + 1, STEM);
    put(atlas, corner, x + 1, y + 2, LEAF);
    put(atlas, corner, x - 1, y, petal);
    put(atlas, corner, x + 1, y, petal);
    put(atlas, corner, x, y - 1, petal);
    // Replaces the upper stem pixel put above, so it must come after the stem.
    put(atlas, corner, x, y + 1, pixel_art::shade(petal, 0.85f));
    put(atlas, corner, x, y, heart);
}

// A tuft of blades fanning up from (x, y); `tall` makes them longer.
void tuft(Image& atlas, Vec2i corner, int x, int y, bool tall) {
    for (int i = -2; i <= 2; ++i) blend(atlas, corner, x + i, y + 1, SHADOW);
    const int height = tall ? 6 : 4;
    // The centre blade is longest, the left one pixel shorter and the right two. Halving h moves
    // the side blades outward every second row: a short tuft's left blade sits at x - 1, x - 1, x
    // - 2, and its right one at x + 1 twice.
    for (int h = 0; h < height; ++h) {
        put(atlas, corner, x, y - h, h == height - 1 ? LEAF_LIGHT : LEAF);
        if (h < height - 1) put(atlas, corner, x - 1 - h / 2, y - h, h % 2 ? LEAF_DARK : LEAF);
        if (h < height - 2) put(atlas, corner, x + 1 + h / 2, y - h, h % 2 ? LEAF : LEAF_DARK);
    }
}

// Three round leaves around (x, y).
void clover(Image& atlas, Vec2i corner, int x, int y) {
    blend(atlas, corner, x, y + 2, SHADOW);
    const Vec2i leaves[] = {{-1, -1}, {1, -1}, {0, 1}};
    for (Vec2i l : leaves) {
        put(atlas, corner, x + l.x, y + l.y, LEAF);
        put(atlas, corner, x + l.x * 2, y + l.y, LEAF_DARK);
        put(atlas, corner, x + l.x, y + l.y - 1, LEAF_LIGHT);
    }
    // Must come last: it covers the light pixel that the lower leaf puts at the centre.
    put(atlas, corner, x, y, LEAF_DARK);
}

void mushroom(Image& atlas, Vec2i corner) {
    const Color cap = Color::hex("c8423a");
    const Color cap_dark = Color::hex("97302b");
    const Color spot = Color::hex("f6efe0");
    const Color stalk = Color::hex("efe4cc");
    for (int x = 5; x <= 10; ++x) blend(atlas, corner, x, 12, SHADOW);
    for (int y = 9; y <= 11; ++y) {
        put(atlas, corner, 7, y, stalk);
        put(atlas, corner, 8, y, pixel_art::shade(stalk, 0.88f));
    }
    // The three cap rows sit directly on the stalk, which starts at y = 9; the top row is a pixel
    // narrower on each side to round it. The spots lie within these rows and follow them, or the
    // cap would hide them.
    for (int x = 5; x <= 10; ++x) put(atlas, corner, x, 8, cap_dark);
    for (int x = 5; x <= 10; ++x) put(atlas, corner, x, 7, cap);
    for (int x = 6; x <= 9; ++x) put(atlas, corner, x, 6, cap);
    put(atlas, corner, 7, 6, spot);
    put(atlas, corner, 9, 7, spot);
    put(atlas, corner, 6, 7, spot);
}

void pebbles(Image& atlas, Vec2i corner) {
    const Color stone = Color::hex("a3aaa4");
    const Color stone_light = Color::hex("cfd4cd");
    const Color stone_dark = Color::hex("737d75");
    // x and y give the top-left pixel and w the width. Each stone is two rows high with its shadow
    // in a third, so the one at (4, 9) covers x 4 to 6 and y 9 to 10, with shadow at y 11.
    struct Pebble {
        int x, y, w;
    };
    constexpr Pebble PEBBLES[] = {{4, 9, 3}, {9, 7, 2}, {10, 11, 2}};
    for (const Pebble& p : PEBBLES) {
        for (int i = 0; i < p.w; ++i) {
            blend(atlas, corner, p.x + i, p.y + 2, SHADOW);
            put(atlas, corner, p.x + i, p.y, i == 0 ? stone_light : stone);
            put(atlas, corner, p.x + i, p.y + 1, stone_dark);
        }
    }
}

void bush(Image& atlas, Vec2i corner) {
    const Color berry = Color::hex("d9465a");
    for (int x = 3; x <= 12; ++x) blend(atlas, corner, x, 13, SHADOW);
    for (int y = 5; y <= 12; ++y) {
        for (int x = 3; x <= 12; ++x) {
            // Doubled offsets keep the centre, (7.5, 8.5), in whole numbers. The limit of 72 is
            // then a radius of about 4.24 pixels: row 5 is filled from x 6 to 9, row 8 from x 4 to
            // 11.
            const int dx = 2 * x - 15, dy = 2 * y - 17;
            const int r2 = dx * dx + dy * dy;
            if (r2 > 72) continue;
            Color c = LEAF;
            // Light falls from the upper left: (5, 7) sums to -8 and is light, (10, 11) sums to 10
            // and is dark. The last matching test wins, so a noise speck can darken even a lit
            // leaf.
            if (dx + dy < -6) c = LEAF_LIGHT;
            if (dx + dy > 8 || y == 12) c = LEAF_DARK;
            if (pixel_art::noise(x, y, 9) % 9 == 0) c = LEAF_DARK;
            put(atlas, corner, x, y, c);
        }
    }
    // All three berries lie inside the round shape and are put after the leaves, which would
    // otherwise cover them.
    put(atlas, corner, 6, 8, berry);
    put(atlas, corner, 10, 9, berry);
    put(atlas, corner, 8, 11, berry);
}

}  // namespace

// An index without a case leaves the tile untouched.
void FloraPainter::paint(Image& atlas, Vec2i corner, int index) {
    switch (index) {
        case 0: flower(atlas, corner, 8, 7, Color::hex("d9443f"), Color::hex("f7d35a")); break;
        case 1:
            flower(atlas, corner, 5, 6, Color::hex("f4d03f"), Color::hex("e08a2c"));
            flower(atlas, corner, 10, 9, Color::hex("f4d03f"), Color::hex("e08a2c"));
            break;
        case 2:
            flower(atlas, corner, 4, 9, Color::hex("f7f6ee"), Color::hex("e8c547"));
            flower(atlas, corner, 8, 5, Color::hex("f7f6ee"), Color::hex("e8c547"));
            flower(atlas, corner, 11, 10, Color::hex("f7f6ee"), Color::hex("e8c547"));
            break;
        case 3:
            flower(atlas, corner, 6, 8, Color::hex("9b6bd1"), Color::hex("f3e08a"));
            flower(atlas, corner, 10, 6, Color::hex("8a5bc4"), Color::hex("f3e08a"));
            break;
        case 4: flower(atlas, corner, 7, 8, Color::hex("5aa0e0"), Color::hex("fff2a8")); break;
        case 5: tuft(atlas, corner, 8, 11, false); break;
        case 6:
            tuft(atlas, corner, 6, 12, true);
            tuft(atlas, corner, 11, 10, false);
            break;
        case 7:
            clover(atlas, corner, 5, 7);
            clover(atlas, corner, 10, 10);
            break;
        case 8: mushroom(atlas, corner); break;
        case 9: pebbles(atlas, corner); break;
        case 10:
            flower(atlas, corner, 5, 9, Color::hex("ef8fb5"), Color::hex("fff7f0"));
            flower(atlas, corner, 9, 6, Color::hex("ef8fb5"), Color::hex("fff7f0"));
            flower(atlas, corner, 11, 10, Color::hex("e2779f"), Color::hex("fff7f0"));
            break;
        case 11: bush(atlas, corner); break;
        case 12:
            flower(atlas, corner, 8, 6, Color::hex("f08a3c"), Color::hex("7a4a22"));
            // The centre blade rises from y 12 to 9, meeting the stem's foot at y 8, so the flower
            // grows out of the tuft. Painted second, it also covers the flower's shadow at (8, 9).
            tuft(atlas, corner, 8, 12, false);
            break;
        default: break;
    }
}
