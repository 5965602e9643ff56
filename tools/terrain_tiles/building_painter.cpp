/*
 * Draws the hub's five buildings pixel by pixel into a sketch, using shared helpers for roofs,
 * walls, windows and doors. Each building is painted back to front: ground shadow, wall, openings,
 * roof, then whatever stands on the roof, with the outline last, once the shape is complete. Later
 * strokes simply overwrite earlier ones, so the order of the calls is part of the drawing.
 * Coordinates are fixed for each picture's size, and the left, right, top and bottom bounds of the
 * helpers are inclusive.
 */
#include "building_painter.h"

#include <cmath>

namespace {

struct Palette {
    Color base;
    Color light;
    Color dark;
};

const Color OUTLINE = Color::hex("3a2618");
const Color PLASTER = Color::hex("efe2c4");
const Color PLASTER_DARK = Color::hex("d9c9a6");
const Color TIMBER = Color::hex("7a4f2e");
const Color FOUNDATION = Color::hex("a89f8d");
const Color FOUNDATION_DARK = Color::hex("877f70");
const Color WOOD = Color::hex("8a5a32");
const Color WOOD_LIGHT = Color::hex("a87442");
const Color WOOD_DARK = Color::hex("5e3b20");
const Color GLASS = Color::hex("a8d8ea");
const Color GLASS_LIGHT = Color::hex("e4f5fb");
const Color BRASS = Color::hex("eed19a");
const Color STONE = Color::hex("a29b8e");
const Color STONE_DARK = Color::hex("867f72");
const Color MORTAR = Color::hex("6f695e");

// A hipped roof: each row narrower toward the ridge by up to `inset` px on
// each side, shingle courses every 4 rows, the sunlit slope on the left.
void roof(Sketch& s, int left, int right, int top, int bottom, int inset, const Palette& p) {
    for (int y = top; y <= bottom; ++y) {
        // Runs from 0 at the ridge to 1 at the eave, so `bottom` must be greater than `top` or
        // this divides by zero.
        const double t = static_cast<double>(y - top) / (bottom - top);
        // For the house (rows 3 to 26, inset 7) the ridge row is drawn from x 8 to 39 and the eave
        // row from 1 to 46; row 14 gives t = 0.478 and an inset of 4.
        const int in = static_cast<int>(std::lround(inset * (1.0 - t)));
        const int course = (y - top) / 4;
        for (int x = left + in; x <= right - in; ++x) {
            Color c = p.base;
            // The last row of each course is its dark lower edge. Above it, the joints come every
            // 6 px and move by 3 with each course, so they never line up with those of the next
            // one.
            if ((y - top) % 4 == 3) c = p.dark;
            else if ((x + course * 3) % 6 == 0) c = Sketch::shade(p.base, 0.9f);
            // From here each test overrides the ones before: slope edges over shingles, then the
            // ridge and eave rows over the slope edges, which keeps both rows unbroken from end to
            // end.
            if (x < left + in + 2) c = p.light;
            if (x > right - in - 2) c = p.dark;
            if (y == top) c = p.light;
            if (y == bottom) c = Sketch::shade(p.dark, 0.85f);
            s.put(x, y, c);
        }
    }
}

// A front wall with the eave's shadow at its top and a stone foot.
void wall(Sketch& s, int left, int right, int top, int bottom, Color plaster, Color plaster_dark) {
    // The bounds include both ends, hence the + 1: 4 to 43 is 40 px wide.
    s.fill_rect(left, top, right - left + 1, bottom - top + 1, plaster);
    s.hline(left, right, top, plaster_dark);
    s.hline(left, right, top + 1, plaster_dark);
    for (int x = left; x <= right; ++x) {
        // Foot stones are 4 px wide and counted from the picture's left edge, not the wall's.
        s.put(x, bottom - 1, (x / 4) % 2 == 0 ? FOUNDATION : FOUNDATION_DARK);
        s.put(x, bottom, FOUNDATION_DARK);
    }
}

void window(Sketch& s, int x, int y, int w, int h) {
    // The whole area is filled with the frame colour and the glass is laid 1 px inside it, which
    // leaves the frame standing.
    s.fill_rect(x, y, w, h, WOOD_DARK);
    s.fill_rect(x + 1, y + 1, w - 2, h - 2, GLASS);
    s.vline(x + w / 2, y + 1, y + h - 2, WOOD_DARK);
    s.hline(x + 1, x + w - 2, y + h / 2, WOOD_DARK);
    s.put(x + 1, y + 1, GLASS_LIGHT);
    s.put(x + 2, y + 1, GLASS_LIGHT);
    s.put(x + 1, y + 2, GLASS_LIGHT);
    // A flower box under the sill.
    s.hline(x, x + w - 1, y + h, WOOD);
    // The flowers sit on the bottom frame row. Colour follows the picture's column: a window at x
    // 8 gets red at 8 and 12, green at 10 and 14.
    for (int i = x; i < x + w; i += 2) s.put(i, y + h - 1, i % 4 == 0 ? Color::hex("d0453a") : Color::hex("5f9e4a"));
}

void door(Sketch& s, int x, int y, int w, int h) {
    s.fill_rect(x, y, w, h, WOOD_DARK);
    // The planks run down to the last row, so the frame shows only on the left, the right and the
    // top.
    for (int j = y + 1; j < y + h; ++j) {
        for (int i = x + 1; i < x + w - 1; ++i) s.put(i, j, (i - x) % 3 == 0 ? WOOD : WOOD_LIGHT);
    }
    s.put(x + w - 3, y + h / 2, BRASS);
}

void stone_wall(Sketch& s, int left, int right, int top, int bottom) {
    for (int y = top; y <= bottom; ++y) {
        const int row = (y - top) / 4;
        for (int x = left; x <= right; ++x) {
            // Every other row moves by 4 px, half a stone, so the upright joints alternate as in
            // laid masonry.
            const int shifted = x + (row % 2) * 4;
            // The noise is asked per stone and row, not per pixel, so a stone has one colour
            // throughout.
            Color c = Sketch::noise(shifted / 8, row, 31) % 3 == 0 ? STONE_DARK : STONE;
            if ((y - top) % 4 == 3 || shifted % 8 == 0) c = MORTAR;
            s.put(x, y, c);
        }
    }
}

}  // namespace

namespace building_painter {

void house(Sketch& s, Roof kind) {
    const Palette blue{Color::hex("5b86c2"), Color::hex("7aa3d8"), Color::hex("41679e")};
    const Palette red{Color::hex("c0584a"), Color::hex("d9735f"), Color::hex("93402f")};
    s.ground_shadow(24, 46, 23, 2.5);
    wall(s, 4, 43, 25, 45, PLASTER, PLASTER_DARK);
    // The corner posts end at row 43, just above the two foundation rows 44 and 45.
    s.vline(4, 25, 43, TIMBER);
    s.vline(43, 25, 43, TIMBER);
    window(s, 8, 30, 8, 8);
    window(s, 32, 30, 8, 8);
    door(s, 20, 33, 8, 12);
    // Painted after the wall: the roof covers the wall's first two rows and overhangs it by 3 px
    // on each side.
    roof(s, 1, 46, 3, 26, 7, kind == Roof::blue ? blue : red);
    // Chimney.
    s.fill_rect(33, 1, 5, 9, STONE);
    s.hline(33, 37, 1, STONE_DARK);
    s.vline(37, 2, 9, STONE_DARK);
    s.outline(OUTLINE);
}

void inn(Sketch& s) {
    const Palette tiles{Color::hex("c7773f"), Color::hex("de9259"), Color::hex("9e5a2c")};
    s.ground_shadow(32, 54, 31, 2.5);
    wall(s, 4, 59, 27, 53, PLASTER, PLASTER_DARK);
    // The posts mirror each other about the middle of the 64 px picture (4 + 59 = 22 + 41 = 63)
    // and leave the door's columns 27 to 36 free.
    for (int x : {4, 22, 41, 59}) s.vline(x, 27, 51, TIMBER);
    s.hline(4, 59, 27, TIMBER);
    window(s, 9, 33, 9, 8);
    window(s, 46, 33, 9, 8);
    door(s, 27, 38, 10, 15);
    // The lintel over the door holds a small lamp.
    s.hline(26, 37, 37, TIMBER);
    s.put(31, 36, BRASS);
    s.put(32, 36, BRASS);
    roof(s, 1, 62, 3, 29, 9, tiles);
    // Dormers.
    for (int x : {18, 38}) {
        // The dormers go on after the roof, which would otherwise cover them.
        s.fill_rect(x, 11, 9, 9, PLASTER_DARK);
        s.fill_rect(x - 1, 9, 11, 2, tiles.dark);
        window(s, x + 2, 13, 5, 5);
    }
    // Hanging sign with a bowl on it.
    s.hline(56, 62, 30, WOOD_DARK);
    s.fill_rect(56, 32, 7, 6, WOOD_LIGHT);
    s.outline_rect(56, 32, 7, 6, WOOD_DARK);
    s.hline(58, 60, 35, BRASS);
    s.put(59, 34, BRASS);
    s.outline(OUTLINE);
}

void forge(Sketch& s) {
    const Palette slate{Color::hex("5a6070"), Color::hex("747b8c"), Color::hex("454a57")};
    s.ground_shadow(32, 46, 31, 2.5);
    stone_wall(s, 4, 59, 23, 45);
    // The open hearth: glowing coals at the back of a dark arch.
    s.fill_rect(8, 30, 20, 16, Color::hex("2a1e18"));
    s.fill_rect(10, 40, 16, 4, Color::hex("f08a3a"));
    s.hline(12, 23, 39, Color::hex("ffd26a"));
    s.hline(14, 20, 42, Color::hex("ffd26a"));
    s.hline(8, 27, 30, STONE_DARK);
    door(s, 38, 33, 10, 12);
    roof(s, 1, 62, 3, 25, 6, slate);
    // A tall chimney with a red glow at its mouth.
    s.fill_rect(46, 0, 8, 13, STONE);
    s.vline(53, 1, 12, STONE_DARK);
    s.hline(47, 52, 1, Color::hex("c2483a"));
    s.outline(OUTLINE);
}

void barn(Sketch& s) {
    const Palette shingles{Color::hex("7b4a33"), Color::hex("94603f"), Color::hex("5f3826")};
    const Color red = Color::hex("b5473a");
    const Color red_dark = Color::hex("9c3a2f");
    const Color trim = Color::hex("efe6d6");
    s.ground_shadow(32, 54, 31, 2.5);
    for (int y = 26; y <= 53; ++y) {
        for (int x = 4; x <= 59; ++x) s.put(x, y, x % 4 == 0 ? red_dark : red);
    }
    s.hline(4, 59, 26, trim);
    s.vline(4, 26, 53, trim);
    s.vline(59, 26, 53, trim);
    // The big double door with its braces.
    s.fill_rect(22, 34, 20, 20, red_dark);
    s.outline_rect(22, 34, 20, 20, trim);
    s.vline(31, 34, 53, trim);
    s.vline(32, 34, 53, trim);
    // Two diagonals per leaf, going down 2 rows for each column. In the left leaf they start at 23
    // and 30, cross between i = 3 and i = 4, and end at i = 8 on the trim lines at 31 and 22, row
    // 51.
    for (int i = 0; i < 9; ++i) {
        s.put(23 + i, 35 + i * 2, trim);
        s.put(30 - i, 35 + i * 2, trim);
        s.put(33 + i, 35 + i * 2, trim);
        s.put(40 - i, 35 + i * 2, trim);
    }
    window(s, 8, 33, 8, 8);
    window(s, 48, 33, 8, 8);
    roof(s, 1, 62, 3, 28, 8, shingles);
    // The hay loft.
    s.fill_rect(27, 10, 10, 9, trim);
    s.fill_rect(28, 11, 8, 7, Color::hex("e6c15a"));
    s.hline(28, 35, 14, Color::hex("c9a23e"));
    s.outline(OUTLINE);
}

void stall(Sketch& s) {
    const Color awning_red = Color::hex("c9453a");
    const Color awning_cream = Color::hex("f3e6c8");
    s.ground_shadow(24, 38, 23, 2);
    // Posts.
    s.fill_rect(3, 8, 2, 30, WOOD_DARK);
    s.fill_rect(43, 8, 2, 30, WOOD_DARK);
    // The stall's shaded inside, then the counter with its goods on top.
    s.fill_rect(5, 14, 38, 11, WOOD_DARK);
    for (int x = 7; x < 43; x += 6) s.vline(x, 14, 24, Sketch::shade(WOOD_DARK, 0.85f));
    s.fill_rect(2, 25, 44, 12, WOOD);
    for (int x = 2; x < 46; x += 4) s.vline(x, 26, 36, WOOD_DARK);
    // The counter's light top edge is drawn before the goods, whose lowest pixels lie on row 24
    // and overlap it.
    s.hline(2, 45, 24, WOOD_LIGHT);
    s.hline(2, 45, 25, WOOD_LIGHT);
    const Color goods[] = {Color::hex("d0453a"), Color::hex("e9a23b"), Color::hex("6fae4a"), Color::hex("d8b070")};
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) {
            // Four piles 10 px apart, each a 2 by 2 block of items: the first has its items at x 6
            // and 9, y 21 and 23.
            const int x = 6 + i * 10 + (k % 2) * 3;
            const int y = 21 + (k / 2) * 2;
            s.fill_rect(x, y, 2, 2, goods[i]);
            s.put(x, y, Sketch::shade(goods[i], 1.25f));
        }
    }
    // Striped awning with a scalloped edge.
    for (int y = 3; y <= 13; ++y) {
        for (int x = 0; x < 48; ++x) s.put(x, y, (x / 6) % 2 == 0 ? awning_red : awning_cream);
    }
    for (int stripe = 0; stripe < 8; ++stripe) {
        const Color c = stripe % 2 == 0 ? awning_red : awning_cream;
        // One scallop per 6 px stripe, centred on it and using the same even and odd colours, so
        // each stripe runs on into its rounded end.
        s.fill_ellipse(stripe * 6 + 3, 14, 3, 2.2, c);
    }
    s.hline(0, 47, 3, Sketch::shade(awning_cream, 0.9f));
    s.outline(OUTLINE);
}

}  // namespace building_painter
