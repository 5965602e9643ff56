/*
 * Drives the crypt's puzzle rules through Crypt::act and checks the answer, the crypt state and
 * the player's record that come out of it. The CryptRules tests work on the small map of
 * CryptMapTest and share one record and one state, which act changes in place, so calls within a
 * test build on each other. Further tests cover the helpers: choice of block, push direction,
 * reading of stored states, floor and rock geometry. The last test leaves that fixture and
 * searches the packaged map for pushes and pulls that raise the portcullis, then checks what the
 * player can reach from there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "commerce/talvane_commission.h"
#include "commerce/talvane_shop.h"
#include "crypt_test_map.h"
#include "engine/vfs/game_data.h"
#include "full_bag.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_jobs.h"
#include "world/talvane_crypt.h"
#include "world/talvane_maps.h"
#include "world/talvane_ruins.h"

namespace {

using Crypt = TalvaneCrypt;
using Arrange = std::function<void(PrototypeProgress&, CryptState&)>;

// These texts are compared whole with the answers, accents and punctuation included, so a change
// of wording in the rules has to be repeated here.
constexpr const char* KEEPER_FAR = "Approchez-vous du Veilleur.";
constexpr const char* NO_TRACTION = "Il vous faut l'Empreinte de Traction : écoutez d'abord le Veilleur.";
constexpr const char* NO_BLOCK = "Approchez-vous d'un bloc.";
// Used when the block's target cell refuses it, for pushes and pulls alike. NO_ROOM is about the
// other cell of a pull, the one the puller must step back into.
constexpr const char* STUCK = "Le bloc ne bouge pas : quelque chose le retient de ce côté.";
constexpr const char* NO_ROOM = "Pas la place de reculer pour tirer ce bloc.";
constexpr const char* GATE_RISES = "Les deux dalles s'enfoncent : la grille se lève dans un grondement !";
constexpr const char* PUSHED = "Traction : le bloc glisse d'une case.";
constexpr const char* PULLED = "Traction : vous tirez le bloc d'une case.";
// Expected from a push that covers one plate while another is still free. A pull in the same
// situation answers plain PULLED.
constexpr const char* PLATE_SINKS = "Une dalle s'enfonce sous le bloc…";
constexpr const char* LEVER_HIDDEN = "Il n'y a rien ici… à moins qu'une Révélation au mur runique ne montre le contraire.";
constexpr const char* CHEST_OPENED = "Le coffre de la crypte : +60 pièces, +2 pierres runiques, +1 résine dorée !";

// The cells are captured by copy because the setup runs later, from the case loop. It replaces the
// whole block list, so rows name both blocks: {7, 3} is the second block left on its starting
// cell.
Arrange blocks_at(std::vector<Vec2i> cells, bool gate = false) {
    return [cells, gate](PrototypeProgress&, CryptState& state) {
        state.blocks = cells;
        state.gate = gate;
    };
}

// Replaces the held imprints instead of adding to them, so imprints({}) gives a player who has
// learned nothing.
Arrange imprints(std::vector<std::string> held) {
    return [held](PrototypeProgress& progress, CryptState&) { progress.imprints = held; };
}

// Keeps one player and one crypt for the whole test. Tests that need a second player or a
// different time call Crypt::act directly, since the act below fixes both.
class CryptRules : public CryptMapTest {
protected:
    // Puts the acting player's own point at the head of the player list, so each call also checks
    // that players do not block themselves. The guardian counts as standing unless a test says
    // otherwise.
    CryptResult act(const std::string& operation, Vec2 point, std::vector<Vec2> others = {}, bool guardian = true) {
        others.insert(others.begin(), point);
        return Crypt::act(progress, state, operation, point, others, T0, guardian);
    }

    // The base set-up has to come first: fresh() takes no argument and so depends on the world
    // already being in place.
    void SetUp() override {
        CryptMapTest::SetUp();
        progress.imprints = {"traction", "revelation"};
        state = Crypt::fresh();
    }

    PrototypeProgress progress;
    CryptState state;
};

// Every operation through its refusal order: each row is one rule of one
// operation, with the state arranged so that only that rule decides.
TEST_F(CryptRules, EachOperationAnswersInItsRefusalOrder) {
    // One call and its full expected answer. `changed` speaks of the shared crypt state and
    // `progress` of the player's own record; the two are reported separately.
    struct Case {
        const char* why;
        // May be null, which leaves the default of both imprints and a fresh crypt.
        Arrange setup;
        std::string operation;
        Vec2 point;
        std::vector<Vec2> others;
        std::string message;
        bool changed = false;
        bool progress = false;
        // Expected deadline after a successful change. The default of 0.0 makes the push and pull
        // rows check as well that moving a block leaves the revelation time alone.
        double revealed = 0.0;
    };
    const Vec2 keeper = at({2, 2});
    // Blocks start on {4, 4} and {7, 3}, the plates are {4, 6} and {9, 3}, the portcullis is {11,
    // 4} and the door {17, 9} and {17, 10}. Rows come in pairs around a limit: the keeper answers
    // at 34 px and refuses at 35, a block is out of reach at exactly 26 px, while the lever still
    // answers at 26. Gateway cells refuse blocks even when open. Where two rules would refuse, the
    // row fixes which one speaks: with rock behind the puller and a player on the target cell, the
    // answer is NO_ROOM.
    const std::vector<Case> cases{
        {"learn 35 px from the keeper", imprints({}), "learn", keeper + Vec2(35, 0), {}, KEEPER_FAR},
        {"learn 34 px from the keeper", imprints({}), "learn", keeper + Vec2(0, 34), {},
         "Le Veilleur vous confie deux Empreintes : Traction (pousser un bloc) et Révélation (montrer l'invisible).",
         false, true},
        {"learn with both imprints", nullptr, "learn", keeper, {},
         "Le Veilleur : « Traction déplace les blocs, Révélation montre ce qui se cache. La crypte vous attend. »"},

        {"push without traction, far from every block", imprints({"revelation"}), "push", keeper, {}, NO_TRACTION},
        {"push with a block 26 px away", nullptr, "push", at({4, 4}, {0, -26}), {}, NO_BLOCK},
        {"push into rock", blocks_at({{4, 1}, {7, 3}}), "push", at({4, 2}), {}, STUCK},
        {"push into the raised portcullis", blocks_at({{10, 4}, {7, 3}}, true), "push", at({9, 4}), {}, STUCK},
        {"push into the open door", [](PrototypeProgress&, CryptState& s) { s.blocks = {{17, 8}, {7, 3}}; s.lever = true; },
         "push", at({17, 7}), {}, STUCK},
        {"push into another block", blocks_at({{6, 3}, {7, 3}}), "push", at({5, 3}), {}, STUCK},
        {"push toward a player 10.9 px from the cell's centre", nullptr, "push", at({4, 3}), {at({4, 5}, {10.9, 0})},
         STUCK},
        {"push toward a player 11 px from the cell's centre", nullptr, "push", at({4, 3}), {at({4, 5}, {11, 0})},
         PUSHED, true},
        {"push from the block's own centre", nullptr, "push", at({4, 4}), {}, STUCK},
        {"push onto a plate while the other is free", blocks_at({{4, 5}, {7, 3}}), "push", at({4, 4}), {},
         PLATE_SINKS, true},
        {"push the last block onto its plate", blocks_at({{4, 5}, {9, 3}}), "push", at({4, 4}), {}, GATE_RISES, true},
        {"push the last block onto its plate, portcullis already up", blocks_at({{4, 5}, {9, 3}}, true), "push",
         at({4, 4}), {}, PUSHED, true},

        {"pull without traction", imprints({"revelation"}), "pull", at({4, 3}), {}, NO_TRACTION},
        {"pull with no block in reach", nullptr, "pull", keeper, {}, NO_BLOCK},
        {"pull with rock behind, before the blocked target", blocks_at({{4, 2}, {7, 3}}), "pull", at({4, 1}),
         {at({4, 1}, {5, 0})}, NO_ROOM},
        {"pull with the portcullis cell behind", blocks_at({{13, 4}, {7, 3}}), "pull", at({12, 4}), {}, NO_ROOM},
        {"pull with the door cell behind", blocks_at({{17, 11}, {7, 3}}), "pull", at({17, 10}), {}, NO_ROOM},
        {"pull with a block behind", blocks_at({{4, 4}, {4, 2}}), "pull", at({4, 3}), {}, NO_ROOM},
        {"pull toward a player 2.5 px from the puller", nullptr, "pull", at({4, 3}), {at({4, 3}, {2.5, 0})}, STUCK},
        {"pull onto a plate raising the portcullis", blocks_at({{4, 7}, {9, 3}}), "pull", at({4, 6}), {}, GATE_RISES,
         true},
        {"pull onto a plate while the other is free", blocks_at({{4, 7}, {7, 3}}), "pull", at({4, 6}), {}, PULLED,
         true},

        {"reset 35 px from the keeper", blocks_at({{5, 5}, {6, 6}}), "reset", keeper + Vec2(-35, 0), {}, KEEPER_FAR},
        {"reset with the portcullis up", blocks_at({{5, 5}, {6, 6}}, true), "reset", keeper, {},
         "Le Veilleur : « La grille est déjà levée, les blocs ont fait leur œuvre. »"},
        {"reset 34 px from the keeper", blocks_at({{5, 5}, {6, 6}}), "reset", keeper + Vec2(34, 0), {},
         "Le Veilleur remet les blocs à leur place. Poussez (ou tirez) chacun sur sa dalle.", true},

        {"reveal without revelation", imprints({"traction"}), "reveal", at({21, 2}), {},
         "Il vous faut l'Empreinte de Révélation : écoutez d'abord le Veilleur."},
        {"reveal 35 px from the rune wall", nullptr, "reveal", at({21, 2}, {0, 35}), {},
         "Approchez-vous du mur runique."},
        {"reveal at the rune wall", nullptr, "reveal", at({21, 2}, {-34, 0}), {},
         "Révélation : les runes s'illuminent… un levier apparaît dans l'angle sud-ouest de la salle (90 s) : "
         "abaissez-le pour ouvrir la porte du gardien !",
         true, false, T0 + 90},

        {"lever 26.5 px away while revealed", [](PrototypeProgress&, CryptState& s) { s.revealed = T0 + 1; }, "lever",
         at({14, 8}, {26.5, 0}), {}, "Approchez-vous du levier."},
        {"lever never revealed", nullptr, "lever", at({14, 8}), {}, LEVER_HIDDEN},
        {"lever 91 s after a revelation", [](PrototypeProgress&, CryptState& s) { s.revealed = T0 - 1; }, "lever",
         at({14, 8}), {}, LEVER_HIDDEN},
        {"lever at the very deadline", [](PrototypeProgress&, CryptState& s) { s.revealed = T0; }, "lever",
         at({14, 8}), {}, LEVER_HIDDEN},
        {"lever already down", [](PrototypeProgress&, CryptState& s) { s.lever = true; }, "lever", at({14, 8}), {},
         "Le levier est déjà abaissé : la porte du gardien est ouverte."},
        {"lever 89 s after a revelation, 26 px away", [](PrototypeProgress&, CryptState& s) { s.revealed = T0 + 1; },
         "lever", at({14, 8}, {0, 26}), {}, "Clac ! La porte du gardien s'ouvre, plus bas. Prudence…", true, false,
         T0 + 1},

        {"an operation the crypt does not know", nullptr, "dance", keeper, {}, "Action inconnue."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Record and state are rebuilt for each row, so no row depends on the one before it and
        // rows can be added or moved freely.
        progress.imprints = {"traction", "revelation"};
        state = Crypt::fresh();
        if (c.setup) c.setup(progress, state);
        // Copied after the setup has run, so the comparisons below are with the arranged situation
        // and not with the defaults.
        const PrototypeProgress progress_before = progress;
        const CryptState state_before = state;

        const CryptResult result = act(c.operation, c.point, c.others);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.changed, c.changed);
        EXPECT_EQ(result.progress, c.progress);
        // A refusal must leave the entire state as it was, not just the blocks.
        if (!result.changed) {
            EXPECT_EQ(state, state_before);
        } else if (c.operation != "reset") {
            EXPECT_DOUBLE_EQ(state.revealed, c.revealed);
        }
        if (!result.progress) {
            EXPECT_EQ(progress, progress_before);
        }
        // Only a successful pull moves the player, so step_back must be absent from refusals and
        // from the other operations.
        EXPECT_EQ(result.step_back.has_value(), result.changed && c.operation == "pull");
    }
}

// Traced: block 0 starts on {4, 4} and a push from {4, 3} sends it to {4, 5}. The pull from {4, 4}
// then brings it back to {4, 4} and sends the puller to {4, 3}.
TEST_F(CryptRules, SuccessfulMovesLeaveTheRightCells) {
    // A push moves the block one cell away from the pusher.
    act("push", at({4, 3}));
    EXPECT_EQ(Crypt::block_cell(state, 0), (Vec2i{4, 5}));
    EXPECT_EQ(Crypt::block_cell(state, 1), (Vec2i{7, 3}));

    // A pull moves it onto the puller's cell and the puller one cell back;
    // points within 2 px of the puller are the puller.
    const CryptResult pulled = act("pull", at({4, 4}), {at({4, 4}, {1.5, 0})});
    ASSERT_TRUE(pulled.changed) << pulled.message;
    EXPECT_EQ(Crypt::block_cell(state, 0), (Vec2i{4, 4}));
    // Stops the test here if the optional is empty, because the next line dereferences it.
    ASSERT_TRUE(pulled.step_back);
    EXPECT_EQ(*pulled.step_back, at({4, 3}));
    // As a Value, step_back is a list of two pixel coordinates, the centre of the cell and not its
    // indices.
    EXPECT_EQ(pulled.to_value(), (Value{{"changed", true}, {"progress", false}, {"message", PULLED},
                                        {"step_back", {at({4, 3}).x, at({4, 3}).y}}}));

    // The keeper puts every block back.
    act("reset", at({2, 2}));
    EXPECT_EQ(state, Crypt::fresh());
}

TEST_F(CryptRules, LearningAddsOnlyTheMissingImprintsInOrder) {
    progress.imprints = {"revelation"};
    const CryptResult result = act("learn", at({2, 2}));
    EXPECT_TRUE(result.progress);
    // The missing imprint is appended behind the one already held, so the order depends on what
    // the player had. Starting from none, as below, traction comes first.
    EXPECT_EQ(progress.imprints, (std::vector<std::string>{"revelation", "traction"}));
    progress.imprints.clear();
    act("learn", at({2, 2}));
    EXPECT_EQ(progress.imprints, (std::vector<std::string>{"traction", "revelation"}));
}

TEST_F(CryptRules, TheChestRewardsEachPlayerOncePerPeriod) {
    const Vec2 chest = at({20, 14});
    state.lever = true;

    // The chest is in reach at 26 px, as the successful call further down shows, and out of reach
    // at 26.5.
    EXPECT_EQ(act("chest", chest + Vec2(0, 26.5), {}, false).message, "Approchez-vous du coffre.");
    EXPECT_EQ(act("chest", chest, {}, true).message, "Le Seigneur des os garde encore le coffre.");
    state.boss_down = true;  // the guardian still stands but no longer guards
    // Ten coins below the cap, so the 60 coins of the reward are cut to 10. The message still
    // announces the full amount.
    progress.coins = TalvaneShop::MAX_COINS - 10;
    const CryptResult opened = act("chest", chest + Vec2(0, 26), {}, true);
    EXPECT_EQ(opened.message, CHEST_OPENED);
    EXPECT_TRUE(opened.progress);
    EXPECT_FALSE(opened.changed);
    EXPECT_EQ(progress.coins, TalvaneShop::MAX_COINS);
    EXPECT_EQ(progress.quantity("rune_stone"), 2);
    EXPECT_EQ(progress.quantity("golden_resin"), 1);
    // The record keeps the number of the period in which the chest was taken, not a flag, so
    // nothing has to clear the claim when the next period starts.
    EXPECT_EQ(progress.crypt_claimed, TalvaneCommission::period(static_cast<int64_t>(T0)));
    EXPECT_EQ(TalvaneJobs::xp(progress, "hunter"), 40);

    // 800 s into the period: 640 s left, rounded up to 11 minutes.
    const PrototypeProgress claimed = progress;
    const CryptResult again = act("chest", chest, {}, false);
    EXPECT_EQ(again.message, "Vous avez déjà pris votre part : le coffre se remplit de nouveau dans 11 min.");
    EXPECT_EQ(progress, claimed);

    // Another player still may, and the next period opens it again.
    PrototypeProgress other;
    // The claim belongs to the player's record and not to the crypt state, which is why the same
    // state can reward a second player at the same moment.
    EXPECT_TRUE(Crypt::act(other, state, "chest", chest, {chest}, T0, false).progress);
    // Uses up the 640 s left in the period. The act helper still passes T0 afterwards, so it is
    // the test clock that opens the chest again.
    clock.advance(640);
    EXPECT_TRUE(act("chest", chest, {}, false).progress);
}

TEST_F(CryptRules, AFullBagTakesNothingFromTheChest) {
    progress = with_full_bag();
    // These two checks guard the premise: every one of the 30 slots is taken and no rune stones
    // are held, so the reward has no stack to join.
    ASSERT_EQ(progress.used_slots(), 30);
    ASSERT_EQ(progress.quantity("rune_stone"), 0);
    const PrototypeProgress before = progress;
    const CryptResult result = act("chest", at({20, 14}), {}, false);
    EXPECT_EQ(result.message, "Votre sac est plein.");
    EXPECT_FALSE(result.progress);
    // The whole record is compared, so coins, experience and the claim must be untouched too. The
    // reward is given entirely or not at all, and the player can return with room in the bag.
    EXPECT_EQ(progress, before);
}

TEST_F(CryptRules, TheSoulRitualGoesThroughTheCryptPath) {
    // Enough for the ritual from the start: the second call succeeds on this same record, so the
    // first one can fail on distance alone.
    progress.soul = 50;
    progress.items.set("rune_stone", 1);
    const PrototypeProgress before = progress;
    const CryptResult far = act("soul", at({2, 2}));
    EXPECT_EQ(far.message, "Approchez-vous de la stèle du cimetière.");
    EXPECT_FALSE(far.progress);
    EXPECT_EQ(progress, before);

    // The ritual changes the record, never the crypt.
    const CryptResult done = act("soul", TalvaneRuins::STELE());
    EXPECT_EQ(done.message, "La stèle s'illumine. Âme 80 / 100.");
    EXPECT_TRUE(done.progress);
    EXPECT_FALSE(done.changed);
    EXPECT_EQ(progress.soul, 80);
    EXPECT_EQ(state, Crypt::fresh());
}

TEST_F(CryptRules, ARevelationLastsNinetySecondsAndALeverOnceDownKeepsItShown) {
    act("reveal", at({21, 2}));
    // The state stores the end of the revelation, here T0 + 90, and that instant itself no longer
    // counts as revealed.
    EXPECT_TRUE(Crypt::revealed(state, T0 + 89.9));
    EXPECT_FALSE(Crypt::revealed(state, T0 + 90));
    // A second revelation restarts the count.
    Crypt::act(progress, state, "reveal", at({21, 2}), {}, T0 + 60, true);
    EXPECT_DOUBLE_EQ(state.revealed, T0 + 150);
    // T0 + 100 is past the first deadline of T0 + 90 but before the renewed one of T0 + 150, so
    // the lever answers thanks to the second revelation.
    Crypt::act(progress, state, "lever", at({14, 8}), {}, T0 + 100, true);
    EXPECT_TRUE(state.lever);
    EXPECT_TRUE(Crypt::revealed(state, T0 + 1e6));
}

TEST_F(CryptRules, ThePuzzleSolvesOnAFakeClock) {
    // A new record without the fixture's imprints, so learning has to be the first step; pushes
    // would be refused without traction.
    PrototypeProgress player;
    auto now = [this] { return clock.unix_time(); };
    // Plays one operation at the clock's current time and then lets 3 s pass. Learning and the
    // chest report `progress` while the others report `changed`, so either one counts as success.
    auto step = [&](const std::string& operation, Vec2 point) {
        const CryptResult result = Crypt::act(player, state, operation, point, {point}, now(), false);
        EXPECT_TRUE(result.changed || result.progress) << operation << ": " << result.message;
        clock.advance(3);
        return result;
    };
    EXPECT_FALSE(Crypt::dirty(state));
    step("learn", at({2, 2}));
    EXPECT_EQ(step("push", at({4, 3})).message, PUSHED);
    EXPECT_EQ(step("push", at({4, 4})).message, PLATE_SINKS);
    EXPECT_TRUE(Crypt::dirty(state));
    // Block 1 goes from {7, 3} to {8, 3} here and onto its plate at {9, 3} with the next push.
    // Block 0 already rests on {4, 6}, so that push completes the pair.
    step("push", at({6, 3}));
    EXPECT_EQ(step("push", at({7, 3})).message, GATE_RISES);
    EXPECT_TRUE(state.gate);
    // Moving a block off its plate again leaves the portcullis up.
    step("pull", at({9, 4}));
    // The pull from {9, 4} drew block 1 down from {9, 3}, so one plate is free again. The gate
    // flag therefore has to be stored, as it cannot be worked out from the blocks.
    EXPECT_FALSE(Crypt::plates_covered(state));
    EXPECT_TRUE(state.gate);

    step("reveal", at({21, 2}));
    // With the 3 s that step adds, the lever is tried 83 s after the revelation, inside its 90 s.
    clock.advance(80);
    EXPECT_EQ(step("lever", at({14, 8})).message, "Clac ! La porte du gardien s'ouvre, plus bas. Prudence…");
    EXPECT_EQ(step("chest", at({20, 14})).message, CHEST_OPENED);

    // The solved state travels whole.
    EXPECT_EQ(CryptState::from_data(state.to_data()), state);
}

TEST_F(CryptRules, BlockNearTakesTheNearestInReachAndTheLowerIndexOnATie) {
    struct Case {
        std::vector<Vec2i> blocks;
        Vec2 point;
        int expected;
    };
    // The reach is strict: 25.9 px finds the block and 26 px does not. From {5, 4} both neighbours
    // are 16 px away and index 0 wins whichever side it is on; shifted by half a pixel the
    // distances are 15.5 and 16.5, and the nearer block 1 wins. A NaN point or an empty list gives
    // -1.
    const std::vector<Case> cases{
        {{{4, 4}, {7, 3}}, at({4, 4}, {25.9, 0}), 0},
        {{{4, 4}, {7, 3}}, at({4, 4}, {26, 0}), -1},
        {{{4, 4}, {6, 4}}, at({5, 4}), 0},
        {{{6, 4}, {4, 4}}, at({5, 4}), 0},
        {{{6, 4}, {4, 4}}, at({5, 4}, {-0.5, 0}), 1},
        {{{4, 4}, {7, 3}}, Vec2(std::nan(""), 0), -1},
        {{}, at({4, 4}), -1},
    };
    for (const Case& c : cases) {
        state.blocks = c.blocks;
        EXPECT_EQ(Crypt::block_near(state, c.point), c.expected) << c.point.x << ", " << c.point.y;
    }
}

// The block moves away from the point, so the step has the opposite sign to the offset on the
// longer axis. For {-10, 3} the point is to the left and the step is {1, 0}.
TEST_F(CryptRules, PushDirectionFollowsTheMainAxisOfTheOffset) {
    struct Case {
        Vec2 offset;  // from the block's centre to the point
        Vec2i step;
    };
    const std::vector<Case> cases{
        {{-10, 3}, {1, 0}}, {{10, -3}, {-1, 0}}, {{3, -10}, {0, 1}}, {{-3, 10}, {0, -1}},
        {{5, 5}, {-1, 0}},  // a diagonal counts as horizontal
        {{0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Crypt::push_direction(state, 0, at({4, 4}, c.offset)), c.step) << c.offset.x << ", " << c.offset.y;
    }
}

TEST_F(CryptRules, ReceivedStatesAreCheckedWhole) {
    // The starting point of every row: each edit spoils or varies one thing in a copy of this
    // valid state.
    const Value good = Crypt::fresh().to_data();
    ASSERT_TRUE(Crypt::valid_state(good));
    struct Case {
        const char* why;
        std::function<void(Value&)> edit;
        bool valid;
    };
    // Numbers are judged by value and not by type, so 4.0 passes as a cell coordinate and 4.5 does
    // not. Flags must be real booleans, and a boolean is no number for the revealed time. Cells
    // must be floor of the current map, but two blocks may share one and unknown keys are ignored.
    const std::vector<Case> cases{
        {"whole-valued reals for cells", [](Value& v) { v["blocks"][0] = {4.0, 4.0}; }, true},
        {"two blocks on one cell", [](Value& v) { v["blocks"][1] = {4, 4}; }, true},
        {"keys of its own", [](Value& v) { v["extra"] = "x"; }, true},
        {"an integer revealed time", [](Value& v) { v["revealed"] = 12; }, true},
        {"one block too few", [](Value& v) { v["blocks"].erase(1); }, false},
        {"a cell of three numbers", [](Value& v) { v["blocks"][0] = {4, 4, 0}; }, false},
        {"a fractional cell", [](Value& v) { v["blocks"][0] = {4.5, 4}; }, false},
        {"a rock cell", [](Value& v) { v["blocks"][0] = {0, 0}; }, false},
        {"a cell outside the crypt", [](Value& v) { v["blocks"][0] = {40, 4}; }, false},
        {"a text for a cell", [](Value& v) { v["blocks"][0] = {"4", 4}; }, false},
        {"no gate flag", [](Value& v) { v.erase("gate"); }, false},
        {"a number for a flag", [](Value& v) { v["lever"] = 1; }, false},
        {"no boss flag", [](Value& v) { v.erase("boss_down"); }, false},
        {"a text revealed time", [](Value& v) { v["revealed"] = "0"; }, false},
        {"a flag for the revealed time", [](Value& v) { v["revealed"] = true; }, false},
        {"a NaN revealed time", [](Value& v) { v["revealed"] = std::nan(""); }, false},
        {"an infinite revealed time",
         [](Value& v) { v["revealed"] = std::numeric_limits<double>::infinity(); }, false},
        {"a list", [](Value& v) { v = Value::array({1, 2}); }, false},
    };
    for (const Case& c : cases) {
        Value value = good;
        c.edit(value);
        EXPECT_EQ(Crypt::valid_state(value), c.valid) << c.why;
        // from_data must agree with valid_state on every row, so a caller that reads directly gets
        // an empty optional and not a half-filled state.
        EXPECT_EQ(CryptState::from_data(value).has_value(), c.valid) << c.why;
    }
    // Every value differs from its neighbours' defaults where it can, so a field read into the
    // wrong place shows up in the comparison below.
    const std::optional<CryptState> read =
        CryptState::from_data(Value{{"blocks", {{5.0, 6}, {9, 3}}}, {"gate", true}, {"revealed", 7.5},
                                    {"lever", false}, {"boss_down", true}});
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (CryptState{{{5, 6}, {9, 3}}, true, 7.5, false, true}));
}

// Each edit touches one field only, so a field forgotten by dirty() fails on its own. A new field
// in CryptState needs its own edit here.
TEST_F(CryptRules, AStateDiffersFromFreshByAnyKey) {
    const std::vector<std::function<void(CryptState&)>> edits{
        [](CryptState& s) { s.blocks[1] = {8, 3}; }, [](CryptState& s) { s.gate = true; },
        [](CryptState& s) { s.revealed = 1; },       [](CryptState& s) { s.lever = true; },
        [](CryptState& s) { s.boss_down = true; },
    };
    EXPECT_FALSE(Crypt::dirty(Crypt::fresh()));
    for (const auto& edit : edits) {
        CryptState changed = Crypt::fresh();
        edit(changed);
        EXPECT_TRUE(Crypt::dirty(changed));
    }
}

TEST_F(CryptRules, WithoutPlatesTheFirstMoveRaisesThePortcullis) {
    CryptMap map = small_crypt();
    map.lists.set("Dalles", {});
    install(map);
    state = Crypt::fresh();
    // With no plates there is none left uncovered, so the condition holds from the start. The
    // portcullis still waits for a move, since a fresh state has its gate down.
    EXPECT_TRUE(Crypt::plates_covered(state));
    EXPECT_EQ(act("push", at({4, 3})).message, GATE_RISES);
    EXPECT_TRUE(state.gate);
}

TEST_F(CryptRules, FloorAndRockTileTheWholeAreaOnce) {
    CryptMap map = small_crypt();
    // A hall reaching far beyond the crypt is cut to its area.
    map.halls.push_back(Rect2i(30, 20, 1'000'000, 1'000'000));
    install(map);
    EXPECT_TRUE(Crypt::is_floor({33, 21}));
    EXPECT_FALSE(Crypt::is_floor({34, 21}));
    EXPECT_FALSE(Crypt::floor_cells().contains({34, 21}));
    EXPECT_FALSE(Crypt::is_floor({-1, 4}));
    // The last term is the cut hall: columns 30 to 33 on rows 20 and 21, which makes 8 cells.
    EXPECT_EQ(Crypt::floor_cells().size(), 80u + 2u + 80u + 2u + 40u + 8u);

    std::map<Vec2i, int> covered;
    // Each rectangle is a horizontal run one cell high. It is split back into cells by sampling
    // every 16 px at the cell's centre, away from edges where rounding could pick a neighbour.
    for (const Rect2& rect : Crypt::rock_rects()) {
        EXPECT_EQ(rect.size.y, 16.0);
        for (double x = rect.position.x; x < rect.end().x; x += 16) ++covered[Crypt::cell_at({x + 8, rect.position.y + 8})];
    }
    for (int y = 0; y < Crypt::SIZE.y; ++y) {
        for (int x = 0; x < Crypt::SIZE.x; ++x) {
            // Zero on floor means no wall stands where players walk; exactly one on rock means
            // neither gaps nor overlapping rectangles.
            EXPECT_EQ(covered[Vec2i(x, y)], Crypt::is_floor({x, y}) ? 0 : 1) << x << ", " << y;
        }
    }
    // Row 0 is a single run of rock.
    EXPECT_EQ(Crypt::rock_rects().front(), Rect2(Crypt::ORIGIN, Vec2(34 * 16, 16)));
}

TEST_F(CryptRules, PointsAndCells) {
    EXPECT_EQ(Crypt::rect(), Rect2(4096, 2048, 544, 352));
    EXPECT_EQ(Crypt::center({0, 0}), (Vec2{4104, 2056}));
    EXPECT_EQ(Crypt::cell_at({4096, 2048}), (Vec2i{0, 0}));
    // Coordinates are rounded down and not toward zero: a tenth of a pixel left of the origin is
    // column -1, not column 0.
    EXPECT_EQ(Crypt::cell_at({4095.9, 2063.9}), (Vec2i{-1, 0}));
    // Values far beyond the integer range must stay on their own side of the area and not wrap
    // round into a valid cell.
    EXPECT_GT(Crypt::cell_at({1e300, -1e300}).x, Crypt::SIZE.x);
    EXPECT_LT(Crypt::cell_at({1e300, -1e300}).y, 0);
    EXPECT_EQ(Crypt::cell_at({std::nan(""), 0}), (Vec2i{-1, -1}));
    EXPECT_TRUE(Crypt::walkable(at({4, 4})));
    EXPECT_FALSE(Crypt::walkable(at({0, 0})));
    // The right edge is exclusive: x = 4096 + 544 already belongs to column 34, one past the last.
    EXPECT_FALSE(Crypt::contains({4096 + 544, 2100}));
}

// The packaged crypt must be solvable: the blocks can reach every plate from
// the arrival side, and the rune wall, the lever and the chest can be
// reached as the portcullis and the door open.
TEST(ShippedCrypt, CanBeSolved) {
    // Stops at once when the map is absent, because the search below would otherwise fail with a
    // misleading message.
    ASSERT_TRUE(GameData::exists(std::string(TalvaneMaps::CRYPT) + TalvaneMaps::EXTENSION))
        << "the packaged crypt map is missing";
    TalvaneWorldContext::current().reset();
    ASSERT_EQ(TalvaneMaps::crypt().rooms.empty(), false);
    const std::vector<Vec2i> gate = Crypt::GATE();
    const std::vector<Vec2i> door = Crypt::DOOR();
    // The cells a player reaches from `from`, in row order (the first stands
    // for the whole region), walking on floor that no block or closed
    // gateway takes.
    constexpr int W = Crypt::SIZE.x;
    std::vector<char> floor(W * Crypt::SIZE.y, 0);
    for (Vec2i cell : Crypt::floor_cells()) floor[cell.y * W + cell.x] = 1;
    // Flood fill over the four neighbours. The start cell is taken as reached without a check, so
    // callers pass a cell where the player can stand.
    auto walk = [&](const CryptState& s, Vec2i from) {
        std::vector<char> open_cell = floor;
        for (Vec2i cell : s.blocks) open_cell[cell.y * W + cell.x] = 0;
        for (Vec2i cell : gate) {
            if (!s.gate) open_cell[cell.y * W + cell.x] = 0;
        }
        for (Vec2i cell : door) {
            if (!s.lever) open_cell[cell.y * W + cell.x] = 0;
        }
        std::vector<char> seen(open_cell.size(), 0);
        std::vector<Vec2i> todo{from};
        seen[from.y * W + from.x] = 1;
        while (!todo.empty()) {
            const Vec2i cell = todo.back();
            todo.pop_back();
            for (Vec2i step : {Vec2i{1, 0}, Vec2i{-1, 0}, Vec2i{0, 1}, Vec2i{0, -1}}) {
                const Vec2i next = cell + step;
                // Must come before the lookup below, which turns the cell into an index: x = -1
                // would otherwise read the end of the previous row.
                if (next.x < 0 || next.y < 0 || next.x >= W || next.y >= Crypt::SIZE.y) continue;
                if (!open_cell[next.y * W + next.x] || seen[next.y * W + next.x]) continue;
                seen[next.y * W + next.x] = 1;
                todo.push_back(next);
            }
        }
        std::vector<Vec2i> reached;
        // Going through the indices in order, and not in the order of discovery, gives the same
        // first cell for a region wherever the walk began.
        for (int i = 0; i < static_cast<int>(seen.size()); ++i) {
            if (seen[i]) reached.push_back({i % W, i / W});
        }
        return reached;
    };

    PrototypeProgress player;
    // Both imprints are given up front so that no push or pull is refused for want of traction.
    player.imprints = {"traction", "revelation"};
    struct Search {
        CryptState state;
        Vec2i player;
    };
    std::queue<Search> open;
    // Positions already queued, and regions already searched: one
    // representative cell per region keeps the search small.
    std::set<std::pair<std::vector<Vec2i>, Vec2i>> queued;
    // The key is the block list and the region's first cell. The gate is left out because the
    // search stops as soon as a move raises it.
    std::set<std::pair<std::vector<Vec2i>, Vec2i>> seen;
    open.push({Crypt::fresh(), Crypt::ARRIVAL()});
    std::optional<Search> solved;
    // The limit keeps an unsolvable map from running without end; reaching it leaves `solved`
    // empty and fails the assertion below.
    while (!open.empty() && !solved && seen.size() < 200'000) {
        const Search node = open.front();
        open.pop();
        const std::vector<Vec2i> reach = walk(node.state, node.player);
        // Two player cells in one region allow the same moves, so a region met before with the
        // same blocks is skipped.
        if (!seen.insert({node.state.blocks, reach.front()}).second) continue;
        for (Vec2i stand : reach) {
            // Most cells of a region are far from both blocks, and skipping them here saves two
            // calls to act each.
            if (Crypt::block_near(node.state, Crypt::center(stand)) < 0) continue;
            for (const char* operation : {"push", "pull"}) {
                // Each attempt works on its own copy, so a move never leaks into the next
                // operation tried from this node.
                CryptState next = node.state;
                const Vec2 point = Crypt::center(stand);
                const CryptResult result = Crypt::act(player, next, operation, point, {point}, 0, false);
                if (!result.changed) continue;
                // A push leaves the player on the same cell, while a pull moves the player one
                // cell back, possibly into another region.
                const Vec2i after = result.step_back ? Crypt::cell_at(*result.step_back) : stand;
                if (next.gate) solved = Search{next, after};
                if (queued.insert({next.blocks, after}).second) open.push({next, after});
            }
        }
    }
    ASSERT_TRUE(solved) << "no sequence of pushes and pulls raises the portcullis";
    CryptState state = solved->state;
    // The lever is still up in this state, so the walk treats the door as closed. The rune wall
    // and the lever must be within reach without passing it.
    const std::vector<Vec2i> before_door = walk(state, solved->player);
    const auto reachable_near = [](const std::vector<Vec2i>& cells, Vec2i place, double reach) {
        return std::any_of(cells.begin(), cells.end(),
                           [&](Vec2i c) { return Crypt::center(c).distance_to(Crypt::center(place)) <= reach; });
    };
    EXPECT_TRUE(reachable_near(before_door, Crypt::RUNES(), Crypt::WIDE_RANGE));
    EXPECT_TRUE(reachable_near(before_door, Crypt::LEVER(), Crypt::RANGE));
    // Lowering the lever opens the door cells for the next walk, the one that has to reach the
    // chest.
    state.lever = true;
    EXPECT_TRUE(reachable_near(walk(state, solved->player), Crypt::CHEST(), Crypt::RANGE));
    TalvaneWorldContext::current().reset();
}

}  // namespace
