/*
 * Draws pixels, lines, rectangles and ellipses inside one region of an image. The shapes all end
 * in put, which overwrites, or blend, which mixes with what is there; these two add the region's
 * corner and drop points outside it, so the shapes need no clipping of their own. The static
 * helpers noise and shade touch no image.
 */
#include "sketch.h"

#include <algorithm>
#include <vector>

void Sketch::put(int x, int y, Color c) {
    if (inside(x, y)) _image.set_pixel(_corner.x + x, _corner.y + y, c);
}

void Sketch::blend(int x, int y, Color c) {
    if (inside(x, y)) _image.blend_pixel(_corner.x + x, _corner.y + y, c);
}

// Outside the region this gives transparent, even where the image has pixels of a neighbouring
// tile there.
Color Sketch::get(int x, int y) const {
    return inside(x, y) ? _image.get_pixel(_corner.x + x, _corner.y + y) : Color::transparent();
}

void Sketch::fill_rect(int x, int y, int w, int h, Color c) {
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) put(i, j, c);
    }
}

void Sketch::blend_rect(int x, int y, int w, int h, Color c) {
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) blend(i, j, c);
    }
}

void Sketch::outline_rect(int x, int y, int w, int h, Color c) {
    hline(x, x + w - 1, y, c);
    hline(x, x + w - 1, y + h - 1, c);
    vline(x, y, y + h - 1, c);
    vline(x + w - 1, y, y + h - 1, c);
}

void Sketch::hline(int x0, int x1, int y, Color c) {
    // The ends may come in either order and both are drawn: 2 to 5 paints four pixels.
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) put(x, y, c);
}

void Sketch::vline(int x, int y0, int y1, Color c) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) put(x, y, c);
}

void Sketch::fill_ellipse(double cx, double cy, double rx, double ry, Color c) {
    for (int y = 0; y < _size.y; ++y) {
        for (int x = 0; x < _size.x; ++x) {
            // Adding 0.5 tests the pixel's centre. With cx 8 and rx 2, columns 6 to 9 can be hit:
            // column 6 gives -0.75, while column 5 gives -1.25 and is out.
            const double dx = (x + 0.5 - cx) / rx;
            const double dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) put(x, y, c);
        }
    }
}

void Sketch::blend_ellipse(double cx, double cy, double rx, double ry, Color c) {
    for (int y = 0; y < _size.y; ++y) {
        for (int x = 0; x < _size.x; ++x) {
            const double dx = (x + 0.5 - cx) / rx;
            const double dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) blend(x, y, c);
        }
    }
}

void Sketch::ground_shadow(double cx, double cy, double rx, double ry) {
    blend_ellipse(cx, cy, rx, ry, Color::black().with_alpha(0.2f));
}

void Sketch::outline(Color c) {
    // Points outside the region count as not solid, so a shape cut off by the region's edge gets
    // its contour there too.
    auto solid = [this](int x, int y) { return inside(x, y) && get(x, y).a > 0.5f; };
    // The edge is gathered first and painted afterwards. Painting during the scan with a colour of
    // low alpha would make finished pixels look see-through, and the contour would creep inward.
    std::vector<Vec2i> edge;
    for (int y = 0; y < _size.y; ++y) {
        for (int x = 0; x < _size.x; ++x) {
            if (solid(x, y) && (!solid(x - 1, y) || !solid(x + 1, y) || !solid(x, y - 1) || !solid(x, y + 1))) {
                edge.push_back({x, y});
            }
        }
    }
    for (const Vec2i p : edge) put(p.x, p.y, c);
}

uint32_t Sketch::noise(int x, int y, int salt) {
    // The casts to unsigned make negative coordinates and overflow wrap in a defined way, so
    // results are the same everywhere.
    uint32_t h = static_cast<uint32_t>(x) * 0x27d4eb2du ^ static_cast<uint32_t>(y) * 0x165667b1u ^
                 static_cast<uint32_t>(salt) * 0x9e3779b9u;
    h ^= h >> 15;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

Color Sketch::shade(Color c, float factor) {
    if (factor <= 1.0f) return {c.r * factor, c.g * factor, c.b * factor, c.a};
    // A factor of 1.25 moves each channel a quarter of the way to 1, so 0.6 becomes 0.7. From 2
    // upward the result is plain white; alpha is kept.
    const float t = std::min(factor - 1.0f, 1.0f);
    return {c.r + (1.0f - c.r) * t, c.g + (1.0f - c.g) * t, c.b + (1.0f - c.b) * t, c.a};
}
