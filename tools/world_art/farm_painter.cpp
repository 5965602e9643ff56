/*
 * Draws the yard pieces and appends eight pictures to the caller's list, each under its path in
 * the furniture folder. Each helper makes a blank image, draws on it back to front through a
 * sketch and returns it, so later shapes cover earlier ones and the order of the calls matters.
 * One flag selects between the two states of the nest and of the ore rock, whose common parts come
 * from the same code and therefore line up when one picture replaces the other.
 */
#include "farm_painter.h"

#include <cmath>

#include "world_palette.h"

namespace farm_painter {
namespace {

namespace wp = world_palette;
// Built at run time before main, so paint must not be called from another file's static
// initialiser, where this string may not exist yet.
const std::string FOLDER = "assets/licensed/sunnyside/furniture/";

Image beehive() {
    Image image = pen::blank(16, 20);
    Sketch s = pen::whole(image);
    // Stacked hive boxes under a little roof, the entrance slit at the foot.
    s.fill_rect(0, 1, 16, 4, Color::hex("8a5a3a"));
    s.hline(1, 14, 0, Color::hex("a8744a"));
    const Color box = Color::hex("e3b867");
    // The boxes start at rows 5, 10 and 15, five rows each, so the last ends on row 19, the bottom
    // of the picture.
    for (int i = 0; i < 3; ++i) {
        const int y = 5 + i * 5;
        s.fill_rect(2, y, 12, 5, box);
        s.hline(2, 13, y, Sketch::shade(box, 1.12f));
        s.hline(2, 13, y + 4, Sketch::shade(box, 0.72f));
    }
    s.fill_rect(5, 17, 6, 1, wp::WOOD_DEEP);
    s.fill_rect(3, 19, 10, 1, wp::WOOD_DARK);
    s.outline(wp::OUTLINE);
    return image;
}

// Eight frames side by side. bob holds for two frames (0, 0, 1, 1) and wing peaks every fourth, so
// frames 4 to 7 repeat the motion of 0 to 3.
Image bee() {
    constexpr int FRAMES = 8;
    Image image = pen::blank(16 * FRAMES, 16);
    for (int f = 0; f < FRAMES; ++f) {
        Sketch s = pen::frame(image, f, 16);
        // The body bobs a pixel; the wings beat up and down.
        const int bob = (f / 2) % 2;
        const double wing = std::abs(std::sin(f * 3.14159 / 4.0));
        const Color wings = Color::hex("e8f4ff").with_alpha(0.85f);
        // At frame 0 wing is 0, giving a flat ellipse centred at height 7; at frame 2 it is 1, and
        // the ellipse is twice as tall and centred at 6, bob included.
        s.fill_ellipse(7.0, 5.0 + bob + (1.0 - wing) * 2.0, 2.5, 1.5 + wing * 1.5, wings);
        s.fill_ellipse(9.5, 5.5 + bob + (1.0 - wing) * 2.0, 2.0, 1.2 + wing * 1.2, wings);
        s.fill_ellipse(8.0, 9.0 + bob, 4.0, 3.0, Color::hex("f2c230"));
        s.vline(6, 7 + bob, 11 + bob, Color::hex("2a2218"));
        s.vline(8, 6 + bob, 12 + bob, Color::hex("2a2218"));
        s.fill_ellipse(12.0, 8.5 + bob, 1.8, 1.8, Color::hex("2a2218"));
        s.put(4, 9 + bob, Color::hex("2a2218"));
        s.outline(wp::OUTLINE);
    }
    return image;
}

Image nest(bool eggs) {
    Image image = pen::blank(16, 12);
    Sketch s = pen::whole(image);
    s.fill_ellipse(8, 7.5, 7.5, 4.5, wp::STRAW_DARK);
    s.fill_ellipse(8, 6.5, 5.5, 2.5, Color::hex("8a6a2a"));
    for (int i = 0; i < 14; ++i) {
        const int x = 1 + static_cast<int>(Sketch::noise(i, 1, 4) % 14);
        const int y = 5 + static_cast<int>(Sketch::noise(i, 2, 4) % 6);
        // Recolours only pixels the oval already covers: a straw at (1, 10) would lie outside it
        // and be dropped.
        if (s.get(x, y).a > 0.5f) s.put(x, y, wp::STRAW);
    }
    if (eggs) {
        for (const int x : {5, 8, 11}) {
            s.fill_ellipse(x, 5.5 - (x == 8 ? 1 : 0), 1.8, 2.3, Color::hex("f7efe0"));
            s.put(x - 1, 4 - (x == 8 ? 1 : 0), Color::hex("ffffff"));
        }
    }
    s.outline(wp::OUTLINE);
    return image;
}

void boulder(Sketch& s) {
    s.fill_ellipse(8, 9.5, 7.5, 6.5, wp::STONE);
    s.fill_ellipse(6.5, 7.5, 4.5, 3.5, wp::STONE_LIGHT);
    s.fill_ellipse(10, 13, 5, 2, wp::STONE_DARK);
    s.put(3, 10, wp::STONE_DARK);
    s.put(12, 6, wp::STONE_DARK);
}

Image ore_rock(bool spent) {
    Image image = pen::blank(16, 16);
    Sketch s = pen::whole(image);
    boulder(s);
    if (spent) {
        // Hacked hollows where the seams were.
        s.fill_rect(5, 7, 3, 2, wp::STONE_DARK);
        s.fill_rect(9, 10, 3, 2, wp::STONE_DARK);
        s.put(11, 5, wp::STONE_DEEP);
    } else {
        // Rusty iron seams with bright metal flecks.
        for (const auto& [x, y] : {std::pair{4, 7}, {10, 10}, {9, 4}, {4, 11}}) {
            s.fill_rect(x, y, 2, 2, wp::RUST);
            s.put(x, y, Color::hex("f0b08a"));
        }
        s.fill_rect(6, 8, 2, 1, wp::RUST);
        s.fill_rect(11, 12, 1, 1, wp::RUST);
        // Replaces the bright fleck the loop put on the seam at the same pixel.
        s.put(9, 4, wp::IRON);
    }
    s.outline(wp::OUTLINE);
    return image;
}

Image sign() {
    Image image = pen::blank(16, 20);
    Sketch s = pen::whole(image);
    // Posts go first: the board hides rows 9 to 11 of them and leaves 12 to 19 showing.
    s.fill_rect(2, 9, 2, 11, wp::WOOD_DARK);
    s.fill_rect(12, 9, 2, 11, wp::WOOD_DARK);
    s.fill_rect(0, 1, 16, 11, wp::WOOD);
    s.hline(0, 15, 1, wp::WOOD_LIGHT);
    s.hline(0, 15, 11, wp::WOOD_DEEP);
    // Pinned notes.
    s.fill_rect(2, 3, 5, 6, wp::CLOTH_CREAM);
    s.fill_rect(8, 4, 6, 5, Color::hex("f4e8b0"));
    for (int y = 5; y < 8; y += 2) {
        s.hline(3, 5, y, wp::STONE_DARK);
        s.hline(9, 12, y + 1, wp::STONE_DARK);
    }
    s.put(4, 3, wp::CLOTH_RED);
    s.put(10, 4, wp::CLOTH_RED);
    s.outline(wp::OUTLINE);
    return image;
}

// The one picture here without an outline; columns 0 and 15 stay blank.
Image red_door() {
    Image image = pen::blank(16, 16);
    Sketch s = pen::whole(image);
    const Color red = Color::hex("b8473a");
    s.fill_rect(1, 0, 14, 16, wp::WOOD_DEEP);
    s.fill_rect(2, 1, 12, 15, red);
    for (int x = 5; x < 14; x += 3) s.vline(x, 1, 15, Sketch::shade(red, 0.78f));
    s.hline(2, 13, 4, Sketch::shade(red, 0.7f));
    s.hline(2, 13, 11, Sketch::shade(red, 0.7f));
    s.hline(2, 13, 1, Sketch::shade(red, 1.2f));
    s.fill_rect(11, 8, 2, 2, wp::GOLD);
    return image;
}

}  // namespace

void paint(Pictures& out) {
    // The hive is stored as crate.png, so that name does not show a crate.
    out.push_back({FOLDER + "crate.png", beehive()});
    out.push_back({FOLDER + "bee.png", bee()});
    out.push_back({FOLDER + "nest_full.png", nest(true)});
    out.push_back({FOLDER + "nest_empty.png", nest(false)});
    out.push_back({FOLDER + "ore_rock.png", ore_rock(false)});
    out.push_back({FOLDER + "ore_rock_spent.png", ore_rock(true)});
    out.push_back({FOLDER + "sign.png", sign()});
    out.push_back({FOLDER + "door_red.png", red_door()});
}

}  // namespace farm_painter
