/*
 * Paints the crop sheet and two soil tiles pixel by pixel and appends them to the caller's list
 * with their paths. The sheet is a grid of 16 px cells, with one row per crop and one column per
 * growth stage. The first two stages share a mound with seeds or a sprout, and from stage 2 a
 * painter for each crop takes over. Those painters work in coordinates local to their cell and
 * derive their sizes from the stage, so shapes drawn later cover earlier ones.
 */
#include "crop_painter.h"

#include <cmath>

#include "world_palette.h"

namespace crop_painter {
namespace {

namespace wp = world_palette;
// Too long to be a compile-time constant, this string is built during static initialisation, so
// paint() must not be called from another file's static initialiser.
const std::string FOLDER = "assets/licensed/sunnyside/crops/";

// The order is the row order of the sheet, so moving a name moves its pictures. CROPS must stay
// last because it serves as the row count.
enum Crop { CARROT, POTATO, PUMPKIN, CABBAGE, WHEAT, STRAWBERRY, CROPS };
constexpr int STAGES = 5;

void mound(Sketch& s) {
    s.fill_ellipse(8, 13, 5, 2.2, wp::SOIL_LIGHT);
    s.hline(5, 10, 14, wp::SOIL);
}

void sprout(Sketch& s, Color leaf) {
    s.vline(8, 9, 12, wp::LEAF_DARK);
    s.fill_rect(6, 9, 2, 1, leaf);
    s.fill_rect(9, 8, 2, 1, leaf);
    s.put(5, 8, leaf);
    s.put(11, 7, leaf);
}

// A leaf fan of `n` blades from (8, base) up to `height`, `spread` wide.
void fan(Sketch& s, int base, int height, int spread, int n, Color a, Color b) {
    for (int i = 0; i < n; ++i) {
        // Spreads the blades evenly from -1 (left) to 1 (right). A single blade stands upright,
        // which also avoids dividing zero by zero.
        const double t = n == 1 ? 0.0 : (static_cast<double>(i) / (n - 1) - 0.5) * 2.0;
        const int x1 = 8 + static_cast<int>(std::lround(t * spread));
        // Outer blades end lower than the middle one. For a stage 4 carrot (base 12, height 12,
        // spread 6, five blades) the tips are at x 2, 5, 8, 11, 14 and y 4, 2, 0, 2, 4.
        const int y1 = base - height + static_cast<int>(std::abs(t) * height * 0.35);
        pen::line(s, 8, base, x1, y1, i % 2 ? a : b);
        // A second stroke in the other colour thickens the blade, its tip one pixel further out
        // and one lower.
        pen::line(s, 8 + (t > 0 ? 1 : 0), base, x1 + (t > 0 ? 1 : -1), y1 + 1, i % 2 ? b : a);
    }
}

void carrot(Sketch& s, int stage) {
    const int h = stage * 3;
    fan(s, 12, h, 2 + stage, 3 + stage / 2, wp::LEAF, wp::LEAF_LIGHT);
    // Drawn after the fan so the root covers the foot of the leaves.
    if (stage == 4) {
        s.fill_rect(6, 11, 5, 3, Color::hex("f08a2a"));
        s.hline(7, 9, 14, Color::hex("d06a1a"));
        s.put(7, 12, Color::hex("ffb060"));
    }
}

void potato(Sketch& s, int stage) {
    const double r = 1.5 + stage * 1.1;
    // The centre rises as the radius grows, so the plant gets taller while its foot stays near row
    // 14.
    s.fill_ellipse(8, 12 - r * 0.6, r + 1, r, wp::LEAF_DARK);
    s.fill_ellipse(7, 11 - r * 0.8, r, r * 0.7, wp::LEAF);
    s.put(6, static_cast<int>(10 - r), wp::LEAF_LIGHT);
    if (stage >= 3) {
        s.put(5, static_cast<int>(9 - r * 0.4), Color::hex("f4f0f8"));
        s.put(10, static_cast<int>(8 - r * 0.3), Color::hex("f4f0f8"));
    }
    if (stage == 4) {
        s.fill_ellipse(4.5, 13.5, 2, 1.5, Color::hex("c8a060"));
        s.fill_ellipse(11.5, 13.5, 2, 1.5, Color::hex("c8a060"));
    }
}

void pumpkin(Sketch& s, int stage) {
    pen::line(s, 2, 13, 14, 12, wp::LEAF_DARK);
    s.fill_ellipse(4, 11, 1 + stage * 0.6, 1 + stage * 0.5, wp::LEAF);
    s.fill_ellipse(12, 10, 1 + stage * 0.7, 1 + stage * 0.5, wp::LEAF_LIGHT);
    if (stage >= 3) {
        const double r = stage == 3 ? 2.5 : 4.5;
        const Color body = stage == 3 ? Color::hex("c9b040") : Color::hex("e8842a");
        s.fill_ellipse(8, 13 - r * 0.6, r + 1, r * 0.85, body);
        // The middle rib starts higher and ends one row lower than the side ribs, which follows
        // the round body. At stage 4 they start at rows 6 and 8.
        s.vline(8, static_cast<int>(13 - r * 1.4), 13, Sketch::shade(body, 0.8f));
        s.vline(6, static_cast<int>(13 - r * 1.1), 12, Sketch::shade(body, 0.85f));
        s.vline(10, static_cast<int>(13 - r * 1.1), 12, Sketch::shade(body, 0.85f));
        s.fill_rect(8, static_cast<int>(13 - r * 1.6), 1, 2, wp::LEAF_DARK);
    }
}

void cabbage(Sketch& s, int stage) {
    const double r = 1.5 + stage * 1.3;
    s.fill_ellipse(8, 13 - r * 0.7, r + 1.5, r, Color::hex("5a9a48"));
    s.fill_ellipse(8, 13 - r * 0.8, r * 0.7, r * 0.65, Color::hex("a8d888"));
    if (stage >= 3) {
        pen::line(s, 8, static_cast<int>(13 - r * 1.2), 8, 12, Color::hex("7aba5a"));
        s.put(6, static_cast<int>(12 - r), Color::hex("d0f0b0"));
    }
}

void wheat(Sketch& s, int stage) {
    const Color stalk = stage == 4 ? wp::STRAW_DARK : wp::LEAF;
    const int h = 2 + stage * 3;
    // Ears are three pixels wide, so stalks three columns apart put them side by side without
    // overlap.
    for (const int x : {5, 8, 11}) {
        s.vline(x, 13 - h, 13, stalk);
        s.put(x - 1, 12 - h / 2, stage == 4 ? wp::STRAW : wp::LEAF_LIGHT);
        if (stage >= 3) {
            const Color ear = stage == 4 ? wp::STRAW : Color::hex("b8c860");
            s.fill_rect(x - 1, 13 - h - 1, 3, 4, ear);
            s.put(x, 13 - h - 2, ear);
        }
    }
}

void strawberry(Sketch& s, int stage) {
    const double r = 1.5 + stage * 1.0;
    s.fill_ellipse(6, 12 - r * 0.4, r, r * 0.7, wp::LEAF);
    s.fill_ellipse(10, 12 - r * 0.5, r, r * 0.7, wp::LEAF_DARK);
    s.fill_ellipse(8, 11 - r * 0.6, r * 0.6, r * 0.5, wp::LEAF_LIGHT);
    if (stage >= 3) {
        const Color berry = stage == 3 ? Color::hex("f2f0d0") : Color::hex("e0303a");
        // Only the first pair needs its type spelled out; the bare braces after it take theirs
        // from it.
        for (const auto& [x, y] : {std::pair{4, 12}, {11, 11}, {8, 13}}) {
            s.fill_rect(x, y, 2, 2, berry);
            if (stage == 4) s.put(x, y, Color::hex("ff8080"));
        }
    }
}

Image crops() {
    Image image = pen::blank(16 * STAGES, 16 * CROPS);
    for (int crop = 0; crop < CROPS; ++crop) {
        for (int stage = 0; stage < STAGES; ++stage) {
            // Stage picks the column and crop the row: a stage 3 pumpkin starts at (48, 32).
            Sketch s(image, {stage * 16, crop * 16}, {16, 16});
            if (stage == 0) {
                mound(s);
                s.put(7, 12, Color::hex("e8d8a0"));
                s.put(9, 13, Color::hex("e8d8a0"));
            } else if (stage == 1) {
                mound(s);
                sprout(s, crop == WHEAT ? wp::LEAF_LIGHT : wp::LEAF);
            } else {
                switch (crop) {
                case CARROT: carrot(s, stage); break;
                case POTATO: potato(s, stage); break;
                case PUMPKIN: pumpkin(s, stage); break;
                case CABBAGE: cabbage(s, stage); break;
                case WHEAT: wheat(s, stage); break;
                // A crop added to the enum without its own case would be drawn as a strawberry.
                default: strawberry(s, stage); break;
                }
            }
            // Comes last so that one call deals with the finished cell, whichever branch drew it.
            s.outline(wp::OUTLINE);
        }
    }
    return image;
}

Image soil(bool sown) {
    Image image = pen::blank(16, 16);
    Sketch s = pen::whole(image);
    const Color base = sown ? wp::SOIL_DARK : wp::SOIL;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            Color c = base;
            // About one pixel in eight is lightened and one in eight darkened. On the sown tile
            // the furrow rows below overwrite these speckles.
            const uint32_t n = Sketch::noise(x, y, sown ? 62 : 61) % 8;
            if (n == 0) c = Sketch::shade(base, 1.15f);
            else if (n == 1) c = Sketch::shade(base, 0.85f);
            // Raked furrows across the sown bed.
            if (sown && y % 4 == 1) c = Sketch::shade(wp::SOIL_DARK, 0.75f);
            if (sown && y % 4 == 2) c = wp::SOIL;
            s.put(x, y, c);
        }
    }
    // The edges go over the finished surface, and where two meet in a corner the later stroke
    // wins.
    s.hline(0, 15, 15, Sketch::shade(base, 0.7f));
    s.vline(15, 0, 15, Sketch::shade(base, 0.8f));
    s.hline(0, 15, 0, Sketch::shade(base, 1.12f));
    return image;
}

}  // namespace

void paint(Pictures& out) {
    out.push_back({FOLDER + "crops.png", crops()});
    out.push_back({FOLDER + "soil_00.png", soil(false)});
    out.push_back({FOLDER + "soil_04.png", soil(true)});
}

}  // namespace crop_painter
