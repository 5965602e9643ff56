/*
 * Checks the rules of a player's home, stored as a level and the cell of a bed. state_error()
 * judges the record against the plot, bedside() lists the points to stand on in a fixed order,
 * bind_error() decides whether a player may choose a bed from where they stand, and return_plan()
 * picks the first of those points that the housing view reports free. Most cases start from
 * corner_bed() and alter a fresh copy, so the expected points can be read off one layout.
 */
#include "housing/talvane_home.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "building_test_state.h"
#include "housing/housing_view_queries.h"

namespace {

using building_test::owner;
using building_test::SLOT;
using plot_test::put;

// Invalid is a record that cannot name a home at all; gone is a well-formed one with no bed at its
// cell.
const std::string INVALID = "Foyer invalide.";
const std::string GONE = "Le lit du foyer n'existe plus.";
const std::string OUT_OF_REACH = "Approchez-vous d'un côté accessible du lit.";

// value() throws on text that does not parse, which gtest reports as a failure of the test.
Value json(const char* text) { return parse_json(text).value(); }

// Where a player stands in a cell of a level, as the bedside points say.
Vec2 spot(int level, Vec2i cell) {
    // Centred across the cell and 2 px below its middle: cell (2, 1) gives (40, 26) from the
    // level's origin.
    return TalvanePlot::level_origin(SLOT, level) + Vec2{16.0 * cell.x + 8.0, 16.0 * cell.y + 10.0};
}

// Keeps the order of the cells, because the tests compare whole lists and that order is part of
// the rule.
std::vector<Vec2> spots(int level, const std::vector<Vec2i>& cells) {
    std::vector<Vec2> out;
    for (Vec2i cell : cells) out.push_back(spot(level, cell));
    return out;
}

// A bed against the top-left corner of the ground floor: cells x 0 to 1,
// y 0 to 2. Its free sides, in bedside order: (0, 3), (2, 0), (2, 1),
// (2, 2), (1, 3).
PrototypeProgress corner_bed() {
    PrototypeProgress state = owner();
    put(state.plot, 1, "bed", {0, 0});
    // Level 1 is the ground floor; level 0 is the outdoors.
    state.home = TalvaneHome::record(1, {0, 0});
    return state;
}

// Answers for the housing view: blocked at the listed points, and keeps
// what it was asked.
class ListedSpots : public HousingViewQueries {
public:
    explicit ListedSpots(std::vector<Vec2> blocked_spots) : _blocked(std::move(blocked_spots)) {}
    bool blocked(Vec2 point, int64_t level, int64_t slot) const override {
        // Noted before the search, so blocked points leave a trace as well as free ones.
        asked.push_back({level, slot});
        // Exact comparison of floating-point values: it matches because the listed points and the
        // asked ones are both bedside points on the same pixel grid.
        for (Vec2 p : _blocked)
            if (p == point) return true;
        return false;
    }
    // Mutable because blocked() is const and still has to keep its log.
    mutable std::vector<std::pair<int64_t, int64_t>> asked;

private:
    std::vector<Vec2> _blocked;
};

TEST(HomeBed, StoredHomeIsJudgedWhole) {
    PrototypeProgress state = corner_bed();
    // A real bed outdoors, so that the case naming it is refused for its cell and not for want of
    // a bed.
    put(state.plot, 0, "bed", {-2, 0});
    struct Case {
        const char* home;
        std::string expected;
    };
    // An empty object means no home was chosen and is no error. 1.0 counts as a whole level, but
    // true and "1" are not converted, and 1e300 has to be refused before any cast to an integer,
    // which would be undefined. Cell (1, 0) lies under the bed but is not its anchor, so no bed is
    // found there.
    const std::vector<Case> cases = {
        {R"({})", ""},
        {R"({"level": 1, "cell": "0,0"})", ""},
        {R"({"level": 1.0, "cell": "0,0"})", ""},
        {R"([])", INVALID},
        {R"(null)", INVALID},
        {R"({"level": 1})", INVALID},
        {R"({"level": 1, "cell": "0,0", "slot": 1})", INVALID},
        {R"({"level": 4, "cell": "0,0"})", INVALID},
        {R"({"level": 1.5, "cell": "0,0"})", INVALID},
        {R"({"level": true, "cell": "0,0"})", INVALID},
        {R"({"level": "1", "cell": "0,0"})", INVALID},
        {R"({"level": 1e300, "cell": "0,0"})", INVALID},
        {R"({"level": 1, "cell": "14,0"})", INVALID},
        {R"({"level": 1, "cell": "00,0"})", INVALID},
        {R"({"level": 1, "cell": 0})", INVALID},
        // Outdoor beds stand in the yard, but a home names room cells only.
        {R"({"level": 0, "cell": "-2,0"})", INVALID},
        {R"({"level": 2, "cell": "0,0"})", GONE},
        {R"({"level": 1, "cell": "1,0"})", GONE},
    };
    for (const Case& c : cases) EXPECT_EQ(TalvaneHome::state_error(state.plot, json(c.home)), c.expected) << c.home;

    // A bench under the bed's key is no bed, and a plot without a slot has none.
    TalvanePlot odd = state.plot;
    odd.furniture[1].set("bed:0,0", FurniturePiece{"bench", 0});
    EXPECT_EQ(TalvaneHome::state_error(odd, state.home), GONE);
    // Start again from the sound plot, or the bench would already explain the result.
    odd = state.plot;
    odd.slot = -1;
    EXPECT_EQ(TalvaneHome::state_error(odd, state.home), GONE);
}

TEST(HomeBed, BedsideSpotsSkipTheBedWallsAndBlockingPieces) {
    struct Case {
        std::string name;
        std::function<void(PrototypeProgress&)> change;
        std::vector<Vec2> expected;
    };
    // The order fits a walk over the bed's cells column by column, looking right before down: (0,
    // 2) gives (0, 3), then the right-hand column gives (2, 0), (2, 1), (2, 2) and last (1, 3).
    // Turned, the bed is 3 by 2 and the same walk gives the second list.
    const std::vector<Case> cases = {
        {"corner bed", [](PrototypeProgress&) {}, spots(1, {{0, 3}, {2, 0}, {2, 1}, {2, 2}, {1, 3}})},
        {"a plant takes a side, a rug does not",
         [](PrototypeProgress& s) {
             put(s.plot, 1, "plant", {2, 1});
             put(s.plot, 1, "rug", {2, 2});
         },
         spots(1, {{0, 3}, {2, 0}, {2, 2}, {1, 3}})},
        {"turned a quarter", [](PrototypeProgress& s) { s.plot.furniture[1].find("bed:0,0")->rotation = 1; },
         spots(1, {{0, 2}, {1, 2}, {3, 0}, {3, 1}, {2, 2}})},
        {"an older wall and a shut door stop, an open door does not",
         [](PrototypeProgress& s) {
             // A v edge is the left border of its cell and an h edge the top one. The wall and the
             // shut door part (2, 0) and (2, 1) from the bed, so these sides drop out even though
             // one could stand there.
             s.plot.upper_edges.set("v:2,0", LegacyEdge{"wall", false, {}});
             s.plot.upper_edges.set("v:2,1", LegacyEdge{"door", false, {}});
             s.plot.upper_edges.set("h:0,3", LegacyEdge{"door", true, {}});
         },
         spots(1, {{0, 3}, {2, 2}, {1, 3}})},
        {"no home", [](PrototypeProgress& s) { s.home = Value::object(); }, {}},
        {"home without its bed", [](PrototypeProgress& s) { s.plot.furniture[1].clear(); }, {}},
    };
    for (const Case& c : cases) {
        PrototypeProgress state = corner_bed();
        c.change(state);
        EXPECT_EQ(TalvaneHome::bedside(state.plot, state.home), c.expected) << c.name;
    }
}

TEST(HomeBed, BindNeedsOwnBedSameLevelAndAWalkWithinReach) {
    struct Case {
        std::string name;
        std::function<void(PrototypeProgress&)> change;
        int64_t slot = SLOT;
        int64_t level = 1;
        Vec2i cell{0, 0};
        // Optional, so that just the stale case needs a number of its own.
        std::optional<int64_t> revision;  // the plot's when not set
        Vec2 point;
        // Where the player is: a floor and the house they are in, with -1 for outside every house.
        int64_t actor_level = 1;
        int64_t actor_slot = SLOT;
        std::string expected;
    };
    // A line of plants down column 3, from the top wall to row 4, with or
    // without a gap at (3, 1).
    const auto fence = [](bool gap) {
        // The gap is captured by value because the returned function outlives this call.
        return [gap](PrototypeProgress& s) {
            for (int y = 0; y <= 4; ++y)
                if (!gap || y != 1) put(s.plot, 1, "plant", {3, y});
        };
    };
    const auto none = [](PrototypeProgress&) {};
    // From (4, 1) the side at (2, 1) is two cells off and within reach; from (7, 1) it is five and
    // not. The closed fence ends at row 4, so a way round could only pass below it, and that does
    // not count as reach. What matters is the walk, not the straight distance.
    const std::vector<Case> cases = {
        {"another plot", none, SLOT + 1, 1, {0, 0}, {}, spot(1, {2, 1}), 1, SLOT + 1, "Ce lit ne vous appartient pas."},
        {"another level", none, SLOT, 1, {0, 0}, {}, spot(0, {2, 1}), 0, -1, "Rejoignez le lit au bon étage."},
        {"upstairs in another house", none, SLOT, 1, {0, 0}, {}, spot(1, {2, 1}), 1, SLOT + 1,
         "Rejoignez le lit au bon étage."},
        {"stale revision", none, SLOT, 1, {0, 0}, 6, spot(1, {2, 1}), 1, SLOT, "La parcelle a changé. Réessayez."},
        {"no bed there", none, SLOT, 1, {5, 5}, {}, spot(1, {5, 5}), 1, SLOT, GONE},
        {"outdoor bed at a negative cell", [](PrototypeProgress& s) { put(s.plot, 0, "bed", {-2, 0}); }, SLOT, 0,
         {-2, 0}, {}, spot(0, {-3, 0}), 0, -1, INVALID},
        {"standing beside the bed", none, SLOT, 1, {0, 0}, {}, spot(1, {2, 1}), 1, SLOT, ""},
        {"two cells away", none, SLOT, 1, {0, 0}, {}, spot(1, {4, 1}), 1, SLOT, ""},
        {"every side out of reach", none, SLOT, 1, {0, 0}, {}, spot(1, {7, 1}), 1, SLOT, OUT_OF_REACH},
        {"fenced off", fence(false), SLOT, 1, {0, 0}, {}, spot(1, {4, 1}), 1, SLOT, OUT_OF_REACH},
        {"through the gap", fence(true), SLOT, 1, {0, 0}, {}, spot(1, {4, 1}), 1, SLOT, ""},
        {"standing on a blocking piece", [](PrototypeProgress& s) { put(s.plot, 1, "plant", {4, 1}); }, SLOT, 1,
         {0, 0}, {}, spot(1, {4, 1}), 1, SLOT, OUT_OF_REACH},
        {"nowhere", none, SLOT, 1, {0, 0}, {}, Vec2::no_point(), 1, SLOT, OUT_OF_REACH},
    };
    for (const Case& c : cases) {
        PrototypeProgress state = corner_bed();
        c.change(state);
        // Without a revision of its own a case sends the plot's current one, which cannot be
        // stale.
        EXPECT_EQ(TalvaneHome::bind_error(state, c.slot, c.level, c.cell, c.revision.value_or(state.plot.revision),
                                          c.point, c.actor_level, c.actor_slot),
                  c.expected)
            << c.name;
    }
}

TEST(HomeBed, ReturnTakesTheFirstFreeSpotInBedsideOrder) {
    const std::vector<Vec2> sides = spots(1, {{0, 3}, {2, 0}, {2, 1}, {2, 2}, {1, 3}});
    struct Case {
        std::string name;
        std::vector<Vec2> blocked;
        ClimbPlan expected;
    };
    // With the first two sides blocked the plan must move on to the third; with all five blocked
    // it refuses and names no point.
    const std::vector<Case> cases = {
        {"all free", {}, ClimbPlan{"", 1, SLOT, sides[0]}},
        {"first two blocked", {sides[0], sides[1]}, ClimbPlan{"", 1, SLOT, sides[2]}},
        {"all blocked", sides,
         ClimbPlan::refused("Aucun côté libre près du lit. Dégagez le passage pour revenir.")},
    };
    for (const Case& c : cases) {
        const ListedSpots view(c.blocked);
        EXPECT_EQ(TalvaneHome::return_plan(corner_bed(), view), c.expected) << c.name;
        // Indoor spots are asked of the bed's level in the owner's house.
        for (const auto& asked : view.asked) EXPECT_EQ(asked, (std::pair<int64_t, int64_t>{1, SLOT})) << c.name;
    }

    // A bed outdoors is reached on the island, outside every house.
    PrototypeProgress outdoors = owner();
    put(outdoors.plot, 0, "bed", {5, 5});
    outdoors.home = TalvaneHome::record(0, {5, 5});
    const ListedSpots open({});
    // Nothing stands around this bed, so the first side is the cell above it, (5, 4), and the plan
    // leads to level 0 with slot -1.
    EXPECT_EQ(TalvaneHome::return_plan(outdoors, open), (ClimbPlan{"", 0, -1, spot(0, {5, 4})}));
    // A single question: the search stops at the first free side.
    EXPECT_EQ(open.asked, (std::vector<std::pair<int64_t, int64_t>>{{0, -1}}));

    PrototypeProgress refused = corner_bed();
    // No home yet asks the player to choose one, unlike the two broken records below, which get
    // the messages of state_error().
    refused.home = Value::object();
    EXPECT_EQ(TalvaneHome::return_plan(refused, open).error,
              "Choisissez votre foyer avec E près d'un lit de votre maison.");
    // Cell (-1, 0) can hold furniture outdoors, but no room has it.
    refused.home = json(R"({"level": 1, "cell": "-1,0"})");
    EXPECT_EQ(TalvaneHome::return_plan(refused, open).error, INVALID);
    refused.home = TalvaneHome::record(1, {6, 6});
    EXPECT_EQ(TalvaneHome::return_plan(refused, open).error, GONE);
}

}  // namespace
