/*
 * Splits a polygon into triangles by cutting off one corner at a time. The signed area gives the
 * winding, then a walk around the ring of remaining indices cuts each convex corner whose triangle
 * holds no other remaining point, until three are left. Triangles are appended to the caller's
 * list and refer to positions in points.
 */
#include "engine/render/triangulate.h"

namespace geometry {

namespace {

double cross(Vec2 o, Vec2 a, Vec2 b) { return (a - o).cross(b - o); }

// Inside or on the edges of triangle abc, which turns the way `sign` says.
bool in_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c, double sign) {
    return cross(a, b, p) * sign >= 0.0 && cross(b, c, p) * sign >= 0.0 && cross(c, a, p) * sign >= 0.0;
}

}  // namespace

bool triangulate(std::span<const Vec2> points, std::vector<uint32_t>& indices) {
    const size_t n = points.size();
    // No points at all counts as success; one or two points are a failure that adds no triangles.
    if (n < 3) return n == 0;
    double area2 = 0.0;
    // Sums to twice the signed area. The unit square (0,0), (1,0), (1,1), (0,1) gives 2; traced
    // the other way it gives -2, and the sign of -1 lets the later tests treat both windings
    // alike.
    for (size_t i = 0; i < n; ++i) area2 += points[i].cross(points[(i + 1) % n]);
    const double sign = area2 < 0.0 ? -1.0 : 1.0;

    std::vector<uint32_t> remaining(n);
    for (size_t i = 0; i < n; ++i) remaining[i] = static_cast<uint32_t>(i);

    size_t guard = 0;
    size_t i = 0;
    while (remaining.size() > 3) {
        const size_t m = remaining.size();
        // Erasing the last entry leaves i equal to the new size, so every index is wrapped.
        const uint32_t ia = remaining[(i + m - 1) % m], ib = remaining[i % m], ic = remaining[(i + 1) % m];
        const Vec2 a = points[ia], b = points[ib], c = points[ic];
        const double turn = cross(a, b, c) * sign;
        bool ear = false;
        if (turn == 0.0) {
            // A point on a straight run adds no area: drop it.
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i % m));
            guard = 0;
            continue;
        }
        if (turn > 0.0) {
            ear = true;
            for (uint32_t k : remaining) {
                if (k == ia || k == ib || k == ic) continue;
                const Vec2 p = points[k];
                // Another index may hold the same position as a corner where an outline touches
                // itself. It would count as lying on the edge and block a valid ear.
                if (p == a || p == b || p == c) continue;
                if (in_triangle(p, a, b, c, sign)) {
                    ear = false;
                    break;
                }
            }
        }
        if (ear) {
            indices.insert(indices.end(), {ia, ib, ic});
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i % m));
            guard = 0;
            continue;
        }
        i = (i + 1) % m;
        // Counts the corners refused since the last removal. Each removal resets it, because the
        // neighbours' triangles have changed and may now be ears.
        if (++guard > m) {
            // No ear left: the outline crosses itself. Fan the rest.
            for (size_t k = 1; k + 1 < remaining.size(); ++k) {
                indices.insert(indices.end(), {remaining[0], remaining[k], remaining[k + 1]});
            }
            return false;
        }
    }
    if (remaining.size() == 3) indices.insert(indices.end(), {remaining[0], remaining[1], remaining[2]});
    return true;
}

}  // namespace geometry
