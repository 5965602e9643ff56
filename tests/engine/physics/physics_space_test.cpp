#include "engine/physics/physics_space.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <ostream>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr double STEP = 1.0 / 60.0;
constexpr double M = PhysicsSpace::SAFE_MARGIN;

// A solid rectangle given by its corner and size, on `layer`.
BodyId add_wall(PhysicsSpace& space, Rect2 r, uint32_t layer = 1) {
    BodyId wall = space.add_body(BodyKind::Static, r.center(), layer, 0);
    space.add_shape(wall, Shape2D::rectangle(r.size));
    return wall;
}

BodyId add_mover(PhysicsSpace& space, const Shape2D& shape, Vec2 at, uint32_t mask = 1) {
    BodyId body = space.add_body(BodyKind::Kinematic, at, 0, mask);
    space.add_shape(body, shape);
    return body;
}

SlideResult walk(PhysicsSpace& space, BodyId body, Vec2 velocity, int steps) {
    SlideResult last;
    for (int i = 0; i < steps; ++i) {
        last = space.move_and_slide(body, velocity, STEP);
        space.end_step();
    }
    return last;
}

struct SlideCase {
    std::string name;
    std::vector<Rect2> walls;
    Vec2 velocity;
    Vec2 expected_end;
    Vec2 expected_velocity;  // after the last step
};

void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.name; }

class SlideTest : public testing::TestWithParam<SlideCase> {};

// A circle of radius 4 starts at the origin and walks for one second.
TEST_P(SlideTest, EndsWhereTheWallsLetIt) {
    const SlideCase& c = GetParam();
    PhysicsSpace space;
    for (const Rect2& r : c.walls) add_wall(space, r);
    BodyId body = add_mover(space, Shape2D::circle(4.0), {0, 0});

    SlideResult last = walk(space, body, c.velocity, 60);

    Vec2 end = space.position(body);
    EXPECT_NEAR(end.x, c.expected_end.x, 1e-9);
    EXPECT_NEAR(end.y, c.expected_end.y, 1e-9);
    EXPECT_NEAR(last.velocity.x, c.expected_velocity.x, 1e-9);
    EXPECT_NEAR(last.velocity.y, c.expected_velocity.y, 1e-9);
    EXPECT_FALSE(space.test_overlap(body));
}

const double STOP = 20.0 - 4.0 - M;  // a wall face at 20 holds the centre here

INSTANTIATE_TEST_SUITE_P(
    Walls, SlideTest,
    testing::Values(
        SlideCase{"free", {}, {100, 100}, {100, 100}, {100, 100}},
        SlideCase{"head_on", {{20, -200, 20, 400}}, {100, 0}, {STOP, 0}, {0, 0}},
        SlideCase{"along_a_wall", {{20, -200, 20, 400}}, {100, 100}, {STOP, 100}, {0, 100}},
        SlideCase{"into_a_corner", {{20, -200, 20, 400}, {-200, 20, 400, 20}}, {100, 100}, {STOP, STOP}, {0, 0}},
        // Two rectangles meeting edge to edge: the seam between them must not catch.
        SlideCase{"over_a_seam", {{20, -200, 20, 210}, {20, 10, 20, 200}}, {100, 100}, {STOP, 100}, {0, 100}},
        // Wider than the broad phase's grid handles cell by cell.
        SlideCase{"very_long_wall", {{20, -1e6, 20, 2e6}}, {100, 100}, {STOP, 100}, {0, 100}}),
    [](const testing::TestParamInfo<SlideCase>& info) { return info.param.name; });

TEST(PhysicsSpaceTest, RoundsTheEndOfAWallAndGoesOnAtFullSpeed) {
    PhysicsSpace space;
    add_wall(space, {20, -200, 20, 230});  // ends at y 30
    BodyId body = add_mover(space, Shape2D::circle(4.0), {0, 0});

    SlideResult last = walk(space, body, {100, 100}, 60);
    EXPECT_EQ(last.velocity, (Vec2{100, 100}));
    EXPECT_TRUE(last.collisions.empty());
    // It leaves the corner where its path turns tangent to the corner's
    // rounding, 45 degrees round it; stepping follows that arc by chords.
    Vec2 end = space.position(body);
    double reach = 4.0 + M;
    EXPECT_NEAR(end.x - end.y, (20.0 - reach * std::sqrt(0.5)) - (30.0 + reach * std::sqrt(0.5)), 0.2);
}

TEST(PhysicsSpaceTest, CapsuleRestsOnAndSlidesAlongPolygons) {
    // A capsule of radius 4 and height 10 (core from -1 to +1) falls onto a flat
    // polygon top at y 20, then walks into a 45-degree face and slides along it.
    PhysicsSpace space;
    BodyId block = space.add_body(BodyKind::Static, {0, 0}, 1, 0);
    space.add_shape(block, *Shape2D::convex_polygon({{-100, 20}, {100, 20}, {120, 60}, {-120, 60}}));
    BodyId wedge = space.add_body(BodyKind::Static, {0, 0}, 1, 0);
    space.add_shape(wedge, *Shape2D::convex_polygon({{200, -100}, {300, -200}, {300, 0}}));

    Shape2D capsule = Shape2D::capsule(4.0, 10.0);
    BodyId actor = add_mover(space, capsule, {0, -30});
    walk(space, actor, {0, 100}, 60);
    EXPECT_NEAR(space.position(actor).y, 20.0 - 5.0 - M, 1e-9);
    EXPECT_NEAR(space.position(actor).x, 0.0, 1e-9);

    // Just below the wedge's tip, so the lower face turns it down and right.
    space.set_position(actor, {150, -90});
    int contacts = 0;
    for (int i = 0; i < 60; ++i) {
        SlideResult r = space.move_and_slide(actor, {100, 0}, STEP);
        EXPECT_FALSE(space.test_overlap(actor));
        for (const SlideCollision& c : r.collisions) {
            ++contacts;
            EXPECT_EQ(c.collider, wedge);
            EXPECT_NEAR(c.normal.x, -std::sqrt(0.5), 1e-9);
            EXPECT_NEAR(c.normal.y, std::sqrt(0.5), 1e-9);
        }
    }
    EXPECT_GT(contacts, 0);
    Vec2 at = space.position(actor);
    EXPECT_GT(at.y, -80.0);
    // Within the margin of the face, but not touching it.
    Shape2D grown = Shape2D::capsule(4.0 + M + 0.01, 10.0 + 2 * (M + 0.01));
    EXPECT_EQ(space.intersect_shape(grown, at, 1, actor), std::vector<BodyId>{wedge});
    EXPECT_TRUE(space.intersect_shape(capsule, at, 1, actor).empty());
}

struct FilterCase {
    std::string name;
    uint32_t mover_mask;
    uint32_t obstacle_layer;
    BodyKind obstacle_kind;
    bool blocked;
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class FilterTest : public testing::TestWithParam<FilterCase> {};

TEST_P(FilterTest, MaskMeetsLayer) {
    const FilterCase& c = GetParam();
    PhysicsSpace space;
    BodyId obstacle = space.add_body(c.obstacle_kind, {30, 0}, c.obstacle_layer, 1);
    space.add_shape(obstacle, Shape2D::rectangle({20, 400}));
    BodyId body = add_mover(space, Shape2D::circle(4.0), {0, 0}, c.mover_mask);

    walk(space, body, {100, 0}, 60);
    EXPECT_EQ(space.position(body).x < 20.0, c.blocked);
    EXPECT_EQ(space.position(obstacle), (Vec2{30, 0})) << "an obstacle is never pushed";
}

INSTANTIATE_TEST_SUITE_P(
    Layers, FilterTest,
    testing::Values(FilterCase{"same_bit", 1, 1, BodyKind::Static, true},
                    FilterCase{"other_bit", 1, 2, BodyKind::Static, false},
                    FilterCase{"one_shared_bit_of_several", 0b10110, 0b00100, BodyKind::Static, true},
                    FilterCase{"high_bit", 0x80000000u, 0x80000000u, BodyKind::Static, true},
                    FilterCase{"empty_mask", 0, 1, BodyKind::Static, false},
                    FilterCase{"no_layer", 1, 0, BodyKind::Static, false},
                    FilterCase{"kinematic_obstacle", 1, 1, BodyKind::Kinematic, true},
                    // An avatar (layer 2) is never an obstacle for an enemy (mask 1).
                    FilterCase{"avatar_for_enemy", 1, 2, BodyKind::Kinematic, false}),
    [](const testing::TestParamInfo<FilterCase>& info) { return info.param.name; });

TEST(PhysicsSpaceTest, DisabledShapesAreIgnoredAndDeferredChangesWaitForTheStepEnd) {
    PhysicsSpace space;
    BodyId gate = add_wall(space, {20, -50, 20, 100});
    ShapeId bars = space.shapes_of(gate).front();
    BodyId body = add_mover(space, Shape2D::circle(4.0), {0, 0});

    space.set_shape_disabled_deferred(bars, true);
    space.move_and_slide(body, {1200, 0}, STEP);
    EXPECT_NEAR(space.position(body).x, STOP, 1e-9) << "still closed during the step that opened it";
    EXPECT_FALSE(space.intersect_point({30, 0}).empty());
    space.end_step();
    EXPECT_TRUE(space.shape_disabled(bars));
    EXPECT_TRUE(space.intersect_point({30, 0}).empty());
    walk(space, body, {1200, 0}, 6);
    EXPECT_NEAR(space.position(body).x, STOP + 120.0, 1e-9) << "open from the next step on";

    // Closing again at once, and a deferred request for a freed shape whose
    // slot a new wall took over in the meantime: it must not touch the new one.
    space.set_shape_disabled(bars, false);
    EXPECT_FALSE(space.intersect_point({30, 0}).empty());
    space.set_shape_disabled_deferred(bars, true);
    space.remove_body(gate);
    BodyId other = add_wall(space, {100, -50, 20, 100});
    space.end_step();
    EXPECT_FALSE(space.has_shape(bars));
    EXPECT_FALSE(space.shape_disabled(space.shapes_of(other).front()));
    EXPECT_EQ(space.intersect_point({110, 0}), std::vector<BodyId>{other});
}

TEST(PhysicsSpaceTest, BodiesComeAndGoWithinAStep) {
    PhysicsSpace space;
    BodyId a = add_mover(space, Shape2D::circle(4.0), {0, 0});
    BodyId b = add_mover(space, Shape2D::circle(4.0), {20, 100});

    // One step: a moves, a wall appears, b runs into it, the wall goes, a moves
    // on through where it stood.
    space.move_and_slide(a, {1200, 0}, STEP);
    BodyId wall = add_wall(space, {40, -50, 20, 200});
    SlideResult hit = space.move_and_slide(b, {1200, 0}, STEP);
    ASSERT_EQ(hit.collisions.size(), 1u);
    EXPECT_EQ(hit.collisions[0].collider, wall);
    EXPECT_EQ(hit.collisions[0].collider_shape, space.shapes_of(wall).front());
    EXPECT_TRUE(space.remove_body(wall));
    space.move_and_slide(a, {1200, 0}, STEP);
    space.end_step();
    EXPECT_NEAR(space.position(a).x, 40.0, 1e-9);
    EXPECT_NEAR(space.position(b).x, 40.0 - 4.0 - M, 1e-9);

    // Stale handles fail cleanly, even once their slots are reused.
    BodyId reused = add_wall(space, {200, 200, 10, 10});
    EXPECT_EQ(reused.slot, wall.slot);
    EXPECT_FALSE(space.remove_body(wall));
    EXPECT_FALSE(space.set_position(wall, {0, 0}));
    EXPECT_FALSE(space.add_shape(wall, Shape2D::circle(1.0)).valid());
    EXPECT_FALSE(space.move_and_slide(wall, {1, 0}, STEP).moved);
    EXPECT_TRUE(space.position(wall).is_no_point());
    EXPECT_EQ(space.position(reused), (Vec2{205, 205}));
    EXPECT_EQ(space.body_count(), 3u);
}

TEST(PhysicsSpaceTest, RefusesNonFiniteInputAndChangesNothing) {
    PhysicsSpace space;
    BodyId body = add_mover(space, Shape2D::circle(4.0), {5, 5});
    const double nan = std::nan("");
    const double inf = INFINITY;
    EXPECT_FALSE(space.move_and_slide(body, {nan, 0}, STEP).moved);
    EXPECT_FALSE(space.move_and_slide(body, {1, 0}, inf).moved);
    EXPECT_FALSE(space.move_and_slide(body, {1e308, 0}, 1e10).moved);
    EXPECT_FALSE(space.set_position(body, {inf, 0}));
    EXPECT_FALSE(space.add_body(BodyKind::Static, {nan, 0}).valid());
    EXPECT_FALSE(space.add_shape(body, Shape2D::circle(nan)).valid());
    EXPECT_FALSE(space.add_shape(body, Shape2D::rectangle({1, 1}), {0, inf}).valid());
    EXPECT_EQ(space.position(body), (Vec2{5, 5}));
    EXPECT_EQ(space.shapes_of(body).size(), 1u);
}

TEST(PhysicsSpaceTest, ABodyPlacedInsideAWallCanLeaveButNotGoDeeper) {
    PhysicsSpace space;
    add_wall(space, {0, 0, 40, 40});
    BodyId body = add_mover(space, Shape2D::circle(4.0), {10, 20});  // 10 px inside the left face

    walk(space, body, {60, 0}, 10);
    EXPECT_EQ(space.position(body), (Vec2{10, 20}));
    walk(space, body, {-60, 0}, 30);
    EXPECT_NEAR(space.position(body).x, -20.0, 1e-9);
    EXPECT_FALSE(space.test_overlap(body));
}

TEST(PhysicsSpaceTest, PointAndShapeQueries) {
    PhysicsSpace space;
    BodyId ground = add_wall(space, {0, 0, 10, 10}, 1);
    BodyId upper = add_wall(space, {0, 0, 10, 10}, 4);
    BodyId round = space.add_body(BodyKind::Static, {50, 0}, 1, 0);
    space.add_shape(round, Shape2D::circle(5.0));
    ShapeId hidden = space.add_shape(round, Shape2D::rectangle({4, 4}), {0, 20}, true);

    EXPECT_EQ(space.intersect_point({5, 5}), (std::vector<BodyId>{ground, upper}));
    EXPECT_EQ(space.intersect_point({5, 5}, 4), std::vector<BodyId>{upper});
    EXPECT_TRUE(space.intersect_point({10, 5}).empty()) << "the outline itself is outside";
    EXPECT_TRUE(space.intersect_point({55, 0}).empty());
    EXPECT_EQ(space.intersect_point({54.9, 0}), std::vector<BodyId>{round});
    EXPECT_TRUE(space.intersect_point({50, 20}).empty()) << "disabled";
    space.set_shape_disabled(hidden, false);
    EXPECT_EQ(space.intersect_point({50, 20}), std::vector<BodyId>{round});

    // Touching circles do not overlap; a hair closer they do.
    EXPECT_TRUE(space.intersect_shape(Shape2D::circle(5.0), {60, 0}).empty());
    EXPECT_EQ(space.intersect_shape(Shape2D::circle(5.0), {59.99, 0}), std::vector<BodyId>{round});
    EXPECT_TRUE(space.intersect_shape(Shape2D::circle(5.0), {59.99, 0}, 1, round).empty());
}

// A crowd of walkers among scattered blocks, driven by a fixed pseudo-random
// script. Returns every position after every step, as raw bits.
std::vector<uint64_t> crowd_run(int clutter) {
    PhysicsSpace space;
    // Unrelated bodies among the real ones, freed before anything moves, so
    // that slots and the broad phase's lists differ between runs; the paths must not.
    std::vector<BodyId> junk;
    for (int i = 0; i < clutter; ++i) junk.push_back(add_wall(space, {(i % 30) * 10.0 - 150, (i / 30) * 10.0 - 150, 3, 3}));

    uint64_t seed = 12345;
    auto next = [&seed](double lo, double hi) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return lo + (hi - lo) * static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    for (int i = 0; i < 40; ++i) add_wall(space, {next(-150, 150), next(-150, 150), next(4, 40), next(4, 40)});
    BodyId ring = space.add_body(BodyKind::Static, {0, 0}, 1, 0);
    space.add_shape(ring, *Shape2D::convex_polygon({{-30, -10}, {0, -25}, {30, -10}, {20, 15}, {-20, 15}}));
    for (int i = 0; i < 4; ++i)
        add_wall(space, {i < 2 ? -200.0 : 180.0, -200, 20, 400}), add_wall(space, {-200, i % 2 ? -200.0 : 180.0, 400, 20});

    for (BodyId j : junk) space.remove_body(j);

    std::vector<BodyId> walkers;
    for (int i = 0; i < 6; ++i) {
        Shape2D shape = i % 2 ? Shape2D::capsule(4.0, 10.0) : Shape2D::circle(6.0);
        BodyId w = add_mover(space, shape, {0, 0});
        space.set_layer(w, 1);  // walkers bump into each other too
        do space.set_position(w, {next(-170, 170), next(-170, 170)});
        while (space.test_overlap(w));
        walkers.push_back(w);
    }
    std::vector<Vec2> heading(walkers.size());
    std::vector<uint64_t> trace;
    for (int step = 0; step < 600; ++step) {
        for (size_t i = 0; i < walkers.size(); ++i) {
            if (step % 20 == 0) heading[i] = {next(-150, 150), next(-150, 150)};
            space.move_and_slide(walkers[i], heading[i], STEP);
            EXPECT_FALSE(space.test_overlap(walkers[i])) << "step " << step;
            trace.push_back(std::bit_cast<uint64_t>(space.position(walkers[i]).x));
            trace.push_back(std::bit_cast<uint64_t>(space.position(walkers[i]).y));
        }
        space.end_step();
    }
    return trace;
}

TEST(PhysicsSpaceTest, SameScriptSamePathsBitForBitAndNoOneEndsInsideAnything) {
    std::vector<uint64_t> first = crowd_run(0);
    std::vector<uint64_t> second = crowd_run(301);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

}  // namespace
