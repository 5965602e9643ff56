/*
 * Draws nine pieces of home furniture and appends them to the caller's list, each under the folder
 * path. Each helper starts from a blank image of its own size, paints from the back forwards and
 * returns the image. boards supplies the planked tops of bench, table, stool and dresser, and
 * drawer the dresser's fronts. Coordinates are pixels from the top left; hline and vline include
 * both of their ends, while rectangles take a width and a height.
 */
#include "furniture_painter.h"

#include <cstdlib>

#include "world_palette.h"

namespace furniture_painter {
namespace {

namespace wp = world_palette;
const std::string FOLDER = "assets/licensed/sunnyside/furniture/";

// Boards running along x, a dark seam every `pitch` rows.
void boards(Sketch& s, int x, int y, int w, int h, int pitch, Color wood) {
    // pitch must not be 0, since it is a divisor. With h 9 and pitch 3, rows 0, 3 and 6 are lit
    // and rows 2, 5 and 8 are seams; an h that is a multiple of pitch makes the last row a seam,
    // which closes the front edge.
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            Color c = wood;
            // The seam test comes first so that a grain speck never breaks the dark line; the lit
            // row is tested last and may be speckled.
            if (j % pitch == pitch - 1) c = Sketch::shade(wood, 0.72f);
            else if (Sketch::noise(x + i, y + j, 3) % 9 == 0) c = Sketch::shade(wood, 0.9f);
            else if (j % pitch == 0) c = Sketch::shade(wood, 1.08f);
            s.put(x + i, y + j, c);
        }
    }
}

Image bed() {
    Image image = pen::blank(32, 48);
    Sketch s = pen::whole(image);
    s.fill_rect(0, 0, 32, 48, wp::WOOD_DARK);
    s.fill_rect(0, 0, 32, 5, wp::WOOD);
    s.hline(0, 31, 1, wp::WOOD_LIGHT);
    // Sheet and blanket, the blanket folded back under the pillow.
    s.fill_rect(2, 5, 28, 41, wp::CLOTH_CREAM);
    s.fill_rect(3, 6, 26, 9, Color::hex("fbf6ea"));
    s.fill_rect(4, 7, 24, 7, Color::hex("ffffff"));
    s.hline(4, 27, 13, Color::hex("dcd3bf"));
    const Color blanket = Color::hex("4f7fb8");
    s.fill_rect(2, 17, 28, 29, blanket);
    // The folded strip takes rows 17 to 19, so the vertical seams below start at 20 and leave it
    // plain.
    s.fill_rect(2, 17, 28, 3, Color::hex("e6e0cf"));
    for (int y = 22; y < 46; y += 6) s.hline(3, 28, y, Sketch::shade(blanket, 0.8f));
    for (int x = 8; x < 30; x += 8) s.vline(x, 20, 45, Sketch::shade(blanket, 0.8f));
    // Drawn after the blanket so that the footboard covers its last row, 45, and the ends of the
    // vertical seams there.
    s.fill_rect(0, 45, 32, 3, wp::WOOD);
    s.outline(wp::OUTLINE);
    return image;
}

Image rug() {
    Image image = pen::blank(32, 32);
    Sketch s = pen::whole(image);
    const Color red = Color::hex("a8463c");
    const Color gold = Color::hex("d9a84a");
    const Color cream = Color::hex("efe0bc");
    s.fill_rect(1, 1, 30, 30, red);
    s.outline_rect(3, 3, 26, 26, gold);
    s.outline_rect(5, 5, 22, 22, cream);
    // A diamond in the middle and a row of stitches along the border.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // d counts steps along rows and columns from (15, 15), and equal values form a
            // diamond. Cream fills 0 to 2, blue is the line at 4, gold is 7 and 8; other values
            // keep what is already there. The widest row spans columns 7 to 23, inside the cream
            // border.
            const int d = std::abs(x - 15) + std::abs(y - 15);
            if (d == 7 || d == 8) s.put(x, y, gold);
            else if (d < 3) s.put(x, y, cream);
            else if (d == 4) s.put(x, y, Color::hex("4f7fb8"));
        }
    }
    for (int i = 2; i < 30; i += 2) {
        s.put(i, 0, cream);
        s.put(i, 31, cream);
    }
    return image;
}

Image sunflower() {
    Image image = pen::blank(16, 28);
    Sketch s = pen::whole(image);
    // Clay pot.
    const Color clay = Color::hex("c0643c");
    s.fill_rect(4, 19, 8, 9, clay);
    s.fill_rect(3, 18, 10, 3, Sketch::shade(clay, 1.15f));
    s.fill_rect(4, 21, 8, 1, Sketch::shade(clay, 0.75f));
    s.fill_rect(5, 22, 2, 5, Sketch::shade(clay, 1.12f));
    // Stem and leaves.
    s.vline(8, 9, 18, wp::LEAF_DARK);
    s.vline(7, 12, 18, wp::LEAF);
    s.fill_ellipse(4.5, 14.5, 3.0, 1.6, wp::LEAF);
    s.fill_ellipse(11.5, 12.5, 3.0, 1.6, wp::LEAF_LIGHT);
    // Flower head: petals round a brown heart.
    pen::disc(s, 8, 6.5, 6.0, Color::hex("f2c230"));
    for (int i = 0; i < 16; ++i) {
        // 5 and 16 share no factor, so sixteen steps visit each column once: 0, 5, 10, 15, 4 and
        // so on. The heart is drawn later and covers the light pixels that fall in the middle.
        const int x = (i * 5) % 16;
        if (Sketch::noise(x, i, 5) % 3 == 0) s.put(x, 1 + i % 11, Color::hex("ffe066"));
    }
    pen::disc(s, 8, 6.5, 3.2, Color::hex("7a4a22"));
    s.put(7, 5, Color::hex("9a6232"));
    s.put(9, 7, Color::hex("5a3416"));
    s.outline(wp::OUTLINE);
    return image;
}

Image bench() {
    Image image = pen::blank(32, 16);
    Sketch s = pen::whole(image);
    // Seen from above: the seat boards, the back rail along the top.
    s.fill_rect(0, 1, 32, 4, wp::WOOD_DARK);
    s.hline(0, 31, 1, wp::WOOD);
    boards(s, 1, 6, 30, 9, 3, wp::WOOD_LIGHT);
    // The side pieces begin at row 5, the gap between rail and seat, and so join the two.
    s.fill_rect(2, 5, 3, 10, wp::WOOD_DARK);
    s.fill_rect(27, 5, 3, 10, wp::WOOD_DARK);
    s.outline(wp::OUTLINE);
    return image;
}

Image table() {
    Image image = pen::blank(32, 29);
    Sketch s = pen::whole(image);
    // Workbench: thick top seen a little from above, legs, a shelf, tools.
    boards(s, 1, 6, 30, 9, 3, wp::WOOD_LIGHT);
    s.fill_rect(1, 15, 30, 3, wp::WOOD_DARK);
    s.fill_rect(2, 18, 3, 11, wp::WOOD_DARK);
    s.fill_rect(27, 18, 3, 11, wp::WOOD_DARK);
    s.fill_rect(5, 23, 22, 2, wp::WOOD);
    // Saw and hammer on top, a vice at the right end.
    s.fill_rect(5, 8, 9, 3, wp::IRON);
    for (int x = 5; x < 14; x += 2) s.put(x, 11, wp::IRON_DARK);
    s.fill_rect(14, 8, 3, 3, wp::WOOD_DEEP);
    s.fill_rect(19, 10, 6, 1, wp::WOOD_DEEP);
    s.fill_rect(24, 8, 2, 4, wp::IRON_DARK);
    s.fill_rect(26, 3, 4, 6, wp::IRON_DARK);
    s.fill_rect(27, 2, 2, 2, wp::IRON);
    s.fill_rect(8, 20, 5, 3, wp::WOOD);
    s.outline(wp::OUTLINE);
    return image;
}

Image stool() {
    Image image = pen::blank(16, 20);
    Sketch s = pen::whole(image);
    // A chair: back rest with two slats, seat, legs.
    s.fill_rect(3, 1, 10, 2, wp::WOOD);
    s.fill_rect(3, 1, 2, 10, wp::WOOD_DARK);
    s.fill_rect(11, 1, 2, 10, wp::WOOD_DARK);
    s.fill_rect(6, 3, 1, 7, wp::WOOD);
    s.fill_rect(9, 3, 1, 7, wp::WOOD);
    boards(s, 2, 10, 12, 4, 2, wp::WOOD_LIGHT);
    s.fill_rect(2, 14, 12, 1, wp::WOOD_DARK);
    s.fill_rect(3, 15, 2, 5, wp::WOOD_DARK);
    s.fill_rect(11, 15, 2, 5, wp::WOOD_DARK);
    s.outline(wp::OUTLINE);
    return image;
}

void drawer(Sketch& s, int x, int y, int w, int h) {
    s.fill_rect(x, y, w, h, wp::WOOD);
    s.hline(x, x + w - 1, y, wp::WOOD_LIGHT);
    s.hline(x, x + w - 1, y + h - 1, wp::WOOD_DEEP);
    // With x 2, y 11, w 12 and h 4 the handle covers columns 7 and 8 of row 13. Only an even width
    // centres it.
    s.fill_rect(x + w / 2 - 1, y + h / 2, 2, 1, wp::GOLD);
}

Image dresser() {
    Image image = pen::blank(16, 27);
    Sketch s = pen::whole(image);
    boards(s, 0, 5, 16, 5, 5, wp::WOOD_LIGHT);
    s.fill_rect(1, 10, 14, 15, wp::WOOD_DARK);
    // Drawers start at rows 11, 16 and 21 and are four high, so one dark row of the body shows
    // between them.
    for (int i = 0; i < 3; ++i) drawer(s, 2, 11 + i * 5, 12, 4);
    s.fill_rect(1, 25, 2, 2, wp::WOOD_DEEP);
    s.fill_rect(13, 25, 2, 2, wp::WOOD_DEEP);
    // A small vase on top.
    s.fill_rect(6, 1, 4, 5, Color::hex("5b8fc8"));
    s.put(7, 0, wp::LEAF);
    s.put(8, 0, Color::hex("e05a7a"));
    s.outline(wp::OUTLINE);
    return image;
}

Image wardrobe() {
    Image image = pen::blank(16, 33);
    Sketch s = pen::whole(image);
    s.fill_rect(0, 0, 16, 3, wp::WOOD_LIGHT);
    s.fill_rect(1, 3, 14, 28, wp::WOOD_DARK);
    s.fill_rect(2, 4, 5, 26, wp::WOOD);
    s.fill_rect(9, 4, 5, 26, wp::WOOD);
    s.outline_rect(3, 6, 3, 10, wp::WOOD_DARK);
    s.outline_rect(10, 6, 3, 10, wp::WOOD_DARK);
    s.outline_rect(3, 18, 3, 10, wp::WOOD_DARK);
    s.outline_rect(10, 18, 3, 10, wp::WOOD_DARK);
    // The doors end at column 6 and begin again at 9, so the two knobs sit on the dark strip
    // between them.
    s.put(7, 16, wp::GOLD);
    s.put(8, 16, wp::GOLD);
    s.fill_rect(1, 31, 2, 2, wp::WOOD_DEEP);
    s.fill_rect(13, 31, 2, 2, wp::WOOD_DEEP);
    s.outline(wp::OUTLINE);
    return image;
}

Image forge() {
    Image image = pen::blank(16, 37);
    Sketch s = pen::whole(image);
    // A tall stone stove; its fire mouth sits where the flames are drawn.
    for (int y = 1; y < 37; ++y) {
        for (int x = 1; x < 15; ++x) {
            // Courses are four rows high; odd ones shift by 3, half the six-pixel stone, so
            // upright joints alternate between columns 6 and 12 and columns 3 and 9.
            const int row = y / 4;
            const bool joint = y % 4 == 0 || (x + (row % 2) * 3) % 6 == 0;
            s.put(x, y, joint ? wp::STONE_DARK : (Sketch::noise(x, y, 9) % 5 == 0 ? wp::STONE_LIGHT : wp::STONE));
        }
    }
    s.fill_rect(0, 0, 16, 2, wp::STONE_DARK);
    s.fill_rect(4, 3, 8, 8, wp::COAL);
    s.fill_rect(5, 2, 6, 1, wp::COAL);
    // Each layer is smaller than the one before: dark mouth, embers on rows 8 to 10, then flame on
    // 9 and 10, so an edge of each stays visible.
    s.fill_rect(5, 8, 6, 3, Color::hex("8a2e1a"));
    s.fill_rect(6, 9, 4, 2, wp::FIRE);
    s.fill_rect(2, 12, 12, 2, wp::STONE_LIGHT);
    // Ash door low down.
    s.fill_rect(5, 27, 6, 5, wp::IRON_DARK);
    s.hline(5, 10, 29, wp::COAL);
    s.fill_rect(0, 35, 16, 2, wp::STONE_DARK);
    s.outline(wp::OUTLINE);
    return image;
}

}  // namespace

void paint(Pictures& out) {
    out.push_back({FOLDER + "bed.png", bed()});
    out.push_back({FOLDER + "rug.png", rug()});
    out.push_back({FOLDER + "plant_sunflower.png", sunflower()});
    out.push_back({FOLDER + "bench.png", bench()});
    out.push_back({FOLDER + "table.png", table()});
    out.push_back({FOLDER + "stool.png", stool()});
    out.push_back({FOLDER + "dresser.png", dresser()});
    out.push_back({FOLDER + "wardrobe.png", wardrobe()});
    out.push_back({FOLDER + "forge.png", forge()});
}

}  // namespace furniture_painter
