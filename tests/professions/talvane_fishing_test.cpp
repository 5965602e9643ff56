/*
 * Pins down fishing in two halves: the geometry of water, read from a small mounted hub, and the
 * rolls, timing and rewards, which are tested without one. The bite delay and the species follow
 * from the number of casts, so a case chooses its outcome by choosing that count. reel joins the
 * parts: it takes the count from the record, compares the wait with bite_delay, picks the fish and
 * pays item and xp. The count moves on after a catch or a miss, up to its bound, but not after a
 * refusal.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/vfs/game_data.h"
#include "professions/progress_test_support.h"
#include "professions/talvane_fishing.h"
#include "world/talvane_world_context.h"

namespace {

// The small hub of tests/fixtures/hub: a lake in the top-left corner
// (x < 320, y < 160), a river one tile wide at x 480..495 from y 240 to 495.
class FishingWaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mount_package returns an error text, empty on success. ASSERT stops the test here, since
        // the expected points mean nothing without the hub's map.
        ASSERT_EQ(GameData::mount_package(HUB), "");
        // The context is reached through current() and shared between tests, so it is reset once
        // the hub is mounted and again once it is unmounted; otherwise a test could work on the
        // world of another.
        TalvaneWorldContext::current().reset();
    }
    void TearDown() override {
        GameData::unmount(HUB);
        TalvaneWorldContext::current().reset();
    }

private:
    const std::string HUB = std::string(TALVANE_FIXTURES_DIR) + "/hub";
};

// A point on water is classed by eight probes around it: seven or more on water make a lake, fewer
// a pond, and a dry point gives an empty kind. At x 298 the shore at 320 is 22 px away, close
// enough for one probe to cross it. At (298, 138) the shore at y 160 is also 22 px away, which
// costs a second probe and turns the lake into a pond.
TEST_F(FishingWaterTest, KindOfWaterCountsOpenProbesAround) {
    struct Case {
        Vec2 point;
        const char* kind;
        const char* why;
    };
    const Case cases[] = {
        {{80, 80}, "lake", "open water all round"},
        {{8, 8}, "lake", "probes past the hub's edge count as water"},
        {{298, 80}, "lake", "one probe on the shore: 7 of 8"},
        {{298, 138}, "pond", "two probes on the shore: 6 of 8"},
        {{488, 320}, "pond", "a river between its banks"},
        {{600, 560}, "", "dry land"},
    };
    for (const Case& c : cases) EXPECT_EQ(TalvaneFishing::kind_at(c.point), c.kind) << c.why;
}

// The bobber starts at the nearest shore point within reach and is pushed onward in the same
// direction, at most six steps of 4 px. From (100, 172) the shore point is y 156, and 156 - 24 =
// 132. From (468, 320) it is x 484; the push gets to 492 and stops, because 496 is already the far
// bank. The river row passes "lake" although water_near calls that water a pond, and it still gets
// its bobber.
TEST_F(FishingWaterTest, BobberLandsBeyondTheShoreWhileInWater) {
    struct Case {
        Vec2 from;
        double reach;
        Vec2 bobber;
        const char* why;
    };
    const Case cases[] = {
        {{100, 172}, 18, {100, 132}, "shore point 16 px up, then six steps of 4 px on water"},
        {{468, 320}, 18, {492, 320}, "across the river the push stops at the far bank"},
        {{80, 80}, 18, {80, 80}, "standing on the water point itself: no direction, the point"},
        {{600, 560}, 18, {600, 560}, "no water in reach: the player's own point"},
        {{100, 180}, 18, {100, 180}, "the shore is 24 px off"},
        {{100, 180}, 30, {100, 132}, "a longer reach finds it"},
    };
    for (const Case& c : cases) {
        const Vec2 got = TalvaneFishing::bobber_point("lake", c.from, c.reach);
        EXPECT_TRUE(got == c.bobber) << c.why << ": got (" << got.x << ", " << got.y << ")";
    }
}

TEST_F(FishingWaterTest, WhereAPlayerMayFish) {
    struct Near {
        Vec2 point;
        int64_t level;
        const char* water;
    };
    // Fishing needs level 0, a dry standing place and water within reach: (80, 80) lies in the
    // lake itself and gives nothing, and (100, 180) is 24 px from the water, which is too far.
    const Near near[] = {
        {{100, 172}, 0, "lake"}, {{468, 320}, 0, "pond"}, {{100, 172}, 1, ""},
        {{80, 80}, 0, ""},       {{600, 560}, 0, ""},     {{100, 180}, 0, ""},
    };
    for (const Near& n : near) {
        EXPECT_EQ(TalvaneFishing::water_near(n.point, n.level), n.water) << n.point.x << ", " << n.point.y;
    }

    struct Reach {
        const char* water;
        Vec2 point;
        double slack;
        bool allowed;
    };
    // The named water must match what lies near the point. The slack only lengthens the reach,
    // enough to cover the 24 px from (100, 180); it does not allow fishing while standing in the
    // lake.
    const Reach reach[] = {
        {"lake", {100, 172}, 0, true},
        {"pond", {100, 172}, 0, false},
        {"lake", {100, 180}, 0, false},
        {"lake", {100, 180}, TalvaneFishing::SERVER_REACH_SLACK, true},
        {"lake", {80, 80}, TalvaneFishing::SERVER_REACH_SLACK, false},
        {"pond", {468, 320}, 0, true},
    };
    for (const Reach& r : reach) {
        EXPECT_EQ(TalvaneFishing::reachable(r.water, r.point, r.slack), r.allowed)
            << r.water << " from " << r.point.x << ", " << r.point.y << " slack " << r.slack;
    }
}

TEST(TalvaneFishing, RollsAreFixedByTheCountOfCasts) {
    // The second argument numbers the rolls of one cast, which lie 0.23291 apart here: 0.20871,
    // 0.44162, 0.67453. The species tests below rely on the second and third.
    EXPECT_DOUBLE_EQ(TalvaneFishing::_roll(0, 1), 0.20871);
    EXPECT_DOUBLE_EQ(TalvaneFishing::_roll(0, 2), 0.44162);
    EXPECT_DOUBLE_EQ(TalvaneFishing::_roll(0, 3), 0.67453);
    EXPECT_NEAR(TalvaneFishing::bite_delay(0), 3.067872, 1e-9);
    EXPECT_NEAR(TalvaneFishing::bite_delay(1), 2.692032, 1e-9);
    EXPECT_NEAR(TalvaneFishing::bite_delay(2), 5.516192, 1e-9);
    // Far counts and negative ones roll like any other instead of overflowing.
    EXPECT_DOUBLE_EQ(TalvaneFishing::_roll(1'000'000, 1), 0.48163);
    // INT64_MIN has no positive counterpart in int64_t, so a negative remainder or a plain sign
    // flip would show up here as a roll below 0.
    EXPECT_GE(TalvaneFishing::_roll(INT64_MIN, 1), 0.0);
}

TEST(TalvaneFishing, CatchesByWater) {
    struct Case {
        int64_t casts;
        const char* water;
        bool expert;
        const char* fish;
        const char* why;
    };
    // The roll is scaled to 100 and the weights are subtracted in turn until the rest is below the
    // next one. In the lake, 44.162 - 35 = 9.162 is below the perch's 35, so cast 0 gives a perch.
    // Cast 14 is listed with and without the expert flag because that flag alone turns its roach
    // into a trout.
    const Case cases[] = {
        {0, "pond", false, "roach", "roll 0.44162 in the pond"},
        {0, "lake", false, "perch", "the same roll in the lake"},
        {0, "pond", true, "roach", "the expert's second roll 0.67453 keeps the roach"},
        {14, "pond", true, "trout", "a second roll below 0.25 turns the roach into a trout"},
        {14, "pond", false, "roach", "not for a beginner"},
        {9, "lake", true, "trout", "only a roach is turned"},
        {24320, "lake", false, "perch", "a roll of exactly 35 leaves 0, not below it: the next fish"},
        {29225, "lake", false, "trout", "a roll of exactly 70"},
        {29225, "pond", false, "perch", "the same in the pond"},
        {0, "sea", false, "roach", "other water uses the pond's weights"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TalvaneFishing::fish_for(c.casts, c.water, c.expert), c.fish) << c.why;
    }
}

TEST(TalvaneFishing, TimingBounds) {
    const double delay = TalvaneFishing::bite_delay(0);
    struct Case {
        double waited;
        double slack;
        const char* moment;
    };
    // The bite lasts 1.5 s with both ends included, and the slack widens it on either side. The
    // last two rows hold SLACK between 0.35 and 0.45: 1.5 + 0.35 is still a catch, 1.5 + 0.45 is
    // late.
    const Case cases[] = {
        {delay - 0.1, 0, "early"},
        {delay - 0.1, TalvaneFishing::SLACK, "catch"},
        {delay - 0.5, TalvaneFishing::SLACK, "early"},
        {delay, 0, "catch"},
        {delay + 1.5, 0, "catch"},
        {delay + 1.501, 0, "late"},
        {delay + 1.85, TalvaneFishing::SLACK, "catch"},
        {delay + 1.95, TalvaneFishing::SLACK, "late"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TalvaneFishing::timing(0, c.waited, c.slack), c.moment) << c.waited << " slack " << c.slack;
    }
}

TEST(TalvaneFishing, ReelCatchesCountsAndRewards) {
    struct Case {
        int64_t casts;
        const char* water;
        int64_t fisher_xp;
        const char* fish;
        const char* message;
        int64_t xp_gained;
    };
    const Case cases[] = {
        {0, "pond", 0, "roach", "Gardon pêché !", 6},
        {0, "lake", 0, "perch", "Perche pêchée !", 10},
        {14, "pond", 420, "trout", "Truite pêchée !", 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fish);
        PrototypeProgress state;
        state.fish_casts = c.casts;
        if (c.fisher_xp > 0) state.jobs.set("fisher", c.fisher_xp);
        // Half a second after the bite lies well inside the 1.5 s window, so the outcome depends
        // on the fish and not on a timing edge.
        const double waited = TalvaneFishing::bite_delay(c.casts) + 0.5;
        const FishingResult result = TalvaneFishing::reel(state, c.water, waited);
        EXPECT_EQ(result, (FishingResult{{true, c.message}, c.fish}));
        EXPECT_EQ(state.quantity(c.fish), 1);
        EXPECT_EQ(state.fish_casts, c.casts + 1);
        EXPECT_EQ(state.fished_total, 1);
        EXPECT_EQ(TalvaneJobs::xp(state, "fisher"), c.fisher_xp + c.xp_gained);
    }
}

TEST(TalvaneFishing, MissedFishCountTheCastOnly) {
    struct Case {
        double waited;
        const char* message;
    };
    // reel times the bite by the count in the record it is given, so 11 has to match the
    // fish_casts of lived_in_record.
    const double delay = TalvaneFishing::bite_delay(11);
    const Case cases[] = {{delay - 1, "Trop tôt : le poisson a fui."},
                          {delay + 2, "Le poisson s'est échappé."}};
    for (const Case& c : cases) {
        PrototypeProgress state = lived_in_record();
        PrototypeProgress expected = state;
        expected.fish_casts += 1;
        // The result reports a change although nothing was caught, because the cast count moved
        // and with it the rolls of the next cast.
        EXPECT_EQ(TalvaneFishing::reel(state, "pond", c.waited), (FishingResult{{true, c.message}, ""}));
        EXPECT_TRUE(state == expected) << record_differences(state, expected);
    }

    PrototypeProgress capped;
    capped.fish_casts = PrototypeProgress::MAX_COUNT;
    TalvaneFishing::reel(capped, "lake", 0);
    EXPECT_EQ(capped.fish_casts, PrototypeProgress::MAX_COUNT) << "the count stops at the save's bound";
}

TEST(TalvaneFishing, RefusedReelsChangeNothing) {
    PrototypeProgress away = lived_in_record();
    const PrototypeProgress before_away = away;
    // "sea" is refused here although fish_for would give it the pond's weights: reel checks the
    // water before it looks at the wait or the fish.
    EXPECT_EQ(TalvaneFishing::reel(away, "sea", 3.5),
              (FishingResult{{false, "Approchez-vous de l'eau."}, ""}));
    EXPECT_TRUE(away == before_away) << record_differences(away, before_away);

    // A full bag keeps the fish in the water and the count where it was.
    PrototypeProgress full;
    full.items.set("wood", 50 * TalvaneCatalog::CAPACITY);
    const PrototypeProgress before_full = full;
    const FishingResult result = TalvaneFishing::reel(full, "pond", TalvaneFishing::bite_delay(0) + 0.5);
    EXPECT_FALSE(result.changed);
    // The expected text comes from the record's own check for adding one roach, the fish that cast
    // 0 gives in the pond. As the count stays at 0, the same roach is still due once there is
    // room.
    EXPECT_EQ(result.message, full.transaction_error({}, ItemCounts{{"roach", 1}}));
    EXPECT_FALSE(result.message.empty());
    EXPECT_EQ(result.caught, "");
    EXPECT_TRUE(full == before_full) << record_differences(full, before_full);
}

}  // namespace
