/*
 * Checks how wild islands change over time and what stands on them. The clock gives an epoch, the
 * epoch and an island's index give a seed, and the seed fixes the island's shape and its contents,
 * so peers agree without sending positions. One island is reseeded per turn, held back while
 * someone stands on it, and the resulting state can be sent as data and taken over by others.
 * Frozen numbers guard the parts that must stay the same between builds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/det.h"
#include "island_test_grids.h"
#include "world/talvane_island.h"
#include "world/talvane_wild.h"

namespace {

// Length of an epoch in seconds; the first test pins it to 10800.
constexpr int64_t PERIOD = TalvaneWild::PERIOD;

// A time well inside epoch `e`.
double during(int64_t e) { return static_cast<double>(e * PERIOD) + 1234.5; }

// The division rounds down, not toward zero: -0.1 s belongs to epoch -1, otherwise epoch 0 would
// last twice as long. A time that isn't finite counts as epoch 0.
TEST(TalvaneWild, EpochsAreThreeHoursLongAndCountDownwardBeforeTheStart) {
    const struct {
        double unix;
        int64_t epoch;
    } cases[] = {
        {0.0, 0},
        {10799.9, 0},
        {10800.0, 1},
        {-0.1, -1},
        {1'800'000'000.0, 166'666},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TalvaneWild::epoch(c.unix), c.epoch) << c.unix;
}

// Every peer places a wild island's chest, trees, ores and guards from its
// seed alone: for the seeds whose shapes the island digests freeze, the
// positions are frozen too (in 1/64 px, the digest of every point in order).
TEST(TalvaneWild, ContentPositionsAreFrozenForTheFrozenShapes) {
    // Pairs of seed and expected digest. A change in the order of random draws or in a placement
    // rule moves points and shows up here.
    const std::vector<std::pair<int64_t, uint64_t>> frozen{
        {0, 0xc787d20bbd2a66d6ULL},     {1, 0x2d44c43350996caaULL},     {2, 0x7689c4013cab8038ULL},
        {3, 0xe4f6b39840f2d44bULL},     {4, 0xb2651ab7196b12f5ULL},     {12345, 0x6c8c3b98881a0d06ULL},
        {2147483647, 0xe05845b0a064083dULL},
    };
    // The first wild island's corner. Positions in a layout are world positions, so the digest
    // depends on this origin as well.
    const Vec2 origin = TalvaneIsland::rect(TalvaneIsland::COUNT).position;
    for (const auto& [seed, digest] : frozen) {
        const WildLayout layout =
            TalvaneWild::layout_on(TalvaneIslandGen::classes(seed, false), origin, seed, 4);
        std::vector<det::HashItem> items;
        std::vector<Vec2> points{layout.chest};
        // The list sizes are hashed ahead of the coordinates, so a point that moves from the end
        // of one list to the start of the next still changes the digest.
        for (const auto* list : {&layout.trees, &layout.ores, &layout.guards}) {
            items.emplace_back(static_cast<int64_t>(list->size()));
            points.insert(points.end(), list->begin(), list->end());
        }
        for (Vec2 p : points) {
            // Rounding to 1/64 px turns coordinates into whole numbers before hashing, so 10.5 px
            // becomes 672 and differences far below a pixel rarely matter.
            items.emplace_back(static_cast<int64_t>(det::round_half_away(p.x * 64)));
            items.emplace_back(static_cast<int64_t>(det::round_half_away(p.y * 64)));
        }
        EXPECT_EQ(det::hash(items), digest) << "seed " << seed;
    }
}

TEST(TalvaneWild, SeedsAreFrozenThirtyOneBitHashesOfEpochAndIndex) {
    // Discovery keys of saved records hold these seeds: they must never move.
    EXPECT_EQ(TalvaneWild::seed_for(0, 0), 1'312'007'236);
    EXPECT_EQ(TalvaneWild::seed_for(166'666, 3), 793'855'875);
    // A negative epoch must also give a seed in the range from 0 to MAX_SEED, because apply_data
    // refuses anything outside it.
    for (int64_t e : {-5, 0, 9, 1'000'000}) {
        for (int i = 0; i < 4; ++i) {
            const int64_t seed = TalvaneWild::seed_for(e, i);
            EXPECT_GE(seed, 0);
            EXPECT_LE(seed, WildState::MAX_SEED);
        }
    }
    // Both arguments must count: neighbouring islands differ within an epoch, and one island
    // differs between epochs.
    EXPECT_NE(TalvaneWild::seed_for(9, 1), TalvaneWild::seed_for(9, 2));
    EXPECT_NE(TalvaneWild::seed_for(9, 1), TalvaneWild::seed_for(10, 1));
}

// The featured island is the epoch modulo 4, and each other island keeps the seed of the last
// epoch that was its turn. In epoch 9 that is 9 % 4 = 1, so island 0 dates from epoch 8, island 3
// from 7 and island 2 from 6.
TEST(TalvaneWild, InitialStateHoldsTheSeedOfEachIslandsLatestTurn) {
    const WildState state = TalvaneWild::initial(during(9));
    EXPECT_EQ(state.epoch, 9);
    EXPECT_EQ(state.featured, 1);
    const std::array<int64_t, 4> seeds{TalvaneWild::seed_for(8, 0), TalvaneWild::seed_for(9, 1),
                                       TalvaneWild::seed_for(6, 2), TalvaneWild::seed_for(7, 3)};
    EXPECT_EQ(state.seeds, seeds);

    // Before the Unix epoch the turns still run modulo 4 without a gap.
    const WildState early = TalvaneWild::initial(during(-3));
    // The modulo must not go negative: -3 % 4 is -3 in C++, while the turn needed here is 1.
    EXPECT_EQ(early.featured, 1);
    EXPECT_EQ(early.seeds[1], TalvaneWild::seed_for(-3, 1));
    EXPECT_EQ(early.seeds[0], TalvaneWild::seed_for(-4, 0));
}

// advance() starts at the island after the featured one, goes round, and takes the first that
// isn't busy. With 3 featured and 0 busy it picks 1. If all four are busy, no seed changes and the
// answer is -1.
TEST(TalvaneWild, AdvanceReseedsTheNextIslandNobodyStandsOn) {
    const struct {
        int featured;
        std::vector<int> busy;
        int reseeded;
    } cases[] = {
        {1, {}, 2},
        {1, {2}, 3},
        {3, {0}, 1},
        {0, {1, 2, 3}, 0},  // the featured island itself comes last
        {2, {0, 1, 2, 3}, -1},
    };
    for (const auto& c : cases) {
        WildState state;
        state.epoch = 4;
        state.featured = c.featured;
        state.seeds = {11, 12, 13, 14};
        // Five epochs went by idle: still one island only.
        const int64_t now = 9;
        WildState expected = state;
        // The epoch moves on even when no island was free, so a turn that was blocked is dropped
        // and not made up for later.
        expected.epoch = now;
        if (c.reseeded >= 0) {
            expected.featured = c.reseeded;
            // The seed comes from the current epoch, not from one of the missed ones. The index
            // follows the last featured island: epoch 9 alone would point to 1, but after 1 the
            // turn goes to 2.
            expected.seeds[static_cast<size_t>(c.reseeded)] = TalvaneWild::seed_for(now, c.reseeded);
        }
        EXPECT_EQ(TalvaneWild::advance(state, during(now), c.busy), c.reseeded) << c.featured;
        EXPECT_EQ(state, expected) << c.featured;

        // A second call within the epoch does nothing, even once the way is free.
        EXPECT_EQ(TalvaneWild::advance(state, during(now) + 60.0, {}), -1);
        EXPECT_EQ(state, expected);
    }
}

// With nobody in the way and no epoch skipped, a state advanced step by step equals one computed
// afresh, so a peer that starts late agrees with one that has run for hours.
TEST(TalvaneWild, SteadyRotationMatchesTheInitialState) {
    WildState state = TalvaneWild::initial(during(20));
    for (int64_t e = 21; e <= 28; ++e) {
        EXPECT_EQ(TalvaneWild::advance(state, during(e), {}), static_cast<int>(e % 4));
        EXPECT_EQ(state, TalvaneWild::initial(during(e))) << e;
    }
}

// apply_data() checks everything before it changes anything: one bad field leaves the whole state
// as it was. Seeds are required. A missing epoch keeps the current one and a missing featured
// becomes 0, while a present value of the wrong type is refused.
TEST(WildState, ReceivedStatesAreTakenWholeOrIgnored) {
    const Value good_seeds = Value::array({5, 6, 7, 8});
    WildState current;
    current.epoch = 40;
    current.featured = 1;
    current.seeds = {1, 2, 3, 4};

    WildState taken = current;
    // Lower than the current epoch 40, so the test also shows that an earlier epoch is accepted.
    taken.epoch = 12;
    taken.featured = 2;
    taken.seeds = {5, 6, 7, 8};
    // Builds an expected state from the accepted one, with a single field changed.
    auto with = [&](auto change) {
        WildState s = taken;
        change(s);
        return s;
    };
    // Builds a fresh message for each case, so one case's change can't leak into the next.
    auto data = [&](auto change) {
        Value d{{"epoch", 12}, {"featured", 2}, {"seeds", good_seeds}};
        change(d);
        return d;
    };

    // Whole numbers may arrive as reals, so 12.0 is taken and 12.5 is not. Featured is clamped
    // into 0 to 3, turning 7 into 3 and -2 into 0, but a seed or an epoch out of range is refused,
    // never clamped.
    const struct {
        const char* what;
        Value data;
        bool accepted;
        WildState result;
    } cases[] = {
        {"whole state", data([](Value&) {}), true, taken},
        {"reals for whole numbers", Value{{"epoch", 12.0}, {"featured", 2.0}, {"seeds", {5.0, 6, 7, 8.0}}}, true,
         taken},
        {"largest seed", data([](Value& d) { d["seeds"][0] = 2147483647; }), true,
         with([](WildState& s) { s.seeds[0] = 2147483647; })},
        {"featured 7", data([](Value& d) { d["featured"] = 7; }), true, with([](WildState& s) { s.featured = 3; })},
        {"featured -2", data([](Value& d) { d["featured"] = -2; }), true, with([](WildState& s) { s.featured = 0; })},
        {"no featured", data([](Value& d) { d.erase("featured"); }), true,
         with([](WildState& s) { s.featured = 0; })},
        {"no epoch", data([](Value& d) { d.erase("epoch"); }), true, with([](WildState& s) { s.epoch = 40; })},
        {"three seeds", data([](Value& d) { d["seeds"] = {5, 6, 7}; }), false, current},
        {"five seeds", data([](Value& d) { d["seeds"] = {5, 6, 7, 8, 9}; }), false, current},
        {"no seeds", data([](Value& d) { d.erase("seeds"); }), false, current},
        {"seeds as object", data([](Value& d) { d["seeds"] = Value{{"0", 5}}; }), false, current},
        {"seed past 31 bits", data([](Value& d) { d["seeds"][3] = 2147483648LL; }), false, current},
        {"negative seed", data([](Value& d) { d["seeds"][1] = -1; }), false, current},
        {"fractional seed", data([](Value& d) { d["seeds"][2] = 7.5; }), false, current},
        {"text seed", data([](Value& d) { d["seeds"][0] = "5"; }), false, current},
        {"boolean seed", data([](Value& d) { d["seeds"][0] = true; }), false, current},
        {"infinite seed", data([](Value& d) { d["seeds"][0] = std::numeric_limits<double>::infinity(); }), false,
         current},
        {"negative epoch", data([](Value& d) { d["epoch"] = -1; }), false, current},
        {"epoch past range", data([](Value& d) { d["epoch"] = 9'000'000'000'001LL; }), false, current},
        {"fractional epoch", data([](Value& d) { d["epoch"] = 12.5; }), false, current},
        {"text epoch", data([](Value& d) { d["epoch"] = "12"; }), false, current},
        {"null epoch", data([](Value& d) { d["epoch"] = nullptr; }), false, current},
        {"fractional featured", data([](Value& d) { d["featured"] = 1.5; }), false, current},
        {"text featured", data([](Value& d) { d["featured"] = "2"; }), false, current},
        {"a list", Value::array({12, 2, good_seeds}), false, current},
    };
    for (const auto& c : cases) {
        // Starts each case from the same state, with values unlike those in the message, so a
        // partly applied one would be noticed.
        WildState state = current;
        EXPECT_EQ(state.apply_data(c.data), c.accepted) << c.what;
        EXPECT_EQ(state, c.result) << c.what;
    }

    // What to_data() writes must be accepted by apply_data() and give back an equal state.
    WildState copy;
    ASSERT_TRUE(copy.apply_data(taken.to_data()));
    EXPECT_EQ(copy, taken);
}

// The island seeds and land are static, and a test here changes a seed, so they are reset before
// and after each test.
class WildLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { TalvaneIsland::reset(); }
    void TearDown() override { TalvaneIsland::reset(); }
};

// One kind of content with the least distance it keeps from itself and from the kinds placed
// earlier.
struct PlacedKind {
    const char* name;
    std::vector<Vec2> points;
    double spacing;
};

// The order is that of placement and must stay so: each kind is checked against the ones before it
// with its own spacing. A tree keeps 30 px from the chest, but an ore needs only 26 px from a
// tree.
std::vector<PlacedKind> kinds_of(const WildLayout& layout) {
    return {{"chest", {layout.chest}, 24.0},
            {"trees", layout.trees, 30.0},
            {"ores", layout.ores, 26.0},
            {"guards", layout.guards, 40.0}};
}

TEST_F(WildLayoutTest, ContentStandsOnOpenGrassAwayFromTheDockAndApart) {
    const Vec2 dock = TalvaneIsland::DOCK_OFFSET();
    // Relative to the dock, this covers 56 px to each side, 40 px up and 48 px down. The area kept
    // free of guards is wider, 110 px to each side, and reaches 110 px down.
    const Rect2 dock_area{dock - Vec2{56, 40}, {112, 88}};
    const Rect2 guard_free{dock - Vec2{110, 40}, {220, 150}};
    for (int index = 0; index < 4; ++index) {
        const int slot = 16 + index;
        const WildLayout layout = TalvaneWild::layout(index);
        const IslandGrid grid = TalvaneIsland::grid(slot);
        const Vec2 origin = TalvaneIsland::rect(slot).position;
        ASSERT_EQ(layout.trees.size(), 6u);
        ASSERT_EQ(layout.ores.size(), 3u);
        ASSERT_EQ(layout.guards.size(), 4u);

        std::vector<Vec2> earlier;
        for (const PlacedKind& kind : kinds_of(layout)) {
            const bool guards = std::string(kind.name) == "guards";
            std::vector<Vec2> placed;
            for (Vec2 p : kind.points) {
                // Layout points are world positions, while the grid and the dock areas count from
                // the island's corner.
                const Vec2 local = p - origin;
                EXPECT_TRUE(TalvaneIslandGen::walkable(grid, local)) << index << kind.name;
                EXPECT_FALSE((guards ? guard_free : dock_area).has_point(local)) << index << kind.name;
                // Each kind keeps its own spacing from itself and from what came before.
                for (Vec2 q : earlier) EXPECT_GE(p.distance_to(q), kind.spacing) << index << kind.name;
                for (Vec2 q : placed) EXPECT_GE(p.distance_to(q), kind.spacing) << index << kind.name;
                placed.push_back(p);
            }
            // Joined only after the whole kind is done, so points of one kind are compared through
            // the placed list and not twice.
            earlier.insert(earlier.end(), placed.begin(), placed.end());
        }
    }

    // The content follows the island's current seed.
    const WildLayout before = TalvaneWild::layout(2);
    // Changes the shared seed directly; TearDown resets it.
    TalvaneIsland::wild_seeds()[2] = TalvaneWild::seed_for(77, 2);
    EXPECT_NE(TalvaneWild::layout(2), before);
}

// A kind that finds no free spot still gets its full number of points, so callers can rely on the
// counts. They stand 40 px below the dock, each 4 px lower than the one before.
TEST_F(WildLayoutTest, ContentWithoutRoomStacksBelowTheDock) {
    const Vec2 origin{1000, 2000};
    const Vec2 stack = origin + TalvaneIsland::DOCK_OFFSET() + Vec2{0, 40};
    // Each kind starts again at the top of the stack, so without any land the chest and the first
    // tree, ore and guard share one point.
    auto stacked = [&](size_t count) {
        std::vector<Vec2> points;
        for (size_t n = 0; n < count; ++n) points.push_back(stack + Vec2{0, 4.0 * static_cast<double>(n)});
        return points;
    };

    const WildLayout sea = TalvaneWild::layout_on(filled_grid(TalvaneIslandGen::SEA), origin, 5, 4);
    EXPECT_EQ(sea.chest, stack);
    EXPECT_EQ(sea.trees, stacked(6));
    EXPECT_EQ(sea.ores, stacked(3));
    EXPECT_EQ(sea.guards, stacked(4));

    // One patch of grass with room for a single spot, far from the dock: the
    // chest takes it and nothing else may stand on it.
    const IslandGrid patch = drawn_grid({"", "", "", "", "", "", "", "", "", "", "..###", "..###", "..###", "..###"});
    const WildLayout one = TalvaneWild::layout_on(patch, origin, 5, 2);
    EXPECT_EQ(one.chest, (origin + Vec2{3 * 16 + 8, 11 * 16 + 10}));
    EXPECT_EQ(one.trees, stacked(6));
    EXPECT_EQ(one.ores, stacked(3));
    // The last argument of layout_on is the number of guards, here 2 instead of 4.
    EXPECT_EQ(one.guards, stacked(2));
}

// Two generators with the same seed run side by side: one feeds chest_loot(), the other repeats
// the expected draws, first the find and then the coins. Swapping or adding a draw makes them
// disagree.
TEST(TalvaneWild, ChestLootDrawsTheFindThenTheCoins) {
    std::set<std::string> finds;
    // Both start outside the range of 18 to 42, so the first draw replaces them.
    int64_t fewest = 1000;
    int64_t most = 0;
    for (uint64_t seed = 0; seed < 2000; ++seed) {
        det::Rng generator(seed);
        det::Rng replay(seed);
        const ChestLoot loot = TalvaneWild::chest_loot(generator);
        const TalvaneWild::Find& find = TalvaneWild::CHEST_FINDS[static_cast<size_t>(replay.randi_range(0, 5))];
        EXPECT_EQ(loot.item, find.item);
        EXPECT_EQ(loot.amount, find.amount);
        EXPECT_EQ(loot.coins, replay.randi_range(18, 42));
        finds.insert(loot.item);
        fewest = std::min(fewest, loot.coins);
        most = std::max(most, loot.coins);
    }
    // Over 2000 seeds, each of the six finds and both ends of the coin range must turn up, which
    // shows that the limits are included.
    EXPECT_EQ(finds.size(), 6u);
    EXPECT_EQ(fewest, 18);
    EXPECT_EQ(most, 42);
}

}  // namespace
