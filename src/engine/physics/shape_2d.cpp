/*
 * Builds collision shapes from measures or outline points and reduces each one to a convex core
 * grown by a radius. The factories drop signs or check the points first, then core_points() and
 * core_radius() give the reduced form. bounds() works out the same corners again without building
 * a list, so a change to a kind's corners must be made in both places or the box stops enclosing
 * the shape.
 */
#include "engine/physics/shape_2d.h"

#include <algorithm>
#include <cmath>

namespace {

// Which half of the turn an edge direction points into; a walk round a convex
// outline crosses from the upper half to the lower one once per turn.
int half_of(Vec2 e) { return (e.y > 0.0 || (e.y == 0.0 && e.x > 0.0)) ? 0 : 1; }

}  // namespace

Shape2D Shape2D::rectangle(Vec2 size) {
    Shape2D s;
    s._kind = Kind::Rectangle;
    s._size = size.abs();
    return s;
}

Shape2D Shape2D::circle(double radius) {
    Shape2D s;
    s._kind = Kind::Circle;
    s._radius = std::fabs(radius);
    return s;
}

Shape2D Shape2D::capsule(double radius, double height) {
    Shape2D s;
    s._kind = Kind::Capsule;
    s._radius = std::fabs(radius);
    s._height = std::fabs(height);
    return s;
}

// Walks every corner once, wrapping past the end, and compares the edge into it with the edge out
// of it. All turns must share one sign, which accepts either direction of travel. A last point
// that repeats the first is refused too, since the wrapped edge between them is zero.
std::string Shape2D::convex_polygon_error(const std::vector<Vec2>& points) {
    const size_t n = points.size();
    if (n < 3) return "a polygon needs at least 3 points";
    for (const Vec2& p : points) {
        if (!p.is_finite()) return "a polygon point is not a finite number";
    }
    int turn_sign = 0;
    int upper_to_lower = 0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 e0 = points[(i + 1) % n] - points[i];
        Vec2 e1 = points[(i + 2) % n] - points[(i + 1) % n];
        if (e0 == Vec2{}) return "a polygon has two equal consecutive points";
        double turn = e0.cross(e1);
        // A corner in the middle of a straight side is allowed. Only a reversal, where the two
        // edges point opposite ways, is an error.
        if (turn == 0.0) {
            if (e0.dot(e1) < 0.0) return "a polygon folds back on itself";
            continue;
        }
        int sign = turn > 0.0 ? 1 : -1;
        if (turn_sign != 0 && sign != turn_sign) return "a polygon is not convex";
        turn_sign = sign;
        if (half_of(e0) == 0 && half_of(e1) == 1) ++upper_to_lower;
    }
    if (turn_sign == 0) return "a polygon has no area";
    // Equal turn signs alone would let a five-pointed star through: it turns the same way at each
    // tip but goes round twice, so it counts two crossings here.
    if (upper_to_lower != 1) return "a polygon winds round more than once";
    return {};
}

std::optional<Shape2D> Shape2D::convex_polygon(const std::vector<Vec2>& points) {
    if (!convex_polygon_error(points).empty()) return std::nullopt;
    Shape2D s;
    s._kind = Kind::ConvexPolygon;
    s._points = points;
    return s;
}

bool Shape2D::is_valid() const {
    if (!_size.is_finite() || !std::isfinite(_radius) || !std::isfinite(_height)) return false;
    if (_kind == Kind::ConvexPolygon) return convex_polygon_error(_points).empty();
    return true;
}

std::vector<Vec2> Shape2D::core_points() const {
    switch (_kind) {
    case Kind::Rectangle: {
        Vec2 h = _size / 2.0;
        return {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    }
    case Kind::Circle:
        return {{0.0, 0.0}};
    case Kind::Capsule: {
        // The height includes both caps, so radius 5 and height 30 leave a segment from -10 to 10.
        double half_segment = _height / 2.0 - _radius;
        if (half_segment <= 0.0) return {{0.0, 0.0}};
        return {{0.0, -half_segment}, {0.0, half_segment}};
    }
    case Kind::ConvexPolygon:
        return _points;
    }
    return {};
}

double Shape2D::core_radius() const {
    return (_kind == Kind::Circle || _kind == Kind::Capsule) ? _radius : 0.0;
}

Rect2 Shape2D::bounds() const {
    // The core points walked in place, not listed: the broad phase asks for
    // the bounds at every move of every body.
    Vec2 lo, hi;
    // The first point replaces lo and hi outright; otherwise an outline lying wholly to one side
    // of the attach point would get a box stretched to the origin.
    bool first = true;
    auto add = [&](Vec2 p) {
        lo = first ? p : Vec2{std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = first ? p : Vec2{std::max(hi.x, p.x), std::max(hi.y, p.y)};
        first = false;
    };
    switch (_kind) {
    case Kind::Rectangle: {
        Vec2 h = _size / 2.0;
        for (Vec2 p : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}}) add(p);
        break;
    }
    case Kind::Circle:
        add({0.0, 0.0});
        break;
    case Kind::Capsule: {
        double half_segment = _height / 2.0 - _radius;
        if (half_segment <= 0.0) {
            add({0.0, 0.0});
        } else {
            add({0.0, -half_segment});
            add({0.0, half_segment});
        }
        break;
    }
    case Kind::ConvexPolygon:
        for (const Vec2& p : _points) add(p);
        break;
    }
    // Growing by the radius on each side adds it twice to the extent: the 5 by 30 capsule gets y
    // from -15 and height 20 + 10 = 30.
    double r = core_radius();
    return {lo.x - r, lo.y - r, hi.x - lo.x + 2.0 * r, hi.y - lo.y + 2.0 * r};
}
