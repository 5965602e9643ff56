/*
 * Checks the rules a plot must meet today: the whole plot, its added land, single yard cells, the
 * derived island grid, and which cells can be walked on or reached. The validation and land tables
 * share one runner, which changes a fresh housed plot, compares the exact message and makes sure
 * the check left the plot as it was. An empty message means accepted. Because a rule reports one
 * message, most rows keep everything else valid so that the intended fault is the one that
 * answers. The reach tests pass all their input as arguments and need neither a plot nor the
 * island.
 */
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "housing/talvane_plot.h"
#include "plot_test_plots.h"

namespace {

using plot_test::housed;
using plot_test::put;

struct RuleCase {
    std::string name;
    std::function<void(TalvanePlot&)> change;
    // The full player-facing text, so rewording a message means changing it here too.
    std::string expected;
};

// The rule is a parameter so that the same loop serves the whole-plot check and the land check.
// Each case gets its own plot, so no change leaks into the next.
void run_cases(const std::vector<RuleCase>& cases, const std::function<std::string(const TalvanePlot&)>& rule) {
    for (const RuleCase& c : cases) {
        TalvanePlot plot = housed();
        c.change(plot);
        // Taken after the change and before the rule, so a difference can only come from the check
        // itself.
        const TalvanePlot before = plot;
        EXPECT_EQ(rule(plot), c.expected) << c.name;
        EXPECT_EQ(plot, before) << c.name << ": a check changed the plot";
    }
}

// Benches from wall to wall along row 5 of the ground floor; at `gap_at` a
// plant leaves the next cell open.
void benches_across(TalvanePlot& plot, int gap_at) {
    // A bench is two cells wide, so five of them at x = 0, 2, 4, 6 and 8 fill the ten cells of the
    // smallest room.
    for (int x = 0; x < 10; x += 2) {
        // Only an even value from 0 to 8 ever matches; -1 gives an unbroken row. With 8, the plant
        // takes (8, 5) and (9, 5) stays open as the passage.
        if (x == gap_at) {
            put(plot, 1, "plant", {x, 5});
        } else {
            put(plot, 1, "bench", {x, 5});
        }
    }
}

// Stairs on the ground floor at (1, 1) and (1, 2).
void stairs_up(TalvanePlot& plot, int floors) {
    // Level 1 is the ground floor and each unlocked floor adds one above it, so stairs on level n
    // need at least n floors. Passing 0 gives stairs that lead nowhere.
    plot.floors = floors;
    put(plot, 1, "stairs", {1, 1});
}

// The cases name fixed grass, cliff, sea and dock cells, so the island's shape is looked at before
// each test.
class PlotRules : public ::testing::Test {
protected:
    void SetUp() override { plot_test::expect_island_shape(); }
};

TEST_F(PlotRules, Validation) {
    const std::vector<RuleCase> cases = {
        {"a cabin alone", [](TalvanePlot&) {}, ""},
        {"no house, outdoor furniture", [](TalvanePlot& p) { p.house.reset(); put(p, 0, "plant", {0, 0}); }, ""},
        {"older layer", [](TalvanePlot& p) { p.roofs.set("1,1", {}); }, "Ancienne construction à convertir."},
        {"land before house", [](TalvanePlot& p) { p.land.set("10,10", "land"); }, "Il y a déjà de la terre ici."},
        {"door on the garden", [](TalvanePlot& p) { p.house->cell = {2, 8}; },
         "Posez la maison sur l'herbe de votre île, loin du potager et du ponton."},
        {"house over the sea", [](TalvanePlot& p) { p.house->cell = {-6, -5}; },
         "Posez la maison sur l'herbe de votre île, loin du potager et du ponton."},
        {"indoor furniture without house", [](TalvanePlot& p) { p.house.reset(); put(p, 1, "plant", {0, 0}); },
         "Construisez d'abord une maison pour la meubler."},
        {"level 2 locked", [](TalvanePlot& p) { put(p, 2, "plant", {0, 0}); }, "Débloquez d'abord cet étage."},
        {"level 2 without stairs", [](TalvanePlot& p) { p.floors = 1; put(p, 2, "plant", {0, 0}); },
         "Videz d'abord l'étage : l'escalier y mène."},
        {"animal indoors", [](TalvanePlot& p) { put(p, 1, "chicken", {0, 0}); },
         "Animaux, arbres et rochers restent dehors."},
        {"40 animals outdoors",
         [](TalvanePlot& p) {
             // Forty trees fill rows 5 to 8, below the house and its door cell and above the
             // garden, which starts at row 10.
             for (int i = 0; i < 40; ++i) put(p, 0, "tree", {i % 10, 5 + i / 10});
         },
         ""},
        {"41 animals outdoors",
         [](TalvanePlot& p) {
             // The 41st tree lands on (0, 9), a cell still clear of the garden, so only the count
             // can be refused.
             for (int i = 0; i < 41; ++i) put(p, 0, "tree", {i % 10, 5 + i / 10});
         },
         "Votre île compte déjà 40 animaux, arbres et rochers."},
        {"stairs outdoors", [](TalvanePlot& p) { put(p, 0, "stairs", {0, 0}); }, "L'escalier se pose dans la maison."},
        {"stairs with no floor above", [](TalvanePlot& p) { stairs_up(p, 0); },
         "Débloquez d'abord un étage : l'escalier y mène."},
        {"stairs with one floor above", [](TalvanePlot& p) { stairs_up(p, 1); }, ""},
        {"stairs on the top level",
         [](TalvanePlot& p) {
             // One floor makes level 2 the top. The stairs below are sound, and those on level 2
             // would need a level 3.
             stairs_up(p, 1);
             put(p, 2, "stairs", {5, 5});
         },
         "Débloquez d'abord un étage : l'escalier y mène."},
        {"second stairs",
         [](TalvanePlot& p) {
             // Two floors rule out a missing level above as the reason for the refusal.
             stairs_up(p, 2);
             put(p, 1, "stairs", {6, 1});
         },
         "Un seul escalier par niveau."},
        {"rug under a chair", [](TalvanePlot& p) { put(p, 1, "rug", {0, 0}); put(p, 1, "chair", {1, 1}); }, ""},
        {"two rugs share a cell", [](TalvanePlot& p) { put(p, 1, "rug", {0, 0}); put(p, 1, "rug", {1, 1}); },
         "Deux meubles ne peuvent pas se superposer."},
        {"two benches share a cell", [](TalvanePlot& p) { put(p, 0, "bench", {0, 0}); put(p, 0, "plant", {1, 0}); },
         "Deux meubles ne peuvent pas se superposer."},
        {"outside the yard", [](TalvanePlot& p) { put(p, 0, "plant", {22, 0}); }, "Posez le mobilier sur votre île."},
        {"outside the room", [](TalvanePlot& p) { put(p, 1, "bench", {9, 0}); }, "Posez le mobilier dans la pièce."},
        {"wider room", [](TalvanePlot& p) { p.extension = 1; put(p, 1, "bench", {9, 0}); }, ""},
        {"outdoor piece on the garden", [](TalvanePlot& p) { put(p, 0, "plant", {3, 11}); },
         "Gardez le potager libre de mobilier."},
        {"outdoor piece on the sea", [](TalvanePlot& p) { put(p, 0, "plant", {-6, -5}); },
         "Posez le mobilier sur l'herbe de votre île."},
        {"outdoor piece on the house", [](TalvanePlot& p) { put(p, 0, "plant", {2, 3}); },
         "Gardez la maison et sa porte libres."},
        {"outdoor piece on the door cell", [](TalvanePlot& p) { put(p, 0, "rug", {3, 4}); },
         "Gardez la maison et sa porte libres."},
        {"rug on the entrance", [](TalvanePlot& p) { put(p, 1, "rug", {4, 8}); },
         "Gardez l'entrée de la maison libre."},
        {"bed on the arrival",
         [](TalvanePlot& p) {
             // Stairs arrive on the same cells one level up, here (1, 1) and (1, 2), and a bed
             // there would block them.
             stairs_up(p, 1);
             put(p, 2, "bed", {1, 1});
         },
         "Gardez l'arrivée de l'escalier libre."},
        {"rug on the arrival",
         [](TalvanePlot& p) {
             stairs_up(p, 1);
             // A rug can be walked on, so it may lie where a bed may not.
             put(p, 2, "rug", {1, 1});
         },
         ""},
        {"own stairs on the arrival",
         [](TalvanePlot& p) {
             // The second floor gives the upper stairs somewhere to lead; a stairwell may then
             // continue straight up on the same cells.
             stairs_up(p, 2);
             put(p, 2, "stairs", {1, 1});
         },
         ""},
        {"benches cut the room", [](TalvanePlot& p) { benches_across(p, -1); },
         "Gardez un passage libre depuis la porte."},
        {"benches with a gap", [](TalvanePlot& p) { benches_across(p, 8); }, ""},
        {"arrival shut in",
         [](TalvanePlot& p) {
             stairs_up(p, 1);
             // These are the six side neighbours of the two arrival cells. The corners can stay
             // open, since a walk does not go diagonally.
             for (Vec2i cell : {Vec2i{0, 1}, Vec2i{0, 2}, Vec2i{2, 1}, Vec2i{2, 2}, Vec2i{1, 0}, Vec2i{1, 3}}) {
                 put(p, 2, "plant", cell);
             }
         },
         "Gardez un passage libre depuis l'escalier."},
    };
    run_cases(cases, [](const TalvanePlot& plot) { return plot.validation_error(); });
}

TEST_F(PlotRules, LevelsHoldAtMostTwoHundredPieces) {
    // Every outdoor cell that may hold a piece, until there are enough.
    TalvanePlot plot = housed();
    // The house's four cells and the cell before its door. They are left out by hand, because the
    // loop asks only about the ground, while a piece on the house is refused by the full check.
    const std::set<Vec2i> house{{2, 2}, {3, 2}, {2, 3}, {3, 3}, {3, 4}};
    std::vector<Vec2i> free;
    // The yard reaches past the plot's own cells, into negative coordinates too. Its end is
    // exclusive.
    for (int y = TalvanePlot::YARD.position.y; y < TalvanePlot::YARD.end().y; ++y) {
        for (int x = TalvanePlot::YARD.position.x; x < TalvanePlot::YARD.end().x; ++x) {
            if (plot.yard_error({x, y}).empty() && house.count({x, y}) == 0) free.push_back({x, y});
        }
    }
    // Has to stop the test rather than just record a failure, as free[200] is read below.
    ASSERT_GT(free.size(), 201u);
    // Torches do not count toward the limit of 40 animals, trees and rocks, so the level's own
    // limit of 200 is what gets tested.
    for (int i = 0; i < 200; ++i) put(plot, 0, "torch", free[static_cast<std::size_t>(i)]);
    EXPECT_EQ(plot.validation_error(), "");
    // The next cell is free and valid as well; the number of pieces is the only thing that
    // changed.
    put(plot, 0, "torch", free[200]);
    EXPECT_EQ(plot.validation_error(), "Ce niveau compte déjà 200 meubles.");
}

TEST_F(PlotRules, Land) {
    const auto land = [](std::vector<std::pair<std::string, std::string>> tiles) {
        // Captures the list by value: the closure is stored in the table and runs after the
        // helper's argument is gone.
        return [tiles](TalvanePlot& p) {
            // Tiles go in as listed, so the case with two faults puts (10, 10) in ahead of (0, 0).
            for (const auto& [tile, kind] : tiles) p.land.set(tile, kind);
        };
    };
    // Keys are island tiles, not plot cells. Joining is judged over all the tiles together: (25,
    // 13) is listed first, yet it is accepted because (25, 12) and (24, 12) link it to the grass.
    const std::vector<RuleCase> cases = {
        {"none", [](TalvanePlot&) {}, ""},
        {"land beside grass", land({{"24,12", "land"}}), ""},
        {"land on a cliff", land({{"23,17", "land"}}), ""},
        {"bridge on a cliff", land({{"23,17", "bridge"}}), "Le pont se pose sur l'eau."},
        {"land on grass", land({{"10,10", "land"}}), "Il y a déjà de la terre ici."},
        {"land out at sea", land({{"25,12", "land"}}), "Reliez la terre ou le pont à votre île."},
        {"land joined by a bridge", land({{"25,12", "land"}, {"24,12", "bridge"}}), ""},
        {"joined in any order", land({{"25,13", "land"}, {"25,12", "land"}, {"24,12", "land"}}), ""},
        {"left edge", land({{"0,12", "land"}}), "Restez dans les eaux de votre île."},
        {"right edge", land({{"27,12", "land"}}), "Restez dans les eaux de votre île."},
        {"top edge", land({{"20,1", "land"}}), "Restez dans les eaux de votre île."},
        {"bottom edge", land({{"15,27", "land"}}), "Restez dans les eaux de votre île."},
        {"dock lane, left", land({{"12,2", "land"}}), "Gardez l'accès du ponton dégagé pour les barques."},
        {"dock lane, right", land({{"16,3", "land"}}), "Gardez l'accès du ponton dégagé pour les barques."},
        {"first of two faults wins", land({{"10,10", "land"}, {"0,0", "land"}}), "Il y a déjà de la terre ici."},
        {"no slot", [](TalvanePlot& p) { p.slot = -1; p.land.set("24,12", "land"); }, "Aucune parcelle attribuée."},
        {"too much land",
         [](TalvanePlot& p) {
             // The inclusive bound sets one tile too many. Tile (24, 0) also lies in the forbidden
             // top edge, so the expected message shows that the count is judged before the
             // position of a tile.
             for (int i = 0; i <= TalvanePlot::MAX_LAND; ++i) p.land.set("24," + std::to_string(i), "land");
         },
         "Votre île ne peut pas grandir davantage."},
    };
    run_cases(cases, [](const TalvanePlot& plot) { return plot.land_error(); });
}

TEST_F(PlotRules, Yard) {
    struct Case {
        std::string name;
        Vec2i cell;
        std::string land;  // "land" or "bridge" on tile (24, 12), cell (18, 7)
        std::string expected;
    };
    const std::string not_grass = "Posez le mobilier sur l'herbe de votre île.";
    // Adding (6, 5) turns a cell into its tile: the cliff cell (17, 12) is tile (23, 17), the one
    // used in the land cases. Cell (-40, 0) gives a negative tile column, which must be answered
    // as not grass rather than looked up.
    const std::vector<Case> cases = {
        {"plot cell", {0, 0}, "", ""},
        {"grass beside the plot", {-2, 0}, "", ""},
        {"garden", {3, 11}, "", "Gardez le potager libre de mobilier."},
        {"garden's last cell", {9, 12}, "", "Gardez le potager libre de mobilier."},
        {"below the garden", {3, 13}, "", ""},
        {"sea", {-6, -5}, "", not_grass},
        {"cliff", {17, 12}, "", not_grass},
        {"off the island grid", {-40, 0}, "", not_grass},
        {"next to the dock", {7, -3}, "", "Gardez le ponton dégagé."},
        {"near the dock", {7, -2}, "", "Gardez le ponton dégagé."},
        {"clear of the dock", {7, -1}, "", ""},
        {"sea before land", {18, 7}, "", not_grass},
        {"added land", {18, 7}, "land", ""},
        {"bridge", {18, 7}, "bridge", not_grass},
    };
    for (const Case& c : cases) {
        TalvanePlot plot = housed();
        // An empty kind means no added tile at all, leaving the sea as it was.
        if (!c.land.empty()) plot.land.set("24,12", c.land);
        EXPECT_EQ(plot.yard_error(c.cell), c.expected) << c.name;
    }
    // Without a slot there is no island to judge against, so a cell gets its own message and the
    // grid comes back empty.
    TalvanePlot nowhere;
    EXPECT_EQ(nowhere.yard_error({0, 0}), "Aucune parcelle attribuée.");
    EXPECT_TRUE(nowhere.island_grid().empty());
}

TEST_F(PlotRules, IslandGridFollowsTheLand) {
    TalvanePlot plot = housed();
    // Row by row indexing: y * TILES + x for tile (24, 12). The plot is captured by reference and
    // the grid asked for again at each call, so a grid left over from before a change would show.
    const auto tile = [&plot] { return plot.island_grid()[12 * TalvaneIslandGen::TILES + 24]; };
    EXPECT_EQ(tile(), TalvaneIslandGen::SEA);
    plot.land.set("24,12", "land");
    EXPECT_EQ(tile(), TalvaneIslandGen::GRASS);
    plot.land.set("24,12", "bridge");
    EXPECT_EQ(tile(), TalvaneIslandGen::BRIDGE);
    // Copies must not share a grid: after the copy loses its land it shows sea, while the original
    // still shows its bridge.
    TalvanePlot copy = plot;
    copy.land.clear();
    EXPECT_EQ(copy.island_grid()[12 * TalvaneIslandGen::TILES + 24], TalvaneIslandGen::SEA);
    EXPECT_EQ(tile(), TalvaneIslandGen::BRIDGE);
    // The grid also has to follow a change of slot, with the same land laid on the other island.
    plot.slot = 2;
    const IslandGrid other = TalvaneIsland::grid_with(2, plot.land);
    EXPECT_EQ(plot.island_grid(), std::vector<uint8_t>(other.begin(), other.end()));
}

TEST_F(PlotRules, Walkable) {
    // One unlocked floor, so levels 1 and 2 exist indoors and level 3 does not.
    TalvanePlot plot = housed(1);
    EXPECT_TRUE(plot.walkable(0, {0, 0}));
    EXPECT_FALSE(plot.walkable(0, {3, 11}));
    // The unextended room has 10 x 10 cells, so 9 is the last index and 10 lies outside.
    EXPECT_TRUE(plot.walkable(1, {9, 9}));
    EXPECT_FALSE(plot.walkable(1, {10, 9}));
    EXPECT_TRUE(plot.walkable(2, {0, 0}));
    EXPECT_FALSE(plot.walkable(3, {0, 0}));
    EXPECT_FALSE(plot.walkable(-1, {0, 0}));
    plot.house.reset();
    // Levels above 0 exist only through the house, so removing it closes even the ground-floor
    // room.
    EXPECT_FALSE(plot.walkable(1, {0, 0}));
}

TEST(PlotReach, Walks) {
    // Closes sides 0 to 2 with walls and puts the given piece on side 3, so a "wall" seals the
    // cell and a "door" leaves one way in.
    const auto walls_around = [](Vec2i cell, const std::string& last_side_piece) {
        LegacyEdges edges;
        for (int side = 0; side < 4; ++side) {
            edges.set(TalvanePlot::edge_key(cell, side), LegacyEdge{side == 3 ? last_side_piece : "wall", false, {}});
        }
        return edges;
    };
    struct Case {
        std::string name;
        // The cells that must all be reached, apart from those that are obstacles.
        std::set<Vec2i> layout;
        LegacyEdges edges;
        std::vector<Vec2i> starts;
        // When false, the walk comes in over open ground and needs no starts. When true, it begins
        // at the starts and may step only on layout cells, so a gap cuts it off.
        bool elevated;
        // Cells that cannot be walked through. One that is also in the layout needs no path, but
        // as a start it gives none either.
        std::set<Vec2i> obstacles;
        bool expected;
    };
    // Coordinates stop at 13, since the largest room is 14 x 14: (13, 13) can be reached, while
    // (14, 0) cannot even from its neighbour (13, 0).
    const std::vector<Case> cases = {
        {"ground, open", {{5, 5}}, {}, {}, false, {}, true},
        {"ground, walled in", {{5, 5}}, walls_around({5, 5}, "wall"), {}, false, {}, false},
        {"ground, shut door", {{5, 5}}, walls_around({5, 5}, "door"), {}, false, {}, true},
        {"ground, corner walled on its border only",
         {{0, 0}},
         {{"h:0,0", {"wall", false, {}}}, {"v:0,0", {"wall", false, {}}}},
         {},
         false,
         {},
         true},
        {"ground, corner walled all round", {{0, 0}}, walls_around({0, 0}, "wall"), {}, false, {}, false},
        {"ground, ringed by obstacles", {{5, 5}}, {}, {}, false, {{4, 5}, {6, 5}, {5, 4}, {5, 6}}, false},
        {"ground, obstacle cells need no path", {{5, 5}}, {}, {}, false, {{5, 5}}, true},
        {"raised, along the layout", {{0, 0}, {1, 0}, {2, 0}}, {}, {{0, 0}}, true, {}, true},
        {"raised, no start", {{0, 0}, {1, 0}}, {}, {}, true, {}, false},
        {"raised, start off the layout", {{0, 0}}, {}, {{1, 0}}, true, {}, false},
        {"raised, gap in the layout", {{0, 0}, {2, 0}}, {}, {{0, 0}}, true, {}, false},
        {"raised, obstacle on the way", {{0, 0}, {1, 0}, {2, 0}}, {}, {{0, 0}}, true, {{1, 0}}, false},
        {"raised, start is an obstacle", {{0, 0}, {1, 0}}, {}, {{0, 0}}, true, {{0, 0}}, false},
        {"raised, wall between", {{0, 0}, {1, 0}}, {{"v:1,0", {"wall", false, {}}}}, {{0, 0}}, true, {}, false},
        {"raised, door between", {{0, 0}, {1, 0}}, {{"v:1,0", {"door", false, {}}}}, {{0, 0}}, true, {}, true},
        {"raised, beyond the largest room", {{13, 0}, {14, 0}}, {}, {{13, 0}}, true, {}, false},
        {"raised, the largest room", {{12, 13}, {13, 13}}, {}, {{12, 13}}, true, {}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TalvanePlot::accessible(c.layout, c.edges, c.starts, c.elevated, c.obstacles), c.expected) << c.name;
    }
}

}  // namespace
