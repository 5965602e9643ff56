#include "frame_painter.h"

#include <algorithm>
#include <cmath>

#include "world_palette.h"

namespace frame_painter {
namespace {

namespace wp = world_palette;
const std::string FOLDER = "assets/ui/dabrel/";

// Distance of a pixel centre outside a rounded rectangle inset by `inset`
// from the picture's edge: 0 or less inside. Only the corners are rounded,
// so everything between them stays flat and stretches cleanly.
double outside(int x, int y, int w, int h, int inset, double radius) {
    const double px = x + 0.5;
    const double py = y + 0.5;
    const double left = inset + radius;
    const double right = w - inset - radius;
    const double top = inset + radius;
    const double bottom = h - inset - radius;
    const double dx = px < left ? left - px : (px > right ? px - right : 0.0);
    const double dy = py < top ? top - py : (py > bottom ? py - bottom : 0.0);
    return std::hypot(dx, dy) - radius;
}

// Fills the rounded rectangle inset by `inset` with colour c.
void rounded(Sketch& s, int inset, double radius, Color c) {
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            if (outside(x, y, s.width(), s.height(), inset, radius) <= 0.0) s.put(x, y, c);
        }
    }
}

Image panel() {
    Image image = pen::blank(48, 48);
    Sketch s = pen::whole(image);
    rounded(s, 0, 6, wp::INK_OUTLINE);
    rounded(s, 1, 5, Color::hex("b9c7b0"));
    rounded(s, 2, 4, Color::hex("2c463c"));
    rounded(s, 3, 3, Color::hex("24392f"));
    // A faint inner highlight along the top edge, flat along its length.
    s.hline(5, 42, 3, Color::hex("38564a"));
    return image;
}

Image window() {
    Image image = pen::blank(64, 64);
    Sketch s = pen::whole(image);
    rounded(s, 0, 8, Color::hex("140f0c"));
    rounded(s, 1, 7, Color::hex("8a6038"));
    rounded(s, 3, 5, Color::hex("c9a063"));
    rounded(s, 4, 4, Color::hex("5e3f24"));
    rounded(s, 6, 3, Color::hex("1f332b"));
    rounded(s, 7, 2, Color::hex("22372e"));
    s.hline(9, 54, 7, Color::hex("33503f"));
    // Gold studs in the four corners.
    for (const int cx : {5, 58}) {
        for (const int cy : {5, 58}) {
            pen::disc(s, cx + 0.5, cy + 0.5, 2.6, wp::GOLD_DARK);
            pen::disc(s, cx + 0.5, cy + 0.5, 1.6, wp::GOLD);
            s.put(cx, cy, Color::hex("fff3cf"));
        }
    }
    return image;
}

enum class Press { UP, DOWN, DULL };

Image button(Press press) {
    Image image = pen::blank(48, 48);
    Sketch s = pen::whole(image);
    const bool dull = press == Press::DULL;
    const Color face = dull ? Color::hex("b3a993") : Color::hex("ead6a6");
    const Color light = dull ? Color::hex("c4bba8") : Color::hex("f8ecc8");
    const Color shade = dull ? Color::hex("8f8674") : Color::hex("c9a66c");
    const Color rim = dull ? Color::hex("5e564a") : Color::hex("6b4428");
    rounded(s, 0, 5, Color::hex("2b1e18"));
    rounded(s, 1, 4, rim);
    rounded(s, 2, 3, shade);
    if (press == Press::DOWN) {
        // Pushed in: the shadow sits along the top, the face lower down.
        for (int y = 5; y < 44; ++y) s.hline(3, 44, y, face);
        s.hline(3, 44, 3, Sketch::shade(shade, 0.8f));
        s.hline(3, 44, 4, shade);
    } else {
        // Raised: a light top lip and a thick lower edge.
        for (int y = 3; y < 41; ++y) s.hline(3, 44, y, face);
        s.hline(4, 43, 3, light);
        s.hline(3, 44, 41, shade);
        s.hline(3, 44, 42, Sketch::shade(shade, 0.85f));
    }
    return image;
}

Image ring(Color ring_colour, Color ring_light) {
    Image image = pen::blank(64, 64);
    Sketch s = pen::whole(image);
    pen::disc(s, 32, 32, 32, Color::hex("140f0c"));
    pen::disc(s, 32, 32, 31, Sketch::shade(ring_colour, 0.65f));
    pen::disc(s, 32, 32, 30, ring_colour);
    // The ring's upper half catches the light.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const double d = std::hypot(x + 0.5 - 32, y + 0.5 - 32);
            if (d < 30 && d > 26 && y < 26) s.put(x, y, ring_light);
        }
    }
    pen::disc(s, 32, 32, 26, Sketch::shade(ring_colour, 0.55f));
    pen::disc(s, 32, 32, 25, Color::hex("2c463c"));
    pen::disc(s, 32, 33, 24, Color::hex("24392f"));
    return image;
}

Image slot(bool gold) {
    Image image = pen::blank(48, 48);
    Sketch s = pen::whole(image);
    rounded(s, 0, 5, Color::hex("140f0c"));
    rounded(s, 1, 4, gold ? wp::GOLD_MID : Color::hex("5e7266"));
    if (gold) rounded(s, 2, 3, wp::GOLD);
    rounded(s, gold ? 3 : 2, 3, Color::hex("1a2a23"));
    // Recessed: a dark inner shadow along the top, a light lip at the foot.
    const int in = gold ? 4 : 3;
    for (int y = in; y < 48 - in; ++y) s.hline(in, 47 - in, y, Color::hex("203128"));
    s.hline(in, 47 - in, in, Color::hex("121d18"));
    s.hline(in, 47 - in, in + 1, Color::hex("17241e"));
    s.hline(in, 47 - in, 47 - in, Color::hex("33493e"));
    return image;
}

}  // namespace

void paint(Pictures& out) {
    out.push_back({FOLDER + "panel.png", panel()});
    out.push_back({FOLDER + "window.png", window()});
    out.push_back({FOLDER + "button.png", button(Press::UP)});
    out.push_back({FOLDER + "button_pressed.png", button(Press::DOWN)});
    out.push_back({FOLDER + "button_disabled.png", button(Press::DULL)});
    out.push_back({FOLDER + "ring_gold.png", ring(wp::GOLD_MID, wp::GOLD)});
    out.push_back({FOLDER + "ring_blue.png", ring(Color::hex("4f8fd0"), Color::hex("8cc4f0"))});
    out.push_back({FOLDER + "slot.png", slot(false)});
    out.push_back({FOLDER + "slot_gold.png", slot(true)});
}

}  // namespace frame_painter
