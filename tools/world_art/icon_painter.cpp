/*
 * Draws nine 16 x 16 interface icons in code and appends each, with its file path, to the caller's
 * picture list. Each private function makes a blank image, draws on it through a Sketch covering
 * all of it, and returns it; paint is the one entry point and pairs the results with file names.
 * Later shapes go over earlier ones, so the order of calls is part of the picture, and the dark
 * outline comes last.
 */
#include "icon_painter.h"

#include "world_palette.h"

namespace icon_painter {
namespace {

namespace wp = world_palette;
// Joined to the bare file names by plain concatenation, so the trailing slash must stay.
const std::string FOLDER = "assets/licensed/sunnyside/ui/";
const Color OUT = Color::hex("140f0c");

Image sword() {
    Image image = pen::blank(16, 16);
    Sketch s = pen::whole(image);
    // Blade from the lower left to the upper right, crossguard and grip.
    for (int i = 0; i < 9; ++i) {
        // Three parallel diagonals with no shared pixel: for i = 0 they start at (5, 10), (6, 10)
        // and (6, 11), for i = 8 they end at (13, 2), (14, 2) and (14, 3).
        s.put(5 + i, 10 - i, wp::IRON);
        s.put(6 + i, 10 - i, Color::hex("e8eef4"));
        s.put(6 + i, 11 - i, wp::IRON_DARK);
    }
    pen::line(s, 2, 9, 6, 13, wp::GOLD_MID);
    pen::line(s, 3, 9, 7, 13, wp::GOLD_DARK);
    pen::line(s, 2, 14, 4, 12, wp::WOOD);
    s.put(1, 15, wp::GOLD);
    s.outline(OUT);
    return image;
}

Image look() {
    Image image = pen::blank(16, 16);
    Sketch s = pen::whole(image);
    s.fill_ellipse(8, 8, 7.5, 4.5, Color::hex("f4f0e4"));
    pen::disc(s, 8, 8, 3.2, Color::hex("4f8fd0"));
    pen::disc(s, 8, 8, 1.6, Color::hex("1a1a22"));
    s.put(7, 6, Color::hex("ffffff"));
    s.outline(OUT);
    return image;
}

Image bag() {
    Image image = pen::blank(16, 16);
    Sketch s = pen::whole(image);
    s.fill_rect(4, 1, 8, 3, wp::WOOD_DARK);
    s.fill_rect(6, 2, 4, 2, Color::hex("00000000"));
    s.fill_ellipse(8, 10, 6.5, 5.5, Color::hex("b07840"));
    s.fill_rect(3, 5, 10, 4, Color::hex("c89050"));
    s.hline(3, 12, 8, wp::WOOD_DARK);
    s.fill_rect(7, 8, 2, 3, wp::GOLD_MID);
    s.fill_rect(4, 11, 3, 3, Color::hex("9a6634"));
    s.outline(OUT);
    return image;
}

Image book() {
    Image image = pen::blank(16, 16);
    Sketch s = pen::whole(image);
    s.fill_rect(3, 1, 10, 14, Color::hex("8e3a33"));
    s.fill_rect(3, 1, 2, 14, Color::hex("6a2a26"));
    // The page edges overlap the cover's last column, 12, and stand out by one; being two rows
    // shorter, they leave the cover showing above and below.
    s.fill_rect(12, 2, 2, 12, wp::CLOTH_CREAM);
    s.outline_rect(6, 4, 5, 4, wp::GOLD_MID);
    s.hline(6, 10, 10, wp::GOLD_DARK);
    s.outline(OUT);
    return image;
}

Image heart() {
    Image image = pen::blank(16, 16);
    Sketch s = pen::whole(image);
    const Color red = Color::hex("e0404a");
    pen::disc(s, 5, 6, 3.6, red);
    pen::disc(s, 11, 6, 3.6, red);
    // Each row loses a pixel on both sides, from columns 1 to 14 at y = 6 to columns 7 to 8 at y =
    // 12, which draws the two discs together into a point.
    for (int y = 6; y < 15; ++y) s.hline(1 + (y - 6), 14 - (y - 6), y, red);
    s.put(4, 4, Color::hex("ffb0b0"));
    s.put(5, 4, Color::hex("ffb0b0"));
    s.put(4, 5, Color::hex("ff8a8a"));
    s.outline(OUT);
    return image;
}

Image scroll() {
    Image image = pen::blank(16, 16);
    Sketch s = pen::whole(image);
    s.fill_rect(3, 3, 10, 10, Color::hex("f0e0b0"));
    s.fill_rect(2, 1, 12, 3, Color::hex("d8c080"));
    s.fill_rect(2, 12, 12, 3, Color::hex("d8c080"));
    s.hline(2, 13, 2, Color::hex("e8d498"));
    for (int y = 5; y < 11; y += 2) s.hline(5, 10 - (y == 9 ? 2 : 0), y, wp::WOOD_DARK);
    s.outline(OUT);
    return image;
}

Image bubble() {
    Image image = pen::blank(16, 16);
    Sketch s = pen::whole(image);
    s.fill_ellipse(8, 7, 7.5, 5.5, Color::hex("f4f0e4"));
    // The tail covers columns 3 to 5 on row 11, 3 to 4 on row 12 and column 3 alone on row 13, so
    // its left edge is straight.
    for (int i = 0; i < 3; ++i) s.hline(3, 5 - i, 11 + i, Color::hex("f4f0e4"));
    for (const int x : {5, 8, 11}) s.put(x, 7, Color::hex("3a2a1a"));
    s.outline(OUT);
    return image;
}

Image hammer() {
    Image image = pen::blank(16, 16);
    Sketch s = pen::whole(image);
    // An upright claw hammer: the handle and a broad iron head across it.
    s.fill_rect(7, 6, 3, 9, wp::WOOD);
    s.vline(9, 6, 14, wp::WOOD_DARK);
    s.fill_rect(2, 2, 12, 5, wp::IRON);
    s.hline(2, 13, 2, Color::hex("e8eef4"));
    s.hline(2, 13, 6, wp::IRON_DARK);
    s.fill_rect(1, 3, 2, 3, wp::IRON_DARK);
    s.put(14, 1, wp::IRON);
    s.put(14, 7, wp::IRON);
    s.outline(OUT);
    return image;
}

Image map() {
    Image image = pen::blank(16, 16);
    Sketch s = pen::whole(image);
    // Three folded panels, the middle one shaded, a path and a red cross.
    s.fill_rect(1, 3, 5, 11, Color::hex("f0e0b0"));
    s.fill_rect(6, 2, 5, 11, Color::hex("d8c48e"));
    s.fill_rect(11, 3, 4, 11, Color::hex("f0e0b0"));
    s.fill_rect(2, 5, 3, 3, Color::hex("8fc35f"));
    s.fill_rect(12, 9, 2, 3, Color::hex("5bb4e6"));
    // Integer division lifts the path in steps: x = 3 gives row 11, 5 and 7 give row 10, 9 and 11
    // give row 9.
    for (int x = 3; x < 12; x += 2) s.put(x, 11 - (x / 4), wp::WOOD_DARK);
    s.put(12, 5, Color::hex("d03030"));
    s.put(13, 6, Color::hex("d03030"));
    s.put(13, 4, Color::hex("d03030"));
    s.put(11, 6, Color::hex("d03030"));
    s.outline(OUT);
    return image;
}

}  // namespace

void paint(Pictures& out) {
    out.push_back({FOLDER + "sword.png", sword()});
    out.push_back({FOLDER + "look.png", look()});
    out.push_back({FOLDER + "bag.png", bag()});
    // Some file names differ from the function that draws them: the book is menu.png, the scroll
    // quest.png, the bubble chat.png and the hammer build.png.
    out.push_back({FOLDER + "menu.png", book()});
    out.push_back({FOLDER + "heart.png", heart()});
    out.push_back({FOLDER + "quest.png", scroll()});
    out.push_back({FOLDER + "chat.png", bubble()});
    out.push_back({FOLDER + "build.png", hammer()});
    out.push_back({FOLDER + "map.png", map()});
}

}  // namespace icon_painter
