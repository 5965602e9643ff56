#pragma once

#include "engine/core/rect2.h"
#include "engine/core/vec2.h"

// A 2D affine transform: two basis columns and an origin. A point p maps to
// x * p.x + y * p.y + origin. With y pointing down, a positive rotation turns
// clockwise on screen.
struct Transform2D {
    Vec2 x{1.0, 0.0};
    Vec2 y{0.0, 1.0};
    Vec2 origin{0.0, 0.0};

    constexpr Transform2D() = default;
    constexpr Transform2D(Vec2 x_, Vec2 y_, Vec2 origin_) : x(x_), y(y_), origin(origin_) {}

    static constexpr Transform2D identity() { return {}; }
    static constexpr Transform2D translation(Vec2 offset) { return {{1.0, 0.0}, {0.0, 1.0}, offset}; }
    static constexpr Transform2D scaling(Vec2 factors) { return {{factors.x, 0.0}, {0.0, factors.y}, {}}; }
    static Transform2D rotation(double radians);
    // Scale first, then rotation, then translation: the transform of a node.
    // A zero rotation takes no trigonometry, so pure offsets stay exact.
    static Transform2D from_parts(Vec2 position, double rotation, Vec2 scale);

    constexpr Vec2 basis_xform(Vec2 v) const { return x * v.x + y * v.y; }
    constexpr Vec2 xform(Vec2 p) const { return basis_xform(p) + origin; }
    // The axis-aligned rectangle that holds the transformed corners.
    Rect2 xform(const Rect2& r) const;

    // this * o: apply o first, then this.
    constexpr Transform2D operator*(const Transform2D& o) const {
        return {basis_xform(o.x), basis_xform(o.y), xform(o.origin)};
    }
    Transform2D& operator*=(const Transform2D& o) { return *this = *this * o; }
    constexpr bool operator==(const Transform2D&) const = default;

    constexpr double determinant() const { return x.x * y.y - x.y * y.x; }
    // The inverse of an invertible transform; a degenerate one (zero scale)
    // gives the identity rather than infinities.
    Transform2D affine_inverse() const;

    double get_rotation() const;
    Vec2 get_scale() const;
    constexpr Vec2 get_origin() const { return origin; }
};
