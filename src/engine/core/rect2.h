/*
 * Rectangles stored as a position and a size, in doubles and in whole numbers, with tests and
 * combinations that return new rectangles and change nothing in place. The far edges are worked
 * out from position plus size and do not belong to the rectangle, so neighbours that share an edge
 * share no point. Sizes are not checked or corrected: a negative one is kept, and has_area tells
 * whether a rectangle covers anything.
 */
#pragma once

#include <algorithm>

#include "engine/core/vec2.h"

// An axis-aligned rectangle. It holds a point when
// x <= px < x + width and y <= py < y + height.
struct Rect2 {
    Vec2 position;
    Vec2 size;

    constexpr Rect2() = default;
    constexpr Rect2(Vec2 position_, Vec2 size_) : position(position_), size(size_) {}
    constexpr Rect2(double x, double y, double w, double h) : position(x, y), size(w, h) {}

    // The far corner, just outside: for (0, 0, 10, 5) it is (10, 5), which has_point refuses.
    constexpr Vec2 end() const { return position + size; }
    constexpr Vec2 center() const { return position + size / 2.0; }
    constexpr double area() const { return size.x * size.y; }
    // Not the same as area() > 0: a size of -2 by -3 has area 6 but covers nothing.
    constexpr bool has_area() const { return size.x > 0 && size.y > 0; }

    constexpr bool has_point(Vec2 p) const {
        return p.x >= position.x && p.x < position.x + size.x && p.y >= position.y && p.y < position.y + size.y;
    }
    // Every side moves `by` outward (inward when negative).
    constexpr Rect2 grow(double by) const {
        // The size changes by twice `by` because both opposite sides move: (10, 10, 20, 20) grown
        // by 2 is (8, 8, 24, 24). Shrinking is not stopped at zero, so growing that one by -11
        // leaves a size of -2.
        return {position.x - by, position.y - by, size.x + 2 * by, size.y + 2 * by};
    }
    // Overlap of the open interiors: rectangles that only touch do not intersect.
    constexpr bool intersects(const Rect2& o) const {
        return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
               position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
    }
    // Shared edges are allowed, so a rectangle encloses itself.
    constexpr bool encloses(const Rect2& o) const {
        return o.position.x >= position.x && o.position.y >= position.y && o.end().x <= end().x &&
               o.end().y <= end().y;
    }
    Rect2 intersection(const Rect2& o) const {
        double x0 = std::max(position.x, o.position.x), y0 = std::max(position.y, o.position.y);
        double x1 = std::min(end().x, o.end().x), y1 = std::min(end().y, o.end().y);
        // Without overlap the result is a default rectangle, which does not tell where the two
        // came closest. With overlap, (0, 0, 10, 10) and (6, 4, 10, 10) give (6, 4, 4, 6).
        if (x1 <= x0 || y1 <= y0) return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // The smallest rectangle around both. An empty one still counts with its position: (10, 10, 5,
    // 5) merged with (0, 0, 0, 0) gives (0, 0, 15, 15).
    Rect2 merge(const Rect2& o) const {
        double x0 = std::min(position.x, o.position.x), y0 = std::min(position.y, o.position.y);
        double x1 = std::max(end().x, o.end().x), y1 = std::max(end().y, o.end().y);
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // Stretches the edges just far enough to reach `p`. A point beyond the right or bottom side
    // ends up on the far edge, so has_point stays false for it: (0, 0, 10, 10) expanded to (15, 5)
    // is 15 wide and holds x below 15.
    Rect2 expand(Vec2 p) const {
        double x0 = std::min(position.x, p.x), y0 = std::min(position.y, p.y);
        double x1 = std::max(end().x, p.x), y1 = std::max(end().y, p.y);
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool operator==(const Rect2&) const = default;
};

// A rectangle of whole cells or pixels, with the same half-open rule.
struct Rect2i {
    Vec2i position;
    Vec2i size;

    constexpr Rect2i() = default;
    constexpr Rect2i(Vec2i position_, Vec2i size_) : position(position_), size(size_) {}
    constexpr Rect2i(int x, int y, int w, int h) : position(x, y), size(w, h) {}

    // One past the last cell, so a loop over the cells runs while x < end().x.
    constexpr Vec2i end() const { return position + size; }
    // The product has to fit an int; 50,000 by 50,000 does not.
    constexpr int area() const { return size.x * size.y; }
    constexpr bool has_area() const { return size.x > 0 && size.y > 0; }
    // With x = 0 and width 3 the cells 0, 1 and 2 are inside and 3 is not.
    constexpr bool has_point(Vec2i p) const {
        return p.x >= position.x && p.x < position.x + size.x && p.y >= position.y && p.y < position.y + size.y;
    }
    constexpr Rect2i grow(int by) const {
        return {position.x - by, position.y - by, size.x + 2 * by, size.y + 2 * by};
    }
    constexpr bool intersects(const Rect2i& o) const {
        return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
               position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
    }
    constexpr bool encloses(const Rect2i& o) const {
        return o.position.x >= position.x && o.position.y >= position.y && o.end().x <= end().x &&
               o.end().y <= end().y;
    }
    constexpr Rect2 to_rect2() const { return {position.to_vec2(), size.to_vec2()}; }
    constexpr bool operator==(const Rect2i&) const = default;
};
