/*
 * Puts a PrototypePlayer into a simulated world, drives it by direct calls, scripted keys or
 * command fields, and checks its state after an exact number of steps. The step counts assume 60
 * steps a second, so a change of step rate would shift the timing checks. Each test, and each row
 * of the gesture table, builds its own world, so no recorded sounds or keys carry over.
 */
#include "actors/player/prototype_player.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/animated_sprite_2d.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "sim_world.h"

namespace {

TEST(PrototypePlayer, GesturesPlayTheirAnimationForItsLengthWithTheirSound) {
    struct Row {
        const char* tool;
        bool use_axe;
        const char* animation;
        double length;
        const char* sound;
    };
    // An empty sound means that none may be played. A tool the player does not know, such as
    // "broom", must behave like no tool at all: idle for 0.42 s, in silence.
    const std::vector<Row> rows{
        {"axe", false, "axe", 10.0 / 24.0, "chop"},
        {"", true, "axe", 10.0 / 24.0, "chop"},
        {"pickaxe", true, "mining", 10.0 / 24.0, "mine"},  // the tool wins over the axe flag
        {"sword", false, "attack", 10.0 / 26.0, "swing"},
        {"cast", false, "casting", 15.0 / 22.0, ""},
        {"reel", false, "reeling", 13.0 / 16.0, ""},
        {"catch", false, "caught", 10.0 / 14.0, ""},
        {"water", false, "watering", 0.5, ""},
        {"", false, "idle", 0.42, ""},
        {"broom", false, "idle", 0.42, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tool[0] ? row.tool : (row.use_axe ? "axe flag" : "none"));
        SimWorld sim;
        PrototypePlayer* player = sim.add_player({200, 300});
        player->animate_action({-1, 0}, row.use_axe, row.tool);
        // Length, facing and sound are checked before any step, as they must be set by the call
        // itself; the sprites are checked after one step.
        EXPECT_NEAR(player->action_time(), row.length, 1e-12);
        EXPECT_EQ(player->facing, (Vec2{-1, 0}));
        std::vector<std::string> sounds;
        for (const SimWorld::Sound& s : sim.sounds) sounds.push_back(s.name);
        EXPECT_EQ(sounds, row.sound[0] ? std::vector<std::string>{row.sound} : std::vector<std::string>{});
        sim.steps(1);
        EXPECT_EQ(player->animation(), row.animation);
        // The gesture faces left, which is shown by mirroring the picture.
        EXPECT_TRUE(player->body_sprite()->is_flipped_h());
        EXPECT_EQ(player->hair_sprite()->animation(), row.animation);
    }
}

TEST(PrototypePlayer, AGestureLastsItsLengthThenGivesWayToWalking) {
    SimWorld sim;
    PrototypePlayer* player = sim.add_player({200, 300});
    player->animate_action({}, false, "sword");
    // The key is held from the first step on, through the gesture and beyond its end, so the
    // player has a reason to walk as soon as the gesture lets go.
    sim.script.hold(sim.next_step(), 40, Key::right);
    sim.steps(23);  // 0.383 s of 0.385
    EXPECT_EQ(player->animation(), "attack");
    // The 24th step reaches 0.4 s, past the sword's 10/26 s.
    sim.steps(1);
    EXPECT_EQ(player->animation(), "walk");
}

TEST(PrototypePlayer, CollidesOnlyWithTheWallsOfItsFloor) {
    SimWorld sim;
    PrototypePlayer* player = sim.add_player({200, 300});
    EXPECT_EQ(player->collision_layer(), 2u);
    EXPECT_EQ(player->collision_mask(), 1u);
    // Floor 2 looks for walls on bit 3 alone (value 8), while floor 0 uses bit 0 (value 1).
    player->set_elevation(2, 3);
    EXPECT_EQ(player->collision_mask(), 8u);
    EXPECT_EQ(player->housing_slot, 3);
    // On floor 0 the slot passed in is dropped: 5 goes in and -1 is stored.
    player->set_elevation(0, 5);
    EXPECT_EQ(player->collision_mask(), 1u);
    EXPECT_EQ(player->housing_slot, -1);
}

TEST(PrototypePlayer, LooksAndNameTag) {
    SimWorld sim;
    PrototypePlayer* player = sim.add_player({200, 300});
    ASSERT_NE(player->name_tag(), nullptr);
    EXPECT_FALSE(player->name_tag()->is_visible());
    player->set_display_name("Léa");
    EXPECT_TRUE(player->name_tag()->is_visible());
    EXPECT_EQ(player->name_tag()->text(), "Léa");
    // The label exists from the start; an empty name only hides it again.
    player->set_display_name("");
    EXPECT_FALSE(player->name_tag()->is_visible());

    player->set_look("long_roux");
    EXPECT_EQ(player->look(), "long_roux");
    player->set_look("voyageur");  // an old id is not a look here
    EXPECT_EQ(player->look(), "court_brun");
}

TEST(PrototypePlayer, SpeechBubbleShowsSixSeconds) {
    SimWorld sim;
    PrototypePlayer* player = sim.add_player({200, 300});
    EXPECT_EQ(player->bubble(), nullptr);
    player->say("Bonjour !");
    ASSERT_NE(player->bubble(), nullptr);
    EXPECT_TRUE(player->bubble()->is_visible());
    // 359 steps are just under 6 s, and the 360th completes them, so the bubble must vanish on
    // exactly that step.
    sim.steps(359);
    EXPECT_TRUE(player->bubble()->is_visible());
    sim.steps(1);
    EXPECT_FALSE(player->bubble()->is_visible());
}

TEST(PrototypePlayer, OnlyTheScreensOwnAvatarHasACameraAndBuzzes) {
    SimWorld sim;
    PrototypePlayer* other = sim.add_actor({200, 300}, "authority");
    EXPECT_EQ(other->camera(), nullptr);
    sim.steps(30);
    other->set_health(50);
    EXPECT_TRUE(sim.vibrations.empty());
    EXPECT_TRUE(sim.screen_sounds.empty());
    // The empty lists above would also pass if the hit had done nothing. The running hurt time and
    // the single number show that it did register, without buzzing or sounding on this screen.
    EXPECT_GT(other->hurt_time(), 0.0);
    EXPECT_EQ(sim.numbers.size(), 1u);
}

TEST(PrototypePlayer, AuthorityActorsFollowTheirCommandsNotTheKeys) {
    SimWorld sim;
    PrototypePlayer* actor = sim.add_actor({200, 300}, "authority");
    // The held key is a decoy: if the actor listened to it, x would move away from 200.
    sim.script.hold(sim.next_step(), 60, Key::right);
    actor->command_direction = {0, -2};  // longer than 1: capped
    actor->command_running = true;
    sim.steps(60);
    EXPECT_NEAR(actor->position().x, 200.0, 1e-9);
    // 60 steps are one second, so running covers 108 px. The command of length 2 must not double
    // that to 216.
    EXPECT_NEAR(actor->position().y, 300.0 - 108.0, 1e-6);
    EXPECT_EQ(actor->facing, (Vec2{0, -1}));
}

TEST(PrototypePlayer, AnInactiveLocalAvatarIgnoresItsInput) {
    SimWorld sim;
    PrototypePlayer* player = sim.add_player({200, 300});
    player->active = false;
    sim.script.hold(sim.next_step(), 30, Key::right);
    // The key is held for all 30 steps, so the unchanged position comes from `active` being false
    // and not from missing input.
    sim.steps(30);
    EXPECT_EQ(player->position(), (Vec2{200, 300}));
}

}  // namespace
