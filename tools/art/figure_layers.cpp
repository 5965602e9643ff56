/*
 * Pixel operations for layered figures, working directly on the images passed in. Shapes are
 * tested at pixel centres, half a pixel in from the corner, and turning a layer looks up a source
 * pixel for each target pixel. The contour and the cut share one threshold for what counts as
 * opaque.
 */
#include "figure_layers.h"

#include <algorithm>
#include <cmath>

namespace figure_layers {

namespace {

// Alpha 128 and above is solid, anything fainter is see-through. Callers also ask about neighbours
// just outside the image.
bool opaque(const Image& image, int x, int y) { return image.get_pixel_rgba8(x, y).a >= 128; }

}  // namespace

void stroke(Image& image, Vec2 a, Vec2 b, double radius, Color c) {
    const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - radius));
    const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + radius));
    const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - radius));
    const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + radius));
    const Vec2 ab = b - a;
    const double len2 = ab.length_squared();
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Vec2 p{x + 0.5, y + 0.5};
            // t is the nearest point along the segment, clamped so the ends are round. From (2.5,
            // 2.5) to (6.5, 2.5), pixel (4, 2) gives t = 8 / 16 = 0.5. When both ends coincide, t
            // stays 0 and the stroke is a dot, with no division by zero.
            const double t = len2 > 0 ? std::clamp((p - a).dot(ab) / len2, 0.0, 1.0) : 0.0;
            if (p.distance_squared_to(a + ab * t) <= radius * radius) image.set_pixel(x, y, c);
        }
    }
}

void stamp(Image& image, Vec2i corner, const std::vector<std::string_view>& rows, std::string_view keys,
           const std::vector<Color>& colors) {
    for (std::size_t j = 0; j < rows.size(); ++j) {
        for (std::size_t i = 0; i < rows[j].size(); ++i) {
            const std::size_t k = keys.find(rows[j][i]);
            // A key without a matching colour is skipped like an unknown character. A character
            // repeated in `keys` takes its first position.
            if (k == std::string_view::npos || k >= colors.size()) continue;
            image.set_pixel(corner.x + static_cast<int>(i), corner.y + static_cast<int>(j), colors[k]);
        }
    }
}

void place_turned(Image& dst, const Image& src, Vec2 pivot, double degrees, Vec2 shift) {
    // Snapping right angles keeps them exact despite the sine's rounding.
    const double quarter = std::round(degrees / 90.0);
    const double rad = std::abs(degrees - quarter * 90.0) < 1e-9 ? quarter * M_PI / 2.0 : degrees * M_PI / 180.0;
    const double cs = std::round(std::cos(rad) * 1e9) / 1e9;
    const double sn = std::round(std::sin(rad) * 1e9) / 1e9;
    for (int y = 0; y < dst.height(); ++y) {
        for (int x = 0; x < dst.width(); ++x) {
            // Inverse map: where in the upright layer this pixel's centre came from.
            const Vec2 q = Vec2{x + 0.5, y + 0.5} - pivot - shift;
            // For 90 degrees about (8, 8) without shift, target (10, 8) has q = (2.5, 0.5) and
            // reads source (8, 5): what was above the pivot lands to its right.
            const Vec2 p{cs * q.x + sn * q.y + pivot.x, -sn * q.x + cs * q.y + pivot.y};
            // Floor, not a plain cast, which would pull -0.3 to 0 and smear the first column or
            // row outwards.
            const Rgba8 s = src.get_pixel_rgba8(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
            if (s.a == 0) continue;
            if (s.a == 255) {
                dst.set_pixel_rgba8(x, y, s);
            } else {
                dst.blend_pixel(x, y, s.to_color());
            }
        }
    }
}

void contour(Image& image, Color c, const Image* keep_out) {
    // Edge pixels are gathered first and painted afterwards. Painted during the scan, an opaque
    // contour would count as a neighbour and spread across the image.
    std::vector<Vec2i> edge;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (opaque(image, x, y)) continue;
            if (keep_out && opaque(*keep_out, x, y)) continue;
            if (opaque(image, x - 1, y) || opaque(image, x + 1, y) || opaque(image, x, y - 1) ||
                opaque(image, x, y + 1)) {
                edge.push_back({x, y});
            }
        }
    }
    for (const Vec2i p : edge) image.set_pixel(p.x, p.y, c);
}

void cut(Image& image, const Image& mask, int grow) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            bool covered = false;
            for (int dy = -grow; dy <= grow && !covered; ++dy) {
                for (int dx = -grow; dx <= grow && !covered; ++dx) {
                    // The distance is counted in steps along rows and columns, so the mask grows
                    // as a diamond: grow 1 reaches the four direct neighbours but not the corners,
                    // and grow 0 only the pixel itself.
                    covered = std::abs(dx) + std::abs(dy) <= grow && opaque(mask, x + dx, y + dy);
                }
            }
            if (covered) image.set_pixel(x, y, Color::transparent());
        }
    }
}

}  // namespace figure_layers
