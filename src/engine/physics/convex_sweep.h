#pragma once

#include <optional>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/physics/shape_2d.h"

// Exact contact geometry between two rounded convex shapes, using only
// + - * / and sqrt so that every peer computes the same bits.
//
// Two shapes A and B touch when the distance between their cores equals the
// sum of their radii. Working on the Minkowski difference of the cores
// (B's points minus A's, a convex hull) turns "does A moving by d hit B" into
// "where does a ray from the origin along d enter the hull grown by the radii".
namespace sweep {

// A shape's core placed in the world.
struct Core {
    std::vector<Vec2> points;
    double radius = 0.0;
};

Core place(const Shape2D& shape, Vec2 at);

// Convex hull of every b - a, in positive turning order, without collinear points.
// One point when both cores are points, two when the hull is a segment.
std::vector<Vec2> difference_hull(const Core& a, const Core& b);

// How the origin lies against a hull.
struct Separation {
    // Distance from the hull; zero or less when the origin is inside (minus the depth).
    double signed_distance = 0.0;
    // Unit direction in which A moves to get away from B.
    Vec2 normal{0.0, -1.0};
};
Separation separation(const std::vector<Vec2>& hull);

// Closer than touching: shapes that only touch do not overlap.
bool overlaps(const Core& a, const Core& b);

struct Hit {
    double fraction = 0.0;  // of the motion, 0 to 1, travelled before contact
    Vec2 normal;            // unit, pointing from B toward A
};

// First contact of A moving by `motion` with B, where contact means coming
// within `margin` of touching. A that already lies within that distance hits
// at once when it moves toward B and is free to move away or along it.
std::optional<Hit> cast(const Core& a, Vec2 motion, const Core& b, double margin);

}  // namespace sweep
