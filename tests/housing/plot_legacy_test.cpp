/*
 * Checks how plots built under older rules are judged and converted. The table-driven tests give
 * each row a fresh plot, apply one change and compare the outcome. The older check decides whether
 * a plot can be read at all; the strip then removes the older layers and whatever the current
 * rules refuse, changes the plot in place and returns the price of what it took. Levels mean
 * different things on the two sides: older level 0 holds both the grounds and the ground-floor
 * room with level 1 upstairs, while current level 0 is outdoors and level 1 is the ground-floor
 * room.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "housing/talvane_furniture.h"
#include "housing/talvane_houses.h"
#include "housing/talvane_plot.h"
#include "plot_test_plots.h"

namespace {

using plot_test::housed;
using plot_test::put;

// The map pointer is dereferenced at once, so the level must be one that has a cell map. Level 1
// writes to upper_cells, which some cases edit directly under the same "x,y" keys.
void floor_at(TalvanePlot& plot, int level, std::vector<Vec2i> cells) {
    for (Vec2i cell : cells) plot.level_cells(level)->set(TalvanePlot::key(cell), {});
}

// Sides run 0 top, 1 right, 2 bottom, 3 left. Neighbours share an edge, so side 0 of (3, 3) is
// also side 2 of (3, 2), and setting an edge again replaces its piece. The refund stays empty,
// which makes a conversion fall back on the piece's price.
void edge_at(TalvanePlot& plot, int level, Vec2i cell, int side, const std::string& piece) {
    plot.level_edges(level)->set(TalvanePlot::edge_key(cell, side), LegacyEdge{piece, false, {}});
}

// A 2 x 2 room at (2, 2) walled all round but for a door on the left of
// (2, 3), with stairs at (3, 3) climbing to (3, 2) on a 2 x 2 floor above.
TalvanePlot older_house() {
    TalvanePlot plot;
    plot.slot = plot_test::SLOT;
    floor_at(plot, 0, {{2, 2}, {3, 2}, {2, 3}, {3, 3}});
    for (Vec2i cell : {Vec2i{2, 2}, Vec2i{3, 2}}) edge_at(plot, 0, cell, 0, "wall");
    for (Vec2i cell : {Vec2i{2, 3}, Vec2i{3, 3}}) edge_at(plot, 0, cell, 2, "wall");
    edge_at(plot, 0, {3, 2}, 1, "wall");
    edge_at(plot, 0, {3, 3}, 1, "wall");
    edge_at(plot, 0, {2, 2}, 3, "wall");
    // The only way in: a wall set on this same edge shuts the whole room off.
    edge_at(plot, 0, {2, 3}, 3, "door");
    // Direction 0 points the same way as side 0, toward smaller y.
    plot.stairs.set("3,3", {0});
    // The stairs arrive on (3, 2), and (2, 2) is reached from there. With the four cells below,
    // that makes the 6 floor cells of the refund sum further down.
    floor_at(plot, 1, {{2, 2}, {3, 2}});
    return plot;
}

// Both go together, because an upper floor that no stairs lead to is refused by itself.
void without_stairs(TalvanePlot& plot) {
    plot.stairs.clear();
    plot.upper_cells.clear();
}

TEST(PlotLegacy, OlderRules) {
    struct Case {
        std::string name;
        std::function<void(TalvanePlot&)> change;
        // Only whether the error is empty is compared; its text is printed to help with a failure.
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"the older house", [](TalvanePlot&) {}, true},
        {"nothing built, outdoor furniture", [](TalvanePlot& p) { p = TalvanePlot{}; p.slot = 1; put(p, 0, "plant", {0, 0}); }, true},
        {"door bricked up", [](TalvanePlot& p) { edge_at(p, 0, {2, 3}, 3, "wall"); }, false},
        {"upper floor on air", [](TalvanePlot& p) { floor_at(p, 1, {{5, 5}}); }, false},
        {"upper floor off the stairs", [](TalvanePlot& p) { p.stairs.clear(); }, false},
        {"door upstairs with floor on one side", [](TalvanePlot& p) { edge_at(p, 1, {3, 2}, 1, "door"); }, false},
        {"door upstairs between floors", [](TalvanePlot& p) { edge_at(p, 1, {2, 2}, 1, "door"); }, true},
        {"stairs landing on no floor above", [](TalvanePlot& p) { p.upper_cells.erase("3,2"); }, false},
        {"stairs through a wall", [](TalvanePlot& p) { edge_at(p, 0, {3, 3}, 0, "wall"); }, false},
        {"stairs onto no floor", [](TalvanePlot& p) { p.stairs = {{"3,3", {2}}}; }, false},
        {"stairs sharing a landing",
         [](TalvanePlot& p) {
             p.stairs.set("2,3", {1});  // climbs to (3, 3), the first stairs' cell
         },
         false},
        {"chair on the stairs", [](TalvanePlot& p) { put(p, 0, "chair", {3, 3}); }, false},
        {"rug on the stairs", [](TalvanePlot& p) { put(p, 0, "rug", {2, 2}); }, true},
        {"chair on the arrival", [](TalvanePlot& p) { put(p, 1, "chair", {3, 2}); }, false},
        {"chair upstairs", [](TalvanePlot& p) { put(p, 1, "chair", {2, 2}); }, true},
        {"chair upstairs off the floor", [](TalvanePlot& p) { put(p, 1, "chair", {5, 5}); }, false},
        {"animal upstairs", [](TalvanePlot& p) { put(p, 1, "chicken", {2, 2}); }, false},
        {"bench in a room without stairs", [](TalvanePlot& p) { without_stairs(p); put(p, 0, "bench", {2, 2}); }, true},
        {"bench across a wall",
         [](TalvanePlot& p) {
             // The stairs go first so that the wall alone decides: a bench covers two cells, here
             // (2, 2) and (3, 2), and the same bench without the wall is accepted in the case
             // above.
             without_stairs(p);
             edge_at(p, 0, {2, 2}, 1, "wall");
             put(p, 0, "bench", {2, 2});
         },
         false},
        {"chair in the doorway", [](TalvanePlot& p) { put(p, 0, "chair", {2, 3}); }, false},
        {"outdoor piece on grass", [](TalvanePlot& p) { put(p, 0, "plant", {0, 0}); }, true},
        {"outdoor piece on the garden", [](TalvanePlot& p) { put(p, 0, "plant", {3, 11}); }, false},
        {"roof over the top floor", [](TalvanePlot& p) { p.roofs.set("2,2", {1, 0}); }, true},
        {"roof under a floor", [](TalvanePlot& p) { p.roofs.set("2,2", {0, 0}); }, false},
        {"roof without floor", [](TalvanePlot& p) { p.roofs.set("5,5", {0, 0}); }, false},
        // Land and the house's ground were not judged by the older rules: the
        // plot is read, and the conversion takes them away.
        {"stray land", [](TalvanePlot& p) { p.land.set("25,12", "land"); }, true},
        {"house on the sea", [](TalvanePlot& p) { p.house = PlotHouse{"cabane", {-6, -5}}; }, true},
    };
    // The cases take the nature of certain tiles for granted, such as sea at tile (25, 12), so
    // this runs before them.
    plot_test::expect_island_shape();
    for (const Case& c : cases) {
        TalvanePlot plot = older_house();
        c.change(plot);
        EXPECT_EQ(plot.legacy_validation_error().empty(), c.accepted) << c.name << ": " << plot.legacy_validation_error();
    }
}

TEST(PlotLegacy, WhatNeedsConverting) {
    // A plot without a slot or anything built has nothing to convert.
    EXPECT_FALSE(TalvanePlot{}.has_legacy());
    EXPECT_TRUE(older_house().has_legacy());
    TalvanePlot roofs_only;
    roofs_only.roofs.set("1,1", {});
    EXPECT_TRUE(roofs_only.has_legacy());
    TalvanePlot furnished = housed();
    put(furnished, 1, "chair", {0, 0});
    EXPECT_FALSE(furnished.has_legacy());
    // The chair was fine in the house's room; without a house the current rules refuse it, and
    // that alone calls for a conversion.
    furnished.house.reset();
    EXPECT_TRUE(furnished.has_legacy());
    // Anything else the current rules refuse is converted too.
    TalvanePlot stairs_outdoors = housed();
    put(stairs_outdoors, 0, "stairs", {6, 6});
    EXPECT_TRUE(stairs_outdoors.has_legacy());
}

// Takes the first operand by value and adds into that copy; an id it lacks counts as 0.
ItemCounts plus(ItemCounts a, const ItemCounts& b) {
    for (const auto& [id, count] : b) a.set(id, a.get(id, 0) + count);
    return a;
}

TEST(PlotLegacy, ConversionTakesAwayWhatTheCurrentRulesRefuse) {
    // Each change is read under the older rules, then converted: what the
    // current rules refuse goes back to the bag at its cost, the rest stays.
    struct Case {
        std::string name;
        std::function<void(TalvanePlot&)> change;
        ItemCounts refund;
        // Runs on the plot after the strip, to show what stayed as well as what went.
        std::function<bool(const TalvanePlot&)> kept;
    };
    const ItemCounts chair = TalvaneFurniture::ITEMS().get("chair").cost;
    // The plant is put on every plot before the change, as a sound piece that a conversion must
    // leave alone.
    const auto plant_stays = [](const TalvanePlot& p) { return p.furniture[0].contains("plant:0,0"); };
    const std::vector<Case> cases = {
        {"nothing refused", [](TalvanePlot&) {}, {}, plant_stays},
        {"stray land", [](TalvanePlot& p) { p.land.set("25,12", "land"); }, {{"wood", 4}},
         [](const TalvanePlot& p) { return p.land.empty(); }},
        {"bridge on a cliff beside a sound one",
         [](TalvanePlot& p) {
             // Tile (23, 17) is cliff, which may take land but no bridge. One bridge comes back
             // for 3 planks, and the one at (24, 12) stays.
             p.land.set("23,17", "bridge");
             p.land.set("24,12", "bridge");
         },
         {{"planks", 3}}, [](const TalvanePlot& p) { return p.land.keys() == std::vector<std::string>{"24,12"}; }},
        {"house on the sea", [](TalvanePlot& p) { p.house = PlotHouse{"cabane", {-6, -5}}; },
         TalvaneHouses::cost("cabane"), [](const TalvanePlot& p) { return !p.house; }},
        {"stairs outdoors", [](TalvanePlot& p) { put(p, 0, "stairs", {6, 6}); },
         TalvaneFurniture::ITEMS().get("stairs").cost, plant_stays},
        {"piece on the house",
         [](TalvanePlot& p) {
             // House and chair claim the same cell; the house wins, and the one piece left is the
             // plant.
             p.house = PlotHouse{"cabane", {6, 0}};
             put(p, 0, "chair", {6, 0});
         },
         chair, [](const TalvanePlot& p) { return p.house.has_value() && p.furniture[0].size() == 1; }},
        {"piece on a tile that goes",
         [](TalvanePlot& p) {
             p.land.set("25,12", "land");  // not joined: (24, 12) is sea
             // A tile is its cell plus (6, 5), so cell (19, 7) is tile (25, 12). Once the land
             // goes the chair stands on sea, so pieces have to be judged against the land that
             // remains.
             put(p, 0, "chair", {19, 7});  // on that tile
         },
         plus({{"wood", 4}}, chair), plant_stays},
    };
    plot_test::expect_island_shape();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TalvanePlot plot;
        plot.slot = plot_test::SLOT;
        put(plot, 0, "plant", {0, 0});
        c.change(plot);
        // A plot the older rules refuse would make the rest meaningless, so a failure here ends
        // the test, later cases included.
        ASSERT_EQ(plot.legacy_validation_error(), "");
        const LegacyStrip strip = plot.strip_legacy();
        EXPECT_EQ(strip.refund, c.refund);
        EXPECT_TRUE(c.kept(plot));
        EXPECT_EQ(plot.validation_error(), "");
    }
}

TEST(PlotLegacy, StripRefundsEveryOlderPiece) {
    // Four floor cells, a wall that refunds 2 planks and a roof: 7 planks.
    TalvanePlot plot;
    plot.slot = 1;
    plot.revision = 12;
    plot.house = PlotHouse{"cabane", {2, 6}};
    floor_at(plot, 0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    // Set directly rather than through edge_at, to give the edge a refund of its own.
    plot.edges.set("h:0,0", LegacyEdge{"wall", false, {{"planks", 2}}});
    plot.roofs.set("0,0", {0, 0});
    put(plot, 0, "plant", {5, 5});
    put(plot, 1, "chair", {1, 1});
    put(plot, 3, "bed", {0, 0});
    const TalvanePlot kept = plot;

    LegacyStrip strip = plot.strip_legacy();
    // The chair and the bed add the other 10 planks and 4 wood. They go although the house stays;
    // the outdoor plant is kept, so it is not refunded.
    EXPECT_EQ(strip.refund, (ItemCounts{{"planks", 7 + 2 + 8}, {"wood", 4}}));
    // Lists the levels whose furniture was taken, so level 0 is absent.
    EXPECT_EQ(strip.levels, (std::vector<int>{1, 3}));
    EXPECT_EQ(strip.to_value(), Value::parse(R"({"refund":{"planks":17,"wood":4},"levels":[1,3]})"));
    EXPECT_FALSE(plot.has_built());
    EXPECT_EQ(plot.house, kept.house);
    EXPECT_EQ(plot.furniture[0], kept.furniture[0]);
    EXPECT_TRUE(plot.furniture[1].empty() && plot.furniture[3].empty());
    EXPECT_EQ(plot.revision, 12);

    // Edges stored without a refund give back their piece's price; stairs
    // have their own price on every level.
    TalvanePlot older = older_house();
    older.higher_levels[0].stairs.set("1,1", {});
    // In planks: 6 cells at 1, 7 walls at 2, a door at 2 and 2 stairs at 5, or 32. In ingots: 1
    // for the door and 1 for each of the stairs.
    strip = older.strip_legacy();
    // 6 floor cells, 7 walls, a door, 2 stairs.
    EXPECT_EQ(strip.refund, (ItemCounts{{"planks", 6 + 14 + 2 + 10}, {"iron_ingot", 1 + 2}}));
    EXPECT_TRUE(strip.levels.empty());
    TalvanePlot bare;
    bare.slot = plot_test::SLOT;
    EXPECT_EQ(older, bare);
    // Nothing is left to take, so a second strip refunds nothing.
    EXPECT_EQ(older.strip_legacy(), LegacyStrip{});
}

}  // namespace
