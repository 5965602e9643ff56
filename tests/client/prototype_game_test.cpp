/*
 * Drives a real PrototypeGame inside a scene whose HUD and session record the calls they receive,
 * so that a test can compare what the game asked of them. The command-line tests read options
 * straight from a Platform, while the later ones start the game, emit HUD signals or tree
 * notifications, and then look at the recorded calls, the progress record and the save file.
 * Start-up itself makes calls and may write a save, so tests that check a later action first clear
 * the recorded calls or delete the file. Whether saving is on also decides the outcome of several
 * tests.
 */
#include "client/prototype_game.h"

#include <cerrno>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "actors/player/prototype_player.h"
#include "actors/player/talvane_looks.h"
#include "audio/talvane_audio.h"
#include "client/input/prototype_input.h"
#include "client/talvane_update_notice.h"
#include "engine/core/files.h"
#include "engine/net/net_error.h"
#include "engine/core/platform.h"
#include "game_scene.h"
#include "professions/prototype_progress.h"
#include "engine/scene/y_sort.h"
#include "world/prototype_world.h"
#include "world/talvane_fishing_line.h"
#include "world/talvane_interaction_marker.h"

namespace {

using Options = std::vector<std::pair<std::string, std::string>>;

// Entries are compared as an ordered list of pairs, so each row fixes the order as well as the
// values. An argument without "=" reads as "true", whereas "--join=" keeps its empty value, and
// words with no dash or a single one are dropped.
TEST(CommandLineOptions, ReadsDashedArgumentsOnly) {
    struct Row {
        std::vector<std::string> arguments;
        Options expected;
    };
    const std::vector<Row> rows{
        {{"--a"}, {{"a", "true"}}},
        // Split at the first "=" only.
        {{"--a=b=c"}, {{"a", "b=c"}}},
        {{"--"}, {{"", "true"}}},
        {{"x", "-y=1"}, {}},
        // A repeat replaces the value and keeps the first place.
        {{"--a=1", "--b", "--a=2"}, {{"a", "2"}, {"b", "true"}}},
        {{"--join="}, {{"join", ""}}},
    };
    for (const Row& row : rows) {
        // front() on an empty vector is undefined behaviour, so a row without arguments gets an
        // empty label.
        SCOPED_TRACE(row.arguments.empty() ? std::string() : row.arguments.front());
        Platform platform;
        platform.user_arguments = row.arguments;
        EXPECT_EQ(PrototypeGame::command_line_options(platform).entries(), row.expected);
    }
}

// Reading takes an optional sign and the leading digits and stops at the first other character, so
// "12abc" gives 12. Values beyond 64 bits stop at the nearest limit instead of wrapping.
TEST(CommandLineOptions, PortsReadAsSaturatedWholeNumbers) {
    struct Row {
        std::string argument;
        int64_t port;
    };
    const std::vector<Row> rows{
        {"--port=24981", 24981},
        {"--port=abc", 0},
        {"--port", 0},  // the value "true" has no digit
        {"--port=12abc", 12},
        {"--port=-7", -7},
        {"--port=99999999999", 99999999999},
        {"--port=99999999999999999999999", std::numeric_limits<int64_t>::max()},
        {"--port=-99999999999999999999999", std::numeric_limits<int64_t>::min()},
        {"--other", 24980},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.argument);
        Platform platform;
        platform.user_arguments = {row.argument};
        // The fallback 24980 stands in for an absent option only. "--port=abc" is present but has
        // no leading digit, so it gives 0, while "--other" leaves the port unset and gives 24980.
        EXPECT_EQ(PrototypeGame::command_line_options(platform).leading_whole("port", 24980), row.port);
    }
}

TEST(PrototypeGameComposition, PlayerGameBuildsItsScene) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();

    // The build controller comes last.
    EXPECT_EQ(scene.child_names(*game),
              (std::vector<std::string>{"Controls", "World", "Audio", "HUD", "MiseAJour", "Network", "BuildController"}));
    // ASSERT stops the test here, because the lines below dereference the pointer.
    ASSERT_NE(game->audio, nullptr);
    EXPECT_EQ(TalvaneAudio::instance(), game->audio);
    // No display here, and test mode without "--test-audio".
    EXPECT_TRUE(game->audio->silent());
    ASSERT_NE(game->player, nullptr);
    EXPECT_EQ(game->player->name(), "Player");
    EXPECT_EQ(game->player->parent(), static_cast<Node*>(game->world->actors));
    EXPECT_EQ(game->player->controls, game->controls);
    EXPECT_EQ(game->target_marker->parent(), static_cast<Node*>(game->world));
    EXPECT_EQ(game->fishing_line->parent(), static_cast<Node*>(game->world));
    EXPECT_EQ(game->hud, scene.hud);
    EXPECT_EQ(game->network, scene.session);
    EXPECT_EQ(scene.hud->minimap_game, game);
    // With automatic quitting off, a window close request leaves the game time to save before it
    // asks the tree to quit.
    EXPECT_FALSE(scene.tree.auto_accept_quit());
    // The game node keeps processing while an open modal screen disables the world node.
    EXPECT_EQ(game->process_mode(), ProcessMode::always);

    // A fresh record: the starting plot, no character, the stand-in look.
    EXPECT_EQ(game->progress->plot.slot, 1);
    EXPECT_EQ(game->progress->plot.owner_label, "Votre parcelle");
    EXPECT_EQ(game->own_look(), "court_brun");
    EXPECT_EQ(game->own_name(), "");
    EXPECT_EQ(scene.hud->last_toast(), PrototypeGame::WELCOME_TOAST);
    EXPECT_EQ(scene.hud->shown_progress, game->progress);
    // "--test-mode" turns saving off, so even the start-up save is skipped and no file appears.
    EXPECT_FALSE(game->save_enabled);
    EXPECT_FALSE(files::exists(game->save_path()));
}

TEST(PrototypeGameComposition, TheUpdateNoticeOpensTheBannerAndItsButtonSavesThenRestarts) {
    GameScene scene({});
    PrototypeGame* game = scene.start();
    ASSERT_NE(game->update_notice, nullptr);
    EXPECT_EQ(game->update_notice->name(), "MiseAJour");
    // The signal is emitted by hand, so the test depends on no real update check.
    game->update_notice->update_available.emit("0.70.0");
    EXPECT_EQ(scene.hud->calls.back(), "show_update:0.70.0");

    // With the start-up save gone, a file found after the button press can only come from that
    // press.
    ASSERT_EQ(files::remove_file(game->save_path()), 0);  // the start-up wrote one
    scene.hud->update_requested.emit();
    EXPECT_TRUE(files::exists(game->save_path())) << "saved before the game goes";
    EXPECT_TRUE(scene.platform.restart_on_exit);
    EXPECT_TRUE(scene.platform.restart_arguments.empty());
    EXPECT_TRUE(scene.tree.quit_requested());
}

TEST(PrototypeGameComposition, DedicatedServerBuildsOnlyRouterWorldAndSession) {
    GameScene scene({"--server", "--port=25000", "--save-dir=/srv/x"});
    PrototypeGame* game = scene.start();

    EXPECT_EQ(scene.child_names(*game), (std::vector<std::string>{"Controls", "World", "Network"}));
    EXPECT_TRUE(game->server_only);
    EXPECT_FALSE(game->save_enabled);
    EXPECT_EQ(game->player, nullptr);
    EXPECT_EQ(game->hud, nullptr);
    EXPECT_EQ(game->audio, nullptr);
    // The shared audio instance must be empty too, so one left behind by an earlier scene in the
    // same process would fail here.
    EXPECT_EQ(TalvaneAudio::instance(), nullptr);
    EXPECT_EQ(game->target_marker, nullptr);
    // The recorded fields are the port, the profile, the save folder and a last flag, which is 1
    // for "--server" and 0 for "--host". No profile was given, hence the empty field between the
    // two colons.
    EXPECT_EQ(scene.session->calls, (std::vector<std::string>{"start_server:25000::/srv/x:1"}));
    EXPECT_FALSE(scene.tree.quit_requested());
    EXPECT_FALSE(scene.tree.auto_accept_quit());
    EXPECT_FALSE(files::exists(game->save_path()));
}

TEST(PrototypeGameComposition, ServerThatCannotStartSaysWhyAndExitsWithTwo) {
    GameScene scene({"--server", "--port=abc"});
    // The result must be set before start(), since the game asks the session to start the server
    // during start-up.
    scene.start_result = EADDRINUSE;
    scene.start();

    // The unreadable port reaches the session as 0 and is not replaced by the default port.
    EXPECT_EQ(scene.session->calls, (std::vector<std::string>{"start_server:0:::1"}));
    EXPECT_TRUE(scene.tree.quit_requested());
    EXPECT_EQ(scene.tree.exit_code(), 2);
    ASSERT_EQ(scene.log.size(), 1u);
    EXPECT_EQ(scene.log.front(), "Démarrage du serveur impossible : " + NetError::error_text(EADDRINUSE));
}

// Without a network yet, the session refuses to start a server.
TEST(PrototypeGameComposition, ServerWithoutNetworkExitsWithTwo) {
    // This test builds the tree by hand instead of using GameScene, so the game creates its own
    // session and not the recording one.
    ScopedDataDir data;
    SceneTree tree;
    PhysicsSpace space;
    space.attach(tree);
    Platform platform = Platform::of_build();
    platform.user_arguments = {"--server"};
    // The platform must be in the services before the game is added, because add_child already
    // runs the start-up that reads the arguments. The exit code is therefore set by the time it is
    // checked below.
    tree.services().platform = &platform;
    auto* game = tree.root()->add_child(std::make_unique<PrototypeGame>());
    EXPECT_EQ(game->network->is_active(), false);
    EXPECT_EQ(tree.exit_code(), 2);
    // Locals are destroyed in reverse order, so the platform would go before the tree that points
    // to it. Removing the game first keeps it from outliving the platform.
    tree.root()->remove_child(game);
    // The day cycle and the world context are shared by the whole process, so they are reset by
    // hand to keep this test's state out of the next one.
    TalvaneDayCycle::reset_shared();
    TalvaneWorldContext::current().reset();
}

TEST(PrototypeGameComposition, HomeScreenAndStartOptions) {
    struct Row {
        std::vector<std::string> arguments;
        bool screen;                       // the character screen opens at start-up (the world pauses)
        int creations;                     // creation screens shown, online play's included
        std::vector<std::string> session;  // what the session was asked
    };
    // Joining wins when "--host" and "--join" are both given, and a bare "--join" passes its value
    // "true" on as the address. "--online" alone counts two creation screens, one from start-up
    // and one from online play; with "--join=h" the start-up one is skipped, which leaves one.
    const std::vector<Row> rows{
        {{}, true, 1, {}},
        {{"--test-mode"}, false, 0, {}},
        // Written with a value it is not the test switch: saving stays on.
        {{"--test-mode=1"}, true, 1, {}},
        {{"--host", "--join=10.0.0.2"}, false, 0, {"join_server:10.0.0.2:24980:Joueur:"}},
        {{"--join"}, false, 0, {"join_server:true:24980:Joueur:"}},
        // Online play without a character asks for one instead of joining.
        {{"--join=h", "--online"}, false, 1, {}},
        {{"--online"}, true, 2, {}},
        {{"--host", "--port=abc", "--profile=Ana"}, false, 0, {"start_server:0:Ana::0"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments.empty() ? std::string("(none)") : row.arguments.front());
        GameScene scene(row.arguments);
        PrototypeGame* game = scene.start();
        EXPECT_EQ(scene.hud->count("show_character_screen:creation:{}"), row.creations);
        // Comparing the whole list also proves that rows with an empty one never reached the
        // session.
        EXPECT_EQ(scene.session->calls, row.session);
        // Opening the screen is a modal opening: the world stands still.
        EXPECT_EQ(game->world->process_mode() == ProcessMode::disabled, row.screen);
        // The starting producers are seeded and saved at once when saving is on.
        EXPECT_EQ(files::exists(game->save_path()), game->save_enabled);
    }
}

TEST(PrototypeGameComposition, HudRequestsReachTheirHandlers) {
    // In test mode no character screen opens at start-up, so the world is not paused when the
    // requests arrive.
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    FakeHud& hud = *scene.hud;

    hud.interaction_requested.emit();
    hud.touch_direction_changed.emit(Vec2{1, 0});
    hud.attack_requested.emit();
    hud.dodge_requested.emit();
    EXPECT_TRUE(game->controls->touch_interact);
    EXPECT_EQ(game->controls->touch_direction, (Vec2{1, 0}));
    EXPECT_TRUE(game->controls->touch_attack);
    EXPECT_TRUE(game->controls->touch_dodge);

    // Station -2 is the home workbench, and none was opened.
    hud.craft_requested.emit(-2, "planks", 3);
    EXPECT_EQ(hud.last_finished(), game->table_error(game->table_context));
    EXPECT_FALSE(hud.last_finished().empty());
    hud.skill_requested.emit(2);
    // Slot 2 of the starting class is the warrior's charge.
    EXPECT_NE(game->skill_ready.find("charge"), nullptr);
    // The pause menu's home button asks for the return home (the attack
    // above started a fight, which would refuse it).
    game->combat_time = 0.0;
    hud.home_requested.emit();
    EXPECT_EQ(hud.last_toast(), "Choisissez votre foyer avec E près d'un lit de votre maison.");

    // Party and report requests go to the session only while it is active.
    hud.party_leave_requested.emit();
    hud.report_requested.emit(7, "x");
    // Both requests were dropped, not queued: once the session is active, the list below holds
    // just the second pair.
    EXPECT_TRUE(scene.session->calls.empty());
    scene.session->mode = FakeSession::Mode::client;
    hud.party_leave_requested.emit();
    hud.report_requested.emit(7, "x");
    EXPECT_EQ(scene.session->calls, (std::vector<std::string>{"request_party:leave:0", "request_report:7"}));

    // The session is still in client mode from above, so leaving has a session to stop.
    hud.leave_requested.emit();
    EXPECT_EQ(scene.session->count("stop"), 1);
}

TEST(PrototypeGameCharacter, ConfirmedCharacterIsStoredShownAndSaved) {
    GameScene scene({});
    PrototypeGame* game = scene.start();
    // Start-up already showed a character screen, so its calls are cleared before counting.
    scene.hud->calls.clear();

    scene.hud->character_confirmed.emit("  Ana  ", "long_roux");
    // Spaces around the name are trimmed before it is stored.
    EXPECT_EQ(game->progress->character, (Value{{"name", "Ana"}, {"look", "long_roux"}}));
    EXPECT_EQ(game->player->display_name(), "Ana");
    EXPECT_EQ(game->player->look(), "long_roux");
    EXPECT_EQ(scene.hud->count("set_character:Ana:long_roux"), 1);
    EXPECT_EQ(scene.hud->count("show_character_screen:home:"), 1);
    // Loading into a separate record shows that the character reached the disk and not just the
    // game's memory.
    PrototypeProgress stored;
    ASSERT_TRUE(stored.load_from(game->save_path()));
    EXPECT_EQ(stored.character, game->progress->character);

    // An unknown look becomes the default one.
    scene.hud->character_confirmed.emit("Ana", "cape_violette");
    EXPECT_EQ(game->progress->character["look"], "court_brun");

    // A refused name stores nothing and says why.
    const Value before = game->progress->character;
    // The look is a known one, so the refusal comes from the one-letter name alone.
    scene.hud->character_confirmed.emit("A", "long_roux");
    EXPECT_EQ(game->progress->character, before);
    EXPECT_EQ(scene.hud->last_toast(), TalvaneLooks::name_error("A"));
    EXPECT_FALSE(scene.hud->last_toast().empty());

    // During a session the character cannot change.
    scene.session->mode = FakeSession::Mode::client;
    // Both name and look differ from the stored "Ana" and "court_brun", so a change to either
    // would show in the comparison.
    scene.hud->character_confirmed.emit("Bruno", "long_roux");
    EXPECT_EQ(game->progress->character, before);
    EXPECT_EQ(scene.hud->last_toast(), PrototypeGame::CHARACTER_IN_SESSION);
}

TEST(PrototypeGameCharacter, LanRequestFillsTheProfileWithTheName) {
    GameScene scene({});
    PrototypeGame* game = scene.start();
    scene.hud->calls.clear();
    scene.hud->character_lan_requested.emit();
    // Without a character name the profile field is left alone. With one, it is filled before the
    // dialog opens, as the second half checks.
    EXPECT_EQ(scene.hud->calls, (std::vector<std::string>{"hide_character_screen", "open_lan_dialog"}));

    // Writing the record directly bypasses the confirmation handler, so no extra HUD calls or
    // saves come with it.
    game->progress->character = Value{{"name", "Ana"}, {"look", "court_brun"}};
    scene.hud->calls.clear();
    scene.hud->character_lan_requested.emit();
    EXPECT_EQ(scene.hud->calls,
              (std::vector<std::string>{"hide_character_screen", "set_lan_profile:Ana", "open_lan_dialog"}));
}

TEST(PrototypeGameLifecycle, WindowCloseSavesThenQuits) {
    GameScene scene({});
    PrototypeGame* game = scene.start();
    ASSERT_EQ(files::remove_file(game->save_path()), 0);
    // The coins change in memory only, so reading 77 back from the file proves that the close
    // request saved the current state.
    game->progress->coins = 77;

    scene.tree.notify(Notification::close_request);
    EXPECT_TRUE(scene.tree.quit_requested());
    EXPECT_EQ(scene.tree.exit_code(), 0);
    PrototypeProgress stored;
    ASSERT_TRUE(stored.load_from(game->save_path()));
    EXPECT_EQ(stored.coins, 77);
}

TEST(PrototypeGameLifecycle, FocusLossOpensThePauseMenuOnlyWhenSaving) {
    // Calls add up within a scene, so the second count includes the first. With saving on, losing
    // focus gives 1 and the application pause 2; in test mode focus loss is ignored and the pause
    // still opens the menu, giving 0 and then 1.
    for (const bool test_mode : {false, true}) {
        SCOPED_TRACE(test_mode);
        GameScene scene(test_mode ? std::vector<std::string>{"--test-mode"} : std::vector<std::string>{});
        scene.start();
        scene.tree.notify(Notification::focus_out);
        EXPECT_EQ(scene.hud->count("show_menu"), test_mode ? 0 : 1);
        scene.tree.notify(Notification::application_paused);
        EXPECT_EQ(scene.hud->count("show_menu"), test_mode ? 1 : 2);
    }
}

}  // namespace
