/*
 * Draws two trees as strips of four swaying frames, and a stump as a single picture. In each tree
 * frame the trunk is painted first and stands still, then the crown goes over its top, shifted by
 * that frame's SWAY value, and the contour closes the shape. The shift grows with height, so the
 * crown bends instead of sliding. Frames 0 and 2 are both upright.
 */
#include "tree_painter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "world_palette.h"

namespace tree_painter {
namespace {

namespace wp = world_palette;
const std::string FOLDER = "assets/licensed/sunnyside/hub/objects/";
constexpr int FRAMES = 4;
// How far the crown's top leans in each frame of the sway.
constexpr std::array<double, FRAMES> SWAY{0.0, 1.0, 0.0, -1.0};

void trunk(Sketch& s, int foot_x, int foot_y, int top) {
    s.ground_shadow(foot_x + 0.5, foot_y + 1.0, 7.0, 2.0);
    // The extra 1 makes foot_y the last row filled. The shadow is laid first so that the trunk
    // stands on it.
    s.fill_rect(foot_x - 2, top, 4, foot_y - top + 1, wp::WOOD_DARK);
    s.vline(foot_x - 2, top, foot_y, wp::WOOD_DEEP);
    s.vline(foot_x, top + 1, foot_y - 1, wp::WOOD);
    s.put(foot_x - 3, foot_y, wp::WOOD_DARK);
    s.put(foot_x + 2, foot_y, wp::WOOD_DARK);
}

// A leafy blob lit from the upper left, leaning `lean` px at its top.
void leaves(Sketch& s, double cx, double cy, double rx, double ry, double lean, int salt) {
    for (int y = 0; y < s.height(); ++y) {
        // Height within the blob, 0 at its bottom and 1 at its top, clamped for rows outside it.
        // With cy 15 and ry 6.5, row 8 gives 1 and takes the full lean, row 21 gives 0 and stays
        // put. Both radii must be above zero.
        const double t = std::clamp((cy + ry - (y + 0.5)) / (2.0 * ry), 0.0, 1.0);
        const double shift = lean * t;
        for (int x = 0; x < s.width(); ++x) {
            const double dx = (x + 0.5 - cx - shift) / rx;
            const double dy = (y + 0.5 - cy) / ry;
            const double d = dx * dx + dy * dy;
            const uint32_t n = Sketch::noise(x, y, salt);
            // A third of the pixels may lie slightly outside the ellipse, which makes the edge
            // ragged.
            if (d > 1.0 + (n % 3 == 0 ? 0.12 : 0.0)) continue;
            // Up and left are bright. At dx and dy of -0.5 the sum is at least 0.65, so the leaf
            // is light; at 0.5 each it runs from -0.65 to -0.33, so noise mixes dark and plain
            // leaves.
            const double light = -dx * 0.5 - dy * 0.8 + (n % 5) * 0.08;
            Color c = wp::LEAF;
            if (light > 0.55) c = wp::LEAF_LIGHT;
            else if (light < -0.45) c = wp::LEAF_DARK;
            s.put(x, y, c);
        }
    }
}

Image leafy_tree() {
    Image image = pen::blank(32 * FRAMES, 34);
    for (int f = 0; f < FRAMES; ++f) {
        Sketch s = pen::frame(image, f, 32);
        trunk(s, 16, 31, 18);
        const double lean = SWAY[static_cast<std::size_t>(f)];
        leaves(s, 10.5, 15.0, 8.0, 6.5, lean, 11);
        leaves(s, 21.5, 15.0, 8.0, 6.5, lean, 12);
        leaves(s, 16.0, 9.5, 11.0, 8.5, lean * 1.3, 13);
        // A few fruit-coloured leaves so the crown is not one green.
        for (int i = 0; i < 6; ++i) {
            const int x = 6 + static_cast<int>(Sketch::noise(i, f, 21) % 20);
            // The 7 keeps the row's noise arguments apart from the column's, since f stays below
            // 4.
            const int y = 5 + static_cast<int>(Sketch::noise(i, f + 7, 21) % 12);
            if (s.get(x, y).a > 0.5f && s.get(x, y).to_hex() != wp::LEAF_DARK.to_hex()) {
                s.put(x, y, Color::hex("a6d46a"));
            }
        }
        s.outline(wp::OUTLINE);
    }
    return image;
}

Image conifer() {
    Image image = pen::blank(28 * FRAMES, 43);
    for (int f = 0; f < FRAMES; ++f) {
        Sketch s = pen::frame(image, f, 28);
        trunk(s, 14, 40, 30);
        const double lean = SWAY[static_cast<std::size_t>(f)];
        // Three tiers, each a wide triangle, the top tier leaning most.
        const std::array<std::array<int, 3>, 3> tiers{{{33, 12, 18}, {24, 10, 10}, {15, 7, 1}}};
        // The lowest tier is drawn first so that each higher one overlaps it. The half width grows
        // from 1 at the top row to 1 + half at the bottom row, 13 for the lowest tier. A tier
        // needs bottom greater than top, or k divides by zero.
        for (std::size_t t = 0; t < tiers.size(); ++t) {
            const int bottom = tiers[t][0];
            const int half = tiers[t][1];
            const int top = tiers[t][2];
            for (int y = top; y <= bottom; ++y) {
                const double k = static_cast<double>(y - top) / (bottom - top);
                const double w = 1.0 + k * half;
                const double cx = 13.5 + lean * (1.0 - y / 43.0) * 1.6;
                for (int x = 0; x < 28; ++x) {
                    const double dx = x + 0.5 - cx;
                    if (std::abs(dx) > w) continue;
                    Color c = wp::PINE;
                    if (dx < -w * 0.35 && y < bottom - 1) c = wp::PINE_LIGHT;
                    // This test comes after the light one and wins, so the last two rows of a tier
                    // are dark across their whole width.
                    if (dx > w * 0.45 || y >= bottom - 1) c = wp::PINE_DARK;
                    if (Sketch::noise(x, y, 31) % 7 == 0) c = Sketch::shade(c, 0.88f);
                    s.put(x, y, c);
                }
            }
        }
        s.outline(wp::OUTLINE);
    }
    return image;
}

Image stump() {
    Image image = pen::blank(16, 16);
    Sketch s = pen::whole(image);
    s.ground_shadow(8, 13.5, 7, 2);
    s.fill_rect(3, 7, 10, 7, wp::WOOD_DARK);
    s.put(2, 13, wp::WOOD_DARK);
    s.put(13, 13, wp::WOOD_DARK);
    s.vline(5, 8, 13, wp::WOOD_DEEP);
    s.vline(10, 8, 12, wp::WOOD_DEEP);
    // Cut face with growth rings.
    s.fill_ellipse(8, 7, 5, 2.6, Color::hex("d8b27a"));
    s.fill_ellipse(8, 7, 3.2, 1.6, Color::hex("c49a62"));
    s.fill_ellipse(8, 7, 1.4, 0.8, Color::hex("d8b27a"));
    s.outline(wp::OUTLINE);
    return image;
}

}  // namespace

void paint(Pictures& out) {
    out.push_back({FOLDER + "spr_deco_tree_01.png", leafy_tree()});
    out.push_back({FOLDER + "spr_deco_tree_02.png", conifer()});
    out.push_back({FOLDER + "stump.png", stump()});
}

}  // namespace tree_painter
