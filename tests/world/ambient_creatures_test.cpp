/*
 * Steps a scene tree by hand and checks how critters, bees, the fishing line and the interaction
 * marker move and what they draw. A test adds nodes under the tree's root, sets their public
 * fields such as pause, target or bitten, and calls process_frame with a chosen number of seconds.
 * It then compares positions and states with worked values, or reads the recorded draw commands,
 * so no picture is rendered. The tree owns the nodes, and one frame advances those of earlier
 * cases too unless they were removed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/canvas/recording_backend.h"
#include "engine/core/det.h"
#include "engine/scene/animated_sprite_2d.h"
#include "engine/scene/scene_tree.h"
#include "world/talvane_bee.h"
#include "world/talvane_critter.h"
#include "world/talvane_fishing_line.h"
#include "world/talvane_interaction_marker.h"

namespace {

constexpr Vec2 HOME{100, 100};

class AmbientTest : public ::testing::Test {
protected:
    void SetUp() override { tree.set_backend(&backend); }
    // The backend is declared after the tree and so is destroyed before it. Detaching it here
    // keeps the tree from holding a pointer to a dead backend while it is itself torn down.
    void TearDown() override { tree.set_backend(nullptr); }

    // A critter in the world, awake: its first rest is skipped.
    TalvaneCritter* critter(const char* kind, int64_t seed = 5, double radius = 20) {
        auto made = std::make_unique<TalvaneCritter>();
        made->setup(kind, HOME, radius, seed);
        TalvaneCritter* added = tree.root()->add_child(std::move(made));
        added->pause = 0.0;
        return added;
    }
    Node2D* observer_at(Vec2 point) {
        Node2D* node = tree.root()->add_child(std::make_unique<Node2D>("Joueur"));
        node->set_position(point);
        return node;
    }

    SceneTree tree;
    RecordingBackend backend;
};

TEST_F(AmbientTest, ReachingTheTargetDrawsARestAndATargetWithoutMoving) {
    TalvaneCritter* bird = critter("bird");
    tree.process_frame(0.1);
    EXPECT_EQ(bird->position(), HOME) << "no step on the frame of arrival";
    EXPECT_GE(bird->pause, 1.5);
    EXPECT_LE(bird->pause, 4.0);
    const double away = bird->target.distance_to(HOME);
    EXPECT_GE(away, 0.3 * 20 - 1e-9);
    EXPECT_LE(away, 20 + 1e-9);

    const double rest = bird->pause;
    // Half a second is shorter than the least rest of 1.5 s, so the bird is sure to be resting
    // still when this frame ends.
    tree.process_frame(0.5);
    EXPECT_NEAR(bird->pause, rest - 0.5, 1e-12);
    EXPECT_EQ(bird->position(), HOME) << "resting";
    EXPECT_EQ(bird->sprite()->animation(), "idle");
}

TEST_F(AmbientTest, WalkingNeverOvershootsAndFacesTheWayItGoes) {
    struct Case {
        Vec2 target;
        double frame;
        Vec2 after;
        bool faces_right;
    };
    const Case cases[] = {
        {HOME + Vec2{10, 0}, 0.1, HOME + Vec2{1.6, 0}, true},  // 16 px/s
        {HOME + Vec2{10, 0}, 5.0, HOME + Vec2{10, 0}, false},  // arrives; no sideways way left to turn by
        {HOME + Vec2{-10, 0}, 0.1, HOME + Vec2{-1.6, 0}, false},
        {HOME + Vec2{0.2, 8}, 0.1, HOME + Vec2{0.2, 8}.normalized() * 1.6, false},  // too little sideways
    };
    for (const Case& c : cases) {
        TalvaneCritter* bird = critter("bird");
        bird->target = c.target;
        tree.process_frame(c.frame);
        EXPECT_NEAR(bird->position().x, c.after.x, 1e-9);
        EXPECT_NEAR(bird->position().y, c.after.y, 1e-9);
        EXPECT_EQ(bird->sprite()->is_flipped_h(), c.faces_right) << c.target.x;
        EXPECT_EQ(bird->sprite()->animation(), "walk");
        // The returned owner is dropped at once, which frees the bird. Each case thus starts with
        // a new one at HOME, whose sprite has not been turned by the case before.
        tree.root()->remove_child(bird);
    }
}

TEST_F(AmbientTest, BirdsFleeAnObserverThatComesNear) {
    struct Case {
        const char* kind;
        Vec2 bird;
        Vec2 observer;
        bool flees;
        Vec2 target;
        const char* why;
    };
    const Case cases[] = {
        {"bird", HOME, HOME + Vec2{10, 0}, true, HOME + Vec2{-20, 0}, "straight away from the observer"},
        {"bird", HOME, HOME + Vec2{0, -25.9}, true, HOME + Vec2{0, 20}, "just inside the range"},
        {"bird", HOME, HOME + Vec2{26, 0}, false, {}, "26 px is not less than 26"},
        {"bird", HOME + Vec2{20, 0}, HOME + Vec2{20, 0}, true, HOME, "an observer right on it: home, no NaN"},
        {"duck", HOME, HOME + Vec2{5, 0}, false, {}, "only birds flee"},
    };
    for (const Case& c : cases) {
        TalvaneCritter* animal = critter(c.kind);
        animal->set_position(c.bird);
        // The animal is put to rest on purpose. A bird that flees must cut the rest short and move
        // within the same frame, while one that does not flee stays exactly where it is, so an
        // unchanged position proves that nothing woke it.
        animal->pause = 2.0;
        const Vec2 before = animal->target;
        animal->observer = observer_at(c.observer)->ref_as<Node2D>();
        tree.process_frame(0.1);
        if (c.flees) {
            EXPECT_EQ(animal->target, c.target) << c.why;
            EXPECT_EQ(animal->pause, 0.0) << c.why;
            // Three times its speed: 4.8 px in 0.1 s.
            EXPECT_NEAR(animal->position().distance_to(c.bird), 4.8, 1e-9) << c.why;
            EXPECT_TRUE(animal->position().is_finite()) << c.why;
        } else {
            EXPECT_EQ(animal->target, before) << c.why;
            EXPECT_EQ(animal->position(), c.bird) << c.why;
        }
        animal->observer.reset();
    }
}

TEST_F(AmbientTest, CrittersSetUpAlikeWalkAlike) {
    TalvaneCritter* first = critter("sheep", 11);
    TalvaneCritter* second = critter("sheep", 11);
    TalvaneCritter* other = critter("sheep", 12);
    bool moved = false;
    bool differed = false;
    for (int i = 0; i < 600; ++i) {
        tree.process_frame(1.0 / 30.0);
        ASSERT_EQ(first->position(), second->position()) << "frame " << i;
        // Equal positions alone would also hold for critters that stand still, so the 20 seconds
        // must show the first one leaving home and the other seed parting from it at least once.
        moved = moved || first->position() != HOME;
        differed = differed || other->position() != first->position();
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(differed) << "another seed takes another path";
}

TEST_F(AmbientTest, DucksWanderInAFlatEllipseAndDrawARipple) {
    TalvaneCritter* duck = critter("duck", 3, 10);
    for (int i = 0; i < 3000; ++i) {
        tree.process_frame(0.1);
        const Vec2 off = duck->target - HOME;
        ASSERT_LE(std::fabs(off.y), 0.45 * 10 + 1e-9);
        // Dividing y by 0.45 stretches the ellipse, 10 wide and 4.5 high from its centre, back
        // into a circle of radius 10. An offset of (6, 3.6) becomes (6, 8), whose length is 10:
        // just on the rim and allowed.
        ASSERT_LE(std::hypot(off.x, off.y / 0.45), 10 + 1e-9);
    }
    const std::vector<DrawCommand>& ripple = duck->drawn().commands();
    ASSERT_EQ(ripple.size(), 1u);
    EXPECT_EQ(ripple[0].kind, DrawKind::arc);
    EXPECT_EQ(ripple[0].point, Vec2(0, -1));
    EXPECT_EQ(ripple[0].radius, 7.0);
    EXPECT_FLOAT_EQ(ripple[0].color.a, 0.45f);
    EXPECT_TRUE(critter("pig")->drawn().commands().empty()) << "only ducks ripple";
}

TEST_F(AmbientTest, TheSpriteStandsOnItsFootRow) {
    struct Case {
        const char* kind;
        double offset_y;
    };
    // Each offset is half the frame's height less the foot row. The duck's centred frame has row
    // 13 at 13 - 8 = 5 px below the node, so an offset of -5 lifts it onto the node's own
    // position. The dragon shares the bird's numbers because it falls back to that kind.
    const Case cases[] = {{"duck", 8 - 13}, {"bird", 16 - 22}, {"cow", 16 - 25}, {"dragon", 16 - 22}};
    for (const Case& c : cases) {
        TalvaneCritter* animal = critter(c.kind);
        EXPECT_EQ(animal->sprite()->offset(), Vec2(0, c.offset_y)) << c.kind;
        EXPECT_TRUE(animal->sprite()->is_centered());
    }
    EXPECT_EQ(critter("dragon")->kind, "bird") << "an unknown kind walks as a bird";
}

TEST_F(AmbientTest, BeesCircleTheirHiveBySeed) {
    struct Case {
        int64_t seed;
        double speed;
    };
    // The speed is 0.9 plus 0.35 for each step of the seed modulo 3, so 3 gives 0.9 again. Seed -1
    // has to wrap round to 2 and give 1.6; the plain % of C++ would leave -1 and give 0.55.
    const Case cases[] = {{0, 0.9}, {1, 1.25}, {2, 1.6}, {3, 0.9}, {-1, 1.6}};
    for (const Case& c : cases) {
        Node2D* hive = tree.root()->add_child(std::make_unique<Node2D>("Ruche"));
        hive->set_position({300, 300});
        TalvaneBee* bee = hive->add_child(std::make_unique<TalvaneBee>())->setup("assets/none/bee.png", c.seed);
        EXPECT_DOUBLE_EQ(bee->speed, c.speed) << c.seed;
        EXPECT_DOUBLE_EQ(bee->phase, 2.1 * static_cast<double>(c.seed));
        EXPECT_EQ(bee->position(), TalvaneBee::loop_point(bee->phase)) << "placed at once";

        for (int i = 0; i < 10; ++i) tree.process_frame(0.1);
        // Ten additions of 0.1 do not make exactly 1.0, so the angle is built from the bee's own
        // time. That is what allows the position to be compared exactly below.
        const double angle = bee->phase + bee->speed * bee->time;
        EXPECT_NEAR(bee->time, 1.0, 1e-12);
        EXPECT_EQ(bee->position(), TalvaneBee::loop_point(angle)) << "relative to the hive";
        // At angle 0 the bee is at x 16 and at a quarter turn at x 0, so a positive sine means
        // that it is flying left, and that is when the sprite is flipped.
        EXPECT_EQ(bee->is_flipped_h(), det::sin(angle) > 0.0);
        EXPECT_EQ(bee->scale(), Vec2(0.75, 0.75));
        EXPECT_EQ(bee->effective_z_index(), 2);
        tree.root()->remove_child(hive);
    }
    EXPECT_EQ(TalvaneBee::loop_point(0.0), Vec2(16, -22));
    const Vec2 top = TalvaneBee::loop_point(det::PI / 2);
    EXPECT_NEAR(top.x, 0.0, 1e-12);
    EXPECT_NEAR(top.y, -18.0, 1e-12);
}

// The rectangles of a drawing: only the bite sign draws any.
std::size_t rect_count(const CanvasItem& item) {
    std::size_t n = 0;
    for (const DrawCommand& c : item.drawn().commands()) n += c.kind == DrawKind::rect ? 1 : 0;
    return n;
}

TEST_F(AmbientTest, TheFishingLineRunsFromTheHandToTheBobber) {
    auto* line = tree.root()->add_child(std::make_unique<TalvaneFishingLine>());
    Node2D* angler = observer_at({100, 100});
    EXPECT_FALSE(line->is_visible());
    EXPECT_EQ(line->effective_z_index(), 4);

    line->cast(*angler, {130, 91});
    tree.process_frame(0.1);
    ASSERT_TRUE(line->is_visible());
    EXPECT_NEAR(line->time, 0.1, 1e-12);
    const Canvas& drawn = line->drawn();
    ASSERT_FALSE(drawn.commands().empty());
    const DrawCommand& rod = drawn.commands()[0];
    ASSERT_EQ(rod.kind, DrawKind::polyline);
    EXPECT_EQ(drawn.points()[rod.first_point], Vec2(100, 91)) << "the hand";
    // The bobber lies at the same height as the hand, y 91, so the 9 px go straight to the right:
    // 100 + 9 = 109, and 91 - 4 = 87.
    EXPECT_EQ(drawn.points()[rod.first_point + 1], Vec2(109, 87)) << "9 px toward the bobber, then 4 up";
    EXPECT_EQ(rect_count(*line), 0u) << "no bite sign before a bite";

    struct Bob {
        bool bitten;
        double time;
        double drop;
    };
    // Without a bite the bobber sways by 0.5 * sin(3 * time), about 0.15 px at 0.1 s. With a bite
    // it is pulled 1.6 px down at 0.1 and 0.35 s but sways as usual at 0.2 s, so the tug comes and
    // goes.
    const Bob bobs[] = {
        {true, 0.1, 1.6}, {true, 0.2, 0.5 * std::sin(0.6)}, {true, 0.35, 1.6}, {false, 0.1, 0.5 * std::sin(0.3)},
    };
    for (const Bob& b : bobs) {
        line->bitten = b.bitten;
        line->time = b.time;
        EXPECT_NEAR(line->bobbing_point().y - 91, b.drop, 1e-12) << b.time;
    }
}

TEST_F(AmbientTest, TheBiteSignShowsOnlyForTheCurrentBite) {
    auto* line = tree.root()->add_child(std::make_unique<TalvaneFishingLine>());
    Node2D* angler = observer_at({100, 100});
    line->cast(*angler, {130, 100});
    line->bitten = true;
    tree.process_frame(0.1);
    EXPECT_EQ(rect_count(*line), 4u) << "the box, its face, the bar and the dot";

    line->release();
    EXPECT_FALSE(line->is_visible());
    EXPECT_FALSE(line->holder);
    line->cast(*angler, {120, 100});
    tree.process_frame(0.1);
    // The bite was set before the release, and the second cast has to begin without it; otherwise
    // the sign would show before anything bites.
    EXPECT_FALSE(line->bitten);
    EXPECT_EQ(rect_count(*line), 0u);
}

TEST_F(AmbientTest, TheFishingLineDrawsNothingOnceItsHolderIsGone) {
    auto* line = tree.root()->add_child(std::make_unique<TalvaneFishingLine>());
    Node2D* angler = observer_at({100, 100});
    line->cast(*angler, {130, 100});
    tree.process_frame(0.1);
    ASSERT_FALSE(line->drawn().commands().empty());

    tree.root()->remove_child(angler);  // the returned owner frees it
    // The line itself is still in the tree and gets this frame. It must notice that its holder is
    // gone and clear the earlier drawing, which was checked above not to be empty, instead of
    // following a freed node.
    tree.process_frame(0.1);
    EXPECT_TRUE(line->drawn().commands().empty());
}

TEST_F(AmbientTest, TheMarkerIsASmallSignPointingDown) {
    auto* marker = tree.root()->add_child(std::make_unique<TalvaneInteractionMarker>());
    EXPECT_FALSE(marker->is_visible());
    EXPECT_EQ(marker->effective_z_index(), 15);
    marker->show();
    tree.process_frame(0.1);
    const std::vector<DrawCommand>& sign = marker->drawn().commands();
    ASSERT_EQ(sign.size(), 4u);
    EXPECT_EQ(sign[0].kind, DrawKind::circle);
    EXPECT_EQ(sign[0].point, Vec2(0, -23));
    EXPECT_EQ(sign[0].radius, 5.0);
    EXPECT_EQ(sign[0].color, Color::hex("203e35"));
    EXPECT_EQ(sign[1].kind, DrawKind::arc);
    EXPECT_EQ(sign[1].color, Color::hex("eed19a"));
    // Negative y is up. The disc of radius 5 around y -23 ends at y -18, so a tip at y -14 reaches
    // 4 px below it, towards the marker's own position.
    EXPECT_EQ(marker->drawn().points()[sign[3].first_point + 1], Vec2(0, -14)) << "the pointer's tip";
}

}  // namespace
