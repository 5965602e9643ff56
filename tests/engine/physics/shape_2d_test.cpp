/*
 * Checks which point lists are accepted as convex polygons and what extents capsules and
 * rectangles report. Each outline goes through both the error text and the factory, which have to
 * agree: an empty error goes with a shape, a filled one with no shape. The sizes are compared as
 * boxes centred on the origin.
 */
#include "engine/physics/shape_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct PolygonCase {
    std::string name;
    std::vector<Vec2> points;
    bool accepted;
};

// GoogleTest finds this overload by argument type and then prints a failing case by its name
// instead of its raw bytes.
void PrintTo(const PolygonCase& c, std::ostream* os) { *os << c.name; }

class PolygonTest : public testing::TestWithParam<PolygonCase> {};

TEST_P(PolygonTest, OnlySimpleConvexOutlinesAreAccepted) {
    const PolygonCase& c = GetParam();
    std::string error = Shape2D::convex_polygon_error(c.points);
    EXPECT_EQ(error.empty(), c.accepted) << error;
    EXPECT_EQ(Shape2D::convex_polygon(c.points).has_value(), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, PolygonTest,
    testing::Values(
        PolygonCase{"triangle", {{0, 0}, {10, 0}, {0, 10}}, true},
        PolygonCase{"square_other_way_round", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true},
        PolygonCase{"extra_point_on_a_side", {{0, 0}, {5, 0}, {10, 0}, {10, 10}}, true},
        PolygonCase{"two_points", {{0, 0}, {10, 0}}, false},
        PolygonCase{"concave_arrow", {{0, 0}, {10, 5}, {0, 10}, {4, 5}}, false},
        PolygonCase{"all_on_a_line", {{0, 0}, {5, 0}, {10, 0}}, false},
        PolygonCase{"spike_back_along_a_side", {{0, 0}, {10, 0}, {5, 0}, {5, 10}}, false},
        PolygonCase{"repeated_point", {{0, 0}, {10, 0}, {10, 0}, {0, 10}}, false},
        // Every turn goes the same way, yet the outline goes round twice.
        PolygonCase{"five_pointed_star",
                    {{0, -10}, {5.9, 8.1}, {-9.5, -3.1}, {9.5, -3.1}, {-5.9, 8.1}},
                    false},
        PolygonCase{"not_a_number", {{0, 0}, {10, 0}, {0, std::nan("")}}, false}),
    [](const testing::TestParamInfo<PolygonCase>& info) { return info.param.name; });

TEST(Shape2DTest, CapsuleHeightCountsItsRoundedEnds) {
    // The actors' capsule: radius 4, height 10, so 10 px tall in all.
    EXPECT_EQ(Shape2D::capsule(4, 10).bounds(), (Rect2{-4, -5, 8, 10}));
    // The core is the segment left after taking one radius off each end: 10 - 2 x 4 = 2, so it
    // runs from -1 to 1.
    EXPECT_EQ(Shape2D::capsule(4, 10).core_points(), (std::vector<Vec2>{{0, -1}, {0, 1}}));
    // No taller than its width: a circle.
    EXPECT_EQ(Shape2D::capsule(4, 6).bounds(), (Rect2{-4, -4, 8, 8}));
    // A negative side counts by its length: -6 still gives a box from -3 to 3.
    EXPECT_EQ(Shape2D::rectangle({-6, 4}).bounds(), (Rect2{-3, -2, 6, 4}));
}

}  // namespace
