/*
 * Triangulates simple polygons and compares the summed area of the triangles with the area of the
 * outline, for both windings and for concave shapes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/triangulate.h"

namespace {

// Shoelace formula: half the sum of the cross products of neighbouring points, the last wrapping
// to the first. The absolute value drops the winding, so the 4 x 4 square sums to 32 or -32 and
// gives 16 either way.
double polygon_area(const std::vector<Vec2>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += p[i].cross(p[(i + 1) % p.size()]);
    return std::fabs(a) / 2;
}

}  // namespace

TEST(Triangulate, CoversSimplePolygonsExactlyInEitherWinding) {
    struct Case {
        const char* name;
        std::vector<Vec2> points;
    };
    const Case cases[] = {
        {"square", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}},
        {"square turning the other way", {{0, 0}, {0, 4}, {4, 4}, {4, 0}}},
        {"L shape", {{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}}},
        {"points on a straight run", {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}}},
        {"comb", {{0, 0}, {9, 0}, {9, 6}, {7, 6}, {7, 2}, {5, 2}, {5, 6}, {3, 6}, {3, 2}, {1, 2}, {1, 6}, {0, 6}}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> indices;
        EXPECT_TRUE(geometry::triangulate(c.points, indices)) << c.name;
        ASSERT_EQ(indices.size() % 3, 0u) << c.name;
        double covered = 0;
        for (size_t i = 0; i < indices.size(); i += 3) {
            // Each area is taken without sign, so a flipped or overlapping triangle adds to the
            // total and cannot cancel another.
            covered += polygon_area({c.points[indices[i]], c.points[indices[i + 1]], c.points[indices[i + 2]]});
        }
        // Triangles spilling outside a concave outline would add area.
        EXPECT_DOUBLE_EQ(covered, polygon_area(c.points)) << c.name;
    }
}
