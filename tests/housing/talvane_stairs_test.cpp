/*
 * Checks how a player moves between the ground and the floors of a house, and which sight lines
 * walls and doors block. A plot is built in memory, plan() turns a position and an expected level
 * into a destination or a refusal, and climb() also asks a view whether the landing is free. Level
 * 0 is outdoors, level 1 is the room behind the door, and the upper floors follow. Refusal texts
 * are compared word for word, so a changed player message must be changed here too.
 */
#include "housing/talvane_stairs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "housing/housing_view_queries.h"
#include "housing/talvane_houses.h"
#include "housing/talvane_interaction.h"
#include "housing/talvane_plot.h"

namespace {

constexpr int SLOT = 1;

const std::string CHANGED = "Votre position a changé. Réessayez.";
const std::string DOOR = "Approchez-vous de la porte.";
const std::string STAIRS = "Approchez-vous de l'escalier.";

// A cabin with two upper floors and stairs of level 1 at cells (5, 4)-(5, 5).
TalvanePlot house_plot(int floors = 2) {
    TalvanePlot plot;
    plot.slot = SLOT;
    plot.house = PlotHouse{"cabane", {2, 3}};
    // The top level is floors + 1: 2 gives levels 1 to 3, and 0 leaves level 1 as the only one
    // indoors.
    plot.floors = floors;
    // The key names the first of the two cells. Unturned, they span y 64 to 96, so the middle is x
    // 5 * 16 + 8 = 88, y 80.
    plot.furniture[1].set("stairs:5,4", FurniturePiece{"stairs", 0});
    return plot;
}

// Offsets are pixels from the level's own origin, 16 to a cell, so one offset names the matching
// spot on each level.
Vec2 at(int level, Vec2 offset) {
    return TalvanePlot::level_origin(SLOT, level) + offset;
}

// Room sizes are static state shared between tests. Resetting before a test drops what earlier
// ones left, and resetting after keeps a change from leaking into later ones.
class Stairs : public ::testing::Test {
protected:
    // The door points follow the slot's recorded room size.
    void SetUp() override { TalvanePlot::reset_room_sizes(); }
    void TearDown() override { TalvanePlot::reset_room_sizes(); }
};

TEST_F(Stairs, PointsOfTheStairs) {
    TalvanePlot plot = house_plot();
    EXPECT_EQ(TalvaneStairs::stair_point(plot, 1), at(1, {88, 80}));
    EXPECT_EQ(TalvaneStairs::arrival_point(plot, 2), at(2, {88, 80}));
    // The foot is half a cell below the stairs' lower edge: 96 + 8 = 104.
    EXPECT_EQ(TalvaneStairs::stair_foot(plot, 1), at(1, {88, 104}));
    // Only level 1 has stairs here. Levels without stairs, and levels outside the house, must give
    // the no-point marker rather than a position that looks usable.
    for (int level : {-1, 0, 2, 3, 4})
        EXPECT_TRUE(TalvaneStairs::stair_point(plot, level).is_no_point()) << level;
    // An arrival on a level comes from the stairs one level below, so level 3 has none until level
    // 2 gets its stairs further down.
    for (int level : {0, 1, 3, 5})
        EXPECT_TRUE(TalvaneStairs::arrival_point(plot, level).is_no_point()) << level;

    // Turned a quarter, the stairs lie across two cells of one row: the foot
    // is under the first of them.
    plot.furniture[2].set("stairs:7,2", FurniturePiece{"stairs", 1});
    // Cells (7, 2) and (8, 2) span x 112 to 144 and y 32 to 48, which puts the middle at (128,
    // 40). The foot keeps the first cell's middle, 7 * 16 + 8 = 120, and lies 8 below the row.
    EXPECT_EQ(TalvaneStairs::stair_point(plot, 2), at(2, {128, 40}));
    EXPECT_EQ(TalvaneStairs::stair_foot(plot, 2), at(2, {120, 56}));
    EXPECT_EQ(TalvaneStairs::arrival_point(plot, 3), at(3, {128, 40}));
}

TEST_F(Stairs, ClimbPlans) {
    const TalvanePlot plot = house_plot();
    TalvanePlot without_stairs = house_plot();
    without_stairs.furniture[1].clear();
    TalvanePlot one_floor = house_plot(1);
    TalvanePlot ground_only = house_plot(0);
    TalvanePlot no_house = house_plot();
    no_house.house.reset();
    // Level 2 stairs on the cells of level 1's: one spot leads both ways.
    TalvanePlot stacked = house_plot();
    stacked.furniture[2].set("stairs:5,4", FurniturePiece{"stairs", 0});
    // Stairs of level 1 right beside the inside door.
    TalvanePlot by_the_door = house_plot();
    by_the_door.furniture[1].clear();
    // These stairs have their middle at y 144, close enough to the inside door that one position
    // can use both.
    by_the_door.furniture[1].set("stairs:5,8", FurniturePiece{"stairs", 0});

    // This door's reach includes its limit: 26 px away gets in, 26.01 does not. The inside door
    // reaches further, since a point 34 px above it still leads out.
    const Vec2 outside = TalvaneHouses::outside_door(SLOT, *plot.house);
    const Vec2 inside = TalvaneHouses::inside_door(SLOT);
    const Vec2 stairs_up = at(1, {88, 80});
    const Vec2 up_to_2 = at(2, {88, 80});
    const Vec2 up_to_3 = at(3, {88, 80});
    // Going down lands at the foot of the lower stairs, while going up lands on the offset of
    // their middle one level higher.
    const Vec2 foot_1 = at(1, {88, 104});
    const Vec2 foot_2 = at(2, {88, 104});
    // Out of reach of both door and stairs. The refusal then names the stairs if the level has
    // any, even without a floor above, and the door otherwise.
    const Vec2 far_1 = at(1, {20, 20});

    // The rows hold references, so the plots must be locals that outlive the table. A destination
    // of -1 states no wish: up then wins over down and over the door. A wish the spot cannot
    // fulfil, such as level 0 from level 2, falls back to that same default instead of being
    // refused.
    const struct {
        const char* name;
        const TalvanePlot& plot;
        Vec2 point;
        int64_t level, slot, expected, destination;
        ClimbPlan plan;
    } cases[] = {
        {"expected level differs", plot, stairs_up, 1, SLOT, 2, -1, ClimbPlan::refused(CHANGED)},
        {"below the ground", plot, outside, -1, -1, -1, -1, ClimbPlan::refused(CHANGED)},
        {"above the top floor", one_floor, up_to_2, 3, SLOT, 3, -1, ClimbPlan::refused(CHANGED)},
        {"no house", no_house, outside, 0, -1, 0, -1, ClimbPlan::refused("Il n'y a pas de maison ici.")},
        {"in at the outside door", plot, outside + Vec2(26, 0), 0, -1, 0, -1, {"", 1, SLOT, inside}},
        {"just beyond the outside door", plot, outside + Vec2(26.01, 0), 0, -1, 0, -1,
         ClimbPlan::refused(DOOR)},
        {"in another player's house", plot, stairs_up, 1, SLOT + 1, 1, -1,
         ClimbPlan::refused("Vous n'êtes pas dans cette maison.")},
        {"up the stairs", plot, stairs_up + Vec2(0, 26), 1, SLOT, 1, -1, {"", 2, SLOT, up_to_2}},
        {"stairs without a floor above", ground_only, stairs_up, 1, SLOT, 1, -1, ClimbPlan::refused(STAIRS)},
        {"out at the inside door", plot, inside + Vec2(0, -34), 1, SLOT, 1, -1, {"", 0, -1, outside}},
        {"far from door and stairs", plot, far_1, 1, SLOT, 1, -1, ClimbPlan::refused(STAIRS)},
        {"far from the door, no stairs", without_stairs, far_1, 1, SLOT, 1, -1, ClimbPlan::refused(DOOR)},
        {"down from level 2", plot, up_to_2, 2, SLOT, 2, -1, {"", 1, SLOT, foot_1}},
        {"level 2 far from the arrival", plot, at(2, {20, 20}), 2, SLOT, 2, -1, ClimbPlan::refused(STAIRS)},
        {"stacked: up by default", stacked, up_to_2, 2, SLOT, 2, -1, {"", 3, SLOT, up_to_3}},
        {"stacked: asked up", stacked, up_to_2, 2, SLOT, 2, 3, {"", 3, SLOT, up_to_3}},
        {"stacked: asked down", stacked, up_to_2, 2, SLOT, 2, 1, {"", 1, SLOT, foot_1}},
        {"stacked: unreachable ask", stacked, up_to_2, 2, SLOT, 2, 0, {"", 3, SLOT, up_to_3}},
        {"down from the top floor", stacked, up_to_3, 3, SLOT, 3, -1, {"", 2, SLOT, foot_2}},
        {"stairs by the door: up", by_the_door, inside, 1, SLOT, 1, -1, {"", 2, SLOT, at(2, {88, 144})}},
        {"stairs by the door: out", by_the_door, inside, 1, SLOT, 1, 0, {"", 0, -1, outside}},
    };
    for (const auto& c : cases) {
        const ClimbPlan plan =
            TalvaneStairs::plan(c.plot, c.point, c.level, c.slot, {0, 0}, c.expected, -1, c.destination);
        EXPECT_EQ(plan.error, c.plan.error) << c.name;
        // Comparing the whole plan also covers level, slot and position, which the error text
        // alone would miss.
        EXPECT_EQ(plan, c.plan) << c.name;
    }
}

TEST_F(Stairs, PlanAsStoredData) {
    // A refusal is stored as its error alone, so a reader must check the error before using the
    // other keys.
    EXPECT_EQ(ClimbPlan::refused(DOOR).to_value().dump(), R"({"error":"Approchez-vous de la porte."})");
    // Outdoors is written as level 0 with slot -1.
    const ClimbPlan home{"", 0, -1, {100.5, 82}};
    EXPECT_EQ(home.to_value().dump(), R"({"error":"","level":0,"slot":-1,"position":[100.5,82.0]})");
}

// Answers for the view: one blocked spot, and what was asked last.
class OneBlockedSpot : public HousingViewQueries {
public:
    explicit OneBlockedSpot(std::optional<Vec2> spot) : _spot(spot) {}
    // Only the point decides the answer; level and slot are recorded so that a test can check them
    // separately.
    bool blocked(Vec2 point, int64_t level, int64_t slot) const override {
        asked = {point, level, slot};
        return _spot && *_spot == point;
    }
    struct Query {
        Vec2 point;
        int64_t level = 0, slot = 0;
        bool operator==(const Query&) const = default;
    };
    // Mutable because blocked() is const. It stays empty until the first question, which lets a
    // test prove that none was asked.
    mutable std::optional<Query> asked;

private:
    std::optional<Vec2> _spot;
};

TEST_F(Stairs, ClimbRefusesABlockedLanding) {
    const TalvanePlot plot = house_plot();
    const Vec2 stairs_up = at(1, {88, 80});
    const Vec2 landing = at(2, {88, 80});

    const OneBlockedSpot free_view{std::nullopt};
    EXPECT_EQ(TalvaneStairs::climb(plot, free_view, stairs_up, 1, SLOT, {0, 0}, 1),
              (ClimbPlan{"", 2, SLOT, landing}));
    // The question must be about the landing on level 2, not the spot the player leaves.
    EXPECT_EQ(free_view.asked, (OneBlockedSpot::Query{landing, 2, SLOT}));

    const OneBlockedSpot blocked_view{landing};
    EXPECT_EQ(TalvaneStairs::climb(plot, blocked_view, stairs_up, 1, SLOT, {0, 0}, 1).error,
              "Le palier est bloqué.");

    // A refused plan asks the view nothing.
    const OneBlockedSpot unasked{std::nullopt};
    // Expecting level 2 while standing on level 1 makes the plan fail before the landing matters.
    EXPECT_EQ(TalvaneStairs::climb(plot, unasked, stairs_up, 1, SLOT, {0, 0}, 2).error, CHANGED);
    EXPECT_FALSE(unasked.asked);
}

TEST(LineOfSight, WallsAndClosedDoorsOfTheOlderLayers) {
    TalvanePlot plot;
    plot.slot = SLOT;
    // Sight lines are measured from the plot's origin on upper levels too, unlike the stair
    // points, which use each level's own origin.
    const Vec2 o = TalvanePlot::origin(SLOT);

    // A current plot has no walls: every level that exists is open.
    for (int level : {0, 1, 2, 3})
        EXPECT_TRUE(TalvaneInteraction::line_open(plot, o, o + Vec2(150, 150), level));
    for (int level : {-1, 4}) EXPECT_FALSE(TalvaneInteraction::line_open(plot, o, o + Vec2(1, 1), level));

    // On level 1: a wall on top of cell (3, 4), its middle at (56, 64); a
    // closed door left of cell (5, 2), its middle at (80, 40); an open door.
    plot.upper_edges.set("h:3,4", LegacyEdge{"wall", false, {}});
    plot.upper_edges.set("v:5,2", LegacyEdge{"door", false, {}});
    plot.upper_edges.set("h:8,8", LegacyEdge{"door", true, {}});

    // A line's end counts as touching a wall but its start does not: ending at y 64 is blocked,
    // starting there is open. The wall's own end is part of it, so x 64 is blocked and 64.01
    // passes. The slanting line reaches y 64 at x 56, the wall's middle.
    const struct {
        const char* name;
        Vec2 from, to;
        int level;
        std::string ignored;
        bool open;
    } cases[] = {
        {"through the wall's middle", {56, 56}, {56, 72}, 1, "", false},
        {"through the wall, either way", {56, 72}, {56, 56}, 1, "", false},
        {"the wall ignored", {56, 56}, {56, 72}, 1, "h:3,4", true},
        {"the wall on another level", {56, 56}, {56, 72}, 0, "", true},
        {"through the wall's end", {64, 56}, {64, 72}, 1, "", false},
        {"past the wall's end", {64.01, 56}, {64.01, 72}, 1, "", true},
        {"slanting through the wall", {40, 56}, {72, 72}, 1, "", false},
        {"along the wall's line", {40, 64}, {72, 64}, 1, "", true},
        {"stopping short of the wall", {56, 56}, {56, 63.9}, 1, "", true},
        {"reaching the wall's line", {56, 56}, {56, 64}, 1, "", false},
        {"starting on the wall's line", {56, 64}, {56, 72}, 1, "", true},
        {"through the closed door", {72, 40}, {88, 40}, 1, "", false},
        {"through the open door", {136, 120}, {136, 136}, 1, "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TalvaneInteraction::line_open(plot, o + c.from, o + c.to, c.level, c.ignored), c.open)
            << c.name;
}

}  // namespace
