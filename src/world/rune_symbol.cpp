/*
 * Keeps a symbol name, a colour and a halo flag from show(), which asks for the redraw that brings
 * them to _draw(). There the name selects one of the shape helpers, which all draw around the
 * node's origin. A name without a helper paints no shape, though a shining halo still appears.
 */
#include "world/rune_symbol.h"

#include <array>
#include <cmath>
#include <vector>

#include "engine/canvas/canvas.h"

namespace {

constexpr double PI = Canvas::TAU / 2.0;

Vec2 polar(double radius, double angle) {
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

void draw_sun(Canvas& canvas, Color color) {
    canvas.draw_circle({}, 2.5, color, 12);
    for (int i = 0; i < 8; ++i) {
        const double angle = i * PI / 4.0;
        canvas.draw_line(polar(3.5, angle), polar(5.0, angle), color, RuneSymbol::LINE);
    }
}

// The outer arc is the left half of a circle of radius 5; the inner one
// meets it at both tips from a centre 3 px to the right.
void draw_moon(Canvas& canvas, Color color) {
    canvas.draw_arc({}, 5.0, PI / 2.0, 3.0 * PI / 2.0, 12, color, RuneSymbol::LINE);
    // The tips (0, 5) and (0, -5) lie 3 px across and 5 px along from the centre (3, 0), hence the
    // root of 9 + 25.
    const double inner_radius = std::sqrt(34.0);
    const double tip = std::atan2(5.0, -3.0);
    canvas.draw_arc({3.0, 0.0}, inner_radius, tip, Canvas::TAU - tip, 12, color, RuneSymbol::LINE);
}

void draw_star(Canvas& canvas, Color color) {
    std::array<Vec2, 10> points;
    // Ten points, 36 degrees apart, alternate between radius 5 and 2; the start at -90 degrees is
    // the top because y grows downward.
    for (int i = 0; i < 10; ++i) points[i] = polar(i % 2 == 0 ? 5.0 : 2.0, -PI / 2.0 + i * PI / 5.0);
    canvas.draw_polyline(points, color, RuneSymbol::LINE, true);
}

void draw_wave(Canvas& canvas, Color color) {
    for (const double y : {-2.0, 2.0}) {
        std::vector<Vec2> line;
        for (int i = 0; i <= 10; ++i) {
            const double x = -5.0 + i;
            // The sine repeats every 5 px, so the 10 px line holds two full waves.
            line.push_back({x, y + 1.2 * std::sin(x * PI / 2.5)});
        }
        canvas.draw_polyline(line, color, RuneSymbol::LINE);
    }
}

}  // namespace

void RuneSymbol::show(std::string symbol, Color color, bool shining) {
    _symbol = std::move(symbol);
    _color = color;
    _shining = shining;
    queue_redraw();
}

void RuneSymbol::_draw(Canvas& canvas) {
    if (_shining) canvas.draw_circle({}, HALO_RADIUS, _color.with_alpha(HALO_ALPHA), 16);
    if (_symbol == "sun") draw_sun(canvas, _color);
    else if (_symbol == "moon") draw_moon(canvas, _color);
    else if (_symbol == "star") draw_star(canvas, _color);
    else if (_symbol == "wave") draw_wave(canvas, _color);
}
