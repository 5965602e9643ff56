#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "housing/talvane_plot.h"
#include "world/talvane_island.h"

namespace {

// The room table is process-wide: every test starts from a world where no
// plot was registered.
class PlotGeometry : public ::testing::Test {
protected:
    void SetUp() override { TalvanePlot::reset_room_sizes(); }
    void TearDown() override { TalvanePlot::reset_room_sizes(); }
};

TEST_F(PlotGeometry, PlotOriginsFollowTheIslandLayout) {
    struct Case {
        int slot;
        Vec2 origin;
    };
    // Island square corner of the slot's ocean cell plus the plot's tile offset (96, 80).
    const std::vector<Case> cases = {
        {0, {32, -624}},   {1, {672, -624}}, {4, {-608, 176}}, {5, {1312, 176}},
        {12, {-1248, -624}}, {15, {1952, 976}},
        {-1, {32, -624}},  // no slot yet: the nearest player slot
        {25, {1952, 976}},
    };
    for (const Case& c : cases) EXPECT_EQ(TalvanePlot::origin(c.slot), c.origin) << c.slot;

    // The yard and land rules put plot cell (0, 0) on island tile PLOT_TILE.
    const Vec2 tile_offset = TalvanePlot::PLOT_TILE.to_vec2() * 16.0;
    for (int slot = 0; slot < TalvanePlot::SLOT_COUNT; ++slot)
        EXPECT_EQ(TalvanePlot::origin(slot) - TalvaneIsland::rect(slot).position, tile_offset) << slot;
}

TEST_F(PlotGeometry, OutdoorPointsAreMeasuredFromTheOrigin) {
    const Vec2 o = TalvanePlot::origin(3);
    EXPECT_EQ(TalvanePlot::center(3), o + Vec2(80, 80));
    EXPECT_EQ(TalvanePlot::garden_rect(3), Rect2(o.x, o.y + 160, 160, 48));
    EXPECT_EQ(TalvanePlot::garden_cell_center(3, {0, 0}), o + Vec2(8, 168));
    EXPECT_EQ(TalvanePlot::garden_cell_center(3, {9, 2}), o + Vec2(152, 200));

    struct Edge {
        std::string key;
        Vec2 center;  // from the origin
        Rect2 rect;   // from the origin
    };
    const std::vector<Edge> edges = {
        {"h:2,3", {40, 48}, {32, 46, 16, 4}},
        {"v:2,3", {32, 56}, {30, 48, 4, 16}},
        {"h:9,10", {152, 160}, {144, 158, 16, 4}},
        {"v:10,9", {160, 152}, {158, 144, 4, 16}},
    };
    for (const Edge& e : edges) {
        EXPECT_EQ(TalvanePlot::edge_center(3, e.key), o + e.center) << e.key;
        EXPECT_EQ(TalvanePlot::edge_rect(3, e.key), Rect2(o + e.rect.position, e.rect.size)) << e.key;
    }
    for (const std::string key : {"", "2,3", "x:2,3", "h:02,3", "h:2,3,4", "h2,3"}) {
        EXPECT_EQ(TalvanePlot::edge_center(3, key), std::nullopt) << key;
        EXPECT_EQ(TalvanePlot::edge_rect(3, key), std::nullopt) << key;
    }
}

TEST_F(PlotGeometry, InteriorsLieApartBySlotAndLevel) {
    EXPECT_EQ(TalvanePlot::interior_origin(0), Vec2(4096, 64));
    EXPECT_EQ(TalvanePlot::interior_origin(5), Vec2(4096 + 256, 64 + 256));
    EXPECT_EQ(TalvanePlot::interior_origin(15), Vec2(4096 + 768, 64 + 768));
    EXPECT_EQ(TalvanePlot::level_origin(5, 0), TalvanePlot::origin(5));
    EXPECT_EQ(TalvanePlot::level_origin(5, 1), TalvanePlot::interior_origin(5));
    EXPECT_EQ(TalvanePlot::level_origin(5, 3), Vec2(4352 + 2048, 320));

    EXPECT_EQ(TalvanePlot::interior_rect(5), Rect2(4352, 320, 160, 160));
    EXPECT_EQ(TalvanePlot::interior_rect(5, 0), TalvanePlot::interior_rect(5, 1));
    EXPECT_EQ(TalvanePlot::interior_rect(5, 2), Rect2(4352 + 1024, 320, 160, 160));
}

TEST_F(PlotGeometry, InteriorPlaceScansLowerLevelThenLowerSlot) {
    struct Case {
        Vec2 point;
        InteriorPlace place;
    };
    const std::vector<Case> cases = {
        {{4031, 64}, {-1, 0}},    // 65 px left of the interior area
        {{4071, 64}, {-1, 0}},    // just outside slot 0's grown area
        {{4072, 64}, {0, 1}},     // its left edge is inside
        {{4330, 100}, {0, 1}},    // slot 0 and slot 1 overlap: the lower slot
        {{4344, 100}, {1, 1}},    // slot 0's right edge is outside it
        {{5100, 100}, {3, 1}},    // slot 3 of level 1 overlaps slot 0 of level 2
        {{5200, 200}, {0, 2}},
        {{6912 + 100, 832 + 100}, {15, 3}},
        {{4100, 1080}, {-1, 0}},  // below the last row of slots
        {{7160, 100}, {-1, 0}},   // right of the last level
        {{32, -624}, {-1, 0}},    // outdoors on an island
    };
    for (const Case& c : cases) {
        const InteriorPlace found = TalvanePlot::interior_place(c.point);
        EXPECT_EQ(found, c.place) << c.point.x << ", " << c.point.y << " gave " << found.slot << "/" << found.level;
    }
}

TEST_F(PlotGeometry, RoomSizesComeFromTheTableNotFromThePlot) {
    TalvanePlot plot;
    plot.slot = 6;
    plot.extension = 2;
    EXPECT_EQ(TalvanePlot::room_size_of(6), Vec2i(10, 10));

    ASSERT_TRUE(TalvanePlot::record_room_size(6, plot.room_size()));
    EXPECT_EQ(TalvanePlot::room_size_of(6), Vec2i(14, 14));
    EXPECT_EQ(TalvanePlot::interior_rect(6, 3).size, Vec2(224, 224));
    EXPECT_EQ(TalvanePlot::room_size_of(7), Vec2i(10, 10));

    EXPECT_FALSE(TalvanePlot::record_room_size(6, {12, 12}));
    EXPECT_FALSE(TalvanePlot::record_room_size(16, {14, 10}));
    EXPECT_FALSE(TalvanePlot::record_room_size(-1, {14, 10}));
    EXPECT_EQ(TalvanePlot::room_size_of(6), Vec2i(14, 14));
    EXPECT_EQ(TalvanePlot::room_size_of(-1), Vec2i(10, 10));
}

TEST_F(PlotGeometry, StairsCellsAreTheFirstStairsOfAnUpperLevel) {
    TalvanePlot plot;
    plot.furniture[1].set("bed:0,0", FurniturePiece{"bed", 0});
    plot.furniture[1].set("stairs:3,4", FurniturePiece{"stairs", 1});
    plot.furniture[1].set("stairs:7,7", FurniturePiece{"stairs", 0});
    plot.furniture[0].set("stairs:1,1", FurniturePiece{"stairs", 0});
    plot.furniture[2].set("chest:1,1", FurniturePiece{"chest", 0});

    EXPECT_EQ(plot.stairs_cells(1), (std::vector<Vec2i>{{3, 4}, {4, 4}}));
    EXPECT_TRUE(plot.stairs_cells(0).empty());
    EXPECT_TRUE(plot.stairs_cells(2).empty());
    EXPECT_TRUE(plot.stairs_cells(4).empty());
}

}  // namespace
