/*
 * Checks boat travel over a shared static world: which points are water, where a boat may move,
 * board and land, and which course leads to a dock. The tests change land through Island and read
 * the result back through Sea, so an edit or a new wild seed must show up in the very next Sea
 * call. Destinations use one numbering throughout: -1 for the hub, then slots 0 to 19, of which 16
 * to 19 are the wild islands. Courses run along a net of straight lanes, so the lane helpers are
 * tested before the whole routes built on them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "world/talvane_island.h"
#include "world/talvane_island_gen.h"
#include "world/talvane_sea.h"

#include "sea_world.h"

namespace {

using Island = TalvaneIsland;
using Sea = TalvaneSea;

// The coordinates written out in these tests hold for this hub alone. Its dock lies at (700, 520),
// which Courses asserts before it relies on it.
class SeaTest : public SeaWorld {
protected:
    SeaTest() : SeaWorld("sea") {}
};

// The same hub with its dock on dry land, and island docks in the middle of
// their islands.
class InlandDocks : public SeaWorld {
protected:
    InlandDocks() : SeaWorld("sea_inland") {}
};

// water() judges the bare point, while navigable() also needs water around it for the hull. The
// cases therefore come as water without room, water with room, and neither; a point that is
// navigable but not water must not occur.
TEST_F(SeaTest, WaterAndHull) {
    // One cell of land added at sea: (5, 1).
    ASSERT_TRUE(Island::set_land(0, {{"5,1", "land"}}));
    struct Case {
        std::string what;
        Vec2 point;
        bool water;
        bool navigable;
    };
    // Cells are 16 px wide, so the added cell (5, 1) covers x from 80 to 96. At x = 72 the boat is
    // 8 px from that land: still water, but no longer room for the hull. The right edge 3040
    // already lies outside the sea area, and a NaN coordinate must fail both checks.
    const std::vector<Case> cases{
        {"left of the sea area", {-2080.5, 0}, false, false},
        {"the sea area's right edge", {3040, 0}, false, false},
        {"inside the right edge, the hull pokes out", {3035, 0}, true, false},
        {"the hub block beside the hub", {-100, 300}, true, true},
        {"dry hub ground", {480, 320}, false, false},
        {"the hub's pond", {160, 160}, true, true},
        {"the hull reaches the pond's shore", {236, 160}, true, false},
        {"an island's margin", local(0, {-30, -30}), true, true},
        {"a sea cell of the square", local(0, {40, 24}), true, true},
        {"the hull reaches an added cell", local(0, {72, 24}), true, false},
        {"an added cell", local(0, {88, 24}), false, false},
        {"the dock's grass", local(0, {224, 40}), false, false},
        {"the cliff face", local(0, {200, 360}), false, false},
        {"a strip between rows", {-500, -100}, true, true},
        {"not a number", {NAN, 0}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sea::water(c.point), c.water) << c.what;
        EXPECT_EQ(Sea::navigable(c.point), c.navigable) << c.what;
    }
}

// step() tries the whole motion first, then one axis at a time, and otherwise stays put. A boat
// pushed diagonally against a shore therefore glides along it instead of sticking.
TEST_F(SeaTest, BoatSlidesAlongTheCoastOrStays) {
    // Land east of the boat at (5, 1) and the island's grass south of it.
    ASSERT_TRUE(Island::set_land(0, {{"5,1", "land"}}));
    // At x = 70 the hull is 10 px from the land at x = 80 and still fits. The 4 px push east in
    // the cases below is what makes it touch.
    const Vec2 start = local(0, {70, 24});
    ASSERT_TRUE(Sea::navigable(start));
    struct Case {
        std::string what;
        Vec2 motion;
        Vec2 end;
    };
    const std::vector<Case> cases{
        {"open water takes the whole motion", {-4, -4}, start + Vec2(-4, -4)},
        {"land east: the y part alone", {4, -4}, start + Vec2(0, -4)},
        {"land south: the x part alone", {-4, 8}, start + Vec2(-4, 0)},
        {"land east and south: no move", {4, 8}, start},
        {"no motion", {0, 0}, start},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(Sea::step(start, c.motion)), shown(c.end)) << c.what;
}

// The launch point is found by trying rings around the dock, from the smallest outwards, and on
// each ring the directions in order, 15 degrees apart. Both the ring order and the direction order
// decide the result.
TEST_F(SeaTest, LaunchAndApproachPoints) {
    // Around an island dock the first hull-sized water on the 16 px ring is
    // the direction i = 16 (240 degrees, up and to the left), rounded; the
    // approach is the first open point 14 px north, clear of the dock's cells.
    for (int slot : {0, 16, 19}) {
        // With the dock at (224, 40) in its island, direction 240 degrees at 16 px gives (-8,
        // -13.86). Rounded to (-8, -14), that leads to (216, 26). The y axis grows downward, so a
        // negative y is up.
        EXPECT_EQ(shown(Sea::launch_point(slot)), shown(local(slot, {216, 26}))) << slot;
        EXPECT_EQ(shown(Sea::approach_point(slot)), shown(Island::dock(slot) - Vec2(0, 14))) << slot;
    }
    // The harbour lies 24 px below the hub dock: no ring up to 28 px reaches
    // it with the whole hull; at 32 px the direction i = 5 (75 degrees) does,
    // before due south.
    EXPECT_EQ(shown(Sea::launch_point(Island::HUB)), shown({708, 551}));
}

// When no ring finds room, launch_point() answers with the no-point value, and embark_error() must
// turn that into a refusal even for someone standing right on the dock.
TEST_F(InlandDocks, DocksWithoutFreeWater) {
    EXPECT_TRUE(Sea::launch_point(Island::HUB).is_no_point());
    EXPECT_EQ(Sea::embark_error(Island::HUB_DOCK(), 0, false), "Pas d'eau libre près du ponton.");

    // Fill every cell around slot 0's inland dock: no approach, no launch.
    PlotLand filled;
    for (int y = 6; y <= 22; ++y) {
        for (int x = 5; x <= 22; ++x) filled.set(std::to_string(x) + "," + std::to_string(y), "land");
    }
    ASSERT_TRUE(Island::set_land(0, filled));
    EXPECT_TRUE(Sea::launch_point(0).is_no_point());
    EXPECT_TRUE(Sea::approach_point(0).is_no_point());
    EXPECT_EQ(Sea::embark_error(Island::dock(0), 0, false), "Pas d'eau libre près du ponton.");
    // No finish to steer toward: no course at all.
    EXPECT_TRUE(Sea::route({-1440, -500}, 0).empty());
    // The hub still has a course although nothing can be launched there. Its finish is a fixed
    // point 40 px below the dock, so it doesn't depend on a search for open water.
    EXPECT_FALSE(Sea::route({-1440, -500}, Island::HUB).empty());
}

// The checks run in a fixed order: already boating, then the floor, then the distance. The first
// case breaks all three and must report the boat; the second stands at the dock, so only the floor
// can be the reason.
TEST_F(SeaTest, BoardingChecks) {
    const Vec2 hub = Island::HUB_DOCK();
    struct Case {
        std::string what;
        Vec2 point;
        int floor;
        bool boating;
        std::string error;
    };
    // Boarding reaches 46 px from the dock, the limit included: 46 passes and 46.5 fails.
    const std::vector<Case> cases{
        {"already boating, upstairs, far away", {0, 0}, 2, true, "Vous êtes déjà dans la barque."},
        {"upstairs at the dock", hub, 1, false, "Sortez d'abord de la maison."},
        {"far from any dock", {300, 300}, 0, false, "Approchez-vous du ponton."},
        {"at the hub dock", hub, 0, false, ""},
        {"34 + 12 px from the hub dock", hub + Vec2(0, 46), 0, false, ""},
        {"just beyond", hub + Vec2(0, 46.5), 0, false, "Approchez-vous du ponton."},
        {"at an island dock", Island::dock(0), 0, false, ""},
        {"north of a wild island's dock", Island::dock(18) - Vec2(0, 40), 0, false, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Sea::embark_error(c.point, c.floor, c.boating), c.error) << c.what;
}

// Here the order is boat, then known destination, then distance, then whether the island may be
// landed on. Each refusal hides the later ones, so the first case, on foot with destination 25,
// reports the missing boat.
TEST_F(SeaTest, LandingChecks) {
    // Slots that can be landed on. Slot 3 and slot 17 are both left out, yet they get different
    // messages because 17 is a wild island.
    const std::vector<int> occupied{0, 16, 18};
    const Vec2 hub = Island::HUB_DOCK();
    struct Case {
        std::string what;
        Vec2 point;
        bool boating;
        int destination;
        std::string error;
    };
    const std::vector<Case> cases{
        {"on foot, unknown place", {0, 0}, false, 25, "Vous n'êtes pas en barque."},
        {"below the hub", hub, true, -2, "Destination inconnue."},
        {"past the last slot", hub, true, 20, "Destination inconnue."},
        {"at the hub dock", hub, true, -1, ""},
        {"56 px from the hub dock", hub + Vec2(0, 56), true, -1, ""},
        {"56.5 px from the hub dock", hub + Vec2(0, 56.5), true, -1, "Approchez-vous du ponton pour accoster."},
        {"at another island's dock", Island::dock(0), true, 3, "Approchez-vous du ponton pour accoster."},
        {"own island", Island::dock(0) - Vec2(0, 14), true, 0, ""},
        {"nobody lives there", Island::dock(3), true, 3, "Personne n'habite cette île : on ne peut pas y accoster."},
        {"a listed wild island", Island::dock(16), true, 16, ""},
        {"a wild island gone", Island::dock(17), true, 17, "Cette île sauvage s'est éloignée : revenez plus tard."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sea::land_error(c.point, c.boating, c.destination, occupied), c.error) << c.what;
    }
}

// The reach is the 56 px of landing, not the 46 px of boarding, with the limit again included.
// Nobody's presence matters here: slot 3 is found although LandingChecks refuses a landing there.
TEST_F(SeaTest, DocksInReach) {
    const Vec2 hub = Island::HUB_DOCK();
    struct Case {
        std::string what;
        Vec2 point;
        int dock;
    };
    // The offset (-40, -30) is 50 px long, so it stays within reach of the wild dock.
    const std::vector<Case> cases{
        {"the hub dock", hub, Island::HUB},
        {"56 px from the hub dock", hub + Vec2(56, 0), Island::HUB},
        {"56.5 px from the hub dock", hub + Vec2(0, 56.5), Island::NO_DOCK},
        {"an island dock", Island::dock(3), 3},
        {"56 px north of it", Island::dock(3) - Vec2(0, 56), 3},
        {"56.5 px north of it", Island::dock(3) - Vec2(0, 56.5), Island::NO_DOCK},
        {"a wild island's dock at its current cell", Island::dock(17) + Vec2(-40, -30), 17},
        {"the open sea", {-2000, 2000}, Island::NO_DOCK},
        {"not a number", {NAN, NAN}, Island::NO_DOCK},
    };
    for (const Case& c : cases) EXPECT_EQ(Sea::dock_in_reach(c.point), c.dock) << c.what;

    // A wild island that moved is reached where it lies now.
    const Vec2 before = Island::dock(16);
    // Not every seed puts the dock on another cell, so seeds are tried until it moves. The bound
    // ends the loop, and the assertion below catches the case where none did.
    for (int64_t seed = 2; seed < 100 && Island::dock(16) == before; ++seed) Island::wild_seeds()[0] = seed;
    ASSERT_NE(shown(Island::dock(16)), shown(before));
    EXPECT_EQ(Sea::dock_in_reach(Island::dock(16)), 16);
    EXPECT_NE(Sea::dock_in_reach(before), 16);
}

// A boat leaves the lanes straight above or below the dock, so the entry keeps the dock's x and
// takes the y of a lane. Islands are entered from the top edge of their cell, the hub from the
// bottom edge of its block at y = 800.
TEST_F(SeaTest, LaneEntries) {
    const Vec2 hub = Island::HUB_DOCK();
    struct Case {
        int destination;
        Vec2 entry;
    };
    const std::vector<Case> cases{
        {-1, {hub.x, 800}},
        {0, {Island::dock(0).x, -800}},     // row 0: the cell's top edge
        {2, {Island::dock(2).x, 800}},      // row 2
        {4, {Island::dock(4).x, -160}},     // the hub's row: the hub block's top lane
        {5, {Island::dock(5).x, -160}},
        {20, Vec2::no_point()},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(Sea::lane_entry(c.destination)), shown(c.entry)) << c.destination;
}

// The hub block spans x from -160 to 1120 and y from -160 to 800. From (480, 300) its top edge is
// 460 px away, the bottom 500 and each side 640, so the top wins. The vertical lane at x = 480
// runs right through the point but is closed there.
TEST_F(SeaTest, NearestLanePoint) {
    struct Case {
        std::string what;
        Vec2 point;
        Vec2 lane;
    };
    const std::vector<Case> cases{
        {"on a lane", {-1440, 300}, {-1440, 300}},
        {"in the hub: never the lane through it", {480, 300}, {480, -160}},
        {"just inside the hub block's left edge", {-150, 300}, {-160, 300}},
        {"beyond the lanes' ends", {-3000, -3000}, {-2080, -1440}},
        {"four at the same distance: the first vertical lane", {-1120, -480}, {-1440, -480}},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(Sea::_nearest_lane_point(c.point)), shown(c.lane)) << c.what;
}

// Running along the block's border is allowed, and only a leg that enters its inside is closed.
// The one from x = -161 to -158 fails because its last 2 px lie past the edge at -160.
TEST_F(SeaTest, LanesAroundTheHubBlock) {
    struct Case {
        std::string what;
        Vec2 a, b;
        bool open;
    };
    const std::vector<Case> cases{
        {"the block's top edge", {-160, -160}, {1120, -160}, true},
        {"the block's left edge", {-160, -160}, {-160, 800}, true},
        {"the block's bottom edge", {480, 800}, {1120, 800}, true},
        {"the lane through the block", {480, -160}, {480, 800}, false},
        {"into the block by one px", {-161, 300}, {-158, 300}, false},
        {"far from the block", {-2080, -1440}, {-1440, -1440}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(Sea::_lane_open(c.a, c.b), c.open) << c.what;
}

// A course holds the nearest lane point, the lane crossings on the way, the lane entry and the
// finish. Crossings stay in the list even where the boat goes straight on, such as (-800, 800) and
// (-160, 800).
TEST_F(SeaTest, Courses) {
    const Vec2 hub = Island::HUB_DOCK();
    ASSERT_EQ(shown(hub), shown({700, 520}));
    const Vec2 hub_finish{700, 560};
    const Vec2 dock0 = Island::dock(0);
    const Vec2 finish0 = dock0 - Vec2(0, 14);
    struct Case {
        std::string what;
        Vec2 from;
        int destination;
        std::vector<Vec2> course;
    };
    // Out of the hub, the right side costs 640 + 960 + 420 = 2020 px to the entry and the left
    // side 640 + 960 + 860 = 2460. A boat less than 24 px aside, between lane and dock, skips the
    // lanes and gets the finish alone.
    const std::vector<Case> cases{
        {"west lane to the hub, along the block's bottom",
         {-1440, 300},
         -1,
         {{-1440, 300}, {-1440, 800}, {-800, 800}, {-160, 800}, {480, 800}, {700, 800}, hub_finish}},
        {"out of the hub, round its right side",
         {480, 300},
         -1,
         {{480, -160}, {1120, -160}, {1120, 800}, {700, 800}, hub_finish}},
        {"just launched at the hub", {708, 551}, -1, {hub_finish}},
        {"west lane to slot 0, in over its top lane",
         {-1440, -500},
         0,
         {{-1440, -500}, {-1440, -800}, {-800, -800}, {-160, -800}, {dock0.x, -800}, finish0}},
        {"between slot 0's lane and dock", {dock0.x + 23, -700}, 0, {finish0}},
        {"24 px aside is not the shortcut", {dock0.x + 24, -700}, 0,
         {{dock0.x + 24, -800}, {dock0.x, -800}, finish0}},
        {"24 px below the finish", {dock0.x, finish0.y + 24}, 0, {finish0}},
        {"not a point", {NAN, 0}, 0, {}},
        {"no such dock", {0, 0}, 20, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(Sea::route(c.from, c.destination)), shown(c.course)) << c.what;
}

// These starts are all away from the shortcut near a dock, so each course must have its full
// shape, whatever the destination.
TEST_F(SeaTest, EveryCourseKeepsToTheLanes) {
    const std::vector<Vec2> starts{{480, 300}, {-2000, 2000}, {3000, -1400}, {900, 1000}, {1300, 532}};
    for (const Vec2 from : starts) {
        for (int destination = -1; destination < Island::TOTAL; ++destination) {
            const std::vector<Vec2> course = Sea::route(from, destination);
            const std::string what = std::to_string(from.x) + "," + std::to_string(from.y) + " to " +
                                     std::to_string(destination);
            // Must stop the test here on failure, because size() - 2 below would wrap around for a
            // shorter course.
            ASSERT_GE(course.size(), 2u) << what;
            const Vec2 finish =
                destination < 0 ? Island::HUB_DOCK() + Vec2(0, 40) : Sea::approach_point(destination);
            EXPECT_EQ(shown(course.front()), shown(Sea::_nearest_lane_point(from))) << what;
            EXPECT_EQ(shown(course.back()), shown(finish)) << what;
            EXPECT_EQ(shown(course[course.size() - 2]), shown(Sea::lane_entry(destination))) << what;
            // The last leg is left out on purpose: it runs from the lane entry to the finish and,
            // at the hub, goes into the block that lanes must avoid.
            for (size_t i = 0; i + 2 < course.size(); ++i) {
                const Vec2 a = course[i], b = course[i + 1];
                EXPECT_TRUE(a.x == b.x || a.y == b.y) << what << " leg " << i;
                EXPECT_TRUE(Sea::_lane_open(a, b)) << what << " leg " << i;
            }
        }
    }
}

// The rules apply in order: hub, own island, wild island, owner's name, slot number plus one.
// Destination -1 with own -1 still reads as the hub, and slot 4 without a name becomes 5.
TEST_F(SeaTest, LandingLabels) {
    struct Case {
        int destination;
        int own;
        std::string owner;
        std::string label;
    };
    const std::vector<Case> cases{
        {-1, -1, "", "Accoster : le bourg"},
        {3, 3, "Léa", "Accoster : votre île"},
        {17, 3, "", "Accoster : île sauvage"},
        {4, 3, "", "Accoster : île de 5"},
        {4, -1, "Élodie", "Accoster : île de Élodie"},
        {0, 3, "", "Accoster : île de 1"},
    };
    for (const Case& c : cases) EXPECT_EQ(Sea::dock_label(c.destination, c.own, c.owner), c.label) << c.destination;
}

// Sea keeps its own copy of the island grids. Each step changes something a stale copy would miss:
// the wild seed, a land edit, and a reset followed by a new edit.
TEST_F(SeaTest, CachedGridsFollowSeedsEditsAndResets) {
    const IslandGrid first_wild = Sea::_grid(16);
    Island::wild_seeds()[0] = 99;
    EXPECT_EQ(Sea::_grid(16), Island::grid(16));
    EXPECT_NE(Sea::_grid(16), first_wild);

    ASSERT_TRUE(Island::set_land(0, {{"1,1", "land"}}));
    EXPECT_EQ(Sea::_grid(0), Island::grid(0));
    // After a reset the first edit is again version 1: the cache must not
    // answer with the edit made before the reset.
    Island::reset();
    ASSERT_TRUE(Island::set_land(0, {{"26,1", "land"}}));
    EXPECT_EQ(Sea::_grid(0), Island::grid(0));
    // The land added at (1, 1) before the reset must be gone, which shows directly that the old
    // grid isn't served.
    EXPECT_EQ(TalvaneIslandGen::class_at(Sea::_grid(0), 1, 1), TalvaneIslandGen::SEA);
}

}  // namespace
