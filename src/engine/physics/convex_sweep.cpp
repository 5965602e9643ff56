#include "engine/physics/convex_sweep.h"

#include <algorithm>
#include <cmath>

namespace sweep {
namespace {

// Closer than this to the contact distance counts as being in contact, so
// that a body resting on a wall is not stopped by rounding noise when it
// slides along it. Far below the safe margin.
constexpr double CONTACT_SLOP = 1e-6;
// A motion whose part toward the obstacle is below this share of its length
// runs along it; sliding leaves residues of about 1e-16.
constexpr double ALONG_TOLERANCE = 1e-9;

bool less_xy(Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }

// Outward unit normal of edge p -> q of a hull in positive turning order.
Vec2 outward(Vec2 p, Vec2 q) {
    Vec2 e = q - p;
    return Vec2{e.y, -e.x} / e.length();
}

// Point of segment p -> q closest to the origin.
Vec2 closest_on_segment(Vec2 p, Vec2 q) {
    Vec2 e = q - p;
    double ee = e.dot(e);
    if (ee == 0.0) return p;
    double u = std::clamp(-p.dot(e) / ee, 0.0, 1.0);
    return p + e * u;
}

struct Candidate {
    double t = 0.0;
    Vec2 normal;
};

// Entry of the ray t * d into the disc of radius r around v.
std::optional<Candidate> ray_disc(Vec2 d, Vec2 v, double r) {
    if (r <= 0.0) return std::nullopt;  // a bare corner is reached through its faces
    double b = d.dot(v);
    if (b <= 0.0) return std::nullopt;
    double a = d.dot(d);
    double c = v.dot(v) - r * r;
    double disc = b * b - a * c;
    if (disc < 0.0) return std::nullopt;
    // The cancellation-free root of a t^2 - 2 b t + c = 0.
    double t = c / (b + std::sqrt(disc));
    if (t > 1.0) return std::nullopt;
    t = std::max(t, 0.0);
    return Candidate{t, (d * t - v) / r};
}

// Entry of the ray t * d through edge p -> q pushed out by r along normal m.
std::optional<Candidate> ray_face(Vec2 d, Vec2 p, Vec2 q, Vec2 m, double r) {
    double outside = -p.dot(m);
    double toward = d.dot(m);
    if (outside <= r || toward >= 0.0) return std::nullopt;
    double t = (outside - r) / -toward;
    if (t > 1.0) return std::nullopt;
    Vec2 e = q - p;
    double u = (d * t - p).dot(e) / e.dot(e);
    if (u < 0.0 || u > 1.0) return std::nullopt;
    return Candidate{t, m};
}

}  // namespace

Core place(const Shape2D& shape, Vec2 at) {
    Core core;
    core.points = shape.core_points();
    for (Vec2& p : core.points) p += at;
    core.radius = shape.core_radius();
    return core;
}

std::vector<Vec2> difference_hull(const Core& a, const Core& b) {
    std::vector<Vec2> pts;
    pts.reserve(a.points.size() * b.points.size());
    for (const Vec2& q : b.points)
        for (const Vec2& p : a.points) pts.push_back(q - p);
    std::sort(pts.begin(), pts.end(), less_xy);
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() <= 1) return pts;

    // Andrew's monotone chain: lower hull left to right, then upper hull back.
    std::vector<Vec2> hull(2 * pts.size());
    size_t k = 0;
    for (const Vec2& p : pts) {
        while (k >= 2 && (hull[k - 1] - hull[k - 2]).cross(p - hull[k - 2]) <= 0.0) --k;
        hull[k++] = p;
    }
    for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        const Vec2& p = pts[i];
        while (k >= lower && (hull[k - 1] - hull[k - 2]).cross(p - hull[k - 2]) <= 0.0) --k;
        hull[k++] = p;
    }
    hull.resize(k - 1);
    return hull;
}

Separation separation(const std::vector<Vec2>& hull) {
    Separation s;
    if (hull.empty()) return s;
    if (hull.size() == 1) {
        double dist = hull[0].length();
        s.signed_distance = dist;
        if (dist > 0.0) s.normal = -hull[0] / dist;
        return s;
    }
    if (hull.size() == 2) {
        Vec2 c = closest_on_segment(hull[0], hull[1]);
        double dist = c.length();
        s.signed_distance = dist;
        s.normal = dist > 0.0 ? -c / dist : outward(hull[0], hull[1]);
        return s;
    }
    // Signed distance of the origin from each edge line; all at most zero means inside.
    const size_t n = hull.size();
    double best_face = -INFINITY;
    Vec2 best_normal;
    for (size_t i = 0; i < n; ++i) {
        Vec2 m = outward(hull[i], hull[(i + 1) % n]);
        double d = -hull[i].dot(m);
        if (d > best_face) {
            best_face = d;
            best_normal = m;
        }
    }
    if (best_face <= 0.0) {
        s.signed_distance = best_face;
        s.normal = best_normal;
        return s;
    }
    double best = INFINITY;
    Vec2 closest;
    for (size_t i = 0; i < n; ++i) {
        Vec2 c = closest_on_segment(hull[i], hull[(i + 1) % n]);
        double dist = c.length();
        if (dist < best) {
            best = dist;
            closest = c;
        }
    }
    s.signed_distance = best;
    s.normal = best > 0.0 ? -closest / best : best_normal;
    return s;
}

bool overlaps(const Core& a, const Core& b) {
    return separation(difference_hull(a, b)).signed_distance < a.radius + b.radius;
}

std::optional<Hit> cast(const Core& a, Vec2 motion, const Core& b, double margin) {
    double motion_length = motion.length();
    if (motion_length == 0.0) return std::nullopt;
    std::vector<Vec2> hull = difference_hull(a, b);
    if (hull.empty()) return std::nullopt;
    const double reach = a.radius + b.radius + margin;

    Separation start = separation(hull);
    if (start.signed_distance < reach + CONTACT_SLOP) {
        // Already in contact. The distance along a straight path from a convex
        // set never decreases once it starts growing, so a motion that does
        // not head in can never meet this obstacle.
        if (motion.dot(start.normal) < -ALONG_TOLERANCE * motion_length) return Hit{0.0, start.normal};
        return std::nullopt;
    }

    // The grown hull is the union of discs at the corners and faces pushed out
    // along their normals; the first entry into any piece is the entry into
    // the whole, since every piece lies inside it.
    std::optional<Candidate> first;
    auto consider = [&first](std::optional<Candidate> c) {
        if (c && (!first || c->t < first->t)) first = c;
    };
    for (const Vec2& v : hull) consider(ray_disc(motion, v, reach));
    if (hull.size() == 2) {
        Vec2 m = outward(hull[0], hull[1]);
        consider(ray_face(motion, hull[0], hull[1], m, reach));
        consider(ray_face(motion, hull[0], hull[1], -m, reach));
    } else if (hull.size() > 2) {
        for (size_t i = 0; i < hull.size(); ++i) {
            Vec2 p = hull[i], q = hull[(i + 1) % hull.size()];
            consider(ray_face(motion, p, q, outward(p, q), reach));
        }
    }
    if (!first) return std::nullopt;
    return Hit{first->t, first->normal};
}

}  // namespace sweep
