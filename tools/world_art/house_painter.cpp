/*
 * Draws each house of a fixed table as one picture and appends it to the caller's list, named
 * after the model's id. paint_model divides the picture at the eave, wall below and roof above,
 * and calls the helpers from back to front. Wall, windows and door come first and the roof is laid
 * over the wall's top row, so changing the order would let the wall cut into the eaves. The
 * choices come from the Model entry, which the helpers read but do not change.
 */
#include "house_painter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "world_palette.h"

namespace house_painter {
namespace {

namespace wp = world_palette;

enum class Wall { PLASTER, PLANKS, STONE, BRICK, TIMBER };
enum class Roof { SIDE, GABLE };

// Sizes are in pixels. wall_height must be smaller than height, since the rest is the roof and the
// gable roof divides by that remainder. Colours are hex strings without a hash sign. An entry left
// empty in the table would have a null id and break the path built in paint.
struct Model {
    const char* id;
    int width;
    int height;
    // Centre of the doorway. It counts even when painted_door is false, since windows keep clear
    // of it either way.
    int door_column;
    bool painted_door;
    int wall_height;
    Wall wall;
    Roof roof;
    const char* wall_colour;
    const char* roof_colour;
    const char* shutter_colour;
    // Side roofs have places for two; a gable roof draws one for any number above zero.
    int chimneys;
};

// Wall heights leave the roof about half the picture, as a village seen from
// above and a little in front shows it; the two-storey houses get room for a
// second row of windows.
constexpr std::array<Model, 12> MODELS{{
    {"cabane", 32, 43, 16, true, 21, Wall::PLANKS, Roof::GABLE, "a8774a", "7a5538", "6b4428", 0},
    {"maison_verte", 48, 54, 32, true, 25, Wall::PLASTER, Roof::SIDE, "d3e6b8", "4f8a45", "3d6e36", 1},
    {"maison_rose", 48, 54, 32, true, 25, Wall::PLASTER, Roof::SIDE, "f2d2d4", "b5566c", "8e3f54", 1},
    {"maison_pignon", 48, 73, 24, false, 36, Wall::TIMBER, Roof::GABLE, "eadcba", "5e5b70", "6b4428", 1},
    {"maison_bleue", 64, 54, 32, true, 25, Wall::PLASTER, Roof::SIDE, "cddde9", "3f6fa8", "345d8c", 1},
    {"maison_bleue_haute", 64, 64, 31, true, 31, Wall::PLASTER, Roof::SIDE, "c4d7e6", "35609a", "2c4f80", 2},
    {"maison_rouge", 64, 70, 16, true, 31, Wall::PLASTER, Roof::SIDE, "efe3c8", "b0443a", "8e3a33", 1},
    {"maison_rouge_haute", 64, 80, 32, false, 39, Wall::BRICK, Roof::GABLE, "b7604a", "7e3530", "efe3c8", 1},
    {"maison_verte_haute", 64, 80, 32, false, 39, Wall::TIMBER, Roof::GABLE, "dbe8c4", "3d7a44", "3d6e36", 1},
    {"maison_orange", 80, 70, 16, true, 31, Wall::PLASTER, Roof::SIDE, "f4dbb2", "d9772f", "a85a26", 2},
    {"longere_rouge", 80, 54, 40, false, 25, Wall::STONE, Roof::SIDE, "b9b2a4", "a9473c", "7e3530", 2},
    {"maison_violette", 80, 86, 48, true, 41, Wall::PLASTER, Roof::SIDE, "ece4d4", "7a4f9a", "5e3a7a", 2},
}};

constexpr int FOUNDATION = 2;

void paint_wall(Sketch& s, const Model& m, int top, int left, int right) {
    const Color base = Color::hex(m.wall_colour);
    const int bottom = m.height - 1;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            Color c = base;
            const uint32_t n = Sketch::noise(x, y, 7);
            switch (m.wall) {
            case Wall::PLASTER:
                if (n % 11 == 0) c = Sketch::shade(base, 0.94f);
                break;
            case Wall::PLANKS:
                // Boards are four rows high. Within a board the end joints are 13 columns apart,
                // and each board down moves them 3 columns: 0, then 3 (3 * 7 + 5 = 26), then 6 (6
                // * 7 + 10 = 52).
                if ((y - top) % 4 == 3) c = Sketch::shade(base, 0.72f);
                else if ((x * 7 + (y - top) / 4 * 5) % 13 == 0) c = Sketch::shade(base, 0.82f);
                else if (n % 9 == 0) c = Sketch::shade(base, 1.06f);
                break;
            case Wall::STONE: {
                const int row = (y - top) / 4;
                const int off = row % 2 ? 3 : 0;
                if ((y - top) % 4 == 3 || (x + off) % 6 == 0) c = Sketch::shade(base, 0.75f);
                else if (n % 5 == 0) c = Sketch::shade(base, 1.07f);
                break;
            }
            case Wall::BRICK: {
                const int row = (y - top) / 3;
                const int off = row % 2 ? 2 : 0;
                if ((y - top) % 3 == 2 || (x + off) % 5 == 0) c = Sketch::shade(base, 0.78f);
                else if (n % 7 == 0) c = Sketch::shade(base, 1.08f);
                break;
            }
            case Wall::TIMBER:
                if (n % 13 == 0) c = Sketch::shade(base, 0.95f);
                break;
            }
            s.put(x, y, c);
        }
    }
    if (m.wall == Wall::TIMBER) {
        // Half-timbering: a beam along the floor line, one under the eaves
        // and posts at the corners and every dozen pixels.
        const Color beam = wp::WOOD_DARK;
        s.fill_rect(left, top, right - left + 1, 2, beam);
        const int floor_line = top + (bottom - top) / 2 - 1;
        s.fill_rect(left, floor_line, right - left + 1, 2, beam);
        for (int x = left; x <= right; x += 12) s.fill_rect(x, top, 2, bottom - top + 1, beam);
        s.fill_rect(right - 1, top, 2, bottom - top + 1, beam);
        // One brace for each full bay, in the upper half only. In maison_pignon, where left is 2
        // and right is 45, posts stand at 2, 14, 26 and 38; the bay after 38 is too narrow, so
        // three braces are drawn.
        for (int x = left; x + 12 <= right; x += 12) {
            pen::line(s, x + 2, floor_line - 1, x + 11, top + 2, beam);
        }
    } else {
        // Corner posts and the shadow the eaves cast on the wall's top.
        const Color post = Sketch::shade(base, 0.78f);
        s.fill_rect(left, top, 2, bottom - top + 1, post);
        s.fill_rect(right - 1, top, 2, bottom - top + 1, post);
    }
    s.blend_rect(left, top, right - left + 1, 2, Color::black().with_alpha(0.25f));
    // Stone footing.
    for (int x = left; x <= right; ++x) {
        for (int y = bottom - FOUNDATION + 1; y <= bottom; ++y) {
            s.put(x, y, (x + y) % 5 == 0 ? wp::STONE_DARK : wp::STONE);
        }
    }
}

void paint_window(Sketch& s, int x, int y, int w, int h, Color shutter) {
    s.fill_rect(x - 1, y - 1, w + 2, h + 2, wp::WOOD_DEEP);
    s.fill_rect(x, y, w, h, Color::hex("4f7fa8"));
    s.fill_rect(x, y, w, 1, Color::hex("8ec2e6"));
    s.put(x + 1, y + 1, Color::hex("d6eefa"));
    s.vline(x + w / 2, y, y + h - 1, wp::WOOD_DEEP);
    s.hline(x, x + w - 1, y + h / 2, wp::WOOD_DEEP);
    s.fill_rect(x - 3, y - 1, 2, h + 2, shutter);
    s.fill_rect(x + w + 1, y - 1, 2, h + 2, shutter);
    // A flower box under the sill, as the village's own houses have.
    s.fill_rect(x - 1, y + h + 1, w + 2, 2, wp::WOOD);
    // Colours alternate only if x - 1 is odd: from 7, the columns 7, 9, 11 and 13 give green, red,
    // green, red. An even start would make them all green. The callers here pass an even x.
    for (int i = x - 1; i <= x + w; i += 2) s.put(i, y + h + 1, i % 4 == 1 ? Color::hex("d0453a") : Color::hex("5f9e4a"));
}

void paint_door(Sketch& s, int column, int bottom) {
    const int x = column - 5;
    const int w = 10;
    const int h = 15;
    const int y = bottom - h + 1;
    s.fill_rect(x - 1, y, w + 2, h, wp::WOOD_DEEP);
    s.fill_rect(x, y + 1, w, h - 1, wp::WOOD);
    s.put(x, y + 1, wp::WOOD_DEEP);
    s.put(x + w - 1, y + 1, wp::WOOD_DEEP);
    for (int i = x + 2; i < x + w; i += 3) s.vline(i, y + 2, bottom, wp::WOOD_DARK);
    s.fill_rect(x + w - 3, y + 8, 1, 2, wp::GOLD);
    s.fill_rect(x - 2, bottom, w + 4, 1, wp::STONE_LIGHT);
}

// Windows fill the wall evenly, kept clear of the doorway (its 16 px plain
// wall must stay free when the game lays its own door there).
void paint_windows(Sketch& s, const Model& m, int wall_top, int left, int right) {
    const Color shutter = Color::hex(m.shutter_colour);
    const int bottom = m.height - 1;
    const int storeys = m.wall_height >= 34 ? 2 : 1;
    const int ww = 6;
    const int wh = 6;
    for (int storey = 0; storey < storeys; ++storey) {
        const int y = storeys == 1 ? wall_top + 6 : (storey == 0 ? wall_top + 5 : bottom - 13);
        // Shutters included, a window spans x - 3 to x + 8, twelve columns, so a step of 14 leaves
        // two free.
        for (int x = left + 6; x + ww + 5 <= right; x += 14) {
            // Upper windows may sit over the door. For maison_verte, width 48 and door_column 32,
            // x = 8 passes because 17 < 23, x = 22 fails both tests (31 < 23 and 19 > 40), and 36
            // runs past the wall, so one window is drawn.
            const bool clear = storey == 0 && storeys == 2 ? true : (x + ww + 3 < m.door_column - 9 || x - 3 > m.door_column + 8);
            if (!clear) continue;
            paint_window(s, x, y, ww, wh, shutter);
        }
    }
    if (storeys == 2 && m.roof == Roof::SIDE) return;
}

void paint_chimney(Sketch& s, int x, int top, int base) {
    s.fill_rect(x, top, 5, base - top, Color::hex("9a4a3c"));
    for (int y = top + 2; y < base; y += 3) s.hline(x, x + 4, y, Color::hex("7a3a30"));
    s.fill_rect(x - 1, top, 7, 2, wp::STONE_DARK);
}

void shingle(Sketch& s, int x, int y, int row_top, Color roof) {
    // y must not lie above row_top: a negative remainder would miss the test for the shadow row.
    const int row = (y - row_top) / 3;
    const int off = row % 2 ? 2 : 0;
    Color c = roof;
    if ((y - row_top) % 3 == 2) c = Sketch::shade(roof, 0.72f);
    else if ((x + off) % 4 == 0) c = Sketch::shade(roof, 0.84f);
    else if ((y - row_top) % 3 == 0) c = Sketch::shade(roof, 1.12f);
    s.put(x, y, c);
}

void paint_side_roof(Sketch& s, const Model& m, int eave) {
    const Color roof = Color::hex(m.roof_colour);
    // Leaves three rows free above the ridge for the chimneys to stand in.
    const int top = m.chimneys > 0 ? 3 : 0;
    for (int y = top; y < eave; ++y) {
        for (int x = 0; x < m.width; ++x) shingle(s, x, y, top, roof);
    }
    // Ridge cap and the shaded eave edge.
    s.fill_rect(0, top, m.width, 2, Sketch::shade(roof, 1.25f));
    s.fill_rect(0, eave - 2, m.width, 2, Sketch::shade(roof, 0.6f));
    // Gable ends seen edge-on: a darker band at each side.
    s.fill_rect(0, top, 1, eave - top, Sketch::shade(roof, 0.65f));
    s.fill_rect(m.width - 1, top, 1, eave - top, Sketch::shade(roof, 0.65f));
    // Tall roofs carry dormer windows, so a big roof does not read as a slab.
    if (eave - top >= 30) {
        for (int x = 10; x + 10 <= m.width - 6; x += 22) {
            const int y = top + (eave - top) / 2 - 2;
            s.fill_rect(x - 1, y - 3, 10, 12, Color::hex(m.wall_colour));
            s.fill_rect(x - 2, y - 5, 12, 3, Sketch::shade(roof, 0.7f));
            // Passing the wall colour for the shutters makes them merge with the dormer's face.
            paint_window(s, x + 2, y, 4, 5, Color::hex(m.wall_colour));
        }
    }
    for (int i = 0; i < m.chimneys; ++i) {
        // Both places leave seven columns to the nearer side; a third chimney would land on the
        // second.
        const int x = i == 0 ? m.width - 12 : 7;
        paint_chimney(s, x, 0, top + 8);
    }
}

void paint_gable_roof(Sketch& s, const Model& m, int eave) {
    const Color roof = Color::hex(m.roof_colour);
    const double centre = (m.width - 1) / 2.0;
    const int peak = 1;
    // Half-width gained per row. The extra 1 makes the last row reach the picture's sides: for
    // maison_pignon 25 / 37 is about 0.676, and 36 rows below the peak give 24.3, more than the
    // 23.5 needed.
    const double slope = (m.width / 2.0 + 1) / static_cast<double>(eave - peak);
    const int band = 4;
    // The gable wall: the triangle under both slopes.
    for (int y = peak; y < eave; ++y) {
        const double half = (y - peak) * slope;
        for (int x = 0; x < m.width; ++x) {
            const double d = std::abs(x - centre);
            if (d > half) continue;
            // Near the peak half - band is below zero, so the whole row is shingled.
            if (d > half - band) shingle(s, x, y, peak, roof);
            else s.put(x, y, Sketch::shade(Color::hex(m.wall_colour), 0.92f));
        }
    }
    // A round window in the gable, and the eave beam under it.
    const int wy = peak + (eave - peak) * 3 / 5;
    pen::disc(s, centre + 0.5, wy, 3.0, wp::WOOD_DEEP);
    pen::disc(s, centre + 0.5, wy, 2.0, Color::hex("4f7fa8"));
    s.put(static_cast<int>(centre) - 1, wy - 1, Color::hex("d6eefa"));
    s.fill_rect(0, eave - 2, m.width, 2, Sketch::shade(roof, 0.6f));
    if (m.chimneys > 0) {
        const int x = m.width * 3 / 4 - 2;
        // Inverts the slope to find the row where the roof's edge crosses column x. In
        // maison_pignon x is 34, 1 + 10.5 / 0.676 is cut to 16, and adding 4 gives a base of 20
        // and a top of 10.
        const int base = static_cast<int>(peak + (x - centre) / slope) + 4;
        paint_chimney(s, x, std::max(0, base - 10), base);
    }
}

Image paint_model(const Model& m) {
    Image image = pen::blank(m.width, m.height);
    Sketch s = pen::whole(image);
    const int eave = m.height - m.wall_height;
    // The wall is inset two columns on each side, while the eaves span the full width and so
    // overhang it.
    paint_wall(s, m, eave, 2, m.width - 3);
    paint_windows(s, m, eave, 2, m.width - 3);
    if (m.painted_door) paint_door(s, m.door_column, m.height - 1);
    // The roof loops stop before the row they are given, so eave + 1 makes the roof cover the
    // wall's first row and leaves no gap between them.
    if (m.roof == Roof::SIDE) paint_side_roof(s, m, eave + 1);
    else paint_gable_roof(s, m, eave + 1);
    s.outline(wp::OUTLINE);
    return image;
}

}  // namespace

void paint(Pictures& out) {
    for (const Model& m : MODELS) {
        out.push_back({std::string("assets/licensed/sunnyside/buildings/") + m.id + ".png", paint_model(m)});
    }
}

}  // namespace house_painter
