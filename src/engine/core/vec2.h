/*
 * Plain value types for 2D arithmetic: a pair of doubles for points and directions, a pair of ints
 * for cells and pixels. Operators return new values, except the compound assignments, which change
 * the object in place. Lengths, distances and normalising all go through the sum of squared
 * coordinates, so coordinates too large to square reach them as infinity. Whole-number positions
 * become doubles only through an explicit call.
 */
#pragma once

#include <cmath>
#include <limits>

// A point or direction in world pixels, y pointing down.
struct Vec2 {
    double x = 0.0;
    double y = 0.0;

    constexpr Vec2() = default;
    constexpr Vec2(double x_, double y_) : x(x_), y(y_) {}

    // The value returned where no point exists: both coordinates +infinity.
    static constexpr Vec2 no_point() {
        return {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    }
    // Both coordinates must be +infinity, so (inf, 0) is neither this marker nor finite.
    bool is_no_point() const { return std::isinf(x) && x > 0 && std::isinf(y) && y > 0; }
    bool is_finite() const { return std::isfinite(x) && std::isfinite(y); }

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(double s) const { return {x * s, y * s}; }
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vec2 operator/(double s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(double s) { x *= s; y *= s; return *this; }
    constexpr Vec2& operator/=(double s) { x /= s; y /= s; return *this; }
    // Coordinates compare exactly, without tolerance, and a NaN equals nothing, itself included.
    constexpr bool operator==(const Vec2&) const = default;

    constexpr double dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when `o` lies clockwise on screen, y being down: (1, 0) cross (0, 1) is 1.
    constexpr double cross(Vec2 o) const { return x * o.y - y * o.x; }
    constexpr double length_squared() const { return x * x + y * y; }
    double length() const { return std::sqrt(length_squared()); }
    double distance_to(Vec2 o) const { return (o - *this).length(); }
    constexpr double distance_squared_to(Vec2 o) const { return (o - *this).length_squared(); }

    // A zero vector stays zero instead of becoming NaN.
    Vec2 normalized() const {
        double len = length();
        // Squaring can overflow to infinity, as with x = 1e200, and such a vector also comes back
        // as zero.
        if (len == 0.0 || !std::isfinite(len)) return {};
        return {x / len, y / len};
    }
    // Shortens the vector to at most `max_length`, keeping its direction.
    Vec2 limit_length(double max_length = 1.0) const {
        double len = length();
        if (len > max_length && len > 0.0) return *this * (max_length / len);
        return *this;
    }
    // `t` is not clamped: 1.5 goes past `to` by half the distance.
    constexpr Vec2 lerp(Vec2 to, double t) const { return {x + (to.x - x) * t, y + (to.y - y) * t}; }
    // Never overshoots: from (0, 0) to (3, 4) the length is 5, so a delta of 2 gives (1.2, 1.6),
    // and a delta of 5 or more gives exactly `to`.
    Vec2 move_toward(Vec2 to, double delta) const {
        Vec2 d = to - *this;
        double len = d.length();
        if (len <= delta || len == 0.0) return to;
        return *this + d / len * delta;
    }
    Vec2 floor() const { return {std::floor(x), std::floor(y)}; }
    Vec2 abs() const { return {std::fabs(x), std::fabs(y)}; }
    // A quarter turn counter-clockwise on screen: (1, 0) becomes (0, -1), which points up.
    constexpr Vec2 orthogonal() const { return {y, -x}; }
};

constexpr Vec2 operator*(double s, Vec2 v) { return v * s; }

// A whole-number cell or pixel position.
struct Vec2i {
    int x = 0;
    int y = 0;

    constexpr Vec2i() = default;
    constexpr Vec2i(int x_, int y_) : x(x_), y(y_) {}

    constexpr Vec2i operator+(Vec2i o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2i operator-(Vec2i o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2i operator-() const { return {-x, -y}; }
    constexpr Vec2i operator*(int s) const { return {x * s, y * s}; }
    constexpr Vec2i& operator+=(Vec2i o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2i& operator-=(Vec2i o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2i&) const = default;
    // Row-major order, so cells can key ordered containers.
    constexpr bool operator<(const Vec2i& o) const { return y != o.y ? y < o.y : x < o.x; }

    constexpr Vec2 to_vec2() const { return {static_cast<double>(x), static_cast<double>(y)}; }
};
