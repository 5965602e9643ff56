/*
 * Draws small game props in code and hands them over as finished images with their file paths.
 * paint calls a function for each picture; that function makes a blank canvas, lays a Sketch over
 * it, paints from back to front and returns the canvas. Later strokes cover earlier ones, so the
 * order of the calls is part of the drawing. The contour is added by outline once the main shapes
 * stand, and flames alone goes without it. No state passes from one picture to the next, but
 * chest_body serves both chests.
 */
#include "object_painter.h"

#include <array>
#include <cmath>

#include "world_palette.h"

namespace object_painter {
namespace {

namespace wp = world_palette;
const std::string FOLDER = "assets/licensed/sunnyside/hub/objects/";

Image ore_lump(Color fleck, Color fleck_light) {
    Image image = pen::blank(10, 10);
    Sketch s = pen::whole(image);
    s.fill_ellipse(5, 6, 4.8, 3.8, wp::STONE_DARK);
    s.fill_ellipse(4.5, 5.2, 3.2, 2.4, wp::STONE);
    for (const auto& [x, y] : {std::pair{2, 4}, {6, 3}, {4, 7}, {7, 6}}) {
        s.fill_rect(x, y, 2, 2, fleck);
        s.put(x, y, fleck_light);
    }
    s.outline(wp::OUTLINE);
    return image;
}

// The chest body both pictures share, so the open one keeps the outline.
void chest_body(Sketch& s) {
    // fill_rect takes a corner and a size, hline a first column, a last column and a row, so both
    // cover columns 1 to 14 here. The iron bands follow the plank seams at rows 12, 15 and 18 to
    // cover their ends, and the bottom edge then runs over the bands.
    s.fill_rect(1, 10, 14, 10, wp::WOOD);
    for (int y = 12; y < 20; y += 3) s.hline(1, 14, y, wp::WOOD_DARK);
    s.fill_rect(1, 10, 2, 10, wp::IRON_DARK);
    s.fill_rect(13, 10, 2, 10, wp::IRON_DARK);
    s.hline(1, 14, 19, wp::WOOD_DEEP);
}

Image chest(bool open) {
    Image image = pen::blank(16, 20);
    Sketch s = pen::whole(image);
    chest_body(s);
    if (open) {
        // Lid swung up behind the box, its inside showing; the box is empty.
        s.fill_rect(1, 2, 14, 6, wp::WOOD_DARK);
        s.fill_rect(2, 3, 12, 4, wp::WOOD_DEEP);
        s.fill_rect(1, 2, 2, 6, wp::IRON_DARK);
        s.fill_rect(13, 2, 2, 6, wp::IRON_DARK);
        s.fill_rect(1, 8, 14, 2, wp::WOOD_LIGHT);
        // The dark opening covers the lower row of the rim and the top two rows of the box, so it
        // has to come after both.
        s.fill_rect(3, 9, 10, 3, Color::hex("2e1c12"));
    } else {
        // Rounded lid and the gold lock on its front.
        s.fill_rect(1, 5, 14, 6, wp::WOOD_LIGHT);
        s.fill_rect(2, 4, 12, 1, wp::WOOD_LIGHT);
        s.hline(2, 13, 4, Sketch::shade(wp::WOOD_LIGHT, 1.15f));
        // Row 10 is the top row of the box, now under the lid; this line is the seam, and the lock
        // spans rows 9 to 12 across it.
        s.hline(1, 14, 10, wp::WOOD_DEEP);
        s.fill_rect(1, 5, 2, 6, wp::IRON_DARK);
        s.fill_rect(13, 5, 2, 6, wp::IRON_DARK);
        s.fill_rect(6, 9, 4, 4, wp::GOLD_MID);
        s.put(7, 11, wp::WOOD_DEEP);
        s.put(8, 11, wp::WOOD_DEEP);
        s.hline(6, 9, 9, wp::GOLD);
    }
    s.outline(wp::OUTLINE);
    return image;
}

Image stove() {
    Image image = pen::blank(16, 28);
    Sketch s = pen::whole(image);
    // Chimney pipe up to a cap, a cast-iron body, the fire door low down
    // where the kitchen's flames are drawn.
    s.fill_rect(10, 1, 3, 14, wp::IRON_DARK);
    s.vline(11, 1, 14, wp::IRON);
    s.fill_rect(9, 0, 5, 2, wp::COAL);
    // The body starts at row 12 and hides the last three rows of the pipe, so the two join without
    // a gap.
    s.fill_rect(1, 12, 14, 14, Color::hex("4a4a52"));
    s.fill_rect(0, 12, 16, 2, Color::hex("6c6c76"));
    s.hline(0, 15, 12, Color::hex("8a8a94"));
    s.fill_rect(3, 17, 10, 6, wp::COAL);
    s.fill_rect(4, 20, 8, 3, Color::hex("8a2e1a"));
    s.hline(5, 10, 21, wp::FIRE);
    s.fill_rect(2, 26, 2, 2, wp::COAL);
    s.fill_rect(12, 26, 2, 2, wp::COAL);
    s.put(4, 14, wp::FIRE_HOT);
    s.put(8, 14, wp::IRON);
    s.outline(wp::OUTLINE);
    return image;
}

Image flames() {
    constexpr int FRAMES = 4;
    Image image = pen::blank(8 * FRAMES, 12);
    // Column heights of the three tongues in each frame.
    constexpr std::array<std::array<int, 3>, FRAMES> tongues{{{7, 10, 6}, {8, 8, 8}, {6, 11, 7}, {8, 9, 5}}};
    for (int f = 0; f < FRAMES; ++f) {
        Sketch s = pen::frame(image, f, 8);
        const auto& t = tongues[static_cast<std::size_t>(f)];
        for (int x = 0; x < 8; ++x) {
            // Height of the flame in this column. Columns 0 to 2 belong to the left tongue, 3 and
            // 4 to the middle one, 5 to 7 to the right one. The outer tongues lose a pixel for
            // each column away from 1 or 6, while the halved distance keeps the middle flat. Frame
            // 0 with 7, 10, 6 gives 6, 7, 6, 10, 10, 5, 6, 5.
            const int peak = x < 3 ? t[0] - std::abs(x - 1) : (x < 5 ? t[1] - std::abs(x - 3) / 2 : t[2] - std::abs(x - 6));
            for (int y = 11; y > 11 - peak && y >= 0; --y) {
                const int depth = 11 - y;
                Color c = wp::FIRE_RED;
                // Depth is 0 on the bottom row, and the later test wins. In a middle column of
                // peak 10, depths 0 to 5 are FIRE_HOT, 6 and 7 FIRE, 8 and 9 FIRE_RED.
                if (depth < peak - 2 && x > 0 && x < 7) c = wp::FIRE;
                if (depth < peak - 4 && x > 1 && x < 6 && depth < 6) c = wp::FIRE_HOT;
                s.put(x, y, c);
            }
        }
        s.put(f % 2 ? 2 : 5, 11 - t[1] - 1, wp::FIRE);
    }
    return image;
}

Image plate() {
    Image image = pen::blank(10, 6);
    Sketch s = pen::whole(image);
    s.fill_ellipse(5, 3.5, 5, 2.5, Color::hex("f2efe6"));
    s.fill_ellipse(5, 3.2, 3.4, 1.6, Color::hex("c58a4a"));
    s.put(3, 3, wp::LEAF);
    s.put(6, 2, Color::hex("e0703a"));
    s.put(7, 3, Color::hex("e6c060"));
    s.outline(wp::OUTLINE);
    return image;
}

Image jar(int height, Color potion) {
    Image image = pen::blank(10, height);
    Sketch s = pen::whole(image);
    const Color glass = Color::hex("cfe6ee");
    // The height picks the shape as well as the size. The flask's belly is measured up from the
    // bottom, but the square jar has fixed rows down to row 9, so it fits a height of 10 exactly.
    if (height > 10) {
        // A flask: a narrow neck over a round belly.
        s.fill_rect(4, 1, 2, 4, glass);
        s.fill_rect(3, 0, 4, 1, wp::WOOD);
        pen::disc(s, 5, height - 4.0, 4.0, glass);
        s.fill_ellipse(5, height - 3.0, 3.0, 2.2, potion);
    } else {
        s.fill_rect(1, 2, 8, 8, glass);
        s.fill_rect(2, 0, 6, 2, wp::WOOD_LIGHT);
        s.fill_rect(2, 5, 6, 4, potion);
    }
    s.put(2, height - 5, Color::hex("ffffff"));
    s.outline(wp::OUTLINE);
    return image;
}

Image bucket() {
    Image image = pen::blank(10, 10);
    Sketch s = pen::whole(image);
    for (int y = 3; y < 10; ++y) {
        // Integer division narrows the bucket once: rows 3 to 6 span columns 1 to 8, rows 7 to 9
        // span 2 to 7. The hoops at rows 5 and 8 repeat these spans and have to change with them.
        const int inset = (y - 3) / 4;
        s.hline(1 + inset, 8 - inset, y, wp::WOOD);
    }
    s.fill_ellipse(5, 3, 4, 1.3, wp::WATER);
    s.hline(1, 8, 5, wp::IRON_DARK);
    s.hline(2, 7, 8, wp::IRON_DARK);
    pen::line(s, 1, 3, 3, 0, wp::IRON_DARK);
    pen::line(s, 8, 3, 6, 0, wp::IRON_DARK);
    s.hline(3, 6, 0, wp::IRON_DARK);
    s.outline(wp::OUTLINE);
    return image;
}

void log_end(Sketch& s, int cx, int cy) {
    pen::disc(s, cx, cy, 3.0, wp::WOOD_DARK);
    pen::disc(s, cx, cy, 2.0, Color::hex("d8b27a"));
    s.put(cx, cy, Color::hex("b08050"));
}

Image sawmill() {
    Image image = pen::blank(32, 30);
    Sketch s = pen::whole(image);
    // A woodpile at the back, a sawing trestle holding a log, the saw in it.
    for (int i = 0; i < 4; ++i) log_end(s, 4 + i * 6, 9);
    for (int i = 0; i < 3; ++i) log_end(s, 7 + i * 6, 4);
    s.fill_rect(0, 12, 32, 3, wp::WOOD_DARK);
    // Drawn twice, one pixel apart, to make the legs thicker. They start at row 15 and the log
    // filled after them hides them down to row 19.
    for (const int dx : {0, 1}) {
        pen::line(s, 4 + dx, 15, 1 + dx, 28, wp::WOOD_DARK);
        pen::line(s, 5 + dx, 15, 8 + dx, 28, wp::WOOD_DARK);
        pen::line(s, 25 + dx, 15, 22 + dx, 28, wp::WOOD_DARK);
        pen::line(s, 26 + dx, 15, 29 + dx, 28, wp::WOOD_DARK);
    }
    s.fill_rect(0, 15, 32, 5, wp::WOOD);
    s.hline(0, 31, 15, wp::WOOD_LIGHT);
    log_end(s, 29, 17);
    s.fill_rect(14, 11, 8, 9, wp::IRON);
    for (int x = 14; x < 22; x += 2) s.put(x, 19, wp::IRON_DARK);
    s.fill_rect(20, 8, 5, 3, wp::WOOD_DEEP);
    s.outline(wp::OUTLINE);
    // Sawdust on the ground, after the contour so it stays loose.
    for (int i = 0; i < 10; ++i) s.put(9 + static_cast<int>(Sketch::noise(i, 0, 41) % 14), 28 + i % 2, Color::hex("e2c48a"));
    return image;
}

Image hearth() {
    Image image = pen::blank(24, 20);
    Sketch s = pen::whole(image);
    // A ring of stones round a bed of embers and crossed logs; the flames
    // are drawn over its middle.
    s.fill_ellipse(12, 12, 11.5, 7.5, wp::STONE_DARK);
    s.fill_ellipse(12, 10.5, 8, 4.5, Color::hex("3a2a22"));
    pen::line(s, 6, 12, 17, 8, wp::WOOD_DARK);
    pen::line(s, 6, 8, 17, 12, wp::WOOD);
    s.fill_ellipse(12, 10.5, 3, 1.5, Color::hex("c0441e"));
    for (int i = 0; i < 9; ++i) {
        // Nine stones 40 degrees apart; i stops at 8, so none lands on the first. As nine is odd,
        // stones 8 and 0 are neighbours of the same light colour.
        const double a = i * 3.14159 * 2 / 9.0;
        const double x = 12 + std::cos(a) * 9.5;
        const double y = 12 + std::sin(a) * 6;
        s.fill_ellipse(x, y, 2.6, 2.2, i % 2 ? wp::STONE : wp::STONE_LIGHT);
    }
    s.outline(wp::OUTLINE);
    return image;
}

Image brazier() {
    Image image = pen::blank(16, 16);
    Sketch s = pen::whole(image);
    // An iron bowl on three legs; its rim sits about 12 px above the foot,
    // where the flames are laid.
    pen::line(s, 5, 8, 2, 15, wp::IRON_DARK);
    pen::line(s, 10, 8, 13, 15, wp::IRON_DARK);
    s.vline(8, 8, 15, wp::IRON_DARK);
    // The bowl covers the tops of the legs, which start at row 8, so the legs have to be drawn
    // first.
    s.fill_ellipse(8, 5, 7, 3.5, wp::IRON_DARK);
    s.fill_ellipse(8, 4, 5.5, 1.6, wp::COAL);
    s.put(6, 4, wp::FIRE_RED);
    s.put(9, 4, wp::FIRE);
    s.hline(2, 13, 6, Color::hex("4a4a52"));
    s.outline(wp::OUTLINE);
    return image;
}

Image trough() {
    Image image = pen::blank(30, 20);
    Sketch s = pen::whole(image);
    s.fill_rect(0, 0, 30, 20, wp::WOOD_DARK);
    s.outline_rect(1, 1, 28, 18, wp::WOOD);
    s.fill_rect(3, 3, 24, 14, wp::WATER);
    s.hline(4, 14, 5, wp::WATER_LIGHT);
    s.hline(10, 22, 12, wp::WATER_LIGHT);
    s.hline(3, 26, 16, wp::WATER_DEEP);
    // The crossbar comes last because it lies over the water and its ripples.
    s.vline(15, 1, 18, wp::WOOD);
    s.outline(wp::OUTLINE);
    return image;
}

}  // namespace

// Appends and never clears, so several painters can fill one list. The stone and tree painters use
// the same folder, so file names have to differ across all three.
void paint(Pictures& out) {
    out.push_back({FOLDER + "spr_deco_ore_coal.png", ore_lump(wp::COAL, Color::hex("6c6c7a"))});
    out.push_back({FOLDER + "spr_deco_ore_gold.png", ore_lump(wp::GOLD_MID, wp::GOLD)});
    out.push_back({FOLDER + "spr_deco_chest_02_closed.png", chest(false)});
    out.push_back({FOLDER + "spr_deco_chest_01_open.png", chest(true)});
    out.push_back({FOLDER + "spr_deco_cook_chinmney.png", stove()});
    out.push_back({FOLDER + "spr_deco_fire_02.png", flames()});
    out.push_back({FOLDER + "spr_deco_plate_food.png", plate()});
    out.push_back({FOLDER + "spr_deco_jar_01.png", jar(10, Color::hex("d9506a"))});
    out.push_back({FOLDER + "spr_deco_jar_02.png", jar(11, Color::hex("5aa86a"))});
    out.push_back({FOLDER + "spr_deco_bucket.png", bucket()});
    out.push_back({FOLDER + "wood.png", sawmill()});
    out.push_back({FOLDER + "spr_deco_campfire.png", hearth()});
    out.push_back({FOLDER + "spr_deco_firepit.png", brazier()});
    out.push_back({FOLDER + "spr_deco_trough.png", trough()});
}

}  // namespace object_painter
