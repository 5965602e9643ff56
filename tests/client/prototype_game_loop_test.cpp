#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/prototype_game.h"
#include "engine/core/files.h"
#include "engine/input/key.h"
#include "actors/player/prototype_player.h"
#include "audio/talvane_audio.h"
#include "engine/core/clock.h"
#include "game_scene.h"
#include "engine/scene/y_sort.h"
#include "housing/talvane_furnishing.h"
#include "housing/talvane_housing.h"
#include "housing/talvane_plot.h"
#include "world/talvane_ranch.h"
#include "professions/prototype_progress.h"
#include "world/talvane_breach.h"
#include "world/talvane_island.h"
#include "world/talvane_wild.h"
#include "world/wild_state.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"

namespace {

using Mode = FakeSession::Mode;

TEST(PrototypeGameLoop, AutosavesAfterTwelveSecondsOfUnpausedSoloPlayOnly) {
    GameScene scene({});
    PrototypeGame* game = scene.start();
    scene.close_home_screen();
    ASSERT_EQ(files::remove_file(game->save_path()), 0);

    scene.frames(12 * 60 - 10);
    EXPECT_FALSE(files::exists(game->save_path()));
    scene.frames(11);
    EXPECT_TRUE(files::exists(game->save_path()));

    // Paused: the autosave time stands still.
    ASSERT_EQ(files::remove_file(game->save_path()), 0);
    scene.hud->modal = true;
    scene.frames(13 * 60);
    EXPECT_FALSE(files::exists(game->save_path()));

    // In a session the loop never saves, not even the server's accounts.
    scene.hud->modal = false;
    scene.session->mode = Mode::listen;
    scene.frames(13 * 60);
    EXPECT_FALSE(files::exists(game->save_path()));
    EXPECT_EQ(scene.session->save_all_count, 0);
}

TEST(PrototypeGameLoop, EarlyEndsDropThatPassRequests) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    // A tree right by the player: a press that gets through strikes it.
    PrototypeResource* tree = nullptr;
    for (PrototypeResource* node : game->world->resources) {
        if (tree == nullptr && node->kind == PrototypeResource::Kind::TREE) tree = node;
    }
    tree->set_position(game->player->position() + Vec2{0, -5});
    const auto strikes = [&] { return scene.hud->count("toast:Coupe"); };

    // A modal view: the presses of the pass are consumed, not kept for later.
    scene.hud->modal = true;
    scene.script.tap(scene.next_step(), Key::e).tap(scene.next_step(), Key::space);
    scene.frames(1);
    scene.hud->modal = false;
    scene.frames(2);
    EXPECT_EQ(strikes(), 0);

    // The chat line: "pause_game" closes it, and nothing else happens.
    scene.hud->chat = true;
    scene.script.tap(scene.next_step(), Key::escape).tap(scene.next_step(), Key::e);
    scene.frames(1);
    EXPECT_EQ(scene.hud->count("close_chat"), 1);
    EXPECT_EQ(scene.hud->count("show_menu"), 0);
    scene.frames(2);
    EXPECT_EQ(strikes(), 0);

    // Without either, the press reaches the interaction.
    scene.script.tap(scene.next_step(), Key::e);
    scene.frames(1);
    EXPECT_EQ(strikes(), 1);
}

TEST(PrototypeGameLoop, HeldNumberKeyCastsOnce) {
    GameScene scene({"--test-mode"});
    scene.start();
    // Each cast of the warrior's skills toasts its label, or its cooldown when cast again too soon.
    auto casts = [&scene](std::string_view label) {
        int made = 0;
        for (const std::string& toast : scene.hud->toasts) made += toast.rfind(label, 0) == 0 ? 1 : 0;
        return made;
    };

    scene.script.hold(scene.next_step(), 10, Key::digit_1);
    scene.frames(12);
    EXPECT_EQ(casts("Frappe lourde"), 1);

    scene.script.hold(scene.next_step(), 3, Key::digit_1).hold(scene.next_step(), 3, Key::digit_4);
    scene.frames(5);
    EXPECT_EQ(casts("Frappe lourde"), 2);
    EXPECT_EQ(casts("Cri de guerre"), 1);

    // Typing in the chat field casts nothing.
    scene.hud->chat_focus = true;
    scene.script.hold(scene.next_step(), 3, Key::digit_2);
    scene.frames(5);
    EXPECT_EQ(casts("Tourbillon"), 0);
}

TEST(PrototypeGameLoop, BackKeysCloseOneViewAtATime) {
    struct Row {
        const char* name;
        void (*open)(FakeHud&);
        Key key;
        std::string expected;  // the one call the press makes; "" for none
    };
    const std::vector<Row> rows{
        {"nothing open", [](FakeHud&) {}, Key::escape, "show_menu"},
        {"help key alike", [](FakeHud&) {}, Key::h, "show_menu"},
        {"the pause menu", [](FakeHud& h) { h.modal = true; }, Key::escape, "hide_menu"},
        {"chest before shop", [](FakeHud& h) { h.modal = h.chest = h.shop = true; }, Key::escape, "hide_chest"},
        {"shop before gift", [](FakeHud& h) { h.modal = h.shop = h.gift = true; }, Key::escape, "hide_shop"},
        {"gift before jobs", [](FakeHud& h) { h.modal = h.gift = h.jobs = true; }, Key::escape, "hide_gift"},
        {"jobs before classes", [](FakeHud& h) { h.modal = h.jobs = h.classes = true; }, Key::escape, "hide_jobs"},
        {"classes before bag", [](FakeHud& h) { h.modal = h.classes = h.inventory = true; }, Key::escape,
         "hide_classes"},
        {"bag before map", [](FakeHud& h) { h.modal = h.inventory = h.map = true; }, Key::escape, "hide_inventory"},
        {"map before menu", [](FakeHud& h) { h.modal = h.map = true; }, Key::escape, "hide_map"},
        {"character screen shown", [](FakeHud& h) { h.modal = h.character_screen = true; }, Key::escape, ""},
        {"restart confirmation shown", [](FakeHud& h) { h.modal = h.restart_confirm = true; }, Key::escape, ""},
    };
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    // The open chest panel shows a real chest by the player, or the loop closes it first.
    PrototypeProgress& record = *game->progress;
    record.plot.furniture[0].set("chest:2,2", FurniturePiece{"chest"});
    game->player->set_position(TalvanePlot::level_origin(static_cast<int>(record.plot.slot), 0) + Vec2{40, 40});
    scene.hud->chest_at = {record.plot.slot, 0, {2, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeHud& hud = *scene.hud;
        hud.modal = hud.chest = hud.shop = hud.gift = hud.jobs = hud.classes = hud.inventory = hud.map = false;
        hud.character_screen = hud.restart_confirm = false;
        row.open(hud);
        hud.calls.clear();
        scene.script.tap(scene.next_step(), row.key);
        scene.frames(1);
        const std::vector<std::string> expected =
            row.expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.expected};
        std::vector<std::string> made;
        for (const std::string& call : hud.calls) {
            if (call.rfind("set_floor:", 0) != 0 && call != "update_objective") made.push_back(call);
        }
        EXPECT_EQ(made, expected);
    }
}

TEST(PrototypeGameLoop, FirstPassRefreshesCommissionsThenEverySecond) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    scene.frames(1);
    EXPECT_EQ(scene.hud->count("update_objective"), 1);
    scene.frames(60);
    EXPECT_EQ(scene.hud->count("update_objective"), 2);
    (void)game;
}

TEST(PrototypeGameLoop, DedicatedServerRunsNoDuty) {
    GameScene scene({"--server"});
    PrototypeGame* game = scene.start();
    scene.frames(30);
    EXPECT_DOUBLE_EQ(game->skill_clock, 0.0);
}


TEST(PrototypeGameLoop, BoardingWithoutACourseChoosesOneAndOpensTheMap) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    scene.frames(1);
    game->player->set_boating(true);
    scene.frames(2);
    // No boat dock: boarding counts as at the hub's, whose course leads home.
    EXPECT_EQ(game->sail_target, game->progress->plot.slot);
    EXPECT_EQ(scene.hud->count("toggle_map"), 1);

    // Boarding again with a course set, behind a modal view: neither.
    game->player->set_boating(false);
    scene.frames(1);
    game->sail_target = 3;
    scene.hud->modal = true;
    game->player->set_boating(true);
    scene.frames(1);
    EXPECT_EQ(game->sail_target, 3);
    EXPECT_EQ(scene.hud->count("toggle_map"), 1);
    // The course is still followed under the view: the arrow has its point.
    EXPECT_TRUE(game->player->guide_point.has_value());
}

TEST(PrototypeGameLoop, SoloBreachSendsThePlayerOutOfAClosedArena) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    scene.frames(1);
    const double now = Clock::current().unix_time();
    ASSERT_FALSE(TalvaneBreach::active(game->world->breach, now));
    game->player->set_position(TalvaneBreach::ARENA.center());
    scene.frames(1);
    EXPECT_EQ(scene.hud->last_toast(), TalvaneBreach::CLOSING);
    EXPECT_EQ(game->player->position(), TalvaneBreach::outside(game->world->breach.cycle));
    // The first pass only learned the phase: nothing was announced.
    EXPECT_EQ(scene.hud->count("toast:"), 2);

    // In a session the server sends players out, not the loop.
    scene.session->mode = Mode::client;
    game->player->set_position(TalvaneBreach::ARENA.center());
    scene.frames(1);
    EXPECT_EQ(game->player->position(), TalvaneBreach::ARENA.center());
}

TEST(PrototypeGameLoop, ChestThatCanNoLongerBeUsedClosesWithTheReason) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    scene.frames(1);
    scene.hud->chest = true;
    scene.hud->chest_at = {game->progress->plot.slot, 0, {2, 2}};
    scene.frames(1);
    EXPECT_FALSE(scene.hud->chest);
    EXPECT_EQ(scene.hud->count("hide_chest"), 1);
    EXPECT_FALSE(scene.hud->last_toast().empty());
}

TEST(PrototypeGameLoop, PartyHealthListsTheMembersWithAnAvatar) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    auto made = std::make_unique<PrototypePlayer>("Other");
    made->simulation_mode = "replica";
    made->local_view = false;
    PrototypePlayer* other = game->add_child(std::move(made));
    other->set_health(40, true);
    scene.session->mode = Mode::client;
    scene.session->peers = {{1, game->player}, {7, other}};
    // Alone in a party, or a member without an avatar here, shows nobody.
    scene.session->party = {{1, "moi"}};
    scene.frames(1);
    EXPECT_TRUE(scene.hud->party_health.empty());
    scene.session->party = {{1, "moi"}, {7, "Iris"}, {9, "loin"}};
    scene.frames(1);
    EXPECT_EQ(scene.hud->party_health, (std::map<int64_t, int64_t>{{1, game->player->health()}, {7, 40}}));
}

TEST(PrototypeGameLoop, SoloWildRotationSparesTheIslandUnderThePlayer) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    scene.frames(1);
    const WildState before = game->world->wild();
    // A new epoch: the island after the featured one is due, but the player stands on it.
    scene.runner.clock().advance(static_cast<double>(TalvaneWild::PERIOD));
    const int due = (before.featured + 1) % WildState::ISLANDS;
    const Vec2 on_it = TalvaneIsland::rect(TalvaneIsland::COUNT + due).center();
    ASSERT_EQ(TalvaneIsland::slot_at(on_it), TalvaneIsland::COUNT + due);
    game->player->set_position(on_it);
    scene.frames(5 * 60 + 5);
    const WildState& after = game->world->wild();
    EXPECT_EQ(after.epoch, before.epoch + 1);
    EXPECT_EQ(after.seeds[static_cast<size_t>(due)], before.seeds[static_cast<size_t>(due)]);
    EXPECT_NE(after.seeds, before.seeds);

    // In a session the server rotates them, never the loop.
    scene.session->mode = Mode::client;
    scene.runner.clock().advance(static_cast<double>(TalvaneWild::PERIOD));
    scene.frames(6 * 60);
    EXPECT_EQ(game->world->wild().epoch, before.epoch + 1);
}

TEST(PrototypeGameLoop, AmbienceAndSkillBarFollowEveryPass) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    game->energy = 50.0;
    scene.frames(1);
    EXPECT_EQ(scene.hud->clock_text.substr(0, 5), "08:00");
    EXPECT_NEAR(scene.hud->skill_energy, 50.2, 1e-9);
    // No skill was ever cast: every slot is ready.
    for (double left : scene.hud->skill_cooldowns) EXPECT_LE(left, 0.0);
    // The sound bank plays the place's music on every pass: the village by day, then indoors.
    ASSERT_NE(game->audio, nullptr);
    EXPECT_EQ(game->audio->current_track(), "clairiere");
    game->player->set_elevation(1, 1);
    scene.frames(1);
    EXPECT_EQ(game->audio->current_track(), "veillee");
    game->player->set_elevation(0, -1);
    // The own island is refreshed once a second, in a session too: a tree
    // collected in this cycle shows spent.
    game->world->housing->configure(game->progress->plot);
    const int64_t now = scene.tree.clock().unix_seconds();
    for (const auto& [key, piece] : game->progress->plot.furniture[0]) {
        if (piece.kind == "tree") game->progress->farm.set(TalvaneRanch::source_for(key), TalvaneRanch::cycle("tree", now));
    }
    scene.session->mode = Mode::client;
    scene.frames(120);
    int spent = 0;
    for (Node* child : game->world->actors->children()) {
        const auto* piece = dynamic_cast<const TalvaneFurnishing*>(child);
        spent += piece != nullptr && piece->kind == "tree" && piece->spent() ? 1 : 0;
    }
    EXPECT_GT(spent, 0);
}

}  // namespace
