/*
 * Draws cut stone pieces and a round boat, and appends them with their paths to the caller's list.
 * The stones are flat fills that speckle then roughens, so it has to run after the fills it works
 * on. Both boat pictures share coracle, which paints the hull at a fixed place in a frame 48 wide
 * and takes the oars and the bobbing as arguments. Every picture gets its contour last.
 */
#include "stone_painter.h"

#include <cmath>

#include "world_palette.h"

namespace stone_painter {
namespace {

namespace wp = world_palette;
const std::string FOLDER = "assets/licensed/sunnyside/hub/objects/";
const Color RUNE = Color::hex("7fd6e8");

void speckle(Sketch& s, int x0, int y0, int w, int h, int salt) {
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            // Of the nine possible remainders, 0 darkens the pixel, 1 lightens it and the rest
            // leave it alone. Transparent pixels are skipped, so the area may reach past the
            // stone. The salt gives each picture its own pattern.
            const uint32_t n = Sketch::noise(x, y, salt) % 9;
            if (s.get(x, y).a < 0.5f) continue;
            if (n == 0) s.put(x, y, Sketch::shade(s.get(x, y), 0.85f));
            else if (n == 1) s.put(x, y, Sketch::shade(s.get(x, y), 1.08f));
        }
    }
}

Image block() {
    Image image = pen::blank(16, 16);
    Sketch s = pen::whole(image);
    // A cut cube: lit top face, darker front face with a crack.
    s.fill_rect(0, 0, 16, 6, wp::STONE_LIGHT);
    s.fill_rect(0, 6, 16, 10, wp::STONE);
    s.hline(0, 15, 6, wp::STONE_DARK);
    s.fill_rect(0, 14, 16, 2, wp::STONE_DARK);
    pen::line(s, 10, 7, 12, 10, wp::STONE_DARK);
    pen::line(s, 12, 10, 11, 13, wp::STONE_DARK);
    speckle(s, 0, 0, 16, 16, 51);
    s.outline(wp::OUTLINE);
    return image;
}

Image stele() {
    Image image = pen::blank(16, 14);
    Sketch s = pen::whole(image);
    s.fill_rect(0, 11, 16, 3, wp::STONE_DARK);
    s.fill_rect(2, 2, 12, 10, wp::STONE);
    s.fill_rect(3, 1, 10, 1, wp::STONE);
    s.fill_rect(5, 0, 6, 1, wp::STONE);
    s.fill_rect(2, 2, 2, 9, wp::STONE_LIGHT);
    // Columns 2 to 13 and rows 0 to 11 take in the slab but not the foot below it. The runes come
    // afterwards so that their colour stays even.
    speckle(s, 2, 0, 12, 12, 52);
    // Carved runes glowing faintly.
    pen::line(s, 5, 3, 5, 9, RUNE);
    pen::line(s, 5, 3, 7, 5, RUNE);
    pen::line(s, 9, 3, 11, 6, RUNE);
    pen::line(s, 11, 6, 9, 9, RUNE);
    s.hline(7, 9, 8, RUNE);
    s.outline(wp::OUTLINE);
    return image;
}

Image pedestal() {
    Image image = pen::blank(16, 12);
    Sketch s = pen::whole(image);
    s.fill_rect(1, 0, 14, 3, wp::STONE_LIGHT);
    s.hline(1, 14, 2, wp::STONE);
    s.fill_rect(4, 3, 8, 6, wp::STONE);
    s.vline(5, 3, 8, wp::STONE_LIGHT);
    s.vline(10, 3, 8, wp::STONE_DARK);
    s.fill_rect(2, 9, 12, 3, wp::STONE_DARK);
    s.hline(2, 13, 9, wp::STONE);
    speckle(s, 0, 0, 16, 12, 53);
    s.outline(wp::OUTLINE);
    return image;
}

// The round boat from above: a woven rim, the hull's inside, a bench across
// it and two oars whose blades swing with `stroke` (-1 back to 1 forward;
// nothing draws them shipped).
void coracle(Sketch& s, double stroke, bool oars, int bob) {
    const double cx = 24;
    const double cy = 19 + bob;
    if (oars) {
        for (const int side : {-1, 1}) {
            // The swing moves the blade up or down by as much as 6 rows, and the oar reaches 2
            // columns less at full swing than at rest. With stroke 1 and bob 0 the right oar ends
            // at (43, 24) and the left at (5, 24). The hull is filled afterwards and hides the
            // inner ends.
            const double a = stroke * 0.6;
            const int x0 = static_cast<int>(cx + side * 10);
            const int y0 = static_cast<int>(cy - 1);
            const int x1 = static_cast<int>(cx + side * (21 - std::abs(stroke) * 2));
            const int y1 = static_cast<int>(cy - 1 + a * 10);
            pen::line(s, x0, y0, x1, y1, wp::WOOD_LIGHT);
            s.fill_ellipse(x1 + 0.5, y1 + 0.5, 2.0, 2.8, wp::WOOD);
        }
    }
    s.fill_ellipse(cx, cy, 15, 12, wp::WOOD_DARK);
    s.fill_ellipse(cx, cy - 0.5, 13, 10, Color::hex("b98a55"));
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            const double dx = (x + 0.5 - cx) / 15.0;
            const double dy = (y + 0.5 - cy) / 12.0;
            // d is 1 on the hull's edge, so the band above 0.72 is roughly the outer 15 percent of
            // the radius. One pixel in three along each row gives slanted strands.
            const double d = dx * dx + dy * dy;
            if (d <= 1.0 && d > 0.72 && (x + y) % 3 == 0) s.put(x, y, wp::WOOD);
        }
    }
    s.fill_ellipse(cx, cy + 1.5, 10, 7, Color::hex("6a4a2e"));
    s.fill_rect(static_cast<int>(cx) - 11, static_cast<int>(cy) + 2, 22, 3, wp::WOOD_LIGHT);
    s.hline(static_cast<int>(cx) - 11, static_cast<int>(cx) + 10, static_cast<int>(cy) + 4, wp::WOOD_DARK);
}

Image rowing_boat() {
    constexpr int FRAMES = 4;
    // The oars go from fully back to fully forward and return, so frame 3 leads into frame 0. The
    // ripples are blended before the boat, which leaves them visible only outside it.
    constexpr double STROKES[FRAMES] = {-1.0, -0.3, 1.0, 0.3};
    Image image = pen::blank(48 * FRAMES, 37);
    for (int f = 0; f < FRAMES; ++f) {
        Sketch s = pen::frame(image, f, 48);
        // A ring of ripples the hull pushes out, wider on the pull.
        s.blend_ellipse(24, 21 + f % 2, 17 + (f == 2 ? 1 : 0), 13, Color::hex("ffffff").with_alpha(0.25f));
        coracle(s, STROKES[f], true, f % 2);
        s.outline(wp::OUTLINE);
    }
    return image;
}

Image moored_boat() {
    Image image = pen::blank(48, 37);
    Sketch s = pen::whole(image);
    coracle(s, 0.0, false, 0);
    // The oars shipped inside, a mooring rope to the north.
    pen::line(s, 15, 17, 33, 15, wp::WOOD_LIGHT);
    pen::line(s, 15, 18, 33, 16, wp::WOOD);
    // The rope starts at row 7, the top of the hull when bob is 0.
    pen::line(s, 24, 7, 27, 0, Color::hex("d8c08a"));
    s.outline(wp::OUTLINE);
    return image;
}

}  // namespace

void paint(Pictures& out) {
    out.push_back({FOLDER + "rock.png", block()});
    out.push_back({FOLDER + "stele.png", stele()});
    out.push_back({FOLDER + "pedestal.png", pedestal()});
    out.push_back({FOLDER + "spr_deco_coracle.png", rowing_boat()});
    out.push_back({FOLDER + "spr_deco_coracle_land.png", moored_boat()});
}

}  // namespace stone_painter
