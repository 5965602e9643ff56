/*
 * Checks a day clock whose time is a fraction of a day counted from 06:00, and what follows from
 * it: the hour, the night flag, the clock text, the screen tint and a shared night factor. Time
 * moves either by frame time or by a sync towards another clock's value, and both end in a new
 * tint. Rain strength, night factor and test mode are static, so the fixture resets them before
 * and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/user_options.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/scene_tree.h"
#include "world/talvane_day_cycle.h"

namespace {

constexpr double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// The tolerance of 1e-4 covers the rounded colours in the tables; alpha must be 1 because a tint
// is opaque.
void expect_color(Color actual, Color expected, const char* why) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4) << why;
    EXPECT_NEAR(actual.g, expected.g, 1e-4) << why;
    EXPECT_NEAR(actual.b, expected.b, 1e-4) << why;
    EXPECT_FLOAT_EQ(actual.a, 1.0f) << why;
}

class DayCycleTest : public ::testing::Test {
protected:
    void SetUp() override { TalvaneDayCycle::reset_shared(); }
    void TearDown() override { TalvaneDayCycle::reset_shared(); }
};

TEST_F(DayCycleTest, HourNightAndClockTextFollowTheDayFraction) {
    struct Case {
        double time;
        bool night;
        const char* text;
    };
    // The hour is 6 + 24 * time, wrapped at 24: 14.25 / 24 gives 20.25, shown as 20:15. Night
    // includes its start at 20.5 and excludes its end at 5.5, so both edges have a case. At 0.975
    // the hour is 5.4, but floating point lands just under 24 minutes and the cut shows 23.
    const Case cases[] = {
        {0.0, false, "06:00 · Jour"},
        {TalvaneDayCycle::MORNING, false, "08:00 · Jour"},
        {0.25, false, "12:00 · Jour"},
        {14.25 / 24.0, false, "20:15 · Jour"},
        {14.5 / 24.0, true, "20:30 · Nuit"},  // hour 20.5
        {0.75, true, "00:00 · Nuit"},
        {0.975, true, "05:23 · Nuit"},  // hour 5.4, minutes cut toward zero
        {23.5 / 24.0, false, "05:30 · Jour"},  // hour 5.5
        {0.7395833333333334, true, "23:45 · Nuit"},
    };
    for (const Case& c : cases) {
        TalvaneDayCycle day;
        day.time = c.time;
        EXPECT_EQ(day.is_night(), c.night) << c.text;
        EXPECT_EQ(day.clock_text(), c.text);
        EXPECT_GE(day.hour(), 0.0);
        EXPECT_LT(day.hour(), 24.0);
    }
}

TEST_F(DayCycleTest, TintBlendsTheTableRowsAroundTheHour) {
    const Color night{0.38f, 0.43f, 0.64f};
    struct Case {
        double hour;
        Color color;
        const char* why;
    };
    // Between two rows each channel is blended in a straight line: at 18.0, a third of the way,
    // green has lost a third of its drop from 1 to 0.83, giving 0.943333. Hours outside 0 to 24
    // and NaN fall back to white, so a bad hour leaves the picture untinted.
    const Case cases[] = {
        {8.0, Color::white(), "full day starts"},
        {12.0, Color::white(), "noon"},
        {17.5, Color::white(), "full day ends"},
        {18.0, {1.0f, 0.943333f, 0.893333f}, "a third of the way to dusk"},
        {22.0, night, "full night"},
        {23.0, night, "late night"},
        {24.0, night, "the table's last row"},
        {0.0, night, "midnight"},
        {2.5, {0.40f, 0.445f, 0.65f}, "half way to the pre-dawn row"},
        {-0.5, Color::white(), "below the table"},
        {24.5, Color::white(), "above the table"},
        {NAN_VALUE, Color::white(), "no hour at all"},
    };
    for (const Case& c : cases) expect_color(TalvaneDayCycle::tint_at(c.hour), c.color, c.why);
}

TEST_F(DayCycleTest, ApplyDimsTheTintInRainAndPublishesTheNightFactor) {
    struct Case {
        double time;
        double rain;
        double night_factor;
        Color tint;
        const char* why;
    };
    // Rain multiplies the tint channel by channel: at midnight red is 0.38 * 0.8 = 0.304, and half
    // rain goes half way from white to the rain tint. It also raises the night factor, by a sixth
    // at noon in full rain, but the sum is held at 1.
    const Case cases[] = {
        {0.75, 0.0, 1.0, {0.38f, 0.43f, 0.64f}, "midnight, dry"},
        {0.25, 0.0, 0.0, Color::white(), "noon, dry"},
        {0.25, 1.0, 1.0 / 6.0, TalvaneDayCycle::RAIN_TINT, "noon in full rain"},
        {0.25, 0.5, 1.0 / 12.0, {0.9f, 0.92f, 0.97f}, "noon in half rain"},
        {0.75, 1.0, 1.0, {0.304f, 0.3612f, 0.6016f}, "midnight in full rain stays at most 1"},
    };
    for (const Case& c : cases) {
        TalvaneDayCycle day;
        day.time = c.time;
        TalvaneDayCycle::rain_dim = c.rain;
        day.apply();
        EXPECT_NEAR(TalvaneDayCycle::night_factor, c.night_factor, 1e-5) << c.why;
        expect_color(day.color(), c.tint, c.why);
    }
}

TEST_F(DayCycleTest, SyncJumpsFarClocksAndPullsNearOnesTheShortWay) {
    struct Case {
        double time;
        double value;
        double after;
        const char* why;
    };
    // The gap is taken the short way round the day: from 0.003 to 0.998 it is -0.005, not 0.995,
    // and a fifth of it moves the time to 0.002. Larger gaps, such as 0.011, are jumped in one
    // step. Values outside one day are wrapped first, so 1.25 and -0.75 both mean 0.25, and the
    // time moves by 0.2 * 0.002.
    const Case cases[] = {
        {0.003, 0.998, 0.002, "a gap of -0.005 across midnight: a fifth of it"},
        {0.998, 0.003, 0.999, "the same gap the other way"},
        {0.2, 0.5, 0.5, "far: a jump"},
        {0.2, 0.211, 0.211, "just past the jump limit"},
        {0.248, 1.25, 0.2484, "reduced to 0.25 first"},
        {0.248, -0.75, 0.2484, "negative values reduce too"},
        {0.2, INF, 0.2, "infinite: ignored"},
        {0.2, -INF, 0.2, "minus infinity: ignored"},
        {0.2, NAN_VALUE, 0.2, "not a number: ignored"},
    };
    for (const Case& c : cases) {
        TalvaneDayCycle day;
        day.time = c.time;
        day.sync(c.value);
        EXPECT_NEAR(day.time, c.after, 1e-9) << c.why;
    }

    TalvaneDayCycle day;
    day.time = 0.25;
    day.apply();
    day.sync(0.75);
    expect_color(day.color(), {0.38f, 0.43f, 0.64f}, "a sync applies the new tint at once");
    EXPECT_DOUBLE_EQ(TalvaneDayCycle::night_factor, 1.0);
}

TEST_F(DayCycleTest, TheClockRunsWithFrameTimeExceptUnderTestMode) {
    for (const bool test_mode : {false, true}) {
        // Options are read before the node is added, since the clock's running state is expected
        // to follow test mode as soon as it is in the tree.
        TalvaneDayCycle::read_options(UserOptions({test_mode ? "--test-mode" : "--port=24980"}));
        SceneTree tree;
        HeadlessRunner runner(tree);
        auto* day = tree.root()->add_child(std::make_unique<TalvaneDayCycle>());
        EXPECT_EQ(day->running, !test_mode);
        expect_color(day->color(), Color::white(), "entering the world applies the morning tint");

        // A full day lasts 720 seconds, so 1080 seconds make 1.5 days; the whole day wraps away
        // and half a day remains, 08:00 plus 12 hours. The steps of 10 seconds add up rounding
        // error, hence the tolerance below, while a stopped clock must match exactly.
        runner.run_for(1080.0, 10.0);  // a day and a half: 08:00 to 20:00 the next day
        if (test_mode) {
            EXPECT_DOUBLE_EQ(day->time, TalvaneDayCycle::MORNING);
            EXPECT_EQ(day->clock_text(), "08:00 · Jour");
        } else {
            EXPECT_NEAR(day->time, TalvaneDayCycle::MORNING + 0.5, 1e-9) << "wrapped past midnight";
            EXPECT_NEAR(day->hour(), 20.0, 1e-6);
            expect_color(day->color(), TalvaneDayCycle::tint_at(day->hour()), "applied on every step");
        }
    }
}

TEST_F(DayCycleTest, OnlyTheExactSwitchMeansTestMode) {
    TalvaneDayCycle::read_options(UserOptions({"--test-mode=1"}));
    EXPECT_FALSE(TalvaneDayCycle::test_mode());
    TalvaneDayCycle::read_options(UserOptions({"--server", "--test-mode"}));
    EXPECT_TRUE(TalvaneDayCycle::test_mode());
}

}  // namespace
