/*
 * Keeps one flag per tile corner, so 60 by 40 tiles have 61 by 41 flags. Shapes mark corners by
 * testing their world positions through mark(), or directly by index; whole grids are then
 * combined, and mask() reads the result tile by tile. Reads past the border give false and writes
 * there are dropped, so neighbour lookups need no checks of their own.
 */
#include "corner_grid.h"

#include <algorithm>

namespace {

double distance_to_segment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const double length = ab.length_squared();
    // Held to 0..1 so that beyond an end the distance is to that end; a zero-length segment counts
    // as the point a.
    const double t = length > 0 ? std::clamp((p - a).dot(ab) / length, 0.0, 1.0) : 0.0;
    return (a + ab * t - p).length();
}

}  // namespace

CornerGrid::CornerGrid(Vec2i tiles)
    : _tiles(tiles), _marked(static_cast<std::size_t>((tiles.x + 1) * (tiles.y + 1)), false) {}

bool CornerGrid::at(int i, int j) const {
    if (i < 0 || j < 0 || i > _tiles.x || j > _tiles.y) return false;
    return _marked[static_cast<std::size_t>(index(i, j))];
}

void CornerGrid::set(int i, int j, bool value) {
    if (i < 0 || j < 0 || i > _tiles.x || j > _tiles.y) return;
    _marked[static_cast<std::size_t>(index(i, j))] = value;
}

// Corners that fail the test keep their flag, so shapes add up, and a value of false cuts one out.
template <typename Inside>
void CornerGrid::mark(Inside inside, bool value) {
    for (int j = 0; j <= _tiles.y; ++j) {
        for (int i = 0; i <= _tiles.x; ++i) {
            if (inside(Vec2(i * TILE, j * TILE))) set(i, j, value);
        }
    }
}

void CornerGrid::polygon(const std::vector<Vec2>& points, bool value) {
    mark(
        [&points](Vec2 p) {
            bool in = false;
            for (std::size_t k = 0, last = points.size() - 1; k < points.size(); last = k++) {
                const Vec2 a = points[k];
                const Vec2 b = points[last];
                // Each side crossed to the right of p flips the result, so an odd count means
                // inside. Horizontal sides fail the first test, which keeps the division off zero.
                if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
            }
            return in;
        },
        value);
}

void CornerGrid::ellipse(Vec2 center, Vec2 radii, bool value) {
    mark(
        [center, radii](Vec2 p) {
            const double x = (p.x - center.x) / radii.x;
            const double y = (p.y - center.y) / radii.y;
            return x * x + y * y <= 1.0;
        },
        value);
}

void CornerGrid::line(const std::vector<Vec2>& points, double reach, bool value) {
    mark(
        [&points, reach](Vec2 p) {
            for (std::size_t k = 0; k + 1 < points.size(); ++k) {
                if (distance_to_segment(p, points[k], points[k + 1]) <= reach) return true;
            }
            // A single point marks a disc; an empty list marks nothing.
            return points.size() == 1 && (points[0] - p).length() <= reach;
        },
        value);
}

// The end is left out: position 42 with size 2 marks corners 42 and 43.
void CornerGrid::corners(Rect2i rect, bool value) {
    for (int j = rect.position.y; j < rect.end().y; ++j) {
        for (int i = rect.position.x; i < rect.end().x; ++i) set(i, j, value);
    }
}

void CornerGrid::area(Rect2 rect, bool value) {
    mark([rect](Vec2 p) { return rect.has_point(p); }, value);
}

// Flags are paired by index, so both grids must have the same size in tiles.
CornerGrid CornerGrid::operator&(const CornerGrid& other) const {
    CornerGrid out(_tiles);
    for (std::size_t k = 0; k < _marked.size(); ++k) out._marked[k] = _marked[k] && other._marked[k];
    return out;
}

CornerGrid CornerGrid::operator-(const CornerGrid& other) const {
    CornerGrid out(_tiles);
    for (std::size_t k = 0; k < _marked.size(); ++k) out._marked[k] = _marked[k] && !other._marked[k];
    return out;
}

CornerGrid CornerGrid::operator|(const CornerGrid& other) const {
    CornerGrid out(_tiles);
    for (std::size_t k = 0; k < _marked.size(); ++k) out._marked[k] = _marked[k] || other._marked[k];
    return out;
}

// Keeps a corner only if it and its eight neighbours are marked in `other`; corners on the map's
// border therefore never pass.
CornerGrid CornerGrid::inner(const CornerGrid& other) const {
    CornerGrid out(_tiles);
    for (int j = 0; j <= _tiles.y; ++j) {
        for (int i = 0; i <= _tiles.x; ++i) {
            bool all = at(i, j);
            for (int dj = -1; dj <= 1 && all; ++dj) {
                for (int di = -1; di <= 1 && all; ++di) all = other.at(i + di, j + dj);
            }
            out.set(i, j, all);
        }
    }
    return out;
}

void CornerGrid::despeckle() {
    // Judged on a copy, so that one flip cannot change the verdict on the next corner.
    const CornerGrid before = *this;
    for (int j = 0; j <= _tiles.y; ++j) {
        for (int i = 0; i <= _tiles.x; ++i) {
            const bool v = before.at(i, j);
            const bool lone = before.at(i - 1, j) != v && before.at(i + 1, j) != v && before.at(i, j - 1) != v &&
                              before.at(i, j + 1) != v;
            if (lone) set(i, j, !v);
        }
    }
}

// Only the two lower corners marked gives 4 + 8 = 12; all four give 15.
int CornerGrid::mask(int tile_x, int tile_y) const {
    return (at(tile_x, tile_y) ? 1 : 0) | (at(tile_x + 1, tile_y) ? 2 : 0) | (at(tile_x, tile_y + 1) ? 4 : 0) |
           (at(tile_x + 1, tile_y + 1) ? 8 : 0);
}
