/*
 * Makes canvases, opens sketches over them and adds strokes built from Sketch calls. The sketches
 * draw straight into the image they are given, so that image has to outlive them.
 */
#include "pen.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace pen {

Image blank(int width, int height) {
    std::optional<Image> image = Image::create(width, height);
    if (!image) std::abort();
    // The move is needed: *image is part of a local optional, not a local itself, so a plain
    // return would copy it.
    return std::move(*image);
}

Sketch frame(Image& strip, int index, int width) {
    return Sketch(strip, {index * width, 0}, {width, strip.height()});
}

Sketch whole(Image& image) { return Sketch(image, {0, 0}, {image.width(), image.height()}); }

void line(Sketch& s, int x0, int y0, int x1, int y1, Color c) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        s.put(x0, y0, c);
        if (x0 == x1 && y0 == y1) return;
        // Both tests use this saved value, so one step can move in x and in y. From (0, 0) to (2,
        // 1) the pixels are (0, 0), (1, 1) and (2, 1), both ends included.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void disc(Sketch& s, double cx, double cy, double r, Color c) { s.fill_ellipse(cx, cy, r, r, c); }

void ring(Sketch& s, double cx, double cy, double r, Color c) {
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d <= r && d > r - 1.0) s.put(x, y, c);
        }
    }
}

void shade_below(Sketch& s, float factor) {
    std::vector<std::pair<int, int>> marks;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            if (s.get(x, y).a > 0.5f && s.get(x, y + 1).a < 0.5f) marks.emplace_back(x, y);
        }
    }
    for (auto [x, y] : marks) s.put(x, y, Sketch::shade(s.get(x, y), factor));
}

void rim_light(Sketch& s, Color from, Color to) {
    // Marks are gathered before painting, since a pixel already recoloured would make the one
    // below it count as rim too, and so on down the column.
    std::vector<std::pair<int, int>> marks;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            const Color here = s.get(x, y);
            if (here.a < 0.5f || here.to_hex() != from.to_hex()) continue;
            const Color above = s.get(x, y - 1);
            if (above.a < 0.5f || above.to_hex() != from.to_hex()) marks.emplace_back(x, y);
        }
    }
    for (auto [x, y] : marks) s.put(x, y, to);
}

}  // namespace pen
