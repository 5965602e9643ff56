/*
 * Checks what a server's save folder gives back: the clock, the community board, the players'
 * accounts and the plots found in those accounts. Each test writes real files into its own
 * temporary folder and reads them through TalvaneSaveFolder, so the tests share no files. Missing
 * and damaged files are part of the contract: they yield no clock, a fresh board or no plot.
 */
#include "multiplayer/talvane_save_folder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "actors/player/prototype_player.h"
#include "commerce/talvane_board.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "support/temp_dir.h"

namespace {

TEST(TalvaneSaveFolder, TheClockFileGivesAFractionOfTheDayOrNothing) {
    const struct {
        const char* text;
        std::optional<double> time;
    } cases[] = {
        {R"({"time": 0.5})", 0.5},
        {R"({"time": 1.25})", 0.25},
        {R"({"time": -0.25})", 0.75},
        {R"({"time": 3})", 0.0},
        {R"({"time": "0.5"})", std::nullopt},
        {R"({"time": NaN})", std::nullopt},
        {R"({"time": true})", std::nullopt},
        {R"({"heure": 0.5})", std::nullopt},
        {R"([0.5])", std::nullopt},
        {"", std::nullopt},
    };
    // Whole days are dropped and negative times wrap forward, so 1.25 gives 0.25, -0.25 gives 0.75
    // and 3 gives 0. Text, booleans and unreadable JSON give no time at all, not midnight.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir dir;
        ASSERT_EQ(files::write_atomic(dir.file("clock.json"), c.text), 0);
        EXPECT_EQ(TalvaneSaveFolder::load_clock(dir.path()), c.time);
    }
    TempDir empty;
    EXPECT_EQ(TalvaneSaveFolder::load_clock(empty.path()), std::nullopt);
    // 0.375 is 3/8, which a double holds exactly, so the round trip can be compared with plain
    // equality.
    ASSERT_EQ(TalvaneSaveFolder::save_clock(empty.path(), 0.375), 0);
    EXPECT_EQ(TalvaneSaveFolder::load_clock(empty.path()), 0.375);
}

TEST(TalvaneSaveFolder, ABoardOfAnEarlierGoalLoadsWithItsGoalMovedToPrevious) {
    // A fixed time keeps the goal id the same on each run; the ids around it are derived from it.
    const double now = 1'700'000'000.0;
    const int64_t goal = TalvaneBoard::goal_id(now);
    TempDir dir;
    ASSERT_EQ(TalvaneSaveFolder::save_board(dir.path(), BoardState{goal - 1, 37, goal - 2, 5}), 0);
    // The saved goal and its count of 37 move to the previous pair, the present goal starts at 0,
    // and the older pair (goal - 2, 5) is dropped.
    EXPECT_EQ(TalvaneSaveFolder::load_board(dir.path(), now), (BoardState{goal, 0, goal - 1, 37}));

    ASSERT_EQ(TalvaneSaveFolder::save_board(dir.path(), BoardState{goal, 12, goal - 1, 37}), 0);
    EXPECT_EQ(TalvaneSaveFolder::load_board(dir.path(), now), (BoardState{goal, 12, goal - 1, 37}));

    // Missing or invalid: an empty board brought to the present goal.
    ASSERT_EQ(files::write_atomic(dir.file("board.json"), R"({"id": "x"})"), 0);
    BoardState fresh = TalvaneBoard::empty();
    TalvaneBoard::rotate(fresh, now);
    EXPECT_EQ(TalvaneSaveFolder::load_board(dir.path(), now), fresh);
    TempDir empty;
    EXPECT_EQ(TalvaneSaveFolder::load_board(empty.path(), now), fresh);
}

TEST(TalvaneSaveFolder, APlayerSavedWhileSailingIsStoredAtTheDock) {
    TempDir dir;
    AccountRecord account = AccountRecord::admitted("k", dir.file("k.json"), "Ana", "court_brun",
                                                    std::make_shared<PrototypeProgress>(), 0.0);
    PrototypePlayer actor;
    actor.set_position({900, 400});
    // The second argument is the dock. While boating, that point is what gets stored, not the
    // actor's own (900, 400) out on the water.
    actor.set_boating(true, Vec2{300, 200});
    ASSERT_EQ(TalvaneSaveFolder::save_account(account, &actor), 0);
    PrototypeProgress stored;
    ASSERT_TRUE(stored.load_from(account.path));
    EXPECT_EQ(stored.player_position, Vec2(300, 200));
    EXPECT_EQ(stored.player_level, 0);

    // Back ashore, the actor's own position, floor and housing slot are stored. The same account
    // and `stored` record are used again, so the second save and load must replace the first
    // values.
    actor.set_boating(false);
    actor.floor_index = 2;
    actor.housing_slot = 4;
    ASSERT_EQ(TalvaneSaveFolder::save_account(account, &actor), 0);
    ASSERT_TRUE(stored.load_from(account.path));
    EXPECT_EQ(stored.player_position, Vec2(900, 400));
    EXPECT_EQ(stored.player_level, 2);
    EXPECT_EQ(stored.player_plot_slot, 4);
}

TEST(TalvaneSaveFolder, PlotsAreReadInNameOrderAndASlotClaimedTwiceStaysWithTheFirst) {
    TempDir dir;
    const auto write = [&](const std::string& key, int64_t slot) {
        PrototypeProgress record;
        record.plot.slot = slot;
        // ASSERT_EQ returns from this lambda alone; after a failed write the test body still goes
        // on.
        ASSERT_EQ(record.save_to(TalvaneSaveFolder::account_path(dir.path(), key)), 0);
    };
    // "ccc" is written before "aaa" so that order of creation cannot pass for name order. "ddd"
    // holds slot -1, which means no plot.
    write("ccc", 3);
    write("aaa", 3);
    write("bbb", 5);
    write("ddd", -1);
    ASSERT_EQ(TalvaneSaveFolder::save_clock(dir.path(), 0.5), 0);
    ASSERT_EQ(files::write_atomic(dir.file("eee.json"), "{broken"), 0);
    std::vector<std::string> warnings;
    logging::set_sink([&](logging::Level level, std::string_view line) {
        if (level == logging::Level::warning) warnings.emplace_back(line);
    });
    const std::map<int, PlotRecord> plots = TalvaneSaveFolder::load_plots(dir.path());
    // The sink refers to the local `warnings`, so it is removed before the first assertion that
    // could leave the test early.
    logging::set_sink({});
    ASSERT_EQ(plots.size(), 2u);
    EXPECT_EQ(plots.at(3).key, "aaa");
    EXPECT_EQ(plots.at(3).path, TalvaneSaveFolder::account_path(dir.path(), "aaa"));
    EXPECT_EQ(plots.at(5).key, "bbb");
    // The whole list is compared: the clash over slot 3 warns once, and neither the broken file
    // nor clock.json adds a warning.
    EXPECT_EQ(warnings, std::vector<std::string>{TalvaneSaveFolder::DUPLICATE_PLOT});
}

}  // namespace
