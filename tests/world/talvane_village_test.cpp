// The village's residents and walkers: places from the hub map, routes and
// where a walker is at a given Unix time.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "data/talvane_catalog.h"
#include "engine/vfs/game_data.h"
#include "world/talvane_village.h"
#include "world/talvane_world_context.h"

namespace {

using Pose = TalvaneVillage::Pose;

// Times and speeds that yield no usable distance; walker_at must catch them instead of passing
// them on into a position.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
// Headings are unit vectors, and the y axis grows downward, so DOWN is +y.
const Vec2 RIGHT{1, 0};
const Vec2 LEFT{-1, 0};
const Vec2 DOWN{0, 1};
const Vec2 UP{0, -1};

// 100 px east, 10 px/s: out in 10 s, back in 10 more.
const std::vector<Vec2> STRAIGHT{{0, 0}, {100, 0}};
// 30 px east, then 40 px south: 70 px in all.
const std::vector<Vec2> BENT{{0, 0}, {30, 0}, {30, 40}};

// One call of walker_at with its expected pose. Speed is in px per second, and the offset is in
// seconds, added to the time.
struct WalkCase {
    const char* why;
    std::vector<Vec2> route;
    double speed;
    double offset;
    double time;
    Pose expected;
};

}  // namespace

// A round is the route out and back, so its length is twice the route's. The distance (time +
// offset) * speed is wrapped into one round, and past the route's length it counts backwards with
// the heading turned round.
TEST(TalvaneVillage, WalkerPlaceFollowsTheClockOutAndBack) {
    // On STRAIGHT a round is 200 px: 10.5 s gives 105, so the walker is at 200 - 105 = 95, facing
    // left. Time -4 with offset 3 gives -10 px, which wraps to 190 and so to 10 on the way back.
    // On BENT, 9 s gives 90 of 140, hence 50 along the route: 30 east and 20 south.
    const WalkCase cases[] = {
        {"at the start of a round", STRAIGHT, 10, 0, 0, {{0, 0}, RIGHT}},
        {"halfway out", STRAIGHT, 10, 0, 5, {{50, 0}, RIGHT}},
        {"the fraction of a second counts", STRAIGHT, 10, 0, 5.25, {{52.5, 0}, RIGHT}},
        {"at the far end it still faces out", STRAIGHT, 10, 0, 10, {{100, 0}, RIGHT}},
        {"just past the far end it has turned", STRAIGHT, 10, 0, 10.5, {{95, 0}, LEFT}},
        {"halfway back", STRAIGHT, 10, 0, 15, {{50, 0}, LEFT}},
        {"back at the start, a new round", STRAIGHT, 10, 0, 20, {{0, 0}, RIGHT}},
        {"the offset shifts it in time", STRAIGHT, 10, 5, 0, {{50, 0}, RIGHT}},
        {"before the epoch: the same round", STRAIGHT, 10, 0, -5, {{50, 0}, LEFT}},
        {"before its offset", STRAIGHT, 10, 3, -4, {{10, 0}, LEFT}},
        {"a Unix time of today", STRAIGHT, 10, 0, 1'700'000'005.0, {{50, 0}, RIGHT}},
        {"on the second segment going out", BENT, 10, 0, 5, {{30, 20}, DOWN}},
        {"exactly at the bend, still on the first", BENT, 10, 0, 3, {{30, 0}, RIGHT}},
        {"on the second segment coming back", BENT, 10, 0, 9, {{30, 20}, UP}},
        {"on the first segment coming back", BENT, 10, 0, 12, {{20, 0}, LEFT}},
        // A time that gives no distance starts the round, never NaN.
        {"NaN time", BENT, 10, 0, NaN, {{0, 0}, RIGHT}},
        {"infinite time", {{0, 0}, {0, 100}}, 10, 0, INF, {{0, 0}, DOWN}},
        {"time before everything", STRAIGHT, 10, 0, -INF, {{0, 0}, RIGHT}},
        {"NaN speed", STRAIGHT, NaN, 0, 5, {{0, 0}, RIGHT}},
        {"a product too large for a double", STRAIGHT, 1e300, 0, 1e300, {{0, 0}, RIGHT}},
        {"standing still", STRAIGHT, 0, 0, 123, {{0, 0}, RIGHT}},
        // Routes with no length.
        {"an empty route", {}, 10, 0, 5, {{0, 0}, RIGHT}},
        {"one point", {{7, 9}}, 10, 0, 5, {{7, 9}, RIGHT}},
        {"the same point twice", {{7, 9}, {7, 9}}, 10, 0, 5, {{7, 9}, RIGHT}},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.why);
        const Pose pose = TalvaneVillage::walker_at(c.route, c.speed, c.offset, c.time);
        EXPECT_NEAR(pose.point.x, c.expected.point.x, 1e-9);
        EXPECT_NEAR(pose.point.y, c.expected.point.y, 1e-9);
        // Compared exactly, unlike the position: a heading must be the clean direction of its
        // segment, with no rounding left from the distance.
        EXPECT_EQ(pose.heading, c.expected.heading);
    }
}

TEST(TalvaneVillage, EveryWalkerOfTheTableStaysOnItsRoute) {
    // Whatever the time, a walker is on a point of its route: the packaged
    // routes, sampled over two hours including fractions of a second.
    for (const TalvaneVillage::Walker& walker : TalvaneVillage::WALKERS()) {
        SCOPED_TRACE(walker.display_name);
        const std::vector<Vec2> points = TalvaneVillage::route(walker.route);
        // With fewer points there would be no segment to measure, and the nearest distance below
        // would stay infinite.
        ASSERT_GE(points.size(), 2u);
        // The step of 37.3 s makes the samples fall on changing fractions of a second and on
        // different places of the round.
        for (double t = 1'700'000'000.0; t < 1'700'007'200.0; t += 37.3) {
            const Pose pose = TalvaneVillage::walker_at(points, walker.speed, walker.offset, t);
            ASSERT_TRUE(pose.point.is_finite());
            EXPECT_NEAR(pose.heading.length(), 1.0, 1e-9);
            double nearest = INF;
            for (std::size_t i = 1; i < points.size(); ++i) {
                const Vec2 a = points[i - 1];
                const Vec2 ab = points[i] - a;
                // Projects the walker onto the line through a and b as a share of the segment,
                // clamped to 0 to 1 so that the closest point can't lie beyond either end. For a =
                // (0, 0), b = (100, 0) and a walker at (50, 0) the share is 0.5.
                const double along = std::clamp((pose.point - a).dot(ab) / ab.length_squared(), 0.0, 1.0);
                nearest = std::min(nearest, pose.point.distance_to(a + ab * along));
            }
            EXPECT_LT(nearest, 1e-6) << "at " << t;
        }
    }
}

namespace {

// Only a fixture hub is mounted, so the packaged map cannot answer for it.
class VillageMap : public ::testing::Test {
protected:
    // The order matters: load the catalog while the packaged data is still mounted, drop that
    // data, mount the fixture, then reset the context so that it doesn't answer with what it read
    // before. May be called twice in one test.
    void mount(const char* fixture) {
        // The catalog loads once per run: never from the fixture alone.
        TalvaneCatalog::ITEMS();
        GameData::shutdown();
        ASSERT_EQ(GameData::mount_package(std::string(TALVANE_FIXTURES_DIR) + "/" + fixture), "");
        TalvaneWorldContext::current().reset();
    }
    // Puts the packaged data back, since the mounts and the context outlive a test and others in
    // the same run read the real hub.
    void TearDown() override {
        GameData::shutdown();
        ASSERT_EQ(GameData::mount_base(), "");
        TalvaneWorldContext::current().reset();
    }
};

}  // namespace

// RESIDENTS() keeps the order of RESIDENT_DEFAULTS(), so one index serves both lists and the table
// below. A marker replaces the place only when its name matches exactly.
TEST_F(VillageMap, ResidentsStandAtTheLastMarkerOfTheirName) {
    mount("village");
    const std::vector<TalvaneVillage::Resident> residents = TalvaneVillage::RESIDENTS();
    const std::vector<TalvaneVillage::Resident>& defaults = TalvaneVillage::RESIDENT_DEFAULTS();
    // Guards the loop, which indexes the five expected rows by resident.
    ASSERT_EQ(residents.size(), 5u);
    struct Expected {
        const char* name;
        Vec2 place;
        const char* why;
    };
    const Expected expected[] = {
        {"Gaspard le forgeron", {986, 454}, "no marker: the built-in place"},
        {"Mila la charpentière", {100, 120}, "its marker"},
        {"Jeanne", {210, 220}, "two markers: the last one"},
        {"Paul le paysan", {372, 512}, "a marker in other letters is not its name"},
        {"Rose", {300, 310}, "its marker"},
    };
    for (std::size_t i = 0; i < residents.size(); ++i) {
        SCOPED_TRACE(expected[i].why);
        EXPECT_EQ(residents[i].display_name, expected[i].name);
        EXPECT_EQ(residents[i].place, expected[i].place);
        // Only the place comes from the map.
        EXPECT_EQ(residents[i].kind, defaults[i].kind);
        EXPECT_EQ(residents[i].lines, defaults[i].lines);
    }
}

// route() has two fallbacks: a missing or empty route becomes the west one, and without that a
// single point, the arrival. walker_at lets a walker with a one-point route stand still there.
TEST_F(VillageMap, RoutesFallBackToTheWestRouteThenToTheArrival) {
    mount("village");
    EXPECT_EQ(TalvaneVillage::route("nord"), (std::vector<Vec2>{{400, 100}, {400, 150}}));
    const std::vector<Vec2> west{{100, 300}, {180, 300}};
    EXPECT_EQ(TalvaneVillage::route("est"), west) << "missing";
    EXPECT_EQ(TalvaneVillage::route("sud"), west) << "a polyline without points";
    // A hub without routes or residents: every resident at home, every
    // walker standing at the arrival point.
    mount("hub");
    EXPECT_EQ(TalvaneVillage::route("nord"), (std::vector<Vec2>{{480, 560}}));
    const std::vector<TalvaneVillage::Resident> residents = TalvaneVillage::RESIDENTS();
    for (std::size_t i = 0; i < residents.size(); ++i) {
        EXPECT_EQ(residents[i].place, TalvaneVillage::RESIDENT_DEFAULTS()[i].place) << residents[i].display_name;
    }
}

// Runs on the packaged hub, where the fallbacks tested above must not be needed.
TEST(TalvaneVillage, PackagedHubNamesEveryResidentAndRoute) {
    TalvaneWorldContext::current().reset();
    const std::vector<TalvaneVillage::Resident> residents = TalvaneVillage::RESIDENTS();
    const std::vector<TalvaneVillage::Resident>& defaults = TalvaneVillage::RESIDENT_DEFAULTS();
    for (std::size_t i = 0; i < residents.size(); ++i) {
        // A place equal to the default counts as a missing marker, so a marker in the map must not
        // sit exactly on the built-in spot.
        EXPECT_NE(residents[i].place, defaults[i].place) << residents[i].display_name << " has no marker";
    }
    // Checked once after the residents and again after the routes, so a failure tells which of the
    // two lookups raised a warning.
    EXPECT_TRUE(TalvaneWorldContext::current().maps.warnings.empty());
    for (const TalvaneVillage::Walker& walker : TalvaneVillage::WALKERS()) {
        // Two points rule out the arrival fallback, which has only one.
        EXPECT_GE(TalvaneVillage::route(walker.route).size(), 2u) << walker.route;
    }
    EXPECT_TRUE(TalvaneWorldContext::current().maps.warnings.empty());
}
