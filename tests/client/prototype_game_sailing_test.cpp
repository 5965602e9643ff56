/*
 * Covers travel by boat and what depends on the player's place: courses, autopilot, landing,
 * discovery of wild islands, music, trees and the list of inhabited islands. Boarding picks a
 * default course, set_course() turns the autopilot on, update_course() refreshes the way and
 * steer_autopilot() then steers, yields to the hand or lands through request_travel(). Tests that
 * call these steps by hand keep that order, while others let the scene's frames run them. In solo
 * the game moves the player and saves by itself; on a client it sends a request and waits for the
 * server.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/player/prototype_player.h"
#include "client/input/prototype_input.h"
#include "client/prototype_game.h"
#include "engine/core/files.h"
#include "engine/input/pad.h"
#include "engine/scene/y_sort.h"
#include "game_scene.h"
#include "housing/talvane_furnishing.h"
#include "housing/talvane_housing.h"
#include "professions/prototype_progress.h"
#include "world/prototype_world.h"
#include "world/talvane_crypt.h"
#include "world/talvane_day_cycle.h"
#include "world/talvane_island.h"
#include "world/talvane_ranch.h"
#include "world/talvane_sea.h"

namespace {

constexpr const char* OWN_ARRIVAL =
    "Bienvenue sur votre île ! Construisez, cultivez et installez-vous comme vous le souhaitez.";

// The boat afloat at a dock's launch point with a course to `destination`
// and the autopilot on, as after picking that dock on the sea map.
void afloat(PrototypeGame& game, int dock, int destination) {
    // The player boards before being moved to the launch point, and the course comes last. Nothing
    // here refreshes the way, so tests that steer by hand call update_course() first.
    game.player->set_boating(true, TalvaneIsland::arrival(dock));
    game.player->set_position(TalvaneSea::launch_point(dock));
    game.set_course(destination);
}


TEST(PrototypeGameSailing, DefaultCourseByBoardingDock) {
    // here is the dock boarded from, own the player's plot slot with -1 for none. In the expected
    // course, -1 means the hub and -2 no course at all.
    struct Row {
        const char* name;
        int here;
        int own;
        int64_t course;
    };
    const std::vector<Row> rows{
        {"hub dock with an island: home", TalvaneIsland::HUB, 1, 1},
        {"hub dock without a plot: no course", TalvaneIsland::HUB, -1, -2},
        {"own island's dock: the hub", 1, 1, -1},
        {"a wild island's dock: the hub", 17, 1, -1},
        {"no dock near: the hub", TalvaneIsland::NO_DOCK, 1, -1},
    };
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        game->progress->plot.slot = row.own;
        // 5 is not the answer of any row, so a choice that left the old target in place would
        // fail.
        game->sail_target = 5;
        game->choose_default_course(row.here);
        EXPECT_EQ(game->sail_target, row.course);
    }
}

TEST(PrototypeGameSailing, BoardingReplacesTheCourseAndLaunchesTheBoat) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    game->player->set_position(TalvaneIsland::HUB_DOCK());
    // A target left from an earlier trip, here a wild island; boarding from the hub must replace
    // it with the player's own slot.
    game->sail_target = 17;
    game->controls->touch_direction = {0.5, 0.0};

    game->request_travel(TalvaneSea::EMBARK);
    EXPECT_TRUE(game->player->boating());
    EXPECT_EQ(game->sail_target, game->progress->plot.slot);
    EXPECT_EQ(game->player->position(), TalvaneSea::launch_point(TalvaneIsland::HUB));
    // While the boat is at the launch point, saved_position() still gives the dock on land.
    EXPECT_EQ(game->player->saved_position(), TalvaneIsland::HUB_DOCK());
    // The direction held while walking is dropped, so it does not push the boat or take the helm
    // from the autopilot.
    EXPECT_EQ(game->controls->touch_direction, Vec2{});
    EXPECT_EQ(scene.hud->last_toast(), "En barque ! Conduisez-la jusqu'à un ponton pour accoster.");

    // Boarding twice is refused with the rule's text and changes nothing.
    game->request_travel(TalvaneSea::EMBARK);
    EXPECT_EQ(scene.hud->last_toast(), "Vous êtes déjà dans la barque.");
}

TEST(PrototypeGameSailing, AutopilotGivesWayToTheStickOnlyPastTheThreshold) {
    // The touch input is the same kind of vector in both rows, only longer in the second; its
    // length decides, not its direction.
    struct Row {
        const char* name;
        Vec2 touch;
        bool still_on;
    };
    const std::vector<Row> rows{
        // Between 0.1 and 0.2 the hand steers this step, the autopilot stays.
        {"touch 0.15 keeps steering", {0.15, 0.0}, true},
        {"touch 0.25 takes the helm", {0.0, 0.25}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameScene scene({"--test-mode"});
        PrototypeGame* game = scene.start();
        afloat(*game, TalvaneIsland::HUB, 1);
        // The way has to be known before steer_autopilot() can turn it into a direction.
        game->update_course();
        game->controls->touch_direction = row.touch;
        game->steer_autopilot();
        EXPECT_EQ(game->autopilot, row.still_on);
        EXPECT_EQ(scene.hud->last_toast() == "Pilotage manuel.", !row.still_on);
        // The hand's input moves the boat for this step either way.
        EXPECT_EQ(game->controls->movement(), row.touch);
        if (row.still_on) {
            // While it stays on, the autopilot keeps a direction of full length ready, even though
            // movement() returns the hand's input for this step. Once the hand takes over, that
            // direction is cleared so it cannot go on steering.
            EXPECT_NEAR(game->controls->autopilot.length(), 1.0, 1e-9);
        } else {
            EXPECT_EQ(game->controls->autopilot, Vec2{});
        }
    }
}

TEST(PrototypeGameSailing, StickIsMeasuredPastItsDeadZone) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    afloat(*game, TalvaneIsland::HUB, 1);
    // 0.32 on the stick is 0.15 past the dead zone: the autopilot keeps the helm.
    scene.script.hold_axis(scene.next_step(), 5, PadAxis::left_x, 0.32);
    scene.frames(5);
    EXPECT_TRUE(game->autopilot);
    // 0.45 is 0.31 past it: the hand takes over.
    scene.script.hold_axis(scene.next_step(), 2, PadAxis::left_x, 0.45);
    scene.frames(2);
    EXPECT_FALSE(game->autopilot);
    EXPECT_EQ(scene.hud->last_toast(), "Pilotage manuel.");
}

TEST(PrototypeGameSailing, SetCourseNamesTheDockWithoutItsPrefix) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    afloat(*game, TalvaneIsland::HUB, 17);
    EXPECT_TRUE(game->autopilot);
    EXPECT_EQ(game->sail_target, 17);
    // The toast says "île sauvage" alone, whereas the labels below put "Accoster : " before the
    // name of the place.
    EXPECT_EQ(scene.hud->last_toast(),
              "Pilotage automatique : île sauvage. Touchez le joystick pour reprendre la barre.");
    EXPECT_EQ(game->travel_label(TalvaneSea::EMBARK), "Prendre la barque");
    EXPECT_EQ(game->travel_label(TalvaneIsland::HUB), "Accoster : le bourg");
    EXPECT_EQ(game->travel_label(1), "Accoster : votre île");
}

TEST(PrototypeGameSailing, ArrivingWithinReachLandsAndStopsTheAutopilot) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    afloat(*game, 1, 1);
    // The launch point must already be within reach of its own dock, or the single steering step
    // below would sail on instead of landing.
    ASSERT_LE(game->player->position().distance_to(TalvaneIsland::dock(1)), TalvaneSea::DOCK_REACH);
    // A direction left from an earlier step, there to show that landing clears it.
    game->controls->autopilot = {1.0, 0.0};

    game->update_course();
    game->steer_autopilot();
    EXPECT_FALSE(game->autopilot);
    EXPECT_EQ(game->controls->autopilot, Vec2{});
    EXPECT_FALSE(game->player->boating());
    // Landing puts the player on the arrival point ashore, not where the boat was.
    EXPECT_EQ(game->player->position(), TalvaneIsland::arrival(1));
    EXPECT_EQ(scene.hud->last_toast(), OWN_ARRIVAL);
    // The course outlives the landing; the guide point does not.
    EXPECT_EQ(game->sail_target, 1);
    // On foot, refreshing the course removes the guide point although sail_target still names the
    // island.
    game->update_course();
    EXPECT_FALSE(game->player->guide_point.has_value());
}

TEST(PrototypeGameSailing, OnlineArrivalAsksTheServerToLand) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    scene.session->mode = FakeSession::Mode::client;
    afloat(*game, 1, 1);
    game->update_course();
    game->steer_autopilot();
    EXPECT_FALSE(game->autopilot);
    // The list is compared whole: one request and nothing else. The autopilot goes off as soon as
    // it is sent, so later steps do not send it again.
    EXPECT_EQ(scene.session->calls, (std::vector<std::string>{"request_travel:1"}));
    // The server moves the player; until its snapshot the boat stays.
    EXPECT_TRUE(game->player->boating());

    // A negative result means the request could not be sent, and the player is told to wait for
    // the connection.
    scene.session->request_result = -1;
    game->request_travel(1);
    EXPECT_EQ(scene.hud->last_toast(), "Connexion en cours. Patientez.");
}

TEST(PrototypeGameSailing, SailsHomeFromTheHubPortAndSavesAtTheDock) {
    GameScene scene({});
    PrototypeGame* game = scene.start();
    scene.close_home_screen();
    game->player->set_position(TalvaneIsland::HUB_DOCK());
    game->request_travel(TalvaneSea::EMBARK);
    ASSERT_TRUE(game->player->boating());
    // Boarding chose the target but the test still has to confirm it, since set_course() is what
    // starts the autopilot.
    game->set_course(game->sail_target);

    int steps = 0;
    // The frames do the steering and the landing. The limit of 120 * 60 = 7200 steps turns a boat
    // that never arrives into a failed check instead of an endless loop.
    while (game->player->boating() && steps < 120 * 60) {
        scene.frames(1);
        ++steps;
    }
    EXPECT_FALSE(game->player->boating()) << "still at sea at " << game->player->position().x << ","
                                          << game->player->position().y;
    EXPECT_EQ(scene.hud->last_toast(), OWN_ARRIVAL);
    // The landing itself must have written the file; the test never asks for a save.
    PrototypeProgress saved;
    ASSERT_TRUE(saved.load_from(game->save_path()));
    EXPECT_EQ(saved.player_position, TalvaneIsland::arrival(1));
    EXPECT_EQ(saved.player_level, 0);
    // The arrival point lies outdoors, so the record says level 0 and slot -1 even on the player's
    // own island.
    EXPECT_EQ(saved.player_plot_slot, -1);
}

TEST(PrototypeGameSailing, LandingWhoseSaveFailsStaysInTheBoat) {
    GameScene scene({});
    PrototypeGame* game = scene.start();
    scene.close_home_screen();
    afloat(*game, 1, 1);
    game->autopilot = false;
    const Vec2 at_sea = game->player->position();
    // Taken before the attempt, since landing has to put the new place in the record to save it
    // and must take it back when the write fails.
    const Vec2 stored = game->progress->player_position;
    // A folder with the name of the temporary file makes the write fail.
    ASSERT_EQ(files::make_dirs(game->save_path() + ".tmp"), 0);

    game->request_travel(1);
    EXPECT_EQ(scene.hud->last_toast(), "Sauvegarde impossible : voyage annulé.");
    EXPECT_TRUE(game->player->boating());
    EXPECT_EQ(game->player->position(), at_sea);
    EXPECT_EQ(game->progress->player_position, stored);
}

TEST(PrototypeGameSailing, LandingRefusals) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    // Still on foot, so the landing is refused before the island matters.
    game->request_travel(1);
    EXPECT_EQ(scene.hud->last_toast(), "Vous n'êtes pas en barque.");
    // A player island nobody lives on: the boat gets there, landing is refused.
    afloat(*game, 4, 4);
    // In solo only the player's own plot is inhabited, and here that is slot 1, so island 4 has
    // nobody to visit. The refusal leaves the player afloat, free to choose another dock.
    game->request_travel(4);
    EXPECT_EQ(scene.hud->last_toast(), "Personne n'habite cette île : on ne peut pas y accoster.");
    EXPECT_TRUE(game->player->boating());
}

TEST(PrototypeGameSailing, DiscoveryKeysAreKeptSixteenDeep) {
    PrototypeProgress state;
    // The list starts full with old:0 to old:15. One more key drops old:0 from the front and goes
    // to the back, so the size stays 16.
    for (int i = 0; i < 16; ++i) state.discovered.push_back("old:" + std::to_string(i));
    EXPECT_TRUE(PrototypeGame::remember_discovery(state, 18));
    ASSERT_EQ(state.discovered.size(), 16u);
    EXPECT_EQ(state.discovered.front(), "old:1");
    EXPECT_EQ(state.discovered.back(), PrototypeGame::discovery_key(18));
    // A key already in the list is reported as not new and pushes nothing out.
    EXPECT_FALSE(PrototypeGame::remember_discovery(state, 18));
    EXPECT_EQ(state.discovered.size(), 16u);
    // The key joins the island's number and its seed, with island 16 using the first wild seed.
    // Two seeds of the same island thus give two different keys.
    EXPECT_EQ(PrototypeGame::discovery_key(16), "16:" + std::to_string(TalvaneIsland::wild_seeds()[0]));
}

TEST(PrototypeGameSailing, WildIslandInSightIsDiscoveredOnceUntilReseeded) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    const Rect2 island = TalvaneIsland::rect(16);
    // Half the island's size from the centre is its edge; 60 more puts the player off the shore
    // but still within sight.
    game->player->set_position(island.center() + Vec2{TalvaneIsland::SIZE / 2.0 + 60.0, 0.0});
    ASSERT_LE(game->player->position().distance_to(island.center()), PrototypeGame::DISCOVER_RANGE);
    EXPECT_FALSE(game->island_known(16));
    // Island 3 is a player island, known without being discovered; only the wild ones have to be
    // found.
    EXPECT_TRUE(game->island_known(3));

    game->discover_islands();
    EXPECT_TRUE(game->island_known(16));
    EXPECT_EQ(scene.hud->last_toast(), "Terre en vue ! Une île sauvage est maintenant sur votre carte.");
    // The number of toasts so far, to tell a repeated message from an old one that is still the
    // last.
    const size_t toasts = scene.hud->toasts.size();
    game->discover_islands();
    EXPECT_EQ(scene.hud->toasts.size(), toasts);

    // A new seed is a new island: unknown again, and found again in sight.
    game->world->reseed_wild(0, TalvaneIsland::wild_seeds()[0] + 1);
    EXPECT_FALSE(game->island_known(16));
    game->player->set_position(TalvaneIsland::rect(16).center());
    game->discover_islands();
    EXPECT_TRUE(game->island_known(16));
    EXPECT_EQ(scene.hud->toasts.size(), toasts + 1);
    // The key of the old seed is not removed; it stays beside the new one until newer finds push
    // it out.
    EXPECT_EQ(game->progress->discovered.size(), 2u);

    // A seventeenth find pushes the oldest key out: that island is off the map again.
    game->progress->discovered = {PrototypeGame::discovery_key(16)};
    // One key for island 16 and fifteen others fill the list to 16, with island 16 the oldest.
    for (int i = 0; i < 15; ++i) game->progress->discovered.push_back("later:" + std::to_string(i));
    EXPECT_TRUE(PrototypeGame::remember_discovery(*game->progress, 18));
    EXPECT_FALSE(game->island_known(16));

    // Online the server is told; it checks the distance itself.
    scene.session->mode = FakeSession::Mode::client;
    // Island 16 must be unknown again, or there would be nothing to report to the server.
    game->progress->discovered.clear();
    game->discover_islands();
    EXPECT_EQ(scene.session->count("request_discover:16"), 1);
}

TEST(PrototypeGameSailing, MusicFollowsThePlace) {
    struct Row {
        const char* name;
        Vec2 point;
        double day_time;
        int floor;
        std::string key;
    };
    // The day's time is a fraction that starts at six in the morning: noon is (12 - 6) / 24 =
    // 0.25, and ten at night is (22 - 6) / 24, about 0.67.
    const double noon = (12.0 - 6.0) / 24.0;
    const double night = (22.0 - 6.0) / 24.0;
    const Vec2 hub{480, 320};
    // The rows also settle which rule wins: being upstairs gives the evening tune even on the own
    // island at noon, and open water falls back to the tune of the hub.
    const std::vector<Row> rows{
        {"hub by day", hub, noon, 0, "clairiere"},
        {"hub at night", hub, night, 0, "veillee"},
        {"upstairs by day", TalvaneIsland::rect(1).center(), noon, 1, "veillee"},
        {"crypt by day", TalvaneCrypt::rect().center(), noon, 0, "exploration"},
        {"wild island", TalvaneIsland::rect(17).center(), noon, 0, "exploration"},
        {"own island", TalvaneIsland::rect(1).center(), noon, 0, "ile"},
        {"open sea between rows", {TalvaneIsland::rect(1).center().x, TalvaneIsland::ROW_Y[2] - 80}, noon, 0,
         "clairiere"},
    };
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        game->player->set_position(row.point);
        game->player->floor_index = row.floor;
        game->world->day_cycle->time = row.day_time;
        EXPECT_EQ(game->music_for_place(), row.key);
    }
    game->player->floor_index = 0;
    game->player->set_position(hub);
    game->world->day_cycle->time = noon;
    // The same place and hour gave the day tune in the first row, so the open character screen
    // comes before the place.
    scene.hud->character_screen = true;
    EXPECT_EQ(game->music_for_place(), "veillee");
}

TEST(PrototypeGameSailing, OwnIslandTreeShowsSpentForItsCycle) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    PrototypeProgress& record = *game->progress;
    // Sets the housing up from the record's plot before the trees are looked for among the world's
    // actors.
    game->world->housing->configure(record.plot);
    TalvaneFurnishing* tree = nullptr;
    std::string key;
    for (Node* child : game->world->actors->children()) {
        auto* piece = dynamic_cast<TalvaneFurnishing*>(child);
        if (piece == nullptr || piece->kind != "tree") continue;
        // key takes the first tree entry met on the ground floor, while tree ends on the last tree
        // piece found. They need not be the same tree, so the check further down accepts any spent
        // piece.
        for (const auto& [entry, furniture] : record.plot.furniture[0]) {
            if (furniture.kind == "tree" && tree == nullptr) key = entry;
        }
        tree = piece;
    }
    ASSERT_NE(tree, nullptr) << "the starting island plants no tree";
    ASSERT_FALSE(key.empty());
    const std::string source = TalvaneRanch::source_for(key);

    const int64_t now = scene.tree.clock().unix_seconds();
    // Stores the current cycle as the one in which this tree was used; the refresh then shows the
    // tree spent as long as that cycle lasts.
    record.farm.set(source, TalvaneRanch::cycle("tree", now));
    game->refresh_island_resources();
    bool spent_seen = false;
    for (Node* child : game->world->actors->children()) {
        if (auto* piece = dynamic_cast<TalvaneFurnishing*>(child); piece != nullptr && piece->kind == "tree")
            spent_seen = spent_seen || piece->spent();
    }
    EXPECT_TRUE(spent_seen);

    // The next cycle makes every tree whole again.
    scene.runner.clock().advance(300.0);
    game->refresh_island_resources();
    for (Node* child : game->world->actors->children()) {
        if (auto* piece = dynamic_cast<TalvaneFurnishing*>(child); piece != nullptr && piece->kind == "tree") {
            EXPECT_FALSE(piece->spent());
        }
    }
}

TEST(PrototypeGameSailing, OccupiedIslandsSoloAndOnline) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    // In solo the list holds the player's own slot 1 and the four wild islands, 16 to 19.
    EXPECT_EQ(game->occupied_islands(), (std::vector<int>{1, 16, 17, 18, 19}));
    TalvanePlot neighbour;
    neighbour.slot = 6;
    neighbour.owner_label = "Ana";
    // A neighbour's plot set up in the world changes nothing in solo; the same plot counts once
    // the mode is client, and the list stays in ascending order.
    game->world->housing->configure(neighbour);
    EXPECT_EQ(game->occupied_islands(), (std::vector<int>{1, 16, 17, 18, 19}));
    scene.session->mode = FakeSession::Mode::client;
    EXPECT_EQ(game->occupied_islands(), (std::vector<int>{1, 6, 16, 17, 18, 19}));
    // Another player's island takes its name from the plot's owner label.
    EXPECT_EQ(game->travel_label(6), "Accoster : île de Ana");
}

}  // namespace
