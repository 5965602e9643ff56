/*
 * Builds transforms from angles and scales, maps rectangles through them, inverts them and reads
 * rotation and scale back. The basis columns carry rotation and scale together, so the readers
 * recover them from column angles, lengths and the determinant's sign.
 */
#include "engine/core/transform2d.h"

#include <algorithm>
#include <cmath>

Transform2D Transform2D::rotation(double radians) {
    if (radians == 0.0) return {};
    double c = std::cos(radians), s = std::sin(radians);
    return {{c, s}, {-s, c}, {}};
}

Transform2D Transform2D::from_parts(Vec2 position, double rotation_, Vec2 scale) {
    if (rotation_ == 0.0) return {{scale.x, 0.0}, {0.0, scale.y}, position};
    double c = std::cos(rotation_), s = std::sin(rotation_);
    return {Vec2{c, s} * scale.x, Vec2{-s, c} * scale.y, position};
}

Rect2 Transform2D::xform(const Rect2& r) const {
    Vec2 a = xform(r.position);
    Vec2 b = xform(r.position + Vec2{r.size.x, 0.0});
    Vec2 c = xform(r.position + Vec2{0.0, r.size.y});
    Vec2 d = xform(r.end());
    // Taking the extremes of all four corners keeps the size non-negative, even under a rotation
    // or a mirroring.
    double x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
    double y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
    return {x0, y0, x1 - x0, y1 - y0};
}

Transform2D Transform2D::affine_inverse() const {
    double det = determinant();
    if (det == 0.0 || !std::isfinite(det)) return {};
    double inv = 1.0 / det;
    Vec2 ix{y.y * inv, -x.y * inv};
    Vec2 iy{-y.x * inv, x.x * inv};
    Transform2D result{ix, iy, {}};
    // Needs the inverted basis first: scale 2 with origin (10, 0) inverts to scale 0.5 with origin
    // (-5, 0).
    result.origin = -result.basis_xform(origin);
    return result;
}

double Transform2D::get_rotation() const { return std::atan2(x.y, x.x); }

Vec2 Transform2D::get_scale() const {
    // A mirroring is always reported on y: scaling (-1, 1) reads back as scale (1, -1) with a
    // half-turn rotation.
    double sign = determinant() < 0.0 ? -1.0 : 1.0;
    return {x.length(), y.length() * sign};
}
