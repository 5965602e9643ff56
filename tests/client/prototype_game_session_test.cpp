/*
 * Checks how a game parks its solo record when a session begins and takes the same record back
 * when the session ends. GameScene supplies a real PrototypeGame with a session and a HUD that log
 * their calls and have results the tests can set. The session's mode is set first and
 * begin_network or end_network called after it. Server states then go in through
 * apply_network_progress, and the outcome is read from the game's fields, the save file and the
 * HUD log. The remaining tests cover combat state, positions that block building, and how failures
 * reach the player.
 */
#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/player/prototype_player.h"
#include "client/input/prototype_input.h"
#include "client/prototype_game.h"
#include "combat/talvane_enemy.h"
#include "engine/core/files.h"
#include "engine/net/net_error.h"
#include "engine/scene/y_sort.h"
#include "game_scene.h"
#include "professions/prototype_progress.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"

namespace {

using Mode = FakeSession::Mode;

// Stops at the first resource or enemy whose flag differs. Asking for false is not the negation of
// asking for true: a world with a mix of both fails either way.
bool all_replicas(const PrototypeWorld& world, bool replica) {
    for (const PrototypeResource* node : world.resources) {
        if (node->network_replica != replica) return false;
    }
    for (const TalvaneEnemy* enemy : world.enemies) {
        if (enemy->network_replica != replica) return false;
    }
    return true;
}

TEST(PrototypeGameSession, RoundTripParksAndRestoresTheSameRecord) {
    for (const Mode mode : {Mode::listen, Mode::client}) {
        SCOPED_TRACE(mode == Mode::listen ? "listen" : "client");
        GameScene scene({});
        PrototypeGame* game = scene.start();
        // 55 coins mark the solo record, so it can be told from the session's record and from the
        // 7 coins the server sends later.
        game->progress->coins = 55;
        game->progress->character = Value{{"name", "Ana"}, {"look", "long_roux"}};
        // A second handle on the record, so the checks below can compare identity: the very same
        // object has to come back, not an equal copy.
        const auto solo = game->progress;
        game->player->set_position({330, 260});
        // Removes the save written so far, so the file loaded below must come from begin_network.
        ASSERT_EQ(files::remove_file(game->save_path()), 0);

        scene.session->mode = mode;
        game->begin_network();
        EXPECT_EQ(game->solo_progress, solo);
        EXPECT_NE(game->progress, solo);
        EXPECT_EQ(scene.hud->shown_progress, game->progress);
        EXPECT_EQ(scene.hud->count("set_session:Connexion…:local"), 1);
        EXPECT_EQ(game->player->simulation_mode, "replica");
        EXPECT_EQ(game->world->process_mode(), ProcessMode::inherit);
        // In listen mode the resources and enemies keep their flags false, in client mode all of
        // them turn true. The player checked above becomes a replica in both modes.
        EXPECT_TRUE(all_replicas(*game->world, mode == Mode::client));
        // The parked record was written with the place of the moment.
        PrototypeProgress stored;
        ASSERT_TRUE(stored.load_from(game->save_path()));
        EXPECT_EQ(stored.coins, 55);
        EXPECT_EQ(stored.player_position, (Vec2{330, 260}));
        // The character stays the solo one during the session.
        EXPECT_EQ(&game->local_character(), &solo->character);

        // The server's copy is applied into the record in use, all or nothing.
        const auto in_use = game->progress;
        // Starts from a complete default state, so the fields changed below are the sole reason
        // for it to be accepted or refused.
        Value sent = PrototypeProgress().to_data();
        sent["coins"] = 7;
        EXPECT_TRUE(game->apply_network_progress(sent));
        EXPECT_EQ(game->progress, in_use);
        EXPECT_EQ(game->progress->coins, 7);
        const int updates = scene.hud->progress_updates;
        // Version 3 gets the whole state refused. The 8 coins travelling with it must not leak
        // into the record, which stays at 7, and the HUD must not be told of an update.
        sent["version"] = 3;
        sent["coins"] = 8;
        EXPECT_FALSE(game->apply_network_progress(sent));
        EXPECT_EQ(game->progress->coins, 7);
        EXPECT_EQ(scene.hud->progress_updates, updates);

        scene.session->mode = Mode::solo;
        game->end_network();
        EXPECT_EQ(game->progress, solo);
        EXPECT_EQ(game->solo_progress, nullptr);
        EXPECT_EQ(game->progress->coins, 55);
        EXPECT_EQ(scene.hud->shown_progress, solo);
        EXPECT_EQ(scene.hud->count("set_session:Solo local:local"), 1);
        EXPECT_EQ(game->player->simulation_mode, "local");
        EXPECT_TRUE(all_replicas(*game->world, false));
        // The way back passes through safe_elevation, which may move the point. The expected value
        // is therefore computed by the same call from the parked place, with floor 0 and slot -1.
        EXPECT_EQ(game->player->position(), game->world->safe_elevation({330, 260}, 0, -1).position);
    }
}

// The account's totals arrive in the fresh record the HUD already shows; the
// HUD forgets it first so they are not played as rises.
TEST(PrototypeGameSession, TheFirstServerStateOfASessionIsShownAsANewRecord) {
    GameScene scene({});
    PrototypeGame* game = scene.start();
    scene.session->mode = Mode::client;
    game->begin_network();
    Value sent = PrototypeProgress().to_data();
    sent["version"] = 3;
    // A refused state must not use up the session's first-state mark: the accepted one that
    // follows still has to make the HUD forget.
    EXPECT_FALSE(game->apply_network_progress(sent));
    EXPECT_EQ(scene.hud->count("forget_progress_shown"), 0) << "a refused state fills nothing";
    sent = PrototypeProgress().to_data();
    sent["crafted_total"] = 30;
    // Cleared here so the comparison below covers the full list and its order. Forgetting after
    // the update would be too late.
    scene.hud->calls.clear();
    ASSERT_TRUE(game->apply_network_progress(sent));
    EXPECT_EQ(scene.hud->calls, (std::vector<std::string>{"forget_progress_shown", "update_progress"}));
    sent["crafted_total"] = 31;
    ASSERT_TRUE(game->apply_network_progress(sent));
    EXPECT_EQ(scene.hud->count("forget_progress_shown"), 1) << "later states are rises";

    // Each session's first state again.
    scene.session->mode = Mode::solo;
    game->end_network();
    scene.session->mode = Mode::client;
    game->begin_network();
    scene.hud->calls.clear();
    // The same state as before, with 31 crafted, is sent again: it is the new session that calls
    // for the forget, not a change in the numbers.
    ASSERT_TRUE(game->apply_network_progress(sent));
    EXPECT_EQ(scene.hud->count("forget_progress_shown"), 1);
}

TEST(PrototypeGameSession, LeavingWithAViewOpenStopsTheWorldAndSaves) {
    GameScene scene({});
    PrototypeGame* game = scene.start();
    scene.session->mode = Mode::client;
    game->begin_network();
    // begin_network has just saved the parked record, so the file is removed after it. The one
    // found at the end then comes from end_network.
    ASSERT_EQ(files::remove_file(game->save_path()), 0);

    scene.session->mode = Mode::solo;
    // The view is open before the session ends, so end_network has to leave the world disabled
    // beneath it instead of setting it running.
    scene.hud->modal = true;
    game->end_network();
    EXPECT_EQ(game->world->process_mode(), ProcessMode::disabled);
    EXPECT_TRUE(files::exists(game->save_path()));
}

TEST(PrototypeGameSession, EndingWithNothingParkedStartsFresh) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    const auto before = game->progress;
    game->end_network();
    // Both checks are needed: the first shows that the record was replaced, the second that its
    // replacement holds nothing but defaults.
    EXPECT_NE(game->progress, before);
    EXPECT_EQ(*game->progress, PrototypeProgress());
}

TEST(PrototypeGameSession, InCombatAsksTheServerDuringASession) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    game->combat_time = 1.0;
    EXPECT_TRUE(game->in_combat());
    game->combat_time = 0.0;
    EXPECT_FALSE(game->in_combat());
    // From here the session's flag decides. The local timer still has 1.0 s left, yet the answer
    // is false until the session says otherwise.
    scene.session->mode = Mode::client;
    game->combat_time = 1.0;
    EXPECT_FALSE(game->in_combat());
    scene.session->in_combat = true;
    EXPECT_TRUE(game->in_combat());
}

TEST(PrototypeGameSession, BuildPositionsByFloorAndHouse) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    game->player->set_position({100, 100});
    // On floor 0 the slot does not filter, so slot 5 still finds the player. Upstairs both floor
    // and slot must match: on floor 1 of house 1 the player is found for (1, 1) but not for (1,
    // 2).
    EXPECT_EQ(game->build_positions(0, 5), (std::vector<Vec2>{{100, 100}}));
    EXPECT_TRUE(game->build_positions(1, 1).empty());
    game->player->set_elevation(1, 1);
    EXPECT_EQ(game->build_positions(1, 1), (std::vector<Vec2>{{100, 100}}));
    EXPECT_TRUE(game->build_positions(1, 2).empty());
    EXPECT_TRUE(game->build_positions(0, -1).empty());
    // The result is indexed by floor and has four entries, so the player on floor 1 turns up in
    // entry 1.
    const auto levels = game->building_occupants(1);
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_EQ(levels[1], (std::vector<Vec2>{{100, 100}}));

    // In a session: the session's players, not the local avatar.
    auto* other = game->world->actors->add_child(std::make_unique<PrototypePlayer>("Other"));
    other->set_position({50, 60});
    // The local player is still on floor 1 of house 1 but is not in this list, so that floor comes
    // back empty and the ground holds just the other actor.
    scene.session->known_actors = {other};
    scene.session->mode = Mode::listen;
    EXPECT_EQ(game->build_positions(0, -1), (std::vector<Vec2>{{50, 60}}));
    EXPECT_TRUE(game->build_positions(1, 1).empty());
}

TEST(PrototypeGameSession, JoinAndHostReportTheirFailures) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    scene.session->join_result = ECONNREFUSED;
    // Joining passes the blank third argument on to the session as it is. Hosting, further down,
    // refuses a blank name before it calls the session, which the empty call log shows.
    game->_join_network("10.0.0.9", 25000, " ");
    EXPECT_EQ(scene.session->calls.back(), "join_server:10.0.0.9:25000: :");
    EXPECT_EQ(scene.hud->count("set_lan_address:10.0.0.9"), 1);
    EXPECT_EQ(scene.hud->network_errors.back(), "Connexion impossible : " + NetError::error_text(ECONNREFUSED));

    scene.session->calls.clear();
    game->_host_network(25000, "  ");
    EXPECT_TRUE(scene.session->calls.empty());
    EXPECT_EQ(scene.hud->network_errors.back(), "Choisissez un nom de profil.");

    scene.session->start_result = EADDRINUSE;
    game->_host_network(25001, "Ana");
    EXPECT_EQ(scene.session->calls, (std::vector<std::string>{"start_server:25001:Ana::0"}));
    EXPECT_EQ(scene.hud->network_errors.back(), "Hébergement impossible : " + NetError::error_text(EADDRINUSE));
}

TEST(PrototypeGameSession, BuildResultOutsideBuildModeIsAToast) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    game->build_result("Modification validée.");
    EXPECT_EQ(scene.hud->last_toast(), "Modification validée.");
}

}  // namespace
