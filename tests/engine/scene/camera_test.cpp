/*
 * Checks how a camera that is the player's child turns its position, zoom, limits and smoothing
 * into the part of the world on screen. Moving the player moves the camera; the view is then read
 * from the camera or from the tree, which keeps track of the current camera.
 */
#include <gtest/gtest.h>

#include "engine/scene/camera_2d.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/scene_tree.h"

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.set_viewport_size({1200, 600});
        player = tree.root()->emplace_child<Node2D>("Player");
        player->set_position({480, 320});
        camera = player->emplace_child<Camera2D>("Camera");
        // At zoom 3 a 1200 x 600 viewport shows 400 x 200 world units, so around (480, 320) the
        // view starts at (280, 220).
        camera->set_zoom(3.0);
    }
    SceneTree tree;
    HeadlessRunner runner{tree};
    Node2D* player = nullptr;
    Camera2D* camera = nullptr;
};

TEST_F(CameraTest, ZoomedViewMapsWorldToScreenBothWays) {
    EXPECT_EQ(tree.current_camera(), camera);
    EXPECT_EQ(tree.visible_world_rect(), (Rect2{280, 220, 400, 200}));
    EXPECT_EQ(camera->world_to_screen({480, 320}, tree.viewport_size()), (Vec2{600, 300}));
    // Offsets from the centre are scaled by the zoom: 600 + 10 x 3 = 630 and 300 - 20 x 3 = 240.
    EXPECT_EQ(camera->world_to_screen({490, 300}, tree.viewport_size()), (Vec2{630, 240}));
    EXPECT_EQ(camera->screen_to_world({630, 240}, tree.viewport_size()), (Vec2{490, 300}));
}

TEST_F(CameraTest, LimitsKeepTheViewInside) {
    // Half the view is 200 x 100, so the centre may range over 200..760 across and 100..540 down.
    camera->set_limits(0, 0, 960, 640);
    struct Case {
        Vec2 player;
        Vec2 center;
    };
    const Case cases[] = {
        {{480, 320}, {480, 320}},   // free inside
        {{10, 10}, {200, 100}},     // pushed off the top-left corner
        {{950, 630}, {760, 540}},   // and off the bottom-right one
    };
    for (const Case& c : cases) {
        player->set_position(c.player);
        EXPECT_EQ(camera->screen_center(tree.viewport_size()), c.center);
    }
    // A room smaller than the view: the view starts at the left and top limits.
    camera->set_limits(100, 50, 300, 150);
    EXPECT_EQ(camera->visible_rect(tree.viewport_size()), (Rect2{100, 50, 400, 200}));
}

TEST_F(CameraTest, SmoothingGlidesUntilReset) {
    camera->set_smoothing_enabled(true);
    camera->set_smoothing_speed(8.0);
    // A frame with the player at rest settles the camera at x 480, so the glide starts from a
    // known place.
    runner.frame(1.0 / 60.0);
    player->set_position({580, 320});
    runner.frame(0.05);  // closes 8 x 0.05 = 40 % of the gap
    EXPECT_NEAR(camera->screen_center(tree.viewport_size()).x, 520.0, 1e-9);
    runner.run_for(2.0, 60.0);
    EXPECT_NEAR(camera->screen_center(tree.viewport_size()).x, 580.0, 0.01);

    player->set_position({100, 320});
    camera->reset_smoothing();
    // No frame runs after the reset: the jump takes effect at once.
    EXPECT_EQ(camera->screen_center(tree.viewport_size()), (Vec2{100, 320}));
}

TEST_F(CameraTest, TheTreeForgetsACameraThatLeaves) {
    player->remove_child(camera).reset();
    EXPECT_EQ(tree.current_camera(), nullptr);
    EXPECT_EQ(tree.canvas_transform(), Transform2D{});
}

}  // namespace
