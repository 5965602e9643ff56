/*
 * Pins the rules of the breach, which are pure functions of a Unix time, a BreachState and a
 * player's progress. Time gives the cycle and its phase, the cycle gives the place, and the state
 * adds whether that cycle was sealed. Entering, sealing and rewarding build on those answers and
 * report a refusal as a message. The fixture installs a small hub map in the shared context,
 * because the places are read from there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "commerce/talvane_shop.h"
#include "engine/core/det.h"
#include "full_bag.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_jobs.h"
#include "world/talvane_breach.h"
#include "world/talvane_hub.h"
#include "world/talvane_world_context.h"

namespace {

using Breach = TalvaneBreach;

// Cycle 944444 starts at this Unix time.
constexpr double K = 1800.0 * 944'444;
// 200 s into the cycle is well inside the open phase, which runs from 120 to 480 s.
const double OPEN_AT = K + 200;

// The order of these places matters: the frozen picks further down are indexes into the list A, B,
// C.
const Vec2 A{100, 100};
const Vec2 B{300, 200};
const Vec2 C{500, 420};

// Each test runs on a hub map of its own: three breach places unless the
// test installs none.
class BreachRules : public ::testing::Test {
protected:
    void SetUp() override { install({A, B, C}); }
    void TearDown() override { TalvaneWorldContext::current().reset(); }

    // Resets the context and then puts in a whole new hub, so a test can call it again to replace
    // the places. An empty list leaves the group out altogether, which is how the fallback spot is
    // reached.
    static void install(const std::vector<Vec2>& places) {
        TalvaneWorldContext& world = TalvaneWorldContext::current();
        world.reset();
        HubMap hub;
        MapGroup group;
        for (Vec2 place : places) group.push_back({"breche", place});
        if (!places.empty()) hub.groups.set("Breches", group);
        world.maps.hub = hub;
    }

    // Built by a lambda called on the spot, so every test gets its own sealer holding the
    // revelation imprint that sealing asks for.
    PrototypeProgress sealer = [] {
        PrototypeProgress p;
        p.imprints = {"traction", "revelation"};
        return p;
    }();
};

TEST_F(BreachRules, PhasesSplitEachCycle) {
    struct Case {
        double unix;
        const char* phase;
        int64_t left;
    };
    // Each phase includes its first second and excludes its last bound. Time left is in whole
    // seconds and is still 1 at 119.9 s, so a countdown does not show 0 before the phase changes.
    // At 480 s the calm phase has 1800 - 480 = 1320 s to go.
    const std::vector<Case> cases{
        {K, "warning", 120},        {K + 119, "warning", 1},  {K + 119.9, "warning", 1},
        {K + 120, "open", 360},     {K + 479, "open", 1},     {K + 480, "calm", 1800 - 480},
        {K + 1799, "calm", 1},      {K + 1800, "warning", 120},
        {-1, "calm", 1},  // the second before the epoch ends a cycle
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Breach::phase(c.unix), c.phase) << std::fixed << c.unix;
        EXPECT_EQ(Breach::seconds_left(c.unix), c.left) << std::fixed << c.unix;
    }
    EXPECT_EQ(Breach::cycle(K + 1799.5), 944'444);
    // Cycles are rounded down, not towards zero. Truncating -0.5 / 1800 would give cycle 0 and
    // make the cycle around the epoch twice as long.
    EXPECT_EQ(Breach::cycle(-0.5), -1);
    EXPECT_EQ(Breach::fresh(K + 5), (BreachState{944'444, false}));
}

// Three conditions must hold together: the state's cycle is the clock's cycle, it is not sealed,
// and the phase is open. A state kept from an earlier cycle therefore expires without being
// cleared.
TEST_F(BreachRules, OnlyTheCurrentOpenUnsealedCycleIsActive) {
    struct Case {
        const char* why;
        BreachState state;
        double unix;
        bool active;
    };
    const std::vector<Case> cases{
        {"open", {944'444, false}, OPEN_AT, true},
        {"sealed", {944'444, true}, OPEN_AT, false},
        {"an earlier cycle", {944'443, false}, OPEN_AT, false},
        {"an earlier cycle, sealed", {944'443, true}, OPEN_AT, false},
        {"warning", {944'444, false}, K + 10, false},
        {"calm", {944'444, false}, K + 480, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Breach::active(c.state, c.unix), c.active) << c.why;
}

TEST_F(BreachRules, PlacesArePickedByTheFrozenHashOfTheCycle) {
    // Every peer must pick the same place for a cycle, so the picks are frozen.
    const Vec2 places[] = {A, B, C};
    // Negative cycles are in the table because a signed remainder could otherwise give an index
    // below zero.
    for (const auto& [cycle, index] : std::vector<std::pair<int64_t, int>>{
             {0, 2}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {944444, 2}, {-1, 0}, {-944444, 1}}) {
        EXPECT_EQ(Breach::spot(cycle), places[index]) << cycle;
    }
    // Sixty cycles in a row have to reach all three places; a set of coordinate pairs keeps one
    // entry per distinct place.
    std::set<std::pair<double, double>> used;
    for (int64_t cycle = 0; cycle < 60; ++cycle) used.insert({Breach::spot(cycle).x, Breach::spot(cycle).y});
    EXPECT_EQ(used.size(), 3u) << "every marked place comes up";
    EXPECT_EQ(Breach::outside(2), Breach::spot(2) + Vec2(0, 30));

    install({});
    // With no marked place on the map, the breach opens 120 px above the hub's respawn point.
    EXPECT_EQ(Breach::spot(7), TalvaneHub::RESPAWN() - Vec2(0, 120));
}

TEST_F(BreachRules, ArenaPoints) {
    EXPECT_EQ(Breach::core(), (Vec2{4256, 2656}));
    EXPECT_EQ(Breach::arrival(), (Vec2{4256, 2756}));
    const auto guards = Breach::guard_points(5);
    for (int i = 0; i < 3; ++i) {
        // The guards stand a third of a turn apart on a circle of 56 px around the core, starting
        // at 0.4 rad. The first is at about (4256 + 51.6, 2656 + 21.8).
        const double angle = 0.4 + 2 * M_PI * i / 3;
        EXPECT_NEAR(guards[i].x, 4256 + 56 * std::cos(angle), 1e-9);
        EXPECT_NEAR(guards[i].y, 2656 + 56 * std::sin(angle), 1e-9);
    }
    // The cycle number does not change the guard points.
    EXPECT_EQ(Breach::guard_points(6), guards);
    struct Case {
        Vec2 point;
        bool inside;
    };
    // The arena is 320 by 224 px from (4096, 2560), widened by 24 px on each side. The left and
    // top edges count as inside, the right and bottom ones do not: x = 4072 is in, x = 4440 is
    // out.
    const std::vector<Case> cases{
        {{4096 - 24, 2560 - 24}, true}, {{4096 - 24.1, 2600}, false}, {{4096 + 320 + 23.9, 2600}, true},
        {{4096 + 320 + 24, 2600}, false}, {{4200, 2560 + 224 + 24}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Breach::arena_contains(c.point), c.inside) << c.point.x << ", " << c.point.y;
}

TEST_F(BreachRules, EntryAndExitReach) {
    const BreachState open{944'444, false};
    const Vec2 spot = Breach::spot(open.cycle);
    struct Case {
        const char* why;
        std::string error;
        std::string expected;
    };
    // An empty string means the action is allowed. Both reaches include their limit, 48 px to
    // enter and 42 px to leave. The calm and sealed cases stand exactly on the spot, so distance
    // cannot be what refuses them.
    const std::vector<Case> cases{
        {"enter at 47 px", Breach::enter_error(open, spot + Vec2(47, 0), OPEN_AT), ""},
        {"enter at 48 px", Breach::enter_error(open, spot + Vec2(0, -48), OPEN_AT), ""},
        {"enter at 49 px", Breach::enter_error(open, spot + Vec2(49, 0), OPEN_AT), "Approchez-vous de la brèche."},
        {"enter while calm", Breach::enter_error(open, spot, K + 500), "La brèche n'est pas ouverte."},
        {"enter once sealed", Breach::enter_error({944'444, true}, spot, OPEN_AT), "La brèche n'est pas ouverte."},
        {"leave at 42 px", Breach::leave_error(Breach::arrival() + Vec2(42, 0)), ""},
        {"leave at 43 px", Breach::leave_error(Breach::arrival() + Vec2(0, -43)), "Rejoignez le portail de sortie."},
        {"leave from the village", Breach::leave_error(spot), "Vous n'êtes pas dans la brèche."},
    };
    for (const Case& c : cases) EXPECT_EQ(c.error, c.expected) << c.why;
}

// Most cases break several rules at once, so the message shows which is checked first: an active
// breach, then 42 px from the core, then the imprint, then the guards. The first case fails all
// four and still reports just the missing breach.
TEST_F(BreachRules, SealingAnswersInItsRefusalOrder) {
    struct Case {
        const char* why;
        BreachState state;
        std::vector<std::string> imprints;
        Vec2 point;
        int guards;
        std::string message;
    };
    const Vec2 core = Breach::core();
    const std::vector<Case> cases{
        {"an earlier cycle", {944'443, false}, {}, core + Vec2(100, 0), 3, "Aucune brèche ouverte ici."},
        {"43 px from the core", {944'444, false}, {}, core + Vec2(43, 0), 3, "Approchez-vous du cœur de la faille."},
        {"without revelation", {944'444, false}, {"traction"}, core + Vec2(0, 42), 3,
         "Il faut l'Empreinte de Révélation (le Veilleur, dans la crypte)."},
        {"one guard alive", {944'444, false}, {"revelation"}, core, 1, "Les Ombres gardent encore la brèche (1)."},
    };
    for (const Case& c : cases) {
        // seal changes the state it is given, so it works on a copy that can be compared with the
        // original: a refusal must leave it untouched.
        BreachState state = c.state;
        PrototypeProgress progress;
        progress.imprints = c.imprints;
        EXPECT_EQ(Breach::seal(state, progress, c.point, OPEN_AT, c.guards), (RuleResult{false, c.message})) << c.why;
        EXPECT_EQ(state, c.state) << c.why;
    }
    BreachState state{944'444, false};
    EXPECT_EQ(Breach::seal(state, sealer, core + Vec2(42, 0), OPEN_AT, 0),
              (RuleResult{true, "Révélation : la brèche se referme dans un souffle violet !"}));
    EXPECT_TRUE(state.sealed);
    EXPECT_FALSE(Breach::active(state, OPEN_AT));
}

TEST_F(BreachRules, TheRewardComesOncePerCycle) {
    PrototypeProgress player;
    // Starting 15 coins below the limit, the 40 coins of the reward stop at MAX_COINS, although
    // the message still announces the full 40.
    player.coins = TalvaneShop::MAX_COINS - 15;
    EXPECT_EQ(Breach::reward(player, 944'444), "Brèche refermée ! +40 pièces, +1 éclat de l'Abysse.");
    EXPECT_EQ(player.quantity("abyss_shard"), 1);
    EXPECT_EQ(player.coins, TalvaneShop::MAX_COINS);
    EXPECT_EQ(player.breach_claimed, 944'444);
    EXPECT_EQ(TalvaneJobs::xp(player, "hunter"), 30);

    const PrototypeProgress rewarded = player;
    // breach_claimed now holds this cycle, so a second call gives an empty message and changes
    // nothing.
    EXPECT_EQ(Breach::reward(player, 944'444), "");
    EXPECT_EQ(player, rewarded);

    // A full bag loses the reward without recording the cycle.
    PrototypeProgress full = with_full_bag();
    ASSERT_EQ(full.used_slots(), 30);
    // With all 30 slots taken and no shard among them, there is no stack that the new shard could
    // join.
    ASSERT_EQ(full.quantity("abyss_shard"), 0);
    const PrototypeProgress before = full;
    EXPECT_EQ(Breach::reward(full, 944'445), "Brèche refermée, mais votre sac est plein.");
    // Comparing the whole progress shows that coins and experience are withheld along with the
    // shard, not paid out in part.
    EXPECT_EQ(full, before);
}

TEST_F(BreachRules, Announcements) {
    const BreachState open{944'444, false};
    // The countdown is the same whole-second value as seconds_left. Sealing replaces it in the
    // open phase, and the calm phase announces nothing.
    EXPECT_EQ(Breach::describe(open, K + 119),
              "Une brèche de l'Abysse s'ouvrira dans 1 s près du repère indiqué sur la carte.");
    EXPECT_EQ(Breach::describe(open, K + 120),
              "Brèche de l'Abysse ouverte (360 s) : dissipez les Ombres puis refermez-la par la Révélation.");
    EXPECT_EQ(Breach::describe({944'444, true}, K + 300), "Brèche de l'Abysse ouverte : refermée !");
    EXPECT_EQ(Breach::describe(open, K + 480), "");
}

TEST_F(BreachRules, ReceivedStatesNeedAWholeCycleAndAFlag) {
    // Up to 2^53 a double holds every whole number exactly. The limit itself is accepted and twice
    // that is refused, on both sides of zero.
    const double big = 9007199254740992.0;  // 2^53
    struct Case {
        Value value;
        bool valid;
    };
    // Whole numbers stored as doubles pass and extra keys are ignored, but types are not
    // converted: the text "3" or true is no cycle, and 1 is no flag.
    const std::vector<Case> cases{
        {{{"cycle", 944'444}, {"sealed", true}}, true},
        {{{"cycle", 944'444.0}, {"sealed", false}, {"other", 1}}, true},
        {{{"cycle", -3}, {"sealed", false}}, true},
        {{{"cycle", big}, {"sealed", false}}, true},
        {{{"cycle", big * 2}, {"sealed", false}}, false},
        {{{"cycle", -big * 2}, {"sealed", false}}, false},
        {{{"cycle", 3.5}, {"sealed", false}}, false},
        {{{"cycle", std::nan("")}, {"sealed", false}}, false},
        {{{"cycle", std::numeric_limits<double>::infinity()}, {"sealed", false}}, false},
        {{{"cycle", "3"}, {"sealed", false}}, false},
        {{{"cycle", true}, {"sealed", false}}, false},
        {{{"cycle", 3}, {"sealed", 1}}, false},
        {{{"cycle", 3}}, false},
        {Value::array({3, false}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Breach::valid_state(c.value), c.valid) << dump_json(c.value);
        // Parsing must accept exactly what valid_state accepts, so the same table runs through
        // both.
        EXPECT_EQ(BreachState::from_data(c.value).has_value(), c.valid) << dump_json(c.value);
    }
    EXPECT_EQ(BreachState::from_data(Value{{"cycle", 12.0}, {"sealed", true}}), (BreachState{12, true}));
    // A negative cycle has to survive the round trip through to_data, since times before the epoch
    // produce one.
    EXPECT_EQ(BreachState::from_data(BreachState{-7, false}.to_data()), (BreachState{-7, false}));
}

}  // namespace
