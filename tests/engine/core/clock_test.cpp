/*
 * Checks conversion of Unix time to UTC text, the switch between a fake and the system clock, and
 * a rough sanity check of the latter.
 */
#include "engine/core/clock.h"

#include <ctime>

#include <gtest/gtest.h>

namespace {

TEST(ClockTest, UtcTextAndSecondsOfFixedTimes) {
    struct Case {
        double unix_time;
        int64_t seconds;
        const char* text;
    };
    // Fractions round down, not towards zero: -0.5 belongs to second -1, the last one of 1969.
    const std::vector<Case> cases = {
        {0.0, 0, "1970-01-01T00:00:00"},
        {1'700'000'000.999, 1'700'000'000, "2023-11-14T22:13:20"},
        {951'782'400.0, 951'782'400, "2000-02-29T00:00:00"},
        {-0.5, -1, "1969-12-31T23:59:59"},
        {253'402'300'799.0, 253'402'300'799, "9999-12-31T23:59:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FakeClock clock(c.unix_time);
        EXPECT_EQ(clock.unix_seconds(), c.seconds);
        EXPECT_EQ(clock.utc_datetime_text(), c.text);
    }
}

TEST(ClockTest, InstalledClockIsCurrentUntilRemoved) {
    FakeClock fake(1'000.0, 5);
    // install keeps the pointer itself, so the fake must be removed before it goes out of scope.
    Clock::install(&fake);
    EXPECT_EQ(&Clock::current(), &fake);
    fake.advance(1.5);
    // 5 ms at the start plus 1.5 s gives 1505.
    EXPECT_EQ(Clock::current().ticks_msec(), 1505);
    EXPECT_EQ(Clock::current().unix_time(), 1'001.5);

    Clock::install(nullptr);
    EXPECT_NE(dynamic_cast<SystemClock*>(&Clock::current()), nullptr);
}

TEST(ClockTest, SystemClockCountsFromTheUnixEpoch) {
    const SystemClock clock;
    EXPECT_NEAR(clock.unix_time(), static_cast<double>(std::time(nullptr)), 5.0);
    EXPECT_GE(clock.ticks_msec(), 0);
}

}  // namespace
