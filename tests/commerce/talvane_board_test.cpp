/*
 * Follows the town's mutual-aid order: what is asked for, how gifts fill it, and how givers
 * collect their reward. The clock fixes a goal id, the id fixes the item and amount, and act()
 * then claims, gives or explains, depending on the player and the board. A board holds the current
 * goal and total plus the previous pair, while the player's own record holds goal, amount given
 * and whether it was claimed. In solo play the board is rebuilt from that record; in shared play
 * one board is passed from player to player and changes as they give.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "commerce/talvane_board.h"
#include "commerce/talvane_shop.h"
#include "professions/prototype_progress.h"

namespace {

// Goal 245,000 orders milk, 245,015 wood (both frozen below).
constexpr int64_t MILK_GOAL = 245'000;
// The tests for shared play use this goal of 80 wood, large enough for several givers.
constexpr int64_t WOOD_GOAL = 245'015;

// Starts 100 s into the goal unless told otherwise. That leaves 7,100 s, or 118.3 minutes, which
// is the 119 in the expected messages.
double time_in(int64_t goal, double seconds = 100) {
    return static_cast<double>(goal) * TalvaneBoard::SPAN + seconds;
}

Value json(const char* text) {
    // value() throws on text that does not parse, so a mistyped literal stops the test instead of
    // passing as an invalid value.
    return parse_json(text).value();
}

// The shape kept in the player's record. An empty object, the default in holding(), means the
// player has not given yet.
Value record(int64_t goal, int64_t given, bool claimed = false) {
    return Value{{"goal", goal}, {"given", given}, {"claimed", claimed}};
}

PrototypeProgress holding(const char* item, int64_t amount, Value board = Value::object()) {
    PrototypeProgress state;
    if (amount > 0) state.items.set(item, amount);
    state.board = std::move(board);
    return state;
}

// The 119 minutes hold only for a time 100 s into the goal, as time_in() gives by default.
const char* const FILLED_WOOD =
    "Commande d'entraide remplie, merci à toutes et à tous ! Prochaine commande dans 119 min.";

TEST(TalvaneBoard, GoalIdsAndMinutesFollowTheClock) {
    struct Case {
        double unix;
        int64_t id;
        int64_t minutes;
    };
    // A goal lasts 7,200 s, and the id is the number of whole spans passed. Minutes round up:
    // 7,200.9 still shows 120, and the last second shows 1 rather than 0.
    const Case cases[] = {
        {7199, 0, 1}, {7200, 1, 120}, {7200.9, 1, 120}, {7260, 1, 119}, {14'399, 1, 1}, {14'400, 2, 120},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TalvaneBoard::goal_id(c.unix), c.id) << c.unix;
        EXPECT_EQ(TalvaneBoard::minutes_left(c.unix), c.minutes) << c.unix;
    }
    // A clock that is not a number gives the marker for no goal, so it cannot be mistaken for goal
    // 0.
    EXPECT_EQ(TalvaneBoard::goal_id(std::numeric_limits<double>::quiet_NaN()), TalvaneBoard::NO_GOAL);
}

TEST(TalvaneBoard, GoalsAndTargetsAreFixedByTheId) {
    struct Case {
        int64_t id;
        const char* item;
        int64_t amount;
        int64_t solo;
    };
    // The solo target is 40 percent of the shared amount, rounded up: 12 gives 4.8 and so 5, and 8
    // gives 3.2 and so 4. These rows freeze the choice of item by id. If that changed, players in
    // the middle of an order would find another item asked for.
    const Case cases[] = {
        {0, "egg", 30, 12},          {1, "slime_gel", 25, 10},       {3, "wood", 80, 32},
        {245'002, "planks", 60, 24}, {245'011, "iron_ingot", 20, 8}, {MILK_GOAL, "milk", 12, 5},
        {245'009, "honey", 8, 4},    {245'001, "carrot", 40, 16},    {245'027, "roach", 20, 8},
        {245'013, "potato", 24, 10}, {245'008, "perch", 12, 5},      {245'006, "grilled_fish", 10, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(TalvaneBoard::goal(c.id), (TalvaneBoard::Goal{c.item, c.amount}));
        EXPECT_EQ(TalvaneBoard::target(c.id, true), c.amount);
        EXPECT_EQ(TalvaneBoard::target(c.id, false), c.solo);
    }
    EXPECT_EQ(TalvaneBoard::item_name(MILK_GOAL), "Bouteille de lait");
}

TEST(TalvaneBoard, SoloOrderIsGivenThenClaimedOnce) {
    const double now = time_in(MILK_GOAL);
    PrototypeProgress state = holding("milk", 9);
    BoardState board = TalvaneBoard::solo_board(state, now);
    // Current goal and total, then previous goal and total; -1 stands for no previous goal.
    EXPECT_EQ(board, (BoardState{MILK_GOAL, 0, -1, 0}));
    EXPECT_EQ(TalvaneBoard::prompt(state, board, false),
              "Donner Bouteille de lait au tableau d'entraide (0 / 5)");

    // The player holds 9, but the order needs just 5, so the rest stays in the bag. The final true
    // says that the board changed as well as the player.
    EXPECT_EQ(TalvaneBoard::act(state, board, now, false),
              (BoardResult{{true,
                            "+5 Bouteille de lait pour le bourg (5 / 5). Commande remplie : venez chercher "
                            "votre récompense !"},
                           true}));
    EXPECT_EQ(state.quantity("milk"), 4);
    EXPECT_EQ(state.board, record(MILK_GOAL, 5));

    // Solo play rebuilds the board from the record at every use.
    board = TalvaneBoard::solo_board(state, now + 60);
    EXPECT_EQ(TalvaneBoard::prompt(state, board, false), "Recevoir la récompense d'entraide (25 pièces)");
    // The reward is 10 coins plus 3 per item given, so 5 items pay 25. Claiming changes the player
    // but not the board.
    EXPECT_EQ(TalvaneBoard::act(state, board, now + 60, false),
              (BoardResult{{true, "Merci pour votre aide ! +25 pièces."}, false}));
    EXPECT_EQ(state.coins, TalvaneShop::STARTING_COINS + 25);
    // The record stays, marked as claimed. Without that mark the rebuilt board would offer the
    // reward again.
    EXPECT_EQ(state.board, record(MILK_GOAL, 5, true));

    board = TalvaneBoard::solo_board(state, now + 60);
    EXPECT_EQ(TalvaneBoard::prompt(state, board, false), "Entraide réussie : 5 / 5 Bouteille de lait");
    // 160 s into the goal, 7,040 s remain, which is 117.3 minutes and shows as 118.
    EXPECT_EQ(TalvaneBoard::act(state, board, now + 60, false),
              (BoardResult{{false,
                            "Commande d'entraide remplie, merci à toutes et à tous ! Prochaine commande dans "
                            "118 min."},
                           false}));
    EXPECT_EQ(state.coins, TalvaneShop::STARTING_COINS + 25);
}

TEST(TalvaneBoard, SoloRewardOfAFilledGoalWaitsWhateverItsAge) {
    const PrototypeProgress state = holding("milk", 0, record(MILK_GOAL, 5));
    const BoardState board = TalvaneBoard::solo_board(state, time_in(MILK_GOAL + 100));
    // The board has moved on by 100 goals, yet the rebuilt one lists the player's own filled goal
    // as the previous one. That is what keeps the reward claimable.
    EXPECT_EQ(board, (BoardState{MILK_GOAL + 100, 0, MILK_GOAL, 5}));
    EXPECT_TRUE(TalvaneBoard::claimable(state, board, false));
}

TEST(TalvaneBoard, NothingToGive) {
    const double now = time_in(MILK_GOAL);
    // Holds an item that the order does not ask for.
    PrototypeProgress state = holding("wood", 3);
    const PrototypeProgress before = state;
    BoardState board = TalvaneBoard::solo_board(state, now);
    EXPECT_EQ(TalvaneBoard::prompt(state, board, false), "Tableau d'entraide : 0 / 5 Bouteille de lait");
    EXPECT_EQ(TalvaneBoard::act(state, board, now, false),
              (BoardResult{{false,
                            "Le bourg rassemble 5 Bouteille de lait (0 / 5). Encore 119 min pour réunir la "
                            "commande."},
                           false}));
    // A refusal must not leave an empty gift record behind.
    EXPECT_TRUE(state == before);
    EXPECT_EQ(TalvaneBoard::claim(state, board, false),
              (BoardResult{{false, "Aucune récompense d'entraide à retirer."}, false}));
}

TEST(TalvaneBoard, SharedOrderFilledByTheLastGiftThenClaimedByEachGiver) {
    const double now = time_in(WOOD_GOAL);
    // Five short of 80, so the gift below is limited by the order and not by the 30 wood in the
    // bag.
    BoardState board{WOOD_GOAL, 75, -1, 0};
    PrototypeProgress last = holding("wood", 30);
    EXPECT_EQ(TalvaneBoard::act(last, board, now, true),
              (BoardResult{{true,
                            "+5 Bois pour le bourg (80 / 80). Commande remplie : venez chercher votre "
                            "récompense !"},
                           true}));
    EXPECT_EQ(board.total, 80);
    EXPECT_EQ(last.quantity("wood"), 25);

    PrototypeProgress earlier = holding("wood", 0, record(WOOD_GOAL, 10));
    PrototypeProgress stranger = holding("wood", 30);
    struct Use {
        PrototypeProgress* player;
        const char* message;
        bool changed;
    };
    // Order matters, since the players and the board carry over from one use to the next. The last
    // giver gave 5 and gets 25 coins, the earlier one gave 10 and gets 40. The stranger gave
    // nothing and gets none, though the order is filled. Second tries are refused.
    const Use uses[] = {
        {&last, "Merci pour votre aide ! +25 pièces.", true},
        {&earlier, "Merci pour votre aide ! +40 pièces.", true},
        {&stranger, FILLED_WOOD, false},
        {&last, FILLED_WOOD, false},
        {&earlier, FILLED_WOOD, false},
    };
    for (const Use& use : uses) {
        const BoardResult result = TalvaneBoard::act(*use.player, board, now, true);
        EXPECT_EQ(result, (BoardResult{{use.changed, use.message}, false}));
    }
    // Claims leave the shared board alone, so one player's reward takes nothing from the others.
    EXPECT_EQ(board, (BoardState{WOOD_GOAL, 80, -1, 0}));
    EXPECT_EQ(stranger.quantity("wood"), 30);
}

TEST(TalvaneBoard, SharedRewardLastsUntilTheBoardMovesOnTwice) {
    BoardState board{WOOD_GOAL, 80, -1, 0};
    const PrototypeProgress giver = holding("wood", 0, record(WOOD_GOAL, 4));

    PrototypeProgress once = giver;
    BoardState moved_once = board;
    EXPECT_TRUE(TalvaneBoard::rotate(moved_once, time_in(WOOD_GOAL + 1)));
    // 7,000 s in is still the same goal. A rotation here would push the filled goal out of the
    // previous slot and lose its rewards.
    EXPECT_FALSE(TalvaneBoard::rotate(moved_once, time_in(WOOD_GOAL + 1, 7000)));
    EXPECT_EQ(moved_once, (BoardState{WOOD_GOAL + 1, 0, WOOD_GOAL, 80}));
    // Four items given pay 10 + 4 x 3 = 22, while the goal is still in the previous slot.
    EXPECT_EQ(TalvaneBoard::act(once, moved_once, time_in(WOOD_GOAL + 1), true).message,
              "Merci pour votre aide ! +22 pièces.");

    // Twice: the reward is lost, and a first gift to the new goal starts afresh.
    const int64_t later = WOOD_GOAL + 2;
    // Asked from the goal itself, so the test does not depend on which item this id picks.
    const std::string item(TalvaneBoard::goal(later).item);
    PrototypeProgress twice = giver;
    twice.items.set(item, 1);
    BoardState moved_twice = moved_once;
    // act() rotates the board before it looks at the player, so the filled goal is already
    // forgotten and the old record is replaced by the new gift.
    const BoardResult result = TalvaneBoard::act(twice, moved_twice, time_in(later), true);
    EXPECT_TRUE(result.board_changed) << result.message;
    EXPECT_EQ(twice.board, record(later, 1));
    EXPECT_EQ(twice.coins, giver.coins);
    // The previous slot now holds the goal in between, to which nobody gave.
    EXPECT_EQ(moved_twice, (BoardState{later, 1, WOOD_GOAL + 1, 0}));
}

TEST(TalvaneBoard, GiftToANewGoalDropsAnUnfilledRecord) {
    const int64_t next = WOOD_GOAL + 1;
    const std::string item(TalvaneBoard::goal(next).item);
    PrototypeProgress state = holding(item.c_str(), 2, record(WOOD_GOAL, 3));
    BoardState board{WOOD_GOAL, 3, -1, 0};
    EXPECT_TRUE(TalvaneBoard::act(state, board, time_in(next), true).changed);
    // The new record counts 2, not 5: gifts to different goals are not added together.
    EXPECT_EQ(state.board, record(next, 2));
    EXPECT_EQ(board, (BoardState{next, 2, WOOD_GOAL, 3}));
}

TEST(TalvaneBoard, RewardsAreCappedAndFitThePurse) {
    struct Reward {
        int64_t given;
        int64_t coins;
    };
    // 10 + 3 per item gives 13, 82 and 247. At 80 items the sum reaches 250, and it stays there
    // for 90.
    for (const Reward& r :
         {Reward{1, 13}, Reward{24, 82}, Reward{79, 247}, Reward{80, 250}, Reward{90, 250}}) {
        EXPECT_EQ(TalvaneBoard::reward(r.given), r.coins) << r.given;
    }

    struct Purse {
        int64_t coins;
        int64_t paid;
    };
    const BoardState board{WOOD_GOAL, 80, -1, 0};
    // 24 items are worth 82 coins, but 999,950 leaves room for 49. The message names what was
    // paid, not what was earned.
    for (const Purse& p : {Purse{999'950, 49}, Purse{TalvaneShop::MAX_COINS, 0}}) {
        PrototypeProgress state = holding("wood", 0, record(WOOD_GOAL, 24));
        state.coins = p.coins;
        EXPECT_EQ(TalvaneBoard::claim(state, board, true).message,
                  "Merci pour votre aide ! +" + std::to_string(p.paid) + " pièces.");
        EXPECT_EQ(state.coins, TalvaneShop::MAX_COINS);
        // The claim is used up even when the purse was full and nothing was paid.
        EXPECT_EQ(state.board, record(WOOD_GOAL, 24, true));
    }
}

TEST(TalvaneBoard, StoredBoardsAndRecordsAreCheckedWhole) {
    const Value board = json(R"({"id": 3, "total": 0, "previous": {"id": -1, "total": 0}})");
    const Value floats = json(R"({"id": 3.0, "total": 0.0, "previous": {"id": -1.0, "total": 0.0}, "x": 1})");
    struct Case {
        Value value;
        bool valid;
        const char* why;
    };
    // Starts from a copy of the valid board and changes one key, so a refusal can come from that
    // key alone.
    const auto with = [&board](const char* key, Value v) {
        Value changed = board;
        changed[key] = std::move(v);
        return changed;
    };
    // A total must be whole, while an id may have a fraction and is rounded down. Down matters
    // below zero: -0.5 becomes -1, no goal, where cutting the fraction off would give goal 0, and
    // -1.5 becomes -2, which is refused.
    const Case boards[] = {
        {board, true, "integers"},
        {floats, true, "whole reals and other keys"},
        {with("total", -1), false, "a negative total"},
        {with("total", 2.5), false, "a fractional total"},
        {with("total", 1'000'001), false, "a total past the bound"},
        {with("id", -2), false, "an id below -1"},
        // An id is read by its whole part: 3.5 is board 3, -0.5 is no goal.
        {with("id", 3.5), true, "a fractional id"},
        {with("id", -0.5), true, "a fraction above -1"},
        {with("id", -1.5), false, "a whole part below -1"},
        {with("id", "3"), false, "a text id"},
        {with("id", true), false, "a boolean id"},
        {with("id", std::nan("")), false, "a NaN id"},
        {with("previous", Value::array()), false, "a previous that is no object"},
        {json(R"({"id": 3, "total": 0})"), false, "no previous"},
        {json(R"({"id": 3, "total": 0, "previous": {"id": -1, "total": -5}})"), false, "a bad previous"},
        {Value::array(), false, "no object"},
    };
    for (const Case& c : boards) EXPECT_EQ(TalvaneBoard::valid_board(c.value), c.valid) << c.why;
    EXPECT_EQ(BoardState::from_data(floats), (BoardState{3, 0, -1, 0}));
    EXPECT_EQ(BoardState::from_data(with("id", 3.5)), (BoardState{3, 0, -1, 0}));
    EXPECT_EQ(BoardState::from_data(with("id", -0.5)), (BoardState{-1, 0, -1, 0}));
    // An invalid board gives no value at all, not one with the bad part replaced.
    EXPECT_EQ(BoardState::from_data(with("total", -1)), std::nullopt);
    EXPECT_EQ(BoardState::from_data(TalvaneBoard::empty().to_data()), TalvaneBoard::empty());
    // The text is compared exactly, so the order of the keys is part of what is fixed.
    EXPECT_EQ(TalvaneBoard::empty().to_data().dump(),
              R"({"id":-1,"total":0,"previous":{"id":-1,"total":0}})");

    // The goal is rounded down here too, but the lowest allowed is 0, so -0.5 turns into -1 and is
    // refused. An empty object is valid, null is not.
    const Case records[] = {
        {Value::object(), true, "never gave"},
        {json(R"({"goal": 0, "given": 100000, "claimed": false})"), true, "the largest gift"},
        {json(R"({"goal": 2.0, "given": 1.0, "claimed": true, "x": 1})"), true, "whole reals, other keys"},
        {json(R"({"goal": 0, "given": 100001, "claimed": false})"), false, "given past the bound"},
        {json(R"({"goal": -1, "given": 1, "claimed": false})"), false, "a goal below 0"},
        {json(R"({"goal": 12.5, "given": 1, "claimed": false})"), true, "a fractional goal"},
        {json(R"({"goal": -0.5, "given": 1, "claimed": false})"), false, "a fraction below 0"},
        {json(R"({"goal": 1e300, "given": 1, "claimed": false})"), false, "a goal past the bound"},
        {json(R"({"goal": 0, "given": 1, "claimed": 1})"), false, "claimed not a boolean"},
        {json(R"({"goal": 0, "given": 1})"), false, "claimed missing"},
        {Value(), false, "null"},
    };
    for (const Case& c : records) EXPECT_EQ(TalvaneBoard::valid_record(c.value), c.valid) << c.why;
    // Row 2 is the one with whole reals and an extra key, which the result drops. A row added
    // above it would shift the index.
    EXPECT_EQ(TalvaneBoard::record_from_value(records[2].value), record(2, 1, true));
    EXPECT_EQ(TalvaneBoard::record_from_value(json(R"({"goal": 12.5, "given": 1, "claimed": false})")),
              record(12, 1, false));
}

}  // namespace
