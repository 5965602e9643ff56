/*
 * Checks a fountain puzzle whose rune order, clue and reward all follow from a period number taken
 * from the clock. Time goes in as a plain argument, so no test waits or reads the real clock. The
 * first two tests cover the order and the presses, which work on values alone. The last two claim
 * the reward on a progress record and compare it whole before and after, so a refusal that altered
 * any compared field would show.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "professions/progress_test_support.h"
#include "professions/talvane_runes.h"

namespace {

// 1,766,620,800 / 1440 is 1,226,820 with no remainder, so this is the first second of its period.
// The claim test relies on that: adding 1439 stays in the period and adding 1440 enters the next.
constexpr int64_t CHRISTMAS = 1'766'620'800;  // period 1,226,820

TEST(TalvaneRunes, OrdersAreFixedByThePeriod) {
    struct Case {
        int64_t now;
        std::array<int64_t, 4> order;
    };
    const Case cases[] = {
        {0, {0, 2, 1, 3}},        {1439, {0, 2, 1, 3}},      {1440, {1, 2, 3, 0}},
        {2 * 1440, {2, 0, 3, 1}}, {CHRISTMAS, {3, 1, 0, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(TalvaneRunes::order(c.now), c.order) << c.now;
    EXPECT_EQ(TalvaneRunes::period(CHRISTMAS), 1'226'820);
    // The clue names the runes in pressing order, with 0 the sun, 1 the moon, 2 the star and 3 the
    // wave. Period 0's order 0, 2, 1, 3 therefore reads sun, star, moon, wave.
    EXPECT_EQ(TalvaneRunes::clue(0),
              "« Éveille d'abord le soleil, puis l'étoile, puis la lune, et enfin la vague. »");
    EXPECT_EQ(TalvaneRunes::clue(CHRISTMAS),
              "« Éveille d'abord la vague, puis la lune, puis le soleil, et enfin l'étoile. »");
}

TEST(TalvaneRunes, PressesFollowThePeriodsOrder) {
    // Period 0 wants sun, star, moon, wave: 0, 2, 1, 3.
    struct Case {
        std::vector<int64_t> sequence;
        int64_t index;
        RunePress result;
        const char* feedback;
    };
    // A wrong press empties the sequence, so the player starts again from the first rune. That
    // includes a fifth press after the puzzle is solved. An index outside 0 to 3 is wrong too, but
    // has its own message because there is no rune to name.
    const Case cases[] = {
        {{}, 0, {{0}, "progress"}, "La rune du soleil s'éveille (1 / 4)."},
        {{0}, 2, {{0, 2}, "progress"}, "La rune de l'étoile s'éveille (2 / 4)."},
        {{0, 2}, 3, {{}, "wrong"}, "La rune de la vague grésille et toutes s'éteignent. Relisez la stèle."},
        {{0, 2, 1}, 3, {{0, 2, 1, 3}, "solved"}, "La rune de la vague s'éveille (4 / 4)."},
        {{0, 2, 1, 3},
         0,
         {{}, "wrong"},
         "La rune du soleil grésille et toutes s'éteignent. Relisez la stèle."},
        {{}, 1, {{}, "wrong"}, "La rune de la lune grésille et toutes s'éteignent. Relisez la stèle."},
        {{}, 4, {{}, "wrong"}, "Rien ne se passe."},
        {{0}, -1, {{}, "wrong"}, "Rien ne se passe."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sequence.size() << " pressed, then " << c.index);
        const RunePress got = TalvaneRunes::press(c.sequence, c.index, 0);
        EXPECT_EQ(got, c.result);
        // The count comes from the returned sequence, not the one passed in: pressing 2 after {0}
        // gives two runes, hence "2 / 4".
        EXPECT_EQ(TalvaneRunes::feedback(c.index, got.status, static_cast<int64_t>(got.sequence.size())),
                  c.feedback);
    }
}

TEST(TalvaneRunes, HideoutPaysOncePerPeriod) {
    PrototypeProgress state;
    const RuleResult first = TalvaneRunes::claim(state, CHRISTMAS);
    EXPECT_EQ(first,
              (RuleResult{true,
                          "Les runes s'illuminent ! Une cachette s'ouvre dans la fontaine : +50 pièces, "
                          "+2 pierres runiques."}));
    EXPECT_EQ(state.coins, TalvaneShop::STARTING_COINS + 50);
    EXPECT_EQ(state.quantity("rune_stone"), 2);
    // The record keeps the period's number rather than the time of the claim, so the reward
    // returns at the period's end and not 24 minutes after the claim.
    EXPECT_EQ(state.ruins_claimed, 1'226'820);
    EXPECT_TRUE(TalvaneRunes::claimed(state, CHRISTMAS + 1439));
    EXPECT_FALSE(TalvaneRunes::claimed(state, CHRISTMAS + 1440));

    struct Again {
        int64_t now;
        int64_t minutes;
    };
    // The wait is rounded up to whole minutes: 1440 seconds left give 24, 1379 give 23, and a
    // single second still gives 1 rather than 0.
    for (const Again& again : {Again{CHRISTMAS, 24}, Again{CHRISTMAS + 61, 23}, Again{CHRISTMAS + 1439, 1}}) {
        const PrototypeProgress before = state;
        EXPECT_EQ(TalvaneRunes::claim(state, again.now).message,
                  "Les runes s'illuminent… mais la cachette de la fontaine est vide. Elle se remplira dans " +
                      std::to_string(again.minutes) + " min.");
        EXPECT_TRUE(state == before) << record_differences(state, before);
    }
}

TEST(TalvaneRunes, RefusedClaimsChangeNothingAndWait) {
    PrototypeProgress rich = lived_in_record();
    // The reward is 50 coins. From 999,960 it would pass the purse's limit, so the claim is
    // refused whole rather than paid in part; from 999,949 it lands exactly on the limit and is
    // paid.
    rich.coins = 999'960;
    const PrototypeProgress before_rich = rich;
    EXPECT_EQ(TalvaneRunes::claim(rich, CHRISTMAS), (RuleResult{false, "Bourse pleine."}));
    EXPECT_TRUE(rich == before_rich) << record_differences(rich, before_rich);
    EXPECT_FALSE(TalvaneRunes::claimed(rich, CHRISTMAS)) << "the reward is still there this period";
    rich.coins = 999'949;
    EXPECT_TRUE(TalvaneRunes::claim(rich, CHRISTMAS).changed);
    EXPECT_EQ(rich.coins, TalvaneShop::MAX_COINS);

    PrototypeProgress full = lived_in_record();
    full.items.clear();
    // Wood in stacks of 50 takes up each slot of the bag, and clearing the items first leaves no
    // begun pile that the rune stones could join.
    full.items.set("wood", 50 * TalvaneCatalog::CAPACITY);
    const PrototypeProgress before_full = full;
    EXPECT_EQ(TalvaneRunes::claim(full, CHRISTMAS),
              (RuleResult{false,
                          "Les runes s'illuminent, mais votre sac est plein : libérez de la place puis "
                          "recommencez."}));
    EXPECT_TRUE(full == before_full) << record_differences(full, before_full);
}

}  // namespace
