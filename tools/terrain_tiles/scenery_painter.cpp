/*
 * Draws the small scenery pieces at fixed pixel coordinates, so each routine fits only the picture
 * size it was drawn for. Shapes go down from back to front, and later ones cover earlier ones.
 * Every routine finishes with an outline, once its whole shape is there. The routines share the
 * colours below, and the rock and the pebble also share one helper for their stone; nothing is
 * kept between calls.
 */
#include "scenery_painter.h"

namespace {

const Color STONE = Color::hex("bdb6a6");
const Color STONE_LIGHT = Color::hex("d6d0c2");
const Color STONE_DARK = Color::hex("9a9384");
const Color STONE_OUTLINE = Color::hex("5b564c");
const Color ROCK = Color::hex("a39a8a");
const Color ROCK_LIGHT = Color::hex("c4bcab");
const Color ROCK_DARK = Color::hex("7f776a");
const Color ROCK_OUTLINE = Color::hex("4e4940");
const Color MOSS = Color::hex("7f9f55");
const Color WATER = Color::hex("4a9fd8");
const Color WATER_LIGHT = Color::hex("8fd0f2");
const Color LEAF = Color::hex("5f9e4a");
const Color LEAF_LIGHT = Color::hex("7fbf5f");
const Color LEAF_DARK = Color::hex("47803a");
const Color LEAF_OUTLINE = Color::hex("2f5a2a");
const Color WOOD = Color::hex("a8743f");
const Color WOOD_LIGHT = Color::hex("c38e55");
const Color WOOD_DARK = Color::hex("7a5230");
const Color WOOD_OUTLINE = Color::hex("4a2f18");

// A rounded stone lit from the upper left, dark toward its foot.
void boulder(Sketch& s, double cx, double cy, double rx, double ry) {
    s.fill_ellipse(cx, cy, rx, ry, ROCK);
    s.fill_ellipse(cx - rx * 0.25, cy - ry * 0.35, rx * 0.55, ry * 0.45, ROCK_LIGHT);
    // The dark foot runs from this row to the bottom of the picture. For the rock it starts at 11
    // + 8 * 0.45 = 14.6, cut to row 14. The opacity test keeps the recolouring off the empty
    // pixels around the stone.
    for (int y = static_cast<int>(cy + ry * 0.45); y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            if (s.get(x, y).a > 0.5f) s.put(x, y, ROCK_DARK);
        }
    }
    s.put(static_cast<int>(cx - rx * 0.4), static_cast<int>(cy - ry * 0.5), Color::hex("e0dacb"));
}

}  // namespace

namespace scenery_painter {

void fountain(Sketch& s) {
    s.ground_shadow(16, 29, 15.5, 3);
    // The basin's outer wall, then its rim seen from above with the water.
    s.fill_ellipse(16, 24, 15, 6.5, STONE_DARK);
    s.fill_rect(1, 19, 30, 5, STONE_DARK);
    s.fill_ellipse(16, 19, 15, 6.5, STONE);
    s.fill_ellipse(16, 19, 12, 4.5, WATER);
    // Integer remainders scatter the glints: x 8, 13, 18 and 23 land on rows 20, 19, 18 and 20.
    for (int x = 8; x < 24; x += 5) s.hline(x, x + 2, 19 + (x % 3) - 1, WATER_LIGHT);
    for (int x = 3; x < 30; x += 5) s.vline(x, 23, 27, Sketch::shade(STONE_DARK, 0.85f));
    // The column and its small bowl, with water falling back.
    s.fill_rect(14, 8, 4, 12, STONE);
    s.vline(17, 8, 19, STONE_DARK);
    s.fill_ellipse(16, 8, 5, 2, STONE_LIGHT);
    s.put(16, 4, WATER_LIGHT);
    s.put(16, 5, WATER_LIGHT);
    // Halving i as an integer bends the two jets outward one column every two rows: the left one
    // goes through columns 12, 12, 11, 11, 10 and the right one mirrors it from column 20.
    for (int i = 0; i < 5; ++i) {
        s.put(12 - i / 2, 8 + i, WATER_LIGHT);
        s.put(20 + i / 2, 8 + i, WATER_LIGHT);
    }
    // The outline takes nothing but a colour and works from the pixels already painted, so it has
    // to stay the last step.
    s.outline(STONE_OUTLINE);
}

void rock(Sketch& s) {
    s.ground_shadow(12, 18, 11.5, 2.5);
    boulder(s, 12, 11, 10.5, 8);
    // The moss comes after the stone, which would otherwise paint over it.
    s.put(9, 5, MOSS);
    s.put(10, 5, MOSS);
    s.put(15, 6, MOSS);
    s.outline(ROCK_OUTLINE);
}

void pebble(Sketch& s) {
    s.ground_shadow(8, 10.5, 7.5, 1.5);
    boulder(s, 8, 6.5, 6.5, 4.8);
    s.outline(ROCK_OUTLINE);
}

void bush(Sketch& s) {
    s.ground_shadow(8, 14.5, 7.5, 1.8);
    s.fill_ellipse(8, 10, 7, 5, LEAF_DARK);
    s.fill_ellipse(5, 8, 4.5, 4.5, LEAF);
    s.fill_ellipse(11, 8, 4.5, 4.5, LEAF);
    s.fill_ellipse(8, 6.5, 4.5, 4, LEAF);
    s.fill_ellipse(6.5, 5.5, 2.5, 2, LEAF_LIGHT);
    for (const Vec2i berry : {Vec2i{4, 10}, Vec2i{10, 7}, Vec2i{12, 11}}) s.put(berry.x, berry.y, Color::hex("d0453a"));
    s.outline(LEAF_OUTLINE);
}

void fence_across(Sketch& s) {
    // The rails span columns 0 to 15, the full width, so pieces laid side by side join without a
    // gap. The post is drawn afterwards and covers them.
    for (int rail : {8, 12}) {
        s.hline(0, 15, rail, WOOD_LIGHT);
        s.hline(0, 15, rail + 1, WOOD_DARK);
    }
    s.fill_rect(6, 5, 3, 10, WOOD);
    s.vline(8, 5, 14, WOOD_DARK);
    s.hline(6, 8, 5, WOOD_LIGHT);
    s.hline(0, 15, 15, Color::black().with_alpha(0.15f));
    s.outline(WOOD_OUTLINE);
}

void fence_down(Sketch& s) {
    // The rail fills all 16 rows, so pieces stacked north to south join up.
    s.fill_rect(7, 0, 2, 16, WOOD_LIGHT);
    s.vline(8, 0, 15, WOOD_DARK);
    s.fill_rect(6, 7, 4, 8, WOOD);
    s.vline(9, 7, 14, WOOD_DARK);
    s.hline(6, 9, 7, WOOD_LIGHT);
    s.outline(WOOD_OUTLINE);
}

void pillar(Sketch& s) {
    s.ground_shadow(8, 30, 7.5, 2);
    s.fill_rect(2, 25, 12, 5, STONE_DARK);
    s.hline(2, 13, 25, STONE);
    s.fill_rect(4, 7, 8, 18, STONE);
    for (int x : {6, 9}) s.vline(x, 8, 24, STONE_DARK);
    s.vline(4, 7, 24, STONE_LIGHT);
    // Broken off at the top, a vine climbing it.
    const int top[] = {9, 7, 6, 8, 7, 10, 9, 8};
    // Each entry of top is the first row kept in one of the shaft's eight columns. At x 9 it is
    // 10, so rows 5 to 9 are cleared and row 10 becomes the light broken edge. At x 6 it is 6, one
    // row above the shaft's own start at row 7.
    for (int i = 0; i < 8; ++i) {
        for (int y = 5; y < top[i]; ++y) s.put(4 + i, y, Color::transparent());
        s.put(4 + i, top[i], STONE_LIGHT);
    }
    // The parity of y / 3 swaps the two columns at every step, which makes the vine zigzag: at y
    // 12 the pixels are (5, 12) and (6, 13), at y 15 they are (6, 15) and (5, 16).
    for (int y = 12; y < 26; y += 3) {
        s.put(5 + (y / 3) % 2, y, MOSS);
        s.put(6 - (y / 3) % 2, y + 1, Color::hex("5f8f3b"));
    }
    s.outline(STONE_OUTLINE);
}

void low_wall(Sketch& s) {
    s.hline(1, 30, 15, Color::black().with_alpha(0.18f));
    // Its top, then the face, blocks shifted every row; the east end has
    // fallen, course by course.
    const int ends[] = {22, 26, 30};
    for (int row = 0; row < 3; ++row) {
        const int y0 = 5 + row * 3;
        for (int y = y0; y < y0 + 3; ++y) {
            for (int x = 1; x <= ends[row]; ++x) {
                // Blocks are 6 px long and each course moves by 3, half a block. Joints fall at x
                // 6, 12 and 18 in the top course and at 3, 9, 15 and 21 in the next.
                const int shifted = x + row * 3;
                // The noise is asked per block and course, not per pixel, so a block has one tone
                // throughout. The two tests below then override it for the joints and for the lit
                // top edge, in that order.
                Color c = Sketch::noise(shifted / 6, row, 41) % 3 == 0 ? STONE_DARK : STONE;
                if (y == y0 + 2 || shifted % 6 == 0) c = STONE_DARK;
                if (row == 0 && y == y0) c = STONE_LIGHT;
                s.put(x, y, c);
            }
        }
    }
    s.put(25, 4, MOSS);
    s.put(6, 4, MOSS);
    s.put(7, 4, MOSS);
    s.outline(STONE_OUTLINE);
}

void crates(Sketch& s) {
    s.hline(1, 14, 15, Color::black().with_alpha(0.2f));
    s.fill_rect(1, 3, 14, 12, WOOD);
    s.fill_rect(1, 3, 14, 3, WOOD_LIGHT);
    s.outline_rect(1, 6, 14, 9, WOOD_DARK);
    for (int i = 0; i < 7; ++i) {
        s.put(2 + i * 2, 7 + i, WOOD_DARK);
        s.put(3 + i * 2, 7 + i, WOOD_DARK);
    }
    s.outline(WOOD_OUTLINE);
}

void logs(Sketch& s) {
    const Color bark = Color::hex("7a5232");
    const Color bark_dark = Color::hex("5e3d24");
    const Color ring = Color::hex("d9b27a");
    const Color ring_dark = Color::hex("b88d56");
    s.hline(1, 30, 19, Color::black().with_alpha(0.2f));
    struct Log {
        int left, right, y;
    };
    // The lower log comes first: it covers rows 11 to 18 and the upper one rows 4 to 11, so the
    // upper log wins the shared row.
    for (const Log log : {Log{1, 25, 11}, Log{4, 28, 4}}) {
        for (int y = log.y; y < log.y + 8; ++y) {
            for (int x = log.left; x <= log.right; ++x) s.put(x, y, (y - log.y) % 3 == 2 ? bark_dark : bark);
        }
    }
    // Each cut end is centred four rows below its log's top and one column past its right end, and
    // is drawn over the bark.
    for (const Vec2i end : {Vec2i{26, 15}, Vec2i{29, 8}}) {
        s.fill_ellipse(end.x, end.y, 3.2, 4, ring);
        s.fill_ellipse(end.x, end.y, 1.6, 2, ring_dark);
        s.put(end.x, end.y, ring);
    }
    s.outline(WOOD_OUTLINE);
}

}  // namespace scenery_painter
