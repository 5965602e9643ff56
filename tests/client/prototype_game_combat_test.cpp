/*
 * Exercises healing, regeneration, damage, defeat, attacks, chat and dodging on a headless game.
 * The tests start the controller, write health, soul, positions or timers straight into its
 * fields, then call an action or run frames at 60 a second. Results are read from the progress
 * record, the player, the fake HUD's toasts and the sounds heard. Play is solo until a test sets
 * the fake session's mode to client, after which the same actions become requests to the session.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/player/prototype_player.h"
#include "client/input/prototype_input.h"
#include "client/prototype_game.h"
#include "combat/talvane_combat.h"
#include "combat/talvane_enemy.h"
#include "engine/core/files.h"
#include "engine/input/key.h"
#include "game_scene.h"
#include "sound_log.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_jobs.h"
#include "world/prototype_world.h"

namespace {

// A square of the hub far from every enemy's reach.
constexpr Vec2 CALM{480, 320};

// The choice is the balm that covers the missing health, or failing that the best one in the bag.
// A healing_balm gives 35: enough for the 30 missing at 70 health, too little for the 90 missing
// at 10. With no balm at all the answer is still "healing_balm", so that using it produces a
// refusal the player can read.
TEST(PrototypeGameCombat, BestBalmCoversTheMissingHealth) {
    struct Row {
        const char* name;
        int64_t health;
        int64_t soul;
        ItemCounts bag;
        std::string balm;
    };
    // In the broken soul row 60 points are missing from 100, more than a healing_balm gives;
    // counted from 50 only 10 would be missing and the small balm would win.
    const std::vector<Row> rows{
        {"70 health: the small one is enough", 70, 100, {{"healing_balm", 1}, {"honey_cake", 1}}, "healing_balm"},
        {"10 health: the one that covers it", 10, 100, {{"healing_balm", 1}, {"honey_cake", 1}}, "honey_cake"},
        {"10 health, only the small one", 10, 100, {{"healing_balm", 2}}, "healing_balm"},
        {"nothing usable", 10, 100, {{"wood", 3}}, "healing_balm"},
        // Measured against full health, not the broken soul's 50.
        {"broken soul at 40", 40, 0, {{"healing_balm", 1}, {"strawberry_tart", 1}, {"honey_cake", 1}},
         "strawberry_tart"},
    };
    // One scene serves all the rows, so each row must overwrite the bag, the health and the soul.
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PrototypeProgress& record = *game->progress;
        record.items = row.bag;
        record.health = row.health;
        record.soul = row.soul;
        EXPECT_EQ(game->best_balm(), row.balm);
    }
    // The fallback then fails with the rule's own text.
    game->progress->items = ItemCounts{};
    game->use_item(game->best_balm());
    EXPECT_EQ(scene.hud->last_toast(), "Aucun baume de soin dans le sac.");
}

// Health holds still while combat_time runs down, then climbs to a ceiling set by the soul: 100
// when whole, 50 when broken. The record and the player node must end on the same value.
TEST(PrototypeGameCombat, RegenerationStartsAfterSixCalmSeconds) {
    struct Row {
        const char* name;
        int64_t soul;
        int64_t top;
    };
    for (const Row& row : {Row{"whole soul", 100, 100}, Row{"broken soul", 0, 50}}) {
        SCOPED_TRACE(row.name);
        GameScene scene({"--test-mode"});
        PrototypeGame* game = scene.start();
        game->player->set_position(CALM);
        game->progress->soul = row.soul;
        game->progress->health = 40;
        game->combat_time = TalvaneCombat::COMBAT_DURATION;

        // Two frames short of six seconds, so not a single point may have come back yet.
        scene.frames(6 * 60 - 2);
        EXPECT_EQ(game->progress->health, 40);
        // 4 points a second: 60 points take 15 s.
        scene.frames(60 * 14);
        // About 14 seconds of healing give at most 56 points, 40 to 96, so a whole soul is still
        // short of 100. A broken one has already reached 50 and must stay there.
        EXPECT_LT(game->progress->health, 100);
        EXPECT_LE(game->progress->health, row.top);
        scene.frames(60 + 4);
        EXPECT_EQ(game->progress->health, row.top);
        EXPECT_EQ(game->player->health(), row.top);
        // One more second at the ceiling shows that healing stops there.
        scene.frames(60);
        EXPECT_EQ(game->progress->health, row.top);
    }
}

TEST(PrototypeGameCombat, HitsDuringARollOrIntoAShield) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    game->player->set_position(CALM);

    // A blow during the roll is ignored entirely: it costs no health and does not start the combat
    // timer.
    game->player->start_dodge({1, 0});
    game->damage_player(30);
    EXPECT_EQ(game->progress->health, 100);
    EXPECT_EQ(game->combat_time, 0.0);

    // Half a second lets the roll's protection end. Without this check the shield could seem to
    // work only because the player was still invulnerable.
    scene.frames(30);
    ASSERT_FALSE(game->player->invulnerable());
    game->buffs.shield = 25;
    // Buff ends are times on skill_clock, not durations, so they are set relative to its present
    // value.
    game->buffs.shield_until = game->skill_clock + 8.0;
    game->damage_player(10);
    EXPECT_EQ(game->progress->health, 100);
    EXPECT_EQ(game->buffs.shield, 15);
    // Taken whole by the shield, the blow still keeps the player in combat.
    EXPECT_EQ(game->combat_time, TalvaneCombat::COMBAT_DURATION);

    // Clears the 15 shield points left, which would otherwise soak up the next blow. Under guard a
    // blow of 9 then costs 5 health, which fits half of it rounded up.
    game->buffs = {};
    game->buffs.guard_until = game->skill_clock + 6.0;
    game->damage_player(9);
    EXPECT_EQ(game->progress->health, 95);
}

TEST(PrototypeGameCombat, DefeatBreaksTheSoulAndWakesInTheVillageSavedFirst) {
    GameScene scene({});
    PrototypeGame* game = scene.start();
    scene.close_home_screen();
    game->player->set_position(CALM + Vec2{40, 0});
    game->player->set_elevation(0, -1);
    // A blow of 8 against 6 health is enough to bring the player down.
    game->progress->soul = 10;
    game->progress->health = 6;
    game->combat_time = 3.0;
    // The save fails, so its toast shows that it came before the defeat's.
    ASSERT_EQ(files::make_dirs(game->save_path() + ".tmp"), 0);
    // Emptied so that the two toasts counted below can only come from the defeat.
    scene.hud->toasts.clear();
    SoundLog sounds;

    game->damage_player(8);
    // The last blow hurts, then the knock-out.
    EXPECT_EQ(sounds.names, (std::vector<std::string>{"hurt", "knockout"}));
    // Defeat takes the remaining soul to 0, and the player wakes at the broken soul's full health,
    // 50, rather than at 100.
    EXPECT_EQ(game->progress->soul, 0);
    EXPECT_EQ(game->progress->health, 50);
    EXPECT_EQ(game->player->health(), 50);
    EXPECT_EQ(game->player->position(), TalvaneCombat::RESPAWN());
    EXPECT_EQ(game->combat_time, 0.0);
    EXPECT_EQ(scene.hud->count("reset_shown_health"), 1);
    ASSERT_EQ(scene.hud->toasts.size(), 2u);
    EXPECT_EQ(scene.hud->toasts[0], PrototypeGame::SAVE_FAILED_TOAST);
    EXPECT_EQ(scene.hud->toasts[1],
              "Mis à terre ! Votre Âme est brisée : PV maximum 50 jusqu'au rituel à la stèle du cimetière (une "
              "pierre runique).");
}

// Wild island 0's guards, brought beside the player at its first guard's home.
struct Guards {
    // The scene must have been started first, since its game is dereferenced here. The player
    // stands 10 units to the left of the first guard's home and faces right, towards it.
    explicit Guards(GameScene& scene) : game(*scene.game) {
        first = game.world->wild_content[0].guards[0];
        second = game.world->wild_content[0].guards[1];
        game.player->set_position(first->spawn + Vec2{-10, 0});
        game.player->facing = {1, 0};
    }
    // Borrowed from the scene, which must outlive this struct.
    PrototypeGame& game;
    TalvaneEnemy* first;
    TalvaneEnemy* second;
};

TEST(PrototypeGameCombat, OneBlowDefeatingTwoGivesTwoToastsAndOneSave) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    Guards guards(scene);
    const Vec2 here = game->player->position();
    // Both guards stand ahead of the player, close enough for one blow to reach them.
    guards.first->set_position(here + Vec2{12, 0});
    guards.second->set_position(here + Vec2{14, 4});
    // Weakens each guard beforehand so that a single attack finishes both.
    guards.first->take_damage(25, TalvaneEnemy::Key{std::string("test")});
    guards.second->take_damage(25, TalvaneEnemy::Key{std::string("test")});
    const int updates = scene.hud->progress_updates;
    scene.hud->toasts.clear();

    game->attack();
    EXPECT_FALSE(guards.first->alive());
    EXPECT_FALSE(guards.second->alive());
    EXPECT_EQ(scene.hud->toasts, (std::vector<std::string>(2, "Gobelin vaincu ! +1 gelée visqueuse.")));
    EXPECT_EQ(game->progress->quantity("slime_gel"), 2);
    // Each defeat has its own toast and its own gel, but the HUD is refreshed once for the pair.
    EXPECT_EQ(scene.hud->progress_updates, updates + 1);
    EXPECT_EQ(game->combat_time, TalvaneCombat::COMBAT_DURATION);
}

// Plays the fight through scripted key presses and frames instead of calling attack(), so input,
// cooldown and the guard's own blows all take part.
TEST(PrototypeGameCombat, FightingWildIslandZeroFirstGuardUntilItFalls) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    Guards guards(scene);
    ASSERT_EQ(guards.first->kind(), "slime");

    // The limit of eight blows ends the test with a failure if the guard does not fall, instead of
    // looping on. The 30 frames after each tap leave time for the next attack to be allowed.
    for (int blow = 0; blow < 8 && guards.first->alive(); ++blow) {
        scene.script.tap(scene.next_step(), Key::space);
        scene.frames(30);
    }
    EXPECT_FALSE(guards.first->alive());
    EXPECT_EQ(scene.hud->last_toast(), "Gobelin vaincu ! +1 gelée visqueuse.");
    EXPECT_EQ(game->progress->quantity("slime_gel"), 1);
    EXPECT_EQ(TalvaneJobs::xp(*game->progress, "hunter"), 10);
    // The guard struck back on the way.
    EXPECT_LT(game->progress->health, 100);
}

TEST(PrototypeGameCombat, AttackRefusalsAndAim) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    Guards guards(scene);

    // Level 1 of a house counts as indoors. The refusal must leave attack_cooldown at 0, or the
    // outdoor attack below would be held back.
    game->player->set_elevation(1, 1);
    game->attack();
    EXPECT_EQ(scene.hud->last_toast(), "Pas de combat à l'intérieur des maisons.");
    EXPECT_EQ(game->attack_cooldown, 0.0);

    game->player->set_elevation(0, -1);
    game->attack();
    const size_t toasts = scene.hud->toasts.size();
    const int64_t health = guards.first->health();
    // A second attack within the cooldown does nothing at all: no toast, no damage.
    game->attack();
    EXPECT_EQ(scene.hud->toasts.size(), toasts);
    EXPECT_EQ(guards.first->health(), health);

    // An enemy on top of the player does not steer the aim.
    guards.first->set_position(game->player->position() + Vec2{0.3, 0});
    // At 20 units the second guard draws the aim upwards although the first is nearer; at 40 it is
    // too far, and the aim falls back to the facing.
    guards.second->set_position(game->player->position() + Vec2{0, -20});
    EXPECT_EQ(game->attack_direction(), (Vec2{0, -1}));
    guards.second->set_position(game->player->position() + Vec2{0, -40});
    EXPECT_EQ(game->attack_direction(), game->player->facing);

    // In a session the gesture plays and the server is asked.
    scene.session->mode = FakeSession::Mode::client;
    // The earlier attack left the cooldown running, which would stop this one before it reached
    // the session.
    game->attack_cooldown = 0.0;
    game->attack();
    EXPECT_EQ(scene.session->count("request_attack:"), 1);
}

TEST(PrototypeGameCombat, ItemUseFromTheBagOnlyAmongViews) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    game->progress->items = ItemCounts{{"healing_balm", 2}};
    game->progress->health = 50;
    // Health is held both in the record and on the player node, so both are set to start equal.
    game->player->set_health(50, true);

    SoundLog sounds;
    // With a modal view open that is not the bag, the use is dropped silently, without even the
    // error sound.
    scene.hud->modal = true;
    game->use_item("healing_balm");
    EXPECT_EQ(game->progress->health, 50);
    EXPECT_TRUE(sounds.names.empty());

    // The modal flag is still set: an open inventory is the exception that lets the item through.
    scene.hud->inventory = true;
    game->use_item("healing_balm");
    EXPECT_EQ(game->progress->health, 85);
    EXPECT_EQ(game->player->health(), 85);
    EXPECT_EQ(scene.hud->last_toast(), "Baume de soin : +35 PV.");
    EXPECT_EQ(game->use_cooldown, TalvaneCombat::USE_COOLDOWN);
    // No frame has run since the first use, so the cooldown refuses this one and the second balm
    // stays in the bag.
    game->use_item("healing_balm");
    EXPECT_EQ(scene.hud->last_toast(), "Attendez un instant avant d'en reprendre.");
    EXPECT_EQ(game->progress->quantity("healing_balm"), 1);
    EXPECT_EQ(sounds.names, (std::vector<std::string>{"heal", "error"}));

    scene.session->mode = FakeSession::Mode::client;
    // A negative result stands for a request that could not be sent. The cooldown is still
    // running, yet the connection message is the one shown.
    scene.session->request_result = -1;
    game->use_item("healing_balm");
    EXPECT_EQ(scene.hud->last_toast(), "Connexion en cours. Patientez.");
}

TEST(PrototypeGameCombat, ChatOnlyInASession) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    // In solo play the line is dropped before it reaches the session.
    game->send_chat("bonjour");
    EXPECT_TRUE(scene.session->calls.empty());
    SoundLog sounds;
    scene.session->mode = FakeSession::Mode::client;
    game->send_chat("bonjour");
    EXPECT_EQ(scene.session->calls, (std::vector<std::string>{"request_chat:bonjour"}));
    EXPECT_EQ(sounds.names, (std::vector<std::string>{"chat"}));
    // A line the session did not send makes no sound.
    scene.session->chat_result = false;
    game->send_chat("encore");
    EXPECT_EQ(sounds.names.size(), 1u);
}

TEST(PrototypeGameCombat, DodgeFollowsTheStickOrTheFacing) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    // With no stick direction set, the roll goes where the player faces.
    game->player->facing = {0, -1};
    game->dodge();
    EXPECT_EQ(game->player->dodge_direction(), (Vec2{0, -1}));
    EXPECT_EQ(game->dodge_cooldown, TalvaneCombat::DODGE_COOLDOWN);
    // One second lets the first roll and its cooldown pass.
    scene.frames(60);
    // The stick points opposite to the facing, so the result shows which one wins. Its length of
    // 0.6 is scaled to 1, both for the player and in the request.
    game->controls->touch_direction = {0.0, 0.6};
    scene.session->mode = FakeSession::Mode::client;
    game->dodge();
    EXPECT_EQ(game->player->dodge_direction(), (Vec2{0, 1}));
    EXPECT_EQ(scene.session->calls, (std::vector<std::string>{"request_dodge:0,1"}));
}

}  // namespace
