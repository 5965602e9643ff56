#include <gtest/gtest.h>

#include "engine/scene/animated_sprite_2d.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/scene_tree.h"
#include "probe_nodes.h"

namespace {

// Strips as the enemy sheets have them: 96 x 64 frames side by side, the
// count taken from the strip's width with any remainder dropped.
std::shared_ptr<SpriteFrames> enemy_frames() {
    auto frames = std::make_shared<SpriteFrames>();
    frames->add_animation("idle", 8.0, true);
    frames->add_strip("idle", make_texture("goblin_idle.png", 96 * 4 + 50, 64), {96, 64});
    frames->add_animation("death", 12.0, false);
    frames->add_strip("death", make_texture("goblin_death.png", 96 * 6, 64), {96, 64});
    return frames;
}

class AnimatedSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        sprite = tree.root()->emplace_child<AnimatedSprite2D>("Sprite");
        sprite->set_sprite_frames(enemy_frames());
    }
    SceneTree tree;
    HeadlessRunner runner{tree};
    AnimatedSprite2D* sprite = nullptr;
};

TEST_F(AnimatedSpriteTest, StripsAreCutByFrameSize) {
    const SpriteFrames& frames = *sprite->sprite_frames();
    EXPECT_EQ(frames.frame_count("idle"), 4);
    EXPECT_EQ(frames.frame("idle", 3)->region, (Rect2{288, 0, 96, 64}));
    EXPECT_EQ(frames.frame("idle", 4), nullptr);
    EXPECT_EQ(frames.animation_names(), (std::vector<std::string>{"idle", "death"}));
}

TEST_F(AnimatedSpriteTest, LoopingAnimationWrapsAndPlayingItAgainDoesNotRestart) {
    sprite->play("idle");
    runner.run_for(0.3, 60.0);  // 2.4 frames at 8 a second
    EXPECT_EQ(sprite->frame(), 2);
    EXPECT_NEAR(sprite->frame_progress(), 0.4, 1e-9);
    sprite->play("idle");
    EXPECT_EQ(sprite->frame(), 2);
    runner.run_for(0.25, 60.0);  // 4.4 in all
    EXPECT_EQ(sprite->frame(), 0);

    // What the hair layer does every tick: copy the body's place.
    sprite->set_frame_and_progress(3, 0.9);
    runner.run_for(0.05, 60.0);  // 0.9 + 0.4
    EXPECT_EQ(sprite->frame(), 0);
    EXPECT_NEAR(sprite->frame_progress(), 0.3, 1e-9);

    sprite->stop();
    EXPECT_FALSE(sprite->is_playing());
    EXPECT_EQ(sprite->frame(), 0);
    sprite->play();
    EXPECT_TRUE(sprite->is_playing());
}

TEST_F(AnimatedSpriteTest, OneShotStopsOnItsLastFrameAndSignalsOnce) {
    int finished = 0;
    sprite->animation_finished.connect([&] { ++finished; });
    sprite->play("death");  // 6 frames at 12 a second: half a second
    runner.run_for(0.45, 60.0);
    EXPECT_EQ(sprite->frame(), 5);
    EXPECT_EQ(finished, 0);
    runner.run_for(0.1, 60.0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(sprite->frame(), 5);
    EXPECT_FALSE(sprite->is_playing());
    runner.run_for(1.0, 60.0);
    EXPECT_EQ(finished, 1);

    // A finished one-shot asked to play again starts over; a faster speed
    // spreads the frames over a shorter time (an attack fitted to its wind-up).
    sprite->set_speed_scale(2.0);
    sprite->play("death");
    EXPECT_EQ(sprite->frame(), 0);
    runner.run_for(0.3, 60.0);
    EXPECT_EQ(finished, 2);
}

TEST_F(AnimatedSpriteTest, AFinishedHandlerMayFreeTheSprite) {
    NodeRef<Node> ref = sprite->ref();
    sprite->animation_finished.connect([&] { sprite->queue_free(); });
    sprite->play("death");
    runner.run_for(1.0, 60.0);
    EXPECT_FALSE(ref);
}

}  // namespace
