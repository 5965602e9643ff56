/*
 * Tests where a character may stand in the world and how saved positions from older layouts are
 * moved to the present one. Three separate migrations are covered: from the block of island cells,
 * from the rows of plots, and from an island's earlier plot or unreachable spots. Each case builds
 * a progress record, runs one migration on it in place and compares the resulting point. Points
 * outside the region a migration handles must come back unchanged, so many cases sit right on
 * either side of a border.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "professions/prototype_progress.h"
#include "world/talvane_breach.h"
#include "world/talvane_crypt.h"
#include "world/talvane_island.h"

#include "sea_world.h"

namespace {

using Island = TalvaneIsland;

class Standing : public SeaWorld {
protected:
    Standing() : SeaWorld("sea") {}

    // A housing slot of -1 means the character was saved outdoors; 0 or more names the plot whose
    // house it was in. The migrations treat the two differently even for the same point.
    static PrototypeProgress saved_at(Vec2 position, int64_t housing_slot = -1) {
        PrototypeProgress state;
        state.player_position = position;
        state.player_plot_slot = housing_slot;
        return state;
    }
};

TEST_F(Standing, WhereACharacterMayStand) {
    // Land keys name cells of 16 px, so "1,5" is the cell that holds the local point (24, 88)
    // probed below.
    ASSERT_TRUE(Island::set_land(0, {{"1,5", "bridge"}}));
    const Vec2 crypt = TalvaneCrypt::ORIGIN;
    const Rect2 arena = TalvaneBreach::ARENA;
    struct Case {
        std::string what;
        Vec2 point;
        bool playable;
    };
    // The hub keeps a band 8 px wide along its edges, so x from 8 up to but not including 952 is
    // allowed, and y stops short of 632. The pond counts as playable: this question does not look
    // at hub water. Rectangles include their near edge and exclude their far one, which is why the
    // arena's corner passes and a point at its end does not.
    const std::vector<Case> cases{
        {"the hub, 8 px in from its corner", {8, 8}, true},
        {"the hub's left edge band", {7.5, 300}, false},
        {"the hub, just inside its far edges", {951.5, 631.5}, true},
        {"the hub's right edge band", {952, 300}, false},
        {"the hub's bottom edge band", {480, 632}, false},
        {"the hub's pond", {160, 160}, true},
        {"the arena's corner", arena.position, true},
        {"the arena's far corner", arena.end() - Vec2(0.5, 0.5), true},
        {"just right of the arena", {arena.end().x, 2600}, false},
        {"just left of the arena", {arena.position.x - 0.5, 2600}, false},
        {"the crypt's floor", crypt + Vec2(24, 24), true},
        {"the crypt's rock", crypt + Vec2(4, 4), false},
        {"beside the crypt's room", crypt + Vec2(180, 24), false},
        {"an island's grass", local(0, {200, 200}), true},
        {"an island's sea cell", local(0, {8, 8}), false},
        {"an island's cliff face", local(0, {200, 360}), false},
        {"a bridge", local(0, {24, 88}), true},
        {"an island cell's margin", local(0, {-20, -20}), false},
        {"a strip between rows", {-500, -100}, false},
        {"past the sea", {5000, 0}, false},
        {"not a number", {NAN, 300}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Island::playable(c.point), c.playable) << c.what;
}

// The optional slot and land describe the asker's own record. They replace the stored land for
// that slot alone; for other islands the answer comes from the land set in the world.
TEST_F(Standing, AnIslandIsJudgedWithItsOwnersLand) {
    const Vec2 added = local(0, {24, 24});  // cell (1, 1), at sea
    const PlotLand land{{"1,1", "land"}};
    EXPECT_FALSE(Island::playable(added));
    EXPECT_TRUE(Island::playable(added, 0, land));
    EXPECT_FALSE(Island::playable(added, 3, land));
    EXPECT_FALSE(Island::playable(added, 0, {}));

    // Once the land reaches the world, visitors stand on it too; the owner's
    // record still speaks for its own island.
    ASSERT_TRUE(Island::set_land(0, land));
    EXPECT_TRUE(Island::playable(added));
    EXPECT_TRUE(Island::playable(added, 3, {}));
    EXPECT_FALSE(Island::playable(added, 0, {}));
}

TEST_F(Standing, PositionsFromTheBlockOfIslandCells) {
    const Vec2 hub_dock = Island::HUB_DOCK();
    struct Case {
        std::string what;
        Vec2 saved;
        Vec2 now;
    };
    // The old block runs from (-768, 2048) up to but not including (1792, 5248), in four columns
    // and five rows of 640 px cells. A point keeps its offset within its cell: (72, 2348) is (200,
    // 300) into slot 1, whose cell now starts at (480, -800), giving (680, -500). The fifth row,
    // from y = 4608, has no counterpart, so its points go to the hub's dock.
    const std::vector<Case> cases{
        {"old slot 1, at (200, 300) in its cell", {72, 2348}, {680, -500}},
        {"old slot 0's corner", {-768, 2048}, Island::cell_rect(0).position},
        {"old slot 15", {1162, 3978}, Island::cell_rect(15).position + Vec2(10, 10)},
        {"the wild row", {-668, 4618}, hub_dock},
        {"the wild row's far corner", {1791.5, 5247.5}, hub_dock},
        {"right of the block", {1792, 2100}, {1792, 2100}},
        {"left of the block", {-769, 2100}, {-769, 2100}},
        {"above the block", {0, 2047.5}, {0, 2047.5}},
        {"below the block", {0, 5248}, {0, 5248}},
        {"the old crypt", TalvaneCrypt::OLD_ORIGIN + Vec2(40, 40), TalvaneCrypt::OLD_ORIGIN + Vec2(40, 40)},
        {"the old arena", TalvaneBreach::OLD_ARENA.center(), TalvaneBreach::OLD_ARENA.center()},
        {"the crypt", TalvaneCrypt::ORIGIN + Vec2(24, 24), TalvaneCrypt::ORIGIN + Vec2(24, 24)},
    };
    for (const Case& c : cases) {
        PrototypeProgress state = saved_at(c.saved);
        Island::migrate_ring_position(state);
        EXPECT_EQ(shown(state.player_position), shown(c.now)) << c.what;
    }
}

TEST_F(Standing, PositionsFromThePlotRows) {
    struct Case {
        std::string what;
        Vec2 saved;
        int64_t housing_slot;
        Vec2 now;
    };
    // Old plot 0 began at (64, 720), with 240 px between columns and 224 px between rows, four to
    // a row. Plot 5 thus began at (304, 944), and (310, 950) is (6, 6) into it. A plot also claims
    // 8 px above and to its left, so y = 936 already belongs to plot 4. Indoors the housing slot
    // decides, not the position: slot 8 leaves the point alone although it lies inside plot 5.
    const std::vector<Case> cases{
        {"inside old plot 5", {310, 950}, -1, Island::plot_origin(5) + Vec2(6, 6)},
        {"8 px up and left of old plot 0", {56, 712}, -1, Island::plot_origin(0) - Vec2(8, 8)},
        {"9 px left of old plot 0", {55, 720}, -1, {55, 720}},
        {"old plot 0's garden strip", {64, 935}, -1, Island::plot_origin(0) + Vec2(0, 215)},
        {"below plot 0: plot 4's margin", {64, 936}, -1, Island::plot_origin(4) - Vec2(0, 8)},
        {"between plots 0 and 1", {250, 800}, -1, {250, 800}},
        {"in house 2, wherever", {4200, 100}, 2, Vec2(4200, 100) + Island::plot_origin(2) - Vec2(544, 720)},
        {"in house 8: no such plot", {310, 950}, 8, {310, 950}},
    };
    for (const Case& c : cases) {
        PrototypeProgress state = saved_at(c.saved, c.housing_slot);
        Island::migrate_position(state);
        EXPECT_EQ(shown(state.player_position), shown(c.now)) << c.what;
    }
}

TEST_F(Standing, PositionsOnTheIslands) {
    const Vec2 corner3 = Island::rect(3).position;
    // How far the plot moved within its island. It applies to version 20 records only; the same
    // point at version 21 stays where it is.
    const Vec2 plot_step = Island::PLOT_OFFSET() - Island::OLD_PLOT_OFFSET;
    const Vec2 added = local(0, {24, 24});
    struct Case {
        std::string what;
        Vec2 saved;
        int64_t housing_slot;
        int own_slot;
        PlotLand own_land;
        int64_t version;
        Vec2 now;
    };
    // The old plot's margin starts at x = 40, so 39.5 is left alone. At version 28 an outdoor
    // point at sea goes to that island's dock, but the same point indoors stays. A record's added
    // land helps only on its own slot: with slot 3 the land says nothing about island 0. The wild
    // island and the hub's edge band are not corrected here.
    const std::vector<Case> cases{
        {"the version 20 plot", corner3 + Vec2(58, 40), -1, -1, {}, 20, corner3 + Vec2(58, 40) + plot_step},
        {"its margin", corner3 + Vec2(40, 32), -1, -1, {}, 20, corner3 + Vec2(40, 32) + plot_step},
        {"in a house too", corner3 + Vec2(58, 40), 3, 3, {}, 20, corner3 + Vec2(58, 40) + plot_step},
        {"past its margin", corner3 + Vec2(39.5, 40), 3, 3, {}, 20, corner3 + Vec2(39.5, 40)},
        {"version 21 has no such plot", corner3 + Vec2(58, 40), 3, 3, {}, 21, corner3 + Vec2(58, 40)},
        {"outdoors at sea", local(0, {8, 8}), -1, -1, {}, 28, Island::dock(0)},
        {"indoors, the same point", local(0, {8, 8}), 0, 0, {}, 28, local(0, {8, 8})},
        {"on grass", local(0, {200, 200}), -1, -1, {}, 28, local(0, {200, 200})},
        {"on the record's own added land", added, -1, 0, {{"1,1", "land"}}, 28, added},
        {"a visitor where no land is stored", added, -1, 3, {{"1,1", "land"}}, 28, Island::dock(0)},
        {"a wild island's sea", local(16, {8, 8}), -1, -1, {}, 28, local(16, {8, 8})},
        {"the hub's edge band", {4, 300}, -1, -1, {}, 28, {4, 300}},
    };
    for (const Case& c : cases) {
        PrototypeProgress state = saved_at(c.saved, c.housing_slot);
        state.plot.slot = c.own_slot;
        // The land goes into the record and is never set in the world, so a point on it can be
        // kept only by consulting the record.
        state.plot.land = c.own_land;
        Island::migrate_island_position(state, c.version);
        EXPECT_EQ(shown(state.player_position), shown(c.now)) << c.what;
    }
}

}  // namespace
