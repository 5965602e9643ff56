/*
 * Checks the easing curves on their own, then tweens run frame by frame in a headless tree.
 * Tweeners hand their values to lambdas that store them in locals, so a test can read the state
 * after any stretch of time. The last test covers what stops a tween: the pause, its node's
 * process mode and the death of its node.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/scene/headless_runner.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"
#include "probe_nodes.h"

namespace {

TEST(TweenTest, EasingsStartAtZeroEndAtOneAndBendTheRightWay) {
    struct Case {
        Easing easing;
        double at_half;
    };
    // About 0.707, so sine_in is at 0.293 half way and sine_out at 0.707.
    const double sine_half = std::sin(std::numbers::pi / 4.0);
    const Case cases[] = {
        {Easing::linear, 0.5},          {Easing::sine_in, 1.0 - sine_half}, {Easing::sine_out, sine_half},
        {Easing::sine_in_out, 0.5},     {Easing::quad_in, 0.25},            {Easing::quad_out, 0.75},
        {Easing::quad_in_out, 0.5},     {Easing::cubic_in, 0.125},          {Easing::cubic_out, 0.875},
        {Easing::cubic_in_out, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.easing));
        EXPECT_EQ(Tween::ease(c.easing, 0.0), 0.0);
        // Exact and not just near, because a tween has to land on its final value.
        EXPECT_EQ(Tween::ease(c.easing, 1.0), 1.0);
        EXPECT_NEAR(Tween::ease(c.easing, 0.5), c.at_half, 1e-12);
        EXPECT_EQ(Tween::ease(c.easing, 2.0), 1.0);  // held to the end
    }
    // In-out easings are slow at both ends: a quarter in, quad gives 0.125.
    EXPECT_NEAR(Tween::ease(Easing::quad_in_out, 0.25), 0.125, 1e-12);
    // In the second half the curve mirrors the first: 1 - (2 * 0.25)^3 / 2 = 0.9375.
    EXPECT_NEAR(Tween::ease(Easing::cubic_in_out, 0.75), 0.9375, 1e-12);
}

// The floating damage number: rises 14 px over 0.8 s easing out while it
// fades over 0.8 s after 0.3 s; removed when both end.
TEST(TweenTest, ParallelTweenersWithDelaysEndOnExactValuesThenFinishOnce) {
    SceneTree tree;
    HeadlessRunner runner(tree);
    auto* label = tree.root()->emplace_child<Node2D>("Number");
    double rise = 0.0;
    double alpha = 1.0;
    int finished = 0;
    // Both tweeners start together. The rise ends at 0.8 s, the fade at 0.3 + 0.8 = 1.1 s, and the
    // finish waits for the later one.
    auto tween = label->create_tween();
    tween->tween_method([&](double y) { rise = y; }, 0.0, -14.0, 0.8, Easing::quad_out)
        .tween_method([&](double a) { alpha = a; }, 1.0, 0.0, 0.8, Easing::linear, 0.3)
        .on_finished([&] {
            ++finished;
            label->queue_free();
        });

    runner.run_for(0.25, 60.0);
    // 0.25 of 0.8 s eased out is about 0.53 of the way, near -7.4.
    EXPECT_LT(rise, -1.0);
    EXPECT_EQ(alpha, 1.0);  // still waiting its delay
    runner.run_for(0.6, 60.0);  // 0.85 s: the rise is over, the fade is not
    EXPECT_EQ(rise, -14.0);
    // The fade has run 0.55 of its 0.8 s, so alpha is about 0.31.
    EXPECT_GT(alpha, 0.0);
    EXPECT_EQ(finished, 0);
    runner.run_for(0.3, 60.0);  // 1.15 s
    EXPECT_EQ(alpha, 0.0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tween->is_running());
    EXPECT_EQ(tree.root()->child_count(), 0u);
    // The test still holds the tween here, though its node is gone; more frames must not finish it
    // a second time.
    runner.run_for(0.5, 60.0);
    EXPECT_EQ(finished, 1);
}

TEST(TweenTest, NodeTweenDiesWithItsNodeAndFollowsItsProcessMode) {
    SceneTree tree;
    HeadlessRunner runner(tree);
    auto* menu = tree.root()->emplace_child<Node>("Menu");
    auto* world = tree.root()->emplace_child<Node>("World");
    menu->set_process_mode(ProcessMode::always);
    double menu_value = 0.0;
    double world_value = 0.0;
    double tree_value = 0.0;
    menu->create_tween()->tween_method([&](double v) { menu_value = v; }, 0.0, 1.0, 1.0);
    world->create_tween()->tween_method([&](double v) { world_value = v; }, 0.0, 1.0, 1.0);
    tree.create_tween()->tween_method([&](double v) { tree_value = v; }, 0.0, 1.0, 1.0);

    tree.set_paused(true);
    runner.run_for(0.5, 60.0);
    EXPECT_NEAR(menu_value, 0.5, 1e-9);
    EXPECT_EQ(world_value, 0.0);
    // A tween made by the tree itself stops with the pause, like that of a pausable node.
    EXPECT_EQ(tree_value, 0.0);

    bool finished = false;
    // Lasts 0.1 s, well within the run below, so if it outlived its node it would have time to
    // finish.
    auto doomed = world->create_tween();
    doomed->tween_method([&](double v) { world_value = v; }, 5.0, 6.0, 0.1).on_finished([&] { finished = true; });
    tree.set_paused(false);
    tree.root()->remove_child(world).reset();
    // Outside the ranges of both world tweens, 0 to 1 and 5 to 6, so a write from either would
    // show.
    world_value = -1.0;
    runner.run_for(0.5, 60.0);
    EXPECT_EQ(world_value, -1.0);
    EXPECT_FALSE(finished);
    EXPECT_FALSE(doomed->is_running());
    // The tree's tween moved only after the pause: 0.5 s of its 1 s.
    EXPECT_NEAR(tree_value, 0.5, 1e-9);
}

}  // namespace
