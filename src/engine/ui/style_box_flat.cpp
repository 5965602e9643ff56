#include "engine/ui/style_box_flat.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The outline of `rect` with corners rounded by `radius`, clockwise from the
// top-left corner's start.
int corner_steps(double radius) { return std::clamp(static_cast<int>(std::ceil(radius)), 2, 8); }

// `steps` + 1 points per corner, also for a radius of 0, so an outer and an
// inner outline pair up point by point.
std::vector<Vec2> rounded_rect(const Rect2& rect, double radius, int steps) {
    radius = std::clamp(radius, 0.0, std::min(rect.size.x, rect.size.y) / 2.0);
    const Vec2 centres[4] = {{rect.position.x + radius, rect.position.y + radius},
                             {rect.end().x - radius, rect.position.y + radius},
                             {rect.end().x - radius, rect.end().y - radius},
                             {rect.position.x + radius, rect.end().y - radius}};
    std::vector<Vec2> points;
    points.reserve(4 * (steps + 1));
    for (int corner = 0; corner < 4; ++corner) {
        const double start = Canvas::TAU / 2.0 + corner * Canvas::TAU / 4.0;
        for (int i = 0; i <= steps; ++i) {
            const double a = start + (Canvas::TAU / 4.0) * i / steps;
            points.push_back({centres[corner].x + std::cos(a) * radius, centres[corner].y + std::sin(a) * radius});
        }
    }
    return points;
}

void fill(Canvas& canvas, const Rect2& rect, double radius, Color color) {
    if (!rect.has_area() || color.a <= 0.0f) return;
    if (radius <= 0.0) {
        canvas.draw_rect(rect, color);
        return;
    }
    std::vector<Vec2> points = rounded_rect(rect, radius, corner_steps(radius));
    canvas.draw_polygon(points, color);
}

// The band between the outline of `rect` and the one `width` inside it.
void ring(Canvas& canvas, const Rect2& rect, double radius, double width, Color color) {
    const int steps = corner_steps(radius);
    const std::vector<Vec2> outer = rounded_rect(rect, radius, steps);
    const std::vector<Vec2> inner = rounded_rect(rect.grow(-width), std::max(0.0, radius - width), steps);
    for (size_t i = 0; i < outer.size(); ++i) {
        const size_t j = (i + 1) % outer.size();
        const Vec2 quad[4] = {outer[i], outer[j], inner[j], inner[i]};
        canvas.draw_polygon(quad, color);
    }
}

}  // namespace

void StyleBoxFlat::draw(Canvas& canvas, const Rect2& rect) const {
    if (!rect.has_area()) return;
    // The border is the outer shape in its colour with the inner shape laid
    // over it, so it stays inside the rectangle whatever its width.
    if (border_width > 0.0 && border_color.a > 0.0f) {
        const Rect2 inside = rect.grow(-border_width);
        const double inner_radius = std::max(0.0, corner_radius - border_width);
        if (bg_color.a >= 1.0f) {
            fill(canvas, rect, corner_radius, border_color);
            fill(canvas, inside, inner_radius, bg_color);
        } else {
            // A see-through middle must not show the border colour beneath it.
            ring(canvas, rect, corner_radius, border_width, border_color);
            fill(canvas, inside, inner_radius, bg_color);
        }
        return;
    }
    fill(canvas, rect, corner_radius, bg_color);
}
