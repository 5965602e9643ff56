/*
 * Checks how the game pauses, saves, resets and loads its local progress. A scene builds the game
 * on its own data folder with a fake session and HUD; the tests change the player, the record or
 * the session's mode, call one step of the game, then look at memory, at the file and at the
 * messages. The session's mode decides where a save goes: to the local file in solo, to the
 * session's save_all on a listen or dedicated server, and nowhere on a client. The start-up tests
 * put a file in place before start(), because that is when it is read.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/player/prototype_player.h"
#include "sound_log.h"
#include "client/input/prototype_input.h"
#include "client/prototype_game.h"
#include "engine/core/files.h"
#include "game_scene.h"
#include "professions/prototype_progress.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"
#include "world/talvane_interaction_marker.h"

namespace {

using Mode = FakeSession::Mode;

TEST(PrototypeGameModal, PauseMatrix) {
    // mode and open are the input; world_stops, solo_written and save_all are what _set_modal()
    // must leave behind.
    struct Row {
        const char* name;
        Mode mode;
        bool open;
        bool world_stops;
        bool solo_written;
        int save_all;
    };
    // Opening a modal stops the world in solo only, since other players share it in a session.
    // Opening also saves, by the file in solo and by save_all on a listen server, while closing
    // saves nothing in any mode.
    const std::vector<Row> rows{
        {"solo open", Mode::solo, true, true, true, 0},
        {"solo close", Mode::solo, false, false, false, 0},
        {"listen open", Mode::listen, true, false, false, 1},
        {"listen close", Mode::listen, false, false, false, 0},
        {"client open", Mode::client, true, false, false, 0},
        {"client close", Mode::client, false, false, false, 0},
    };
    GameScene scene({});
    PrototypeGame* game = scene.start();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // With the file gone, finding it after the call proves that _set_modal() wrote it.
        ASSERT_EQ(files::remove_file(game->save_path()), 0);
        scene.session->mode = row.mode;
        scene.session->save_all_count = 0;
        // Starting from a stopped world gives the false rows their weight: opening on a listen
        // server or a client must leave the world running, not merely refrain from stopping it.
        game->world->set_process_mode(ProcessMode::disabled);
        game->interaction_cooldown = 0.05;
        game->target_marker->set_visible(true);
        game->player->set_velocity({30, 0});
        game->controls->touch_direction = {1, 0};

        game->_set_modal(row.open);
        EXPECT_EQ(game->world->process_mode() == ProcessMode::disabled, row.world_stops);
        EXPECT_EQ(files::exists(game->save_path()), row.solo_written);
        EXPECT_EQ(scene.session->save_all_count, row.save_all);
        EXPECT_EQ(game->player->active, !row.open);
        EXPECT_FALSE(game->target_marker->is_visible());
        if (row.open) {
            // Opening drops both the speed and the held touch direction, so the player does not
            // walk on behind the modal.
            EXPECT_EQ(game->player->velocity(), Vec2{});
            EXPECT_EQ(game->controls->touch_direction, Vec2{});
            EXPECT_DOUBLE_EQ(game->interaction_cooldown, 0.05);
        } else {
            EXPECT_GE(game->interaction_cooldown, PrototypeGame::MODAL_CLOSE_COOLDOWN);
        }
        // The next row removes the file first.
        if (!files::exists(game->save_path())) {
            // Rows that save nothing leave no file, and the removal at the top of the loop must
            // succeed, so one is written here.
            ASSERT_EQ(game->progress->save_to(game->save_path()), 0);
        }
    }
}

TEST(PrototypeGameModal, ClosingKeepsALongerCooldown) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    // 0.4 stands for a cooldown still running from something else; closing may lengthen a cooldown
    // but must not shorten it.
    game->interaction_cooldown = 0.4;
    game->_set_modal(false);
    EXPECT_DOUBLE_EQ(game->interaction_cooldown, 0.4);
}

TEST(PrototypeGameSave, StoresThePlayersPlace) {
    GameScene scene({});
    PrototypeGame* game = scene.start();
    game->player->set_position({300, 200});
    // Floor 2 of plot slot 1. Both values and the position are set on the player alone, so _save()
    // has to copy them into the record before writing.
    game->player->set_elevation(2, 1);
    game->_save();
    // Loading into a separate record shows what reached the file rather than what is still in
    // memory.
    PrototypeProgress stored;
    ASSERT_TRUE(stored.load_from(game->save_path()));
    EXPECT_EQ(stored.player_position, (Vec2{300, 200}));
    EXPECT_EQ(stored.player_level, 2);
    EXPECT_EQ(stored.player_plot_slot, 1);
}

TEST(PrototypeGameSave, FailedWriteWarnsAndKeepsTheRecord) {
    GameScene scene({});
    PrototypeGame* game = scene.start();
    game->progress->coins = 11;
    game->_save();
    // The bytes of a good save, with 11 coins, are the reference for what the failed one must
    // leave on disk.
    const std::string before_on_disk = *files::read_file(game->save_path(), 1 << 20);

    // A folder where the temporary file must go makes the write fail.
    ASSERT_EQ(files::make_dirs(game->save_path() + ".tmp"), 0);
    game->progress->coins = 12;
    // A copy by value, taken after the change to 12 coins: the failed save must keep 12 in memory
    // while the file still says 11.
    const PrototypeProgress before = *game->progress;
    scene.log.clear();
    game->_save();

    EXPECT_EQ(scene.hud->last_toast(), PrototypeGame::SAVE_FAILED_TOAST);
    ASSERT_EQ(scene.log.size(), 1u);
    // rfind with position 0 matches only at the start of the text, so this tests the prefix. The
    // next check asks for something after it, the reason for the failure.
    EXPECT_EQ(scene.log.front().rfind("Échec de sauvegarde locale : ", 0), 0u) << scene.log.front();
    EXPECT_GT(scene.log.front().size(), std::string("Échec de sauvegarde locale : ").size());
    EXPECT_EQ(*game->progress, before);
    EXPECT_EQ(*files::read_file(game->save_path(), 1 << 20), before_on_disk);
}

TEST(PrototypeGameSave, SessionSavesOnTheServerOnly) {
    for (const Mode mode : {Mode::listen, Mode::dedicated, Mode::client}) {
        GameScene scene({});
        PrototypeGame* game = scene.start();
        ASSERT_EQ(files::remove_file(game->save_path()), 0);
        scene.session->mode = mode;
        game->_save();
        // The listen and dedicated servers each ask for one save_all, the client for none, and
        // none of the three may touch the local file.
        EXPECT_EQ(scene.session->save_all_count, mode == Mode::client ? 0 : 1);
        EXPECT_FALSE(files::exists(game->save_path()));
    }
}

TEST(PrototypeGameProgress, FirstStepsToastOnceAndAgainAfterARestart) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    SoundLog sounds;
    // The totals are assigned, not added to, so a second call presents the very same state again.
    auto reach_goal = [&] {
        game->progress->harvested_total = 6;
        game->progress->crafted_total = 4;
        game->_progress_changed();
    };
    auto count = [&] { return scene.hud->count(std::string("toast:") + PrototypeGame::FIRST_STEPS_TOAST); };

    game->progress->harvested_total = 6;
    // Six harvested but three crafted is one short of the goal, so both totals have to be reached
    // before the toast appears.
    game->progress->crafted_total = 3;
    game->_progress_changed();
    EXPECT_EQ(count(), 0);
    reach_goal();
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(sounds.names, (std::vector<std::string>{"success"}));
    // The goal is still met but was already announced, so the count stays at 1.
    reach_goal();
    EXPECT_EQ(count(), 1);

    game->_reset_progress();
    EXPECT_EQ(scene.hud->last_toast(), PrototypeGame::RESET_TOAST);
    // The HUD's earlier toasts were not cleared, so the second announcement brings the count to 2.
    reach_goal();
    EXPECT_EQ(count(), 2);
}

TEST(PrototypeGameProgress, RestartGivesAFreshRecordAndWorld) {
    GameScene scene({});
    PrototypeGame* game = scene.start();
    game->progress->character = Value{{"name", "Ana"}, {"look", "long_roux"}};
    game->progress->coins = 999;
    game->progress->health = 40;
    // Kept so that the old character can still be compared after the reset has put another record
    // in the game.
    const auto old_record = game->progress;
    game->player->set_position({700, 100});
    game->player->set_elevation(1, 1);
    game->interaction_cooldown = 1.0;
    game->combat_time = 3.0;
    game->controls->touch_interact = true;
    PrototypeResource* tree = nullptr;
    // Takes the first resource that can be harvested, whatever its kind, and leaves it selected
    // with a long regrowth to see what the reset does to it.
    for (PrototypeResource* node : game->world->resources) {
        if (node->is_harvestable()) {
            tree = node;
            break;
        }
    }
    ASSERT_NE(tree, nullptr);
    tree->selected = true;
    tree->regrow_remaining = 50.0;

    game->_reset_progress();
    EXPECT_NE(game->progress, old_record);
    EXPECT_EQ(scene.hud->shown_progress, game->progress);
    // The character is what survives a restart; the 999 coins and the health of 40 go back to the
    // values of a new record.
    EXPECT_EQ(game->progress->character, old_record->character);
    EXPECT_EQ(game->progress->coins, PrototypeProgress().coins);
    EXPECT_EQ(game->progress->plot.slot, 1);
    EXPECT_EQ(game->progress->plot.owner_label, "Votre parcelle");
    // The player is placed from the new record and returns to floor 0 with housing slot -1,
    // undoing the elevation set above.
    EXPECT_EQ(game->player->position(), game->progress->player_position);
    EXPECT_EQ(game->player->floor_index, 0);
    EXPECT_EQ(game->player->housing_slot, -1);
    EXPECT_EQ(game->player->health(), 100);
    EXPECT_FALSE(game->controls->touch_interact);
    EXPECT_DOUBLE_EQ(game->interaction_cooldown, 0.0);
    EXPECT_DOUBLE_EQ(game->combat_time, 0.0);
    EXPECT_FALSE(tree->selected);
    // The regrowth goes from 50 to 0.001, not to 0, so it is left all but finished.
    EXPECT_DOUBLE_EQ(tree->regrow_remaining, 0.001);
    // The reset writes the new record at once; without that, the next start would bring the old
    // game back.
    PrototypeProgress stored;
    ASSERT_TRUE(stored.load_from(game->save_path()));
    EXPECT_EQ(stored.coins, PrototypeProgress().coins);

    // Ignored during a session.
    scene.session->mode = Mode::client;
    // In a session the game must keep the same record object, not just an equal one.
    const auto current = game->progress;
    game->_reset_progress();
    EXPECT_EQ(game->progress, current);
}

TEST(PrototypeGameStartup, EmptyFolderWritesAFreshSaveWithThePlot) {
    GameScene scene({});
    PrototypeGame* game = scene.start();
    // Nothing but start() has run, so the file read here can only come from start-up.
    const auto bytes = files::read_file(game->save_path(), 1 << 20);
    ASSERT_TRUE(bytes.has_value());
    const auto data = parse_json(*bytes);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ((*data)["version"], PrototypeProgress::VERSION);
    EXPECT_EQ((*data)["plot"]["slot"], 1);
}

TEST(PrototypeGameStartup, UnreadableSaveIsSetAsideNeverReplacingOne) {
    struct Row {
        std::vector<std::string> taken;  // set-aside names already there
        std::string expected;
    };
    // The first free name wins: the plain suffix, then -2, then -3. Numbering starts at 2 because
    // the name without a number counts as the first.
    const std::vector<Row> rows{
        {{}, ".illisible"},
        {{".illisible"}, ".illisible-2"},
        {{".illisible", ".illisible-2"}, ".illisible-3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        GameScene scene({});
        const std::string path = PrototypeProgress::SAVE_PATH();
        ASSERT_EQ(files::make_dirs(scene.data.path()), 0);
        ASSERT_EQ(files::write_atomic(path, "{pas une sauvegarde"), 0);
        // Each older file carries its own name as content, so overwriting or swapping one would
        // show below.
        for (const std::string& taken : row.taken) ASSERT_EQ(files::write_atomic(path + taken, "ancien " + taken), 0);

        PrototypeGame* game = scene.start();
        EXPECT_EQ(*files::read_file(path + row.expected, 1 << 20), "{pas une sauvegarde");
        for (const std::string& taken : row.taken) {
            EXPECT_EQ(*files::read_file(path + taken, 1 << 20), "ancien " + taken);
        }
        // A new game, written in the freed place, and no message.
        PrototypeProgress stored;
        EXPECT_TRUE(stored.load_from(path));
        EXPECT_EQ(scene.hud->count("toast:"), 1);  // the welcome alone
        EXPECT_EQ(scene.hud->count("show_character_screen:creation"), 1);
        // The player gets no message about the damaged file; the log has a single line that names
        // where it went.
        ASSERT_EQ(scene.log.size(), 1u);
        EXPECT_NE(scene.log.front().find(row.expected), std::string::npos);
        EXPECT_TRUE(game->save_enabled);
    }
}

TEST(PrototypeGameStartup, OldSaveSetAsideShowsItsToastLast) {
    GameScene scene({});
    const std::string path = PrototypeProgress::SAVE_PATH();
    ASSERT_EQ(files::make_dirs(scene.data.path()), 0);
    // A well-formed record with an older version number, unlike the damaged text above, so it gets
    // its own suffix and a toast.
    Value old = PrototypeProgress().to_data();
    old["version"] = 16;
    ASSERT_EQ(files::write_atomic(path, dump_json(old)), 0);

    scene.start();
    scene.frames(1);
    EXPECT_TRUE(files::exists(path + ".avant-0.27"));
    EXPECT_FALSE(files::exists(path + ".illisible"));
    EXPECT_EQ(scene.hud->last_toast(), PrototypeGame::ARCHIVED_TOAST);
}

}  // namespace
