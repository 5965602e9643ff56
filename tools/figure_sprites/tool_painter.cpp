/*
 * Draws held tools in coordinates tied to the hand: u runs along the handle and v across it, and
 * Frame converts between these and layer pixels. paint() builds one Frame from the hand and angle
 * and passes it to the painter of the chosen tool, whose shapes are therefore written once for
 * every angle. pour() builds the same kind of Frame to find the can's spout, while the fish and
 * the swoosh are placed directly in layer pixels.
 */
#include "tool_painter.h"

#include <algorithm>
#include <cmath>

#include "figure_layers.h"
#include "figure_palette.h"

namespace tool_painter {

namespace fp = figure_palette;
using figure_layers::stroke;

namespace {

// Directions of a tool held at `degrees`: along its handle and across it
// (across points forward when the tool hangs down).
struct Frame {
    Vec2 origin;
    Vec2 along;
    Vec2 across;

    // At 0 degrees along is (0, 1), down the image, and across is (1, 0); at 90 degrees along is
    // (1, 0) and across is (0, -1).
    Frame(Vec2 hand, double degrees) : origin(hand) {
        const double a = degrees * M_PI / 180.0;
        along = {std::sin(a), std::cos(a)};
        across = {std::cos(a), -std::sin(a)};
    }
    Vec2 at(double u, double v) const { return origin + along * u + across * v; }
    // Along and across are perpendicular unit vectors, so a dot product with each one undoes at().
    double u_of(Vec2 p) const { return (p - origin).dot(along); }
    double v_of(Vec2 p) const { return (p - origin).dot(across); }
};

// Fills the pixels whose centres fall in the tool-space box, coloured by
// where in the box they lie.
template <typename Paint>
void fill_box(Image& layer, const Frame& f, double u0, double u1, double v0, double v1, Paint paint) {
    // The turned box's corners give an upright pixel range to scan. For the axe head at 0 degrees
    // with the hand at (20, 20), x runs from 15.8 to 20.4 and y from 25.6 to 29.4.
    const Vec2 corners[] = {f.at(u0, v0), f.at(u0, v1), f.at(u1, v0), f.at(u1, v1)};
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const Vec2 c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    for (int y = static_cast<int>(std::floor(y0)); y <= static_cast<int>(std::ceil(y1)); ++y) {
        for (int x = static_cast<int>(std::floor(x0)); x <= static_cast<int>(std::ceil(x1)); ++x) {
            const Vec2 p{x + 0.5, y + 0.5};
            const double u = f.u_of(p), v = f.v_of(p);
            // The scanned range is larger than the box, so each centre is tested in tool space. In
            // the axe example, columns 16 to 19 and rows 26 to 28 pass.
            if (u >= u0 && u <= u1 && v >= v0 && v <= v1) layer.set_pixel(x, y, paint(u, v));
        }
    }
}

void axe(Image& layer, const Frame& f) {
    stroke(layer, f.at(-1.5, 0), f.at(9, 0), 0.6, fp::WOOD);
    // Painted over the end of the handle. The head lies almost wholly on the negative v side, with
    // its light edge farthest out.
    fill_box(layer, f, 5.6, 9.4, -4.2, 0.4, [](double, double v) {
        return v < -3.0 ? fp::STEEL_LIGHT : v > -0.4 ? fp::STEEL_DARK : fp::STEEL;
    });
}

void pickaxe(Image& layer, const Frame& f) {
    stroke(layer, f.at(-1.5, 0), f.at(8.5, 0), 0.6, fp::WOOD);
    stroke(layer, f.at(7.2, -5.0), f.at(9.0, -1.5), 0.75, fp::STEEL);
    stroke(layer, f.at(9.0, -1.5), f.at(9.0, 1.5), 0.8, fp::STEEL_DARK);
    stroke(layer, f.at(9.0, 1.5), f.at(7.2, 5.0), 0.75, fp::STEEL);
    // A stroke whose two ends coincide leaves a dot, here a bright tip on each point.
    stroke(layer, f.at(7.0, -5.2), f.at(7.0, -5.2), 0.6, fp::STEEL_LIGHT);
    stroke(layer, f.at(7.0, 5.2), f.at(7.0, 5.2), 0.6, fp::STEEL_LIGHT);
}

// `length` counts from the hand, not from the guard, and must exceed 3.2 for the highlight to run
// forward: it spans 2.4 to 10.2 on the sword and 2.4 to 6.2 on the dagger.
void blade(Image& layer, const Frame& f, double length) {
    stroke(layer, f.at(-1.6, 0), f.at(0.8, 0), 0.6, fp::WOOD_DARK);
    stroke(layer, f.at(1.2, -2.3), f.at(1.2, 2.3), 0.6, fp::GOLD);
    stroke(layer, f.at(2.0, 0), f.at(length, 0), 0.85, fp::STEEL);
    stroke(layer, f.at(2.4, -0.45), f.at(length - 0.8, -0.45), 0.4, fp::STEEL_LIGHT);
}

void watering_can(Image& layer, const Frame& f) {
    stroke(layer, f.at(1.6, 3.0), f.at(-0.8, 7.0), 0.6, fp::CAN_DARK);
    // The spout's mouth; pour() starts its drops at this same point, so move both together.
    stroke(layer, f.at(-1.0, 7.4), f.at(-1.0, 7.4), 0.95, fp::CAN_DARK);
    fill_box(layer, f, 1.2, 6.6, -3.2, 3.2, [](double u, double v) {
        // Tested first, so the dark base keeps its colour on the lit side too.
        if (u > 5.4) return fp::CAN_DARK;
        if (u < 2.2 || v < -2.2) return fp::CAN_LIGHT;
        return fp::CAN;
    });
    // The handle loops back past u = 0, so the hand lies inside it.
    stroke(layer, f.at(1.4, -2.0), f.at(-0.6, -0.8), 0.5, fp::CAN_DARK);
    stroke(layer, f.at(-0.6, -0.8), f.at(-0.6, 0.8), 0.5, fp::CAN_DARK);
    stroke(layer, f.at(-0.6, 0.8), f.at(1.4, 2.0), 0.5, fp::CAN_DARK);
}

}  // namespace

void paint(Image& layer, Tool tool, Vec2 hand, double degrees) {
    const Frame f(hand, degrees);
    switch (tool) {
        case Tool::NONE: return;
        case Tool::AXE: axe(layer, f); return;
        case Tool::PICKAXE: pickaxe(layer, f); return;
        case Tool::SWORD: blade(layer, f, 11.0); return;
        case Tool::DAGGER: blade(layer, f, 7.0); return;
        case Tool::WATERING_CAN: watering_can(layer, f); return;
    }
}

void pour(Image& layer, Vec2 hand, double degrees, int frame) {
    const Vec2 spout = Frame(hand, degrees).at(-1.0, 7.4);
    // Separate drops, so the stream reads as water and not as a crack.
    for (int i = 0; i < 3; ++i) {
        // The falls are 1.5, 4.5 and 7.5 at frame 0, then 3, 6 and 9 at frame 1. Frame 2 gives the
        // first set again, so the stream loops every two frames.
        const double fall = 1.5 + std::fmod(i * 3.0 + frame * 1.5, 9.0);
        const Vec2 drop = spout + Vec2{0.25 * fall, fall};
        const int x = static_cast<int>(std::floor(drop.x)), y = static_cast<int>(std::floor(drop.y));
        layer.set_pixel(x, y, fp::WATER_LIGHT);
        layer.set_pixel(x, y + 1, fp::WATER);
    }
}

void fish(Image& layer, Vec2 hand) {
    const int x = static_cast<int>(std::floor(hand.x));
    const int y = static_cast<int>(std::floor(hand.y));
    // The art is 5 by 10, so this corner puts its middle column and bottom row, the tail, on the
    // hand's pixel.
    figure_layers::stamp(layer, {x - 2, y - 9},
                         {
                             "..#..",
                             ".#*#.",
                             ".#+#.",
                             "##+#-",
                             "##+#-",
                             ".#+-.",
                             ".#--.",
                             "..-..",
                             ".-.-.",
                             "-...-",
                         },
                         "+#-*", {fp::FISH_LIGHT, fp::FISH, fp::FISH_DARK, fp::EYE});
}

void swoosh(Image& layer, Vec2 shoulder, double from, double to, double reach) {
    const double lo = std::min(from, to), hi = std::max(from, to);
    for (double a = lo; a <= hi; a += 2.0) {
        const double r = a * M_PI / 180.0;
        // The floor of 1 avoids dividing by zero when both angles are equal.
        const double fade = (a - lo) / std::max(1.0, hi - lo);
        const Color c = fp::STEEL_LIGHT.with_alpha(static_cast<float>(0.25 + 0.45 * (from < to ? 1 - fade : fade)));
        for (double d = reach - 1.0; d <= reach + 0.5; d += 1.0) {
            const Vec2 p = shoulder + Vec2{std::sin(r), std::cos(r)} * d;
            const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y));
            // Neighbouring angles often hit the same pixel; taking just empty ones keeps the alpha
            // from building up and leaves what is already drawn uncovered.
            if (layer.get_pixel_rgba8(x, y).a == 0) layer.blend_pixel(x, y, c);
        }
    }
}

}  // namespace tool_painter
