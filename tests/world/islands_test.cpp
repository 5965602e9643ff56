#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/canvas/image.h"
#include "engine/core/det.h"
#include "engine/vfs/game_data.h"
#include "island_test_grids.h"
#include "world/talvane_island.h"
#include "world/talvane_island_gen.h"
#include "world/talvane_island_tiles.h"

namespace {

using Gen = TalvaneIslandGen;
constexpr int N = Gen::TILES;

uint8_t at(const IslandGrid& grid, int x, int y) { return Gen::class_at(grid, x, y); }

// The islands as the packaged game ships them: its model island's markers
// decide the reserved areas, so these tests read the real game data.
class Islands : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(GameData::mount_base(), "");
        TalvaneIslandTiles::clear_atlas();
    }
    void SetUp() override { TalvaneIsland::reset(); }
};

// Players' land edits are stored as cells of these grids: if a digest here
// changes, every island that a player has edited changes shape under the
// edits. That is a save migration, never a fix to make the test pass.
TEST_F(Islands, ShapesAreFrozen) {
    struct Golden {
        std::string name;
        IslandGrid grid;
        uint64_t digest;
    };
    const std::vector<std::pair<int, uint64_t>> slots{
        {0, 0x924c9c52b3c689a2ULL},  {1, 0x7f93606f0d3e8214ULL},  {2, 0xa7fe402ab2d4f903ULL},
        {3, 0xc91c634e4e3a98bbULL},  {4, 0x50b135d87d46be44ULL},  {5, 0xf66c3fdaee84ae86ULL},
        {6, 0x04854b1ad7f90891ULL},  {7, 0x306ef9ff4dc58c3eULL},  {8, 0xd8b01510d2625718ULL},
        {9, 0xe2a208ab58cc7c55ULL},  {10, 0x2d84c2a7a7a2d41eULL}, {11, 0xa587ea19b1df9a98ULL},
        {12, 0x58cd370fb6cff81fULL}, {13, 0x4a50bc400700113eULL}, {14, 0xfbca3e9ef689808cULL},
        {15, 0x3e57cbc80193fb31ULL},
    };
    const std::vector<std::pair<int64_t, uint64_t>> wild_seeds{
        {0, 0xda124ecffb12d5dfULL},    {1, 0x6c5218960d0990b4ULL},     {2, 0x32bc42da1e56682bULL},
        {3, 0xff4395a24be3ed03ULL},    {4, 0xc48081b471d5fbd0ULL},     {12345, 0xb4f62cf6c5eba1c1ULL},
        {2147483647, 0x7f582f0356c5044aULL},
    };
    std::vector<Golden> goldens;
    for (const auto& [slot, digest] : slots) {
        goldens.push_back({"slot " + std::to_string(slot), TalvaneIsland::base_grid(slot), digest});
    }
    for (const auto& [seed, digest] : wild_seeds) {
        goldens.push_back({"wild seed " + std::to_string(seed), Gen::classes(seed, false), digest});
    }
    for (const Golden& g : goldens) EXPECT_EQ(det::hash_bytes(g.grid), g.digest) << g.name;
}

TEST_F(Islands, EveryShapeKeepsItsAreasAndItsMargins) {
    const Rect2i plot = Gen::plot_cells();
    const Rect2i dock = Gen::dock_cells();
    EXPECT_EQ(plot, Rect2i(4, 4, 14, 17));
    EXPECT_EQ(dock, Rect2i(12, 2, 5, 4));
    struct Island {
        IslandGrid grid;
        bool personal;
        std::string name;
    };
    std::vector<Island> islands;
    for (int slot = 0; slot < TalvaneIsland::COUNT; ++slot) {
        islands.push_back({TalvaneIsland::base_grid(slot), true, "slot " + std::to_string(slot)});
    }
    for (int64_t seed : {1, 2, 3, 4, 99, 4242, 2147483647}) {
        islands.push_back({Gen::classes(seed, false), false, "wild seed " + std::to_string(seed)});
    }
    for (const Island& island : islands) {
        for (int y = 0; y < N; ++y) {
            for (int x = 0; x < N; ++x) {
                const Vec2i cell{x, y};
                const uint8_t c = at(island.grid, x, y);
                if (dock.has_point(cell) || (island.personal && plot.has_point(cell))) {
                    EXPECT_EQ(c, Gen::GRASS) << island.name << " reserved cell " << x << "," << y;
                }
                if (y < 2 || y > 23 || x < 2 || x > 25) {
                    EXPECT_NE(c, Gen::GRASS) << island.name << " margin cell " << x << "," << y;
                }
                EXPECT_TRUE(c == Gen::SEA || c == Gen::GRASS || c == Gen::CLIFF) << island.name;
            }
        }
    }
}

TEST_F(Islands, PersonalAndWildShapesAreCachedApart) {
    const IslandGrid personal = Gen::classes(77, true);
    const IslandGrid wild = Gen::classes(77, false);
    EXPECT_NE(personal, wild);
    EXPECT_EQ(Gen::classes(77, true), personal);
    EXPECT_EQ(personal, Gen::generate(77, true, Gen::plot_cells(), Gen::dock_cells()));
    EXPECT_EQ(wild, Gen::generate(77, false, Gen::plot_cells(), Gen::dock_cells()));
}

TEST_F(Islands, AreasOutsideTheGridAreClipped) {
    // A marker far outside the island, or one whose areas straddle its edge:
    // generation writes only inside the grid and stays an island.
    for (const Vec2 ponton : {Vec2{-4000, -4000}, Vec2{440, 430}, Vec2{-8, 8}, Vec2{1e300, -1e300}}) {
        const IslandGrid grid = Gen::generate(5, true, Gen::plot_cells(ponton), Gen::dock_cells(ponton));
        for (int y = 0; y < N; ++y) {
            for (int x = 0; x < N; ++x) {
                if (y < 2 || y > 23 || x < 2 || x > 25) {
                    EXPECT_NE(at(grid, x, y), Gen::GRASS);
                }
            }
        }
    }
}

TEST_F(Islands, OnlyLandJoinedToTheStartStays) {
    auto mask = [](std::initializer_list<std::string_view> rows) {
        const IslandGrid grid = drawn_grid(rows);
        IslandMask m{};
        for (int i = 0; i < N * N; ++i) m[i] = grid[i] == Gen::GRASS;
        return m;
    };
    // A blob touching the start's land only at a corner goes; a pond inside
    // the land fills up; a start on water keeps nothing.
    const IslandMask land = mask({
        "..........",
        ".####.....",
        ".#..#.....",
        ".####.....",
        ".....##...",
        ".....##...",
    });
    const IslandMask kept = Gen::keep_joined(land, {1, 1});
    const IslandMask expected = mask({
        "..........",
        ".####.....",
        ".####.....",
        ".####.....",
    });
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(Gen::keep_joined(land, {0, 0}), IslandMask{});
}

TEST_F(Islands, CliffsHangUnderLandAtMostTwoCellsTall) {
    struct Case {
        std::string name;
        IslandGrid grid;
        std::vector<std::pair<Vec2i, uint8_t>> expected;
    };
    IslandGrid column = Gen::all_sea();
    column[10 * N + 7] = Gen::GRASS;
    IslandGrid shelf = column;
    shelf[12 * N + 7] = Gen::GRASS;
    IslandGrid top_row = Gen::all_sea();
    top_row[0 * N + 3] = Gen::GRASS;
    const std::vector<Case> cases{
        {"a tall drop", column, {{{7, 11}, Gen::CLIFF}, {{7, 12}, Gen::CLIFF}, {{7, 13}, Gen::SEA}, {{7, 9}, Gen::SEA}}},
        {"land two cells down", shelf, {{{7, 11}, Gen::CLIFF}, {{7, 12}, Gen::GRASS}, {{7, 13}, Gen::CLIFF},
                                        {{7, 14}, Gen::CLIFF}, {{7, 15}, Gen::SEA}}},
        {"the top row", top_row, {{{3, 1}, Gen::CLIFF}, {{3, 2}, Gen::CLIFF}, {{3, 3}, Gen::SEA}}},
    };
    for (Case c : cases) {
        Gen::add_cliffs(c.grid);
        for (const auto& [cell, code] : c.expected) {
            EXPECT_EQ(at(c.grid, cell.x, cell.y), code) << c.name << " at " << cell.x << "," << cell.y;
        }
    }
}

TEST_F(Islands, LandEditsReshapeTheGround) {
    IslandGrid base = drawn_grid({
        "............",
        "..####......",
        "..####......",
    });
    Gen::add_cliffs(base);
    ASSERT_EQ(at(base, 3, 3), Gen::CLIFF);

    EXPECT_EQ(Gen::compose(base, {}), base);

    // Land in the sea takes grass and a new face below it; the old face
    // under what is now land goes.
    const IslandGrid grown = Gen::compose(base, {{"3,3", "land"}, {"8,1", "land"}});
    EXPECT_EQ(at(grown, 3, 3), Gen::GRASS);
    EXPECT_EQ(at(grown, 3, 4), Gen::CLIFF);
    EXPECT_EQ(at(grown, 3, 5), Gen::CLIFF);
    EXPECT_EQ(at(grown, 3, 6), Gen::SEA);
    EXPECT_EQ(at(grown, 8, 1), Gen::GRASS);
    EXPECT_EQ(at(grown, 8, 2), Gen::CLIFF);

    // A bridge goes on open water only; bridges, like grass, are walkable.
    const IslandGrid bridged = Gen::compose(base, {{"3,3", "bridge"}, {"6,1", "bridge"}, {"2,1", "bridge"}});
    EXPECT_EQ(at(bridged, 3, 3), Gen::CLIFF);
    EXPECT_EQ(at(bridged, 6, 1), Gen::BRIDGE);
    EXPECT_EQ(at(bridged, 2, 1), Gen::GRASS);
    EXPECT_TRUE(Gen::walkable(bridged, {6 * 16 + 3, 16 + 9}));

    // Keys off the grid, malformed keys and other values change nothing.
    const IslandGrid ignored =
        Gen::compose(base, {{"-1,3", "land"}, {"28,0", "land"}, {"3,3", "grass"}, {"03,3", "land"}, {"x", "land"}});
    EXPECT_EQ(ignored, base);
}

TEST_F(Islands, ClassesOutsideTheGridReadAsSea) {
    const IslandGrid grass = filled_grid(Gen::GRASS);
    EXPECT_EQ(at(grass, -1, 5), Gen::SEA);
    EXPECT_EQ(at(grass, 28, 0), Gen::SEA);
    EXPECT_EQ(at(grass, 27, 27), Gen::GRASS);
}

TEST_F(Islands, WalkableFollowsTheCellUnderThePoint) {
    const IslandGrid grid = drawn_grid({"#b=."});
    struct Case {
        Vec2 point;
        bool walkable;
    };
    const std::vector<Case> cases{
        {{0, 0}, true},      {{15.99, 15.99}, true}, {{16, 0}, true},   {{32, 8}, false},
        {{48, 8}, false},    {{-0.5, 4}, false},     {{4, -0.01}, false}, {{448, 0}, false},
        {{Vec2::no_point()}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Gen::walkable(grid, c.point), c.walkable) << c.point.x << "," << c.point.y;
    }
    EXPECT_TRUE(Gen::walkable(filled_grid(Gen::GRASS), {447.9, 447.9}));
}

TEST_F(Islands, SolidsMergeRunsOfTheSameSpan) {
    EXPECT_EQ(Gen::solids(Gen::all_sea()), std::vector<Rect2>{Rect2(0, 0, 448, 448)});
    EXPECT_TRUE(Gen::solids(filled_grid(Gen::GRASS)).empty());
    IslandGrid mixed = filled_grid(Gen::GRASS);
    for (int i = 0; i < N * N; i += 2) mixed[i] = Gen::BRIDGE;
    EXPECT_TRUE(Gen::solids(mixed).empty());

    const IslandGrid grid = drawn_grid(
        {
            "############################",
            "##..########################",
            "##..#.######################",
            "##...==#####################",
        },
        Gen::GRASS);
    const std::vector<Rect2> expected{
        {32, 16, 32, 32},  // columns 2-3, rows 1-2
        {80, 32, 16, 16},  // column 5, row 2
        {32, 48, 80, 16},  // columns 2-6 on row 3: another span, another rectangle
    };
    EXPECT_EQ(Gen::solids(grid), expected);
}

TEST_F(Islands, SpotsLieOnOpenGrassApartFromEachOther) {
    // Exactly two candidates: cells (6, 6) and (6, 7) have grass all round
    // and two rows below.
    const IslandGrid two = drawn_grid({"", "", "", "", "", ".....###", ".....###", ".....###", ".....###",
                                       ".....###"});
    const Vec2 first{104, 106};
    const Vec2 second{104, 122};
    auto as_set = [](const std::vector<Vec2>& points) {
        std::set<std::pair<double, double>> out;
        for (Vec2 p : points) out.insert({p.x, p.y});
        return out;
    };
    const std::set<std::pair<double, double>> both{{first.x, first.y}, {second.x, second.y}};
    EXPECT_EQ(as_set(Gen::spots(two, 9, 3, {}, 0.0)), both);
    // Exactly the spacing apart is not too close; a hair more is.
    EXPECT_EQ(Gen::spots(two, 9, 3, {}, 16.0).size(), 2u);
    EXPECT_EQ(Gen::spots(two, 9, 3, {}, 16.5).size(), 1u);
    EXPECT_EQ(Gen::spots(two, 9, 3, {Rect2(96, 100, 16, 10)}, 0.0), std::vector<Vec2>{second});
    EXPECT_EQ(Gen::spots(two, 9, 3, {}, 10.0, {Vec2{104, 126}}), std::vector<Vec2>{first});
    EXPECT_TRUE(Gen::spots(two, 9, 0, {}, 0.0).empty());
    EXPECT_TRUE(Gen::spots(Gen::all_sea(), 9, 3, {}, 0.0).empty());
    // The same seed gives the same points on every peer.
    const IslandGrid island = TalvaneIsland::base_grid(0);
    const std::vector<Vec2> spots = Gen::spots(island, 31, 6, {}, 30.0);
    EXPECT_EQ(spots.size(), 6u);
    EXPECT_EQ(Gen::spots(island, 31, 6, {}, 30.0), spots);
}

TEST_F(Islands, SpotsStopAfterFourHundredDraws) {
    // Peers place content by these draws: a refused draw counts too, so the
    // cap decides where a crowded island's last pieces land.
    const IslandGrid meadow = filled_grid(Gen::GRASS);
    const int candidates = static_cast<int>(Gen::spots(meadow, 7, 10'000, {}, 0.0).size());
    EXPECT_EQ(candidates, Gen::MAX_SPOT_DRAWS) << "every draw is taken while nothing refuses one";
    EXPECT_EQ(Gen::MAX_SPOT_DRAWS, 400);
    // With the left half refused, only the draws of the first 400 that fell
    // on the right half are kept: 198 of its 338 candidates (13 columns of 26).
    const Rect2 left(0, 0, 14 * 16, 28 * 16);
    const std::vector<Vec2> right = Gen::spots(meadow, 7, 10'000, {left}, 0.0);
    EXPECT_EQ(right.size(), 198u);
    EXPECT_TRUE(std::none_of(right.begin(), right.end(), [&](Vec2 p) { return left.has_point(p); }));
}

TEST(IslandTiles, AutotileCases) {
    struct Case {
        std::string what;
        int key;
        int tile;
        bool in_table;
    };
    const std::vector<Case> cases{
        {"all sea", 0, -1, true},
        {"upper-left coast", 650, 6, true},
        {"sea along the top", 2730, 11, true},
        {"sea along the left", 41610, 25, true},
        {"sea along the right", 166440, 49, true},
        {"all grass", 174762, 51, true},
        {"face under grass", 176127, 67, true},
        {"water under a face", 258048, 96, true},
        {"face over the sea", 262080, 66, true},
        {"all cliff", 262143, 110, true},
        // No grid puts sea right under grass: plain grass is nearest (two
        // corners and a side differ), before any row with a larger key.
        {"sea along the bottom", 174720, 51, false},
        // Nothing is ever drawn for a centre that no row has.
        {"unknown centre", 256, -1, false},
        {"key out of range", 262144, -1, false},
        {"negative key", -1, -1, false},
    };
    const auto& rules = TalvaneIslandTiles::RULES();
    for (const Case& c : cases) {
        const bool listed = std::any_of(rules.begin(), rules.end(), [&](const auto& r) { return r.key == c.key; });
        EXPECT_EQ(listed, c.in_table) << c.what;
        EXPECT_EQ(TalvaneIslandTiles::tile_for(c.key), c.tile) << c.what;
    }
    EXPECT_EQ(TalvaneIslandTiles::nearest_rule(174720), 51);
    EXPECT_TRUE(std::is_sorted(rules.begin(), rules.end(), [](const auto& a, const auto& b) { return a.key < b.key; }));
}

TEST(IslandTiles, EdgesAndBridgesReadAsSea) {
    // The corner cell of an all-grass grid sees sea beyond the grid: an
    // upper-left coast. A bridge beside grass draws like the sea it spans.
    const std::array<int, 784> corner = Gen::tiles(filled_grid(Gen::GRASS));
    EXPECT_EQ(corner[0], 6);
    EXPECT_EQ(corner[N + 1], 51);
    const IslandGrid with_bridge = drawn_grid({"", ".b###", "..###", "..###"});
    const IslandGrid with_sea = drawn_grid({"", "..###", "..###", "..###"});
    EXPECT_EQ(Gen::tiles(with_bridge), Gen::tiles(with_sea));
}

TEST(IslandTiles, EveryRuleNamesADrawnTile) {
    std::set<int> drawn;
    for (const auto& entry : TalvaneIslandTiles::SHAPES()) {
        EXPECT_GE(entry.tile, 1);
        EXPECT_LE(entry.tile, TalvaneIslandTiles::LAST_AUTOTILE);
        EXPECT_TRUE(drawn.insert(entry.tile).second) << "tile " << entry.tile << " twice";
    }
    for (const auto& rule : TalvaneIslandTiles::RULES()) {
        EXPECT_TRUE(rule.tile == -1 || drawn.contains(rule.tile)) << "key " << rule.key;
        // Only open water is left undrawn.
        if (rule.tile == -1) {
            EXPECT_EQ(TalvaneIslandTiles::digits_of(rule.key)[4], Gen::SEA) << "key " << rule.key;
        }
    }
}

TEST_F(Islands, TheAtlasMatchesTheTileList) {
    // The atlas is drawn from the tile list by tools/island_tiles; a list
    // that changed without the picture being drawn again shows up here as a
    // shape on an empty place or paint on a spare one.
    const Image* atlas = TalvaneIslandTiles::atlas();
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->size(), Vec2i(512, 64));
    auto coverage = [&](int tile) {
        const Rect2i r = TalvaneIslandTiles::tile_rect(tile);
        int opaque = 0;
        for (int y = r.position.y; y < r.end().y; ++y) {
            for (int x = r.position.x; x < r.end().x; ++x) opaque += atlas->get_pixel_rgba8(x, y).a > 0;
        }
        return opaque;
    };
    EXPECT_EQ(coverage(TalvaneIslandTiles::SEA), 256);
    std::set<int> used{TalvaneIslandTiles::SEA};
    for (const auto& entry : TalvaneIslandTiles::SHAPES()) used.insert(entry.tile);
    for (int flora : TalvaneIslandTiles::FLORA) {
        used.insert(flora);
        EXPECT_GT(coverage(flora), 0) << "flora " << flora;
        EXPECT_LT(coverage(flora), 256) << "flora " << flora;
    }
    for (const auto& entry : TalvaneIslandTiles::SHAPES()) EXPECT_GT(coverage(entry.tile), 0) << entry.tile;
    for (int tile = 0; tile < TalvaneIslandTiles::COLUMNS * TalvaneIslandTiles::ROWS; ++tile) {
        if (!used.contains(tile)) {
            EXPECT_EQ(coverage(tile), 0) << "spare tile " << tile;
        }
    }
}

TEST_F(Islands, PictureDrawsLandOverSeaAndLeavesOpenWaterClear) {
    const std::optional<Image> sea = Gen::image(Gen::all_sea());
    ASSERT_TRUE(sea);
    EXPECT_EQ(sea->size(), Vec2i(448, 448));
    EXPECT_EQ(*sea, *Image::create(448, 448));

    const IslandGrid island = TalvaneIsland::base_grid(0);
    const std::optional<Image> picture = Gen::image(island);
    ASSERT_TRUE(picture);
    const std::array<int, 784> tiles = Gen::tiles(island);
    const Image* atlas = TalvaneIslandTiles::atlas();
    ASSERT_NE(atlas, nullptr);
    bool flora_seen = false;
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            const int tile = tiles[y * N + x];
            const Rgba8 centre = picture->get_pixel_rgba8(x * 16 + 8, y * 16 + 8);
            if (tile < 0) {
                EXPECT_EQ(centre.a, 0) << x << "," << y;
                continue;
            }
            // A drawn cell has the sea tile under it, so it is opaque.
            EXPECT_EQ(picture->get_pixel_rgba8(x * 16, y * 16 + 15).a, 255) << x << "," << y;
            const Rect2i r = TalvaneIslandTiles::tile_rect(tile);
            for (int py = 0; py < 16 && !flora_seen; ++py) {
                for (int px = 0; px < 16; ++px) {
                    const Rgba8 drawn = picture->get_pixel_rgba8(x * 16 + px, y * 16 + py);
                    if (tile == 51 && drawn != atlas->get_pixel_rgba8(r.position.x + px, r.position.y + py)) {
                        flora_seen = true;
                    }
                }
            }
        }
    }
    EXPECT_TRUE(flora_seen);
    EXPECT_EQ(*Gen::image(island), *picture);
}

}  // namespace
