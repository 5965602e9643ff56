/*
 * Checks how the ocean is divided into island slots and how boats move between them, against exact
 * points and rectangles. Slots 0 to 15 are player islands on fixed cells, with ground that can be
 * edited; 16 to 19 are wild islands whose cell and ground both follow a seed. Seeds and edits are
 * static state, so the fixture resets them around each test. The boat tests rest on the same
 * state, because water is decided by an island's current ground, edits included.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/vfs/game_data.h"
#include "world/talvane_island.h"
#include "world/talvane_island_gen.h"
#include "world/talvane_sea.h"

namespace {

using Island = TalvaneIsland;

// Game data is mounted once for the suite, but island state is reset around each test, or changed
// seeds and stored land would carry over into the next.
class IslandSlots : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(GameData::mount_base(), ""); }
    void SetUp() override { Island::reset(); }
    void TearDown() override { Island::reset(); }
};

// A cell owns its top and left edges but not its bottom and right ones. Cell (2, 0) spans x -160
// to 480 and y -800 to -160, so (-160, -800) is slot 0 while (-160, -160) is the hub block's.
TEST_F(IslandSlots, SlotUnderAPoint) {
    struct Case {
        std::string what;
        Vec2 point;
        int slot;
    };
    const std::vector<Case> cases{
        {"the hub block", {0, 0}, -1},
        {"the hub block's sea", {-160, -160}, -1},
        {"top-left corner of cell (2, 0)", {-160, -800}, 0},
        {"last pixel of cell (2, 0)", {479.5, -160.5}, 0},
        {"a strip between rows", {-500, -100}, -1},
        {"the ocean's right edge", {3040, 0}, -1},
        {"the ocean's top-left corner, a wild cell", {-2080, -1440}, -1},
        {"slot 16's cell (2, -1)", {0, -1000}, 16},
        {"slot 19's cell (5, 3)", {1800, 1500}, 19},
        {"slot 15's cell (5, 2)", {1800, 900}, 15},
        {"slot 10's cell (0, 1), left of the hub", {-1000, 300}, 10},
        {"no point", Vec2::no_point(), -1},
    };
    for (const Case& c : cases) EXPECT_EQ(Island::slot_at(c.point), c.slot) << c.what;
}

// The island square lies 96 px inside its 640 px cell: -160 + 96 = -64, -800 + 96 = -704, 640 - 2
// * 96 = 448.
TEST_F(IslandSlots, CellsAndSquares) {
    EXPECT_EQ(Island::rect(0), Rect2(-64, -704, 448, 448));
    EXPECT_EQ(Island::cell_rect(3), Rect2(480, 800, 640, 640));
    // Slots out of range still give a cell: -1 gets slot 0's, and 25 gets that of slot 15, the
    // last player slot, not of wild slot 19.
    EXPECT_EQ(Island::cell_of(-1), Vec2i(2, 0));
    EXPECT_EQ(Island::cell_of(25), Vec2i(5, 2));
    EXPECT_EQ(Island::plot_origin(0), Vec2(-64 + 96, -704 + 80));
    EXPECT_EQ(Island::dock(0), Vec2(-64 + 224, -704 + 40));
    // Every island square sits inside the ocean and off the hub block.
    for (int slot = 0; slot < Island::TOTAL; ++slot) {
        const Rect2 square = Island::rect(slot);
        EXPECT_TRUE(Island::OCEAN.encloses(square)) << slot;
        EXPECT_FALSE(Island::HUB_BLOCK.intersects(square)) << slot;
        EXPECT_EQ(Island::slot_at(square.center()), slot) << slot;
    }
}

TEST_F(IslandSlots, WildIslandsMoveWithTheirSeeds) {
    struct Case {
        int slot;
        int64_t seed;
        Vec2i cell;
    };
    const std::vector<Case> cases{
        // The starting seeds 1, 2, 3 and 4.
        {16, 1, {2, -1}},
        {17, 2, {3, -1}},
        {18, 3, {2, 3}},
        {19, 4, {5, 3}},
        {16, 0, {-1, -1}},
        {16, 2147483647, {-1, -1}},
        // A seed from a bad state still picks a candidate, counting the
        // remainder from below zero.
        {16, -1, {1, -1}},
    };
    for (const Case& c : cases) {
        // Seeds are indexed from the first wild slot, so 16 writes entry 0. Later cases overwrite
        // earlier ones, hence the check right away.
        Island::wild_seeds()[c.slot - Island::COUNT] = c.seed;
        EXPECT_EQ(Island::cell_of(c.slot), c.cell) << c.slot << " seed " << c.seed;
    }
    Island::reset();
    EXPECT_EQ(Island::wild_seeds(), (std::array<int64_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(Island::wild_featured(), 0);

    // The ground follows the seed, and the island square its cell.
    const IslandGrid before = Island::grid(17);
    EXPECT_EQ(before, TalvaneIslandGen::classes(2, false));
    // Entry 1 belongs to slot 17. Its ground and its cell must change together, with rect and
    // slot_at agreeing on the new place.
    Island::wild_seeds()[1] = 77;
    EXPECT_EQ(Island::grid(17), TalvaneIslandGen::classes(77, false));
    EXPECT_EQ(Island::slot_at(Island::rect(17).center()), 17);
    EXPECT_EQ(Island::slot_at(Vec2(480, -1440)), -1);  // its old cell (3, -1) is empty now
}

// The default reach is 34 px, limit included, and the second argument widens it: 40 px is too far
// by default but within 34 + 12 = 46.
TEST_F(IslandSlots, DocksAndArrivals) {
    const Vec2 hub = Island::HUB_DOCK();
    EXPECT_EQ(Island::dock_near(hub + Vec2(40, 0)), Island::NO_DOCK);
    EXPECT_EQ(Island::dock_near(hub + Vec2(40, 0), 12.0), Island::HUB);
    EXPECT_EQ(Island::dock_near(hub + Vec2(0, 34)), Island::HUB);
    const Vec2 dock = Island::dock(4);
    EXPECT_EQ(Island::dock_near(dock + Vec2(0, 34)), 4);
    EXPECT_EQ(Island::dock_near(dock + Vec2(0, 34.5)), Island::NO_DOCK);
    EXPECT_EQ(Island::dock_near(Vec2(-500, -100)), Island::NO_DOCK);
    EXPECT_EQ(Island::arrival(-2), hub);
    EXPECT_EQ(Island::arrival(-1), hub);
    EXPECT_EQ(Island::arrival(7), Island::dock(7));
    EXPECT_EQ(Island::arrival(18), Island::dock(18));
}

TEST_F(IslandSlots, LandingMessages) {
    struct Case {
        int destination;
        int own;
        std::string text;
    };
    const std::string hub = "Retour au bourg de Talvane, le HUB de toutes et tous.";
    const std::string home =
        "Bienvenue sur votre île ! Construisez, cultivez et installez-vous comme vous le souhaitez.";
    const std::string wild = "Terre en vue ! Une île sauvage : bois, filons, un coffre… et ses gardiens.";
    const std::string other = "Vous accostez sur une île voisine. Soyez le bienvenu !";
    // The hub is decided before ownership: with destination and own both -1 the text is the hub's,
    // not the home one. A wild slot gets its own text, and with own -1 even slot 0 is a
    // neighbour's.
    const std::vector<Case> cases{
        {-1, -1, hub}, {-2, 3, hub}, {3, 3, home}, {17, 3, wild}, {5, 3, other}, {0, -1, other},
    };
    for (const Case& c : cases) EXPECT_EQ(Island::arrival_message(c.destination, c.own), c.text) << c.destination;
}

// Player slots use a fixed seed and the personal shape; wild slots use their current seed, 1 for
// slot 16 after a reset.
TEST_F(IslandSlots, GroundOfEachKindOfSlot) {
    EXPECT_EQ(Island::base_grid(2), TalvaneIslandGen::classes(Island::player_seed(2), true));
    EXPECT_EQ(Island::grid(2), Island::base_grid(2));
    EXPECT_EQ(Island::base_grid(16), TalvaneIslandGen::classes(1, false));
    for (int slot : {-1, -2, 20, 1000}) {
        EXPECT_EQ(Island::base_grid(slot), TalvaneIslandGen::all_sea()) << slot;
        EXPECT_EQ(Island::grid(slot), TalvaneIslandGen::all_sea()) << slot;
    }
}

TEST_F(IslandSlots, StoredLandEditsShapeTheGround) {
    const IslandGrid base = Island::base_grid(1);
    const PlotLand edits{{"1,12", "land"}, {"0,12", "bridge"}};
    ASSERT_EQ(TalvaneIslandGen::class_at(base, 1, 12), TalvaneIslandGen::SEA);

    // Previewing stores nothing.
    const IslandGrid preview = Island::grid_with(1, edits);
    EXPECT_EQ(TalvaneIslandGen::class_at(preview, 1, 12), TalvaneIslandGen::GRASS);
    EXPECT_EQ(Island::grid(1), base);
    EXPECT_EQ(Island::land_version(1), 0);

    // The result tells whether the stored edits changed, and the version rises only then: three
    // calls leave it at 1.
    EXPECT_TRUE(Island::set_land(1, edits));
    EXPECT_FALSE(Island::set_land(1, edits));
    // The same edits made in another order are no change either.
    EXPECT_FALSE(Island::set_land(1, PlotLand{{"0,12", "bridge"}, {"1,12", "land"}}));
    EXPECT_EQ(Island::land_version(1), 1);
    EXPECT_EQ(Island::grid(1), preview);
    EXPECT_EQ(Island::land(1), edits);

    // Clearing them gives the base back; other slots never moved.
    EXPECT_TRUE(Island::set_land(1, {}));
    // Clearing counts as a change too, so the version moves on to 2 although the ground is the
    // base again.
    EXPECT_EQ(Island::land_version(1), 2);
    EXPECT_EQ(Island::grid(1), base);
    EXPECT_EQ(Island::land_version(2), 0);
    EXPECT_FALSE(Island::set_land(2, {}));

    // Wild islands and slots outside the ocean keep no edits.
    EXPECT_FALSE(Island::set_land(16, edits));
    EXPECT_FALSE(Island::set_land(-1, edits));
    EXPECT_TRUE(Island::land(16).empty());
}

TEST_F(IslandSlots, OpenWaterAroundTheIslands) {
    const Vec2 corner = Island::rect(0).position;
    struct Case {
        std::string what;
        Vec2 point;
        bool water;
    };
    // Offsets are from slot 0's square: (8, 8) is the middle of grid cell (0, 0), and (104, 88) is
    // 8 px into the plot, which starts at (96, 80).
    const std::vector<Case> cases{
        {"past the ocean's right edge", {3040, 0}, false},
        {"past the ocean's left edge", {-2080.5, 0}, false},
        {"the hub block beside the hub", {-100, 300}, true},
        {"the margin around an island square", corner - Vec2(5, 5), true},
        {"a sea cell of the square", corner + Vec2(8, 8), true},
        {"the plot's grass", corner + Vec2(104, 88), false},
        {"a strip between rows", {-500, -100}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(TalvaneSea::water(c.point), c.water) << c.what;

    // The island's current ground decides: added land is no longer water.
    const Vec2 cell_3_10 = corner + Vec2(3 * 16 + 8, 10 * 16 + 8);
    EXPECT_TRUE(TalvaneSea::water(cell_3_10));
    ASSERT_TRUE(Island::set_land(0, {{"3,10", "land"}}));
    EXPECT_FALSE(TalvaneSea::water(cell_3_10));
}

TEST_F(IslandSlots, BoatSlidesAlongTheCoast) {
    // Slot 0's cell (3, 10) is sea with grass just east of it, at column 4.
    const Vec2 start = Island::rect(0).position + Vec2(51, 168);
    ASSERT_TRUE(TalvaneSea::navigable(start));
    EXPECT_EQ(TalvaneSea::step(start, {0, 0}), start);
    // The cell ends at x = 64. Ten pixels east would put the boat's point at 61, still over sea,
    // yet that part is refused: the boat needs clear water around its point. The y part is kept,
    // so it slides.
    EXPECT_EQ(TalvaneSea::step(start, {10, 10}), start + Vec2(0, 10));
    EXPECT_EQ(TalvaneSea::step(start, {-10, 10}), start + Vec2(-10, 10));
    // Grid cell (12, 12) is plot grass; a boat that starts on land stays put.
    const Vec2 ashore = Island::rect(0).position + Vec2(200, 200);
    EXPECT_EQ(TalvaneSea::step(ashore, {3, 4}), ashore);
}

TEST_F(IslandSlots, BoatsLeaveAndMeetTheDocks) {
    for (int slot : {0, 9, 16}) {
        const Vec2 dock = Island::dock(slot);
        const Vec2 launch = TalvaneSea::launch_point(slot);
        // Stops if no launch point was found, as the distances below would mean nothing.
        ASSERT_TRUE(launch.is_finite()) << slot;
        EXPECT_TRUE(TalvaneSea::navigable(launch)) << slot;
        EXPECT_GE(launch.distance_to(dock), 15.0) << slot;
        EXPECT_LE(launch.distance_to(dock), 109.0) << slot;
        EXPECT_EQ(launch, Vec2(std::round(launch.x), std::round(launch.y))) << slot;

        // Straight above the dock, since y grows downwards, and close enough for a boat stopping
        // there to dock.
        const Vec2 approach = TalvaneSea::approach_point(slot);
        EXPECT_TRUE(TalvaneSea::navigable(approach)) << slot;
        EXPECT_EQ(approach.x, dock.x) << slot;
        EXPECT_GE(dock.y - approach.y, 12.0) << slot;
        EXPECT_LE(dock.y - approach.y, 110.0) << slot;
        EXPECT_EQ(TalvaneSea::dock_in_reach(approach), slot) << slot;
    }
    const Vec2 hub = Island::HUB_DOCK();
    // A boat docks from up to 56 px, limit included, against dock_near's default of 34.
    EXPECT_EQ(TalvaneSea::dock_in_reach(hub + Vec2(0, 56)), Island::HUB);
    EXPECT_EQ(TalvaneSea::dock_in_reach(hub + Vec2(0, 56.5)), Island::NO_DOCK);
    EXPECT_EQ(TalvaneSea::dock_in_reach(Island::dock(7) + Vec2(50, 0)), 7);
}

}  // namespace
