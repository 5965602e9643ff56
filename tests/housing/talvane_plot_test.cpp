/*
 * Checks the plot record and the text keys that address its contents. Cells, edges and chests are
 * stored under strings, so the tests insist that a place has one accepted spelling and that the
 * readers and range checks refuse anything else. The cell tests cover the arithmetic for levels,
 * gardens and stairs, including values out of range. The record tests cover upgrades, the older
 * building layers, copying, equality and the revision counter.
 */
#include "housing/talvane_plot.h"

#include "engine/core/json.h"

#include <climits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(TalvanePlotKeys, CellKeysReadBackOnlyInCanonicalForm) {
    // The two extremes of int make sure that the whole range survives the trip through text,
    // including the minimum, which has no positive counterpart.
    for (Vec2i cell : {Vec2i{0, 0}, Vec2i{9, 9}, Vec2i{-6, -5}, Vec2i{21, 22}, Vec2i{INT_MAX, INT_MIN}}) {
        const std::string text = TalvanePlot::key(cell);
        EXPECT_EQ(TalvanePlot::coordinate(text), cell) << text;
    }
    EXPECT_EQ(TalvanePlot::key({3, -2}), "3,-2");

    // Spellings such as "01,2", "+1,2" and "-0,1" name real cells but are refused, since a cell
    // with two keys could be stored twice. The long numbers do not fit an int; -2147483649 is one
    // below the minimum. The last entry contains a NUL character and is built with an explicit
    // length of 4, otherwise it would end after "1".
    const std::vector<std::string> malformed = {
        "", ",", "1,", ",1", "1", "1,2,3", " 1,2", "1, 2", "1,2 ", "+1,2", "1,+2", "1.5,2", "1e1,2", "01,2",
        "1,02", "-0,1", "--1,2", "-,1", "a,b", "1;2", "0x1,2", "99999999999,1", "1,-2147483649",
        std::string("1\0,2", 4),
    };
    for (const std::string& text : malformed) {
        EXPECT_EQ(TalvanePlot::coordinate(text), std::nullopt) << '"' << text << '"';
        EXPECT_FALSE(TalvanePlot::_valid_cell_key(text)) << '"' << text << '"';
        EXPECT_FALSE(TalvanePlot::_valid_room_key(text)) << '"' << text << '"';
        EXPECT_FALSE(TalvanePlot::_valid_furniture_cell_key(text, 0)) << '"' << text << '"';
        // The prefixes "h:" here and "1:" below are valid by themselves, so a refusal must come
        // from the cell part.
        EXPECT_FALSE(TalvanePlot::_valid_edge_key("h:" + text)) << '"' << text << '"';
        EXPECT_EQ(TalvanePlot::parse_chest_key("1:" + text), std::nullopt) << '"' << text << '"';
    }
}

TEST(TalvanePlotKeys, ChecksBoundTheirAreas) {
    struct Case {
        std::string key;
        bool cell, room, yard, indoors;  // yard: level 0, indoors: level 1 with the largest room
    };
    // The cases sit on the borders: cells run from 0 to 9, rooms from 0 to 13, the yard from (-6,
    // -5) to (21, 22). "14,0" is thus too far for the largest room but fine outdoors.
    const std::vector<Case> cases = {
        {"0,0", true, true, true, true},
        {"9,9", true, true, true, true},
        {"10,0", false, true, true, true},
        {"0,10", false, true, true, true},
        {"13,13", false, true, true, true},
        {"14,0", false, false, true, false},
        {"0,-1", false, false, true, false},
        {"-6,-5", false, false, true, false},
        {"21,22", false, false, true, false},
        {"22,0", false, false, false, false},
        {"0,23", false, false, false, false},
        {"-7,0", false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TalvanePlot::_valid_cell_key(c.key), c.cell) << c.key;
        EXPECT_EQ(TalvanePlot::_valid_room_key(c.key), c.room) << c.key;
        EXPECT_EQ(TalvanePlot::_valid_furniture_cell_key(c.key, 0), c.yard) << c.key;
        for (int level : {1, 2, 3}) EXPECT_EQ(TalvanePlot::_valid_furniture_cell_key(c.key, level), c.indoors) << c.key;
        // A level that does not exist refuses even "0,0", which is valid on all the others.
        for (int level : {-1, 4}) EXPECT_FALSE(TalvanePlot::_valid_furniture_cell_key(c.key, level)) << c.key;
    }
}

TEST(TalvanePlotKeys, EdgeKeysOfSidesAndTheirCells) {
    // Sides count clockwise from the top: 0 top, 1 right, 2 bottom, 3 left. Right and bottom edges
    // are named after the next cell, so neighbours share one key: the right side of (2, 3) is
    // "v:3,3", which is also the left side of (3, 3).
    EXPECT_EQ(TalvanePlot::edge_key({2, 3}, 0), "h:2,3");
    EXPECT_EQ(TalvanePlot::edge_key({2, 3}, 1), "v:3,3");
    EXPECT_EQ(TalvanePlot::edge_key({2, 3}, 2), "h:2,4");
    EXPECT_EQ(TalvanePlot::edge_key({2, 3}, 3), "v:2,3");
    EXPECT_EQ(TalvanePlot::edge_key({2, 3}, 4), "");
    EXPECT_EQ(TalvanePlot::edge_key({2, 3}, -1), "");
    // The step to the next cell must be computed in a type wider than int, since INT_MAX + 1 would
    // overflow.
    EXPECT_EQ(TalvanePlot::edge_key({INT_MAX, 0}, 1), "v:2147483648,0");

    using Pair = std::pair<Vec2i, Vec2i>;
    // The first cell is the one in the key, the second lies left of a vertical edge or above a
    // horizontal one. It may fall outside the plot, as (0, -1) does below.
    EXPECT_EQ(TalvanePlot::adjacent_cells("v:3,3"), (Pair{{3, 3}, {2, 3}}));
    EXPECT_EQ(TalvanePlot::adjacent_cells("h:2,3"), (Pair{{2, 3}, {2, 2}}));
    EXPECT_EQ(TalvanePlot::adjacent_cells("h:0,0"), (Pair{{0, 0}, {0, -1}}));
    // The cell above would need y = -2147483649, which an int cannot hold, so there is no answer
    // instead of a wrapped one.
    EXPECT_EQ(TalvanePlot::adjacent_cells("h:0,-2147483648"), std::nullopt);
    EXPECT_EQ(TalvanePlot::parse_edge_key("v:-1,4"), (PlotEdge{false, {-1, 4}}));
}

TEST(TalvanePlotKeys, EdgeKeyCheck) {
    // Ten rows of cells have eleven horizontal lines, so "h" allows y up to 10 but x only up to 9.
    // For "v" the two limits change places.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"h:0,0", true},   {"v:0,0", true},    {"h:9,10", true},  {"v:10,9", true},
        {"h:10,0", false}, {"h:0,11", false},  {"v:9,10", false}, {"v:11,0", false},
        {"h:-1,0", false}, {"v:0,-1", false},  {"x:1,1", false},  {"H:1,1", false},
        {"h1,1", false},   {"h:", false},      {"h", false},      {"", false},
        {"h:01,1", false}, {"h:1,1,1", false}, {"hv:1,1", false}, {" h:1,1", false},
    };
    for (const auto& [key, valid] : cases) EXPECT_EQ(TalvanePlot::_valid_edge_key(key), valid) << key;
}

TEST(TalvanePlotKeys, ChestKeys) {
    EXPECT_EQ(TalvanePlot::chest_key(1, {2, -3}), "1:2,-3");
    EXPECT_EQ(TalvanePlot::parse_chest_key("1:2,-3"), (ChestPlace{1, {2, -3}}));
    // The cell is judged by its level: (-6, -5) is the far corner of the yard and valid on level 0
    // only, (13, 13) is the last cell of the largest room.
    EXPECT_EQ(TalvanePlot::parse_chest_key("0:-6,-5"), (ChestPlace{0, {-6, -5}}));
    EXPECT_EQ(TalvanePlot::parse_chest_key("3:13,13"), (ChestPlace{3, {13, 13}}));
    for (const char* text : {"", ":", "1:", ":1,1", "4:1,1", "-1:1,1", "01:1,1", "+1:1,1", " 1:1,1", "1:1,1:2",
                             "1::1,1", "1,1", "chest:1,1", "99999999999:1,1"}) {
        EXPECT_EQ(TalvanePlot::parse_chest_key(text), std::nullopt) << text;
    }
}

TEST(TalvanePlotCells, LevelsNamesAndLayers) {
    EXPECT_EQ(TalvanePlot::level_name(0), "Dehors");
    EXPECT_EQ(TalvanePlot::level_name(1), "Maison");
    EXPECT_EQ(TalvanePlot::level_name(2), "Étage 1");
    EXPECT_EQ(TalvanePlot::level_name(3), "Étage 2");

    // Level 0 uses 1 and a level from 1 to 3 uses 1 << (level + 1), so the value 2 is not given to
    // any level. Other levels get 0, which matches no layer; INT_MAX would also make an unchecked
    // shift invalid.
    const std::vector<std::pair<int, uint32_t>> layers = {{0, 1}, {1, 4}, {2, 8}, {3, 16}, {4, 0}, {-1, 0}, {INT_MAX, 0}};
    for (const auto& [level, bits] : layers) EXPECT_EQ(TalvanePlot::collision_layer_for(level), bits) << level;
}

TEST(TalvanePlotCells, GardenLandingAndRange) {
    // The garden covers 10 x 3 cells; the second loop steps one cell over each of its four sides.
    for (Vec2i cell : {Vec2i{0, 0}, Vec2i{9, 2}}) EXPECT_TRUE(TalvanePlot::valid_garden_cell(cell));
    for (Vec2i cell : {Vec2i{10, 0}, Vec2i{0, 3}, Vec2i{-1, 0}, Vec2i{0, -1}}) {
        EXPECT_FALSE(TalvanePlot::valid_garden_cell(cell));
    }

    EXPECT_EQ(TalvanePlot::landing({4, 4}, 0), (Vec2i{4, 3}));
    EXPECT_EQ(TalvanePlot::landing({4, 4}, 1), (Vec2i{5, 4}));
    EXPECT_EQ(TalvanePlot::landing({4, 4}, 2), (Vec2i{4, 5}));
    EXPECT_EQ(TalvanePlot::landing({4, 4}, 3), (Vec2i{3, 4}));
    // Turns wrap in both directions: -1 acts as 3 and 5 as 1. A plain % 4 would leave -1 negative
    // in C++ and miss the case.
    EXPECT_EQ(TalvanePlot::landing({4, 4}, -1), (Vec2i{3, 4}));
    EXPECT_EQ(TalvanePlot::landing({4, 4}, 5), (Vec2i{5, 4}));

    EXPECT_TRUE(TalvanePlot::furniture_cell_in_range({-6, -5}, 0));
    EXPECT_FALSE(TalvanePlot::furniture_cell_in_range({22, 0}, 0));
    EXPECT_TRUE(TalvanePlot::furniture_cell_in_range({13, 13}, 1));
    // The optional last argument narrows the check to an actual room. Without it the largest room
    // applies, so (13, 13) passes above and fails here.
    EXPECT_FALSE(TalvanePlot::furniture_cell_in_range({13, 13}, 1, {10, 10}));
    EXPECT_TRUE(TalvanePlot::furniture_cell_in_range({9, 9}, 3, {10, 10}));
    EXPECT_FALSE(TalvanePlot::furniture_cell_in_range({0, 0}, 4));
}

TEST(TalvanePlotRecord, RoomSizeAndTopLevelFollowTheUpgrades) {
    TalvanePlot plot;
    // Extensions outside 0 to 2 are held to the nearest end: 3 gives the largest room and -1 the
    // smallest.
    const std::vector<std::pair<int, Vec2i>> rooms = {{0, {10, 10}}, {1, {14, 10}}, {2, {14, 14}}, {3, {14, 14}}, {-1, {10, 10}}};
    for (const auto& [extension, size] : rooms) {
        plot.extension = extension;
        EXPECT_EQ(plot.room_size(), size) << extension;
    }
    // The top level is floors + 1, kept between 1 and 3, so 5 floors still end at level 3, the
    // last one that has storage.
    const std::vector<std::pair<int, int>> tops = {{0, 1}, {1, 2}, {2, 3}, {5, 3}, {-1, 1}};
    for (const auto& [floors, top] : tops) {
        plot.floors = floors;
        EXPECT_EQ(plot.top_level(), top) << floors;
    }
}

TEST(TalvanePlotRecord, FreshPlotHoldsNothing) {
    const TalvanePlot plot;
    // A slot of -1 marks a plot that has not been placed.
    EXPECT_EQ(plot.slot, -1);
    EXPECT_EQ(plot.revision, 0);
    EXPECT_EQ(plot.owner_label, "");
    EXPECT_FALSE(plot.house.has_value());
    EXPECT_EQ(plot.extension, 0);
    EXPECT_EQ(plot.floors, 0);
    for (const FurnitureLevel& level : plot.furniture) EXPECT_TRUE(level.empty());
    EXPECT_TRUE(plot.garden.empty());
    EXPECT_TRUE(plot.land.empty());
    EXPECT_FALSE(plot.has_built());
}

TEST(TalvanePlotRecord, EveryOlderLayerCountsAsBuilt) {
    struct Layer {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*fill)(TalvanePlot&);
    };
    const std::vector<Layer> layers = {
        {"cells", [](TalvanePlot& p) { p.cells.set("1,1", {}); }},
        {"edges", [](TalvanePlot& p) { p.edges.set("h:1,1", {"wall", false, {}}); }},
        {"stairs", [](TalvanePlot& p) { p.stairs.set("1,1", {}); }},
        {"upper_cells", [](TalvanePlot& p) { p.upper_cells.set("1,1", {}); }},
        {"upper_edges", [](TalvanePlot& p) { p.upper_edges.set("h:1,1", {"door", true, {}}); }},
        {"upper_stairs", [](TalvanePlot& p) { p.upper_stairs.set("1,1", {}); }},
        {"roofs", [](TalvanePlot& p) { p.roofs.set("1,1", {1, 0}); }},
        {"level 2 cells", [](TalvanePlot& p) { p.higher_levels[0].cells.set("1,1", {}); }},
        {"level 2 edges", [](TalvanePlot& p) { p.higher_levels[0].edges.set("v:1,1", {}); }},
        {"level 2 stairs", [](TalvanePlot& p) { p.higher_levels[0].stairs.set("1,1", {}); }},
        {"level 3 cells", [](TalvanePlot& p) { p.higher_levels[1].cells.set("1,1", {}); }},
        {"level 3 edges", [](TalvanePlot& p) { p.higher_levels[1].edges.set("v:1,1", {}); }},
        {"level 3 stairs", [](TalvanePlot& p) { p.higher_levels[1].stairs.set("1,1", {}); }},
    };
    for (const Layer& layer : layers) {
        // A new plot for each layer, so that the one just filled is the sole reason for has_built
        // to be true.
        TalvanePlot plot;
        layer.fill(plot);
        EXPECT_TRUE(plot.has_built()) << layer.name;
    }
    // The counterpart: furniture, land edits and a house belong to the current way of building and
    // must not count, even all together.
    TalvanePlot current;
    current.furniture[1].set("bench:1,1", {"bench", 0, true});
    current.land.set("0,0", "land");
    current.house = PlotHouse{"cabane", {2, 2}};
    EXPECT_FALSE(current.has_built());
}

TEST(TalvanePlotRecord, LevelAccessorsReachTheLiveLayers) {
    TalvanePlot plot;
    // higher_levels starts at level 2, so index 0 is level 2 and index 1 is level 3.
    const std::vector<std::pair<int, const LegacyCells*>> cells = {
        {0, &plot.cells}, {1, &plot.upper_cells}, {2, &plot.higher_levels[0].cells}, {3, &plot.higher_levels[1].cells}};
    for (const auto& [level, field] : cells) {
        EXPECT_EQ(plot.level_cells(level), field) << level;
        // as_const selects the const overload, which has to point at the same field as the other
        // one and not at a copy.
        EXPECT_EQ(std::as_const(plot).level_cells(level), field) << level;
    }
    EXPECT_EQ(plot.level_edges(1), &plot.upper_edges);
    EXPECT_EQ(plot.level_edges(3), &plot.higher_levels[1].edges);
    EXPECT_EQ(plot.level_stairs(0), &plot.stairs);
    EXPECT_EQ(plot.level_stairs(2), &plot.higher_levels[0].stairs);
    for (int level : {-1, 4}) {
        EXPECT_EQ(plot.level_cells(level), nullptr);
        EXPECT_EQ(plot.level_edges(level), nullptr);
        EXPECT_EQ(plot.level_stairs(level), nullptr);
    }

    // Writes through the pointer and reads the field back, to show that an edit made this way
    // lands in the plot.
    plot.level_edges(2)->set("h:1,1", {"wall", false, {{"planks", 2}}});
    EXPECT_EQ(plot.higher_levels[0].edges.size(), 1u);

    EXPECT_TRUE(plot.set_stairs(3, LegacyStairs{{"4,4", {2}}}));
    EXPECT_EQ(plot.higher_levels[1].stairs, (LegacyStairs{{"4,4", {2}}}));
    // Setting an empty layer replaces what was there; a merge would have kept "4,4".
    EXPECT_TRUE(plot.set_stairs(3, {}));
    EXPECT_TRUE(plot.higher_levels[1].stairs.empty());
    const TalvanePlot before = plot;
    // A level that does not exist is refused and must leave the whole plot as it was, which the
    // comparison with the earlier copy verifies.
    EXPECT_FALSE(plot.set_stairs(4, LegacyStairs{{"1,1", {0}}}));
    EXPECT_EQ(plot, before);
}

TEST(TalvanePlotRecord, CopiesAreIndependent) {
    TalvanePlot original;
    original.slot = 3;
    original.owner_label = "Élise";
    original.revision = 7;
    original.house = PlotHouse{"maison", {2, 1}};
    original.furniture[0].set("chest:3,-2", {"chest", 1, true});
    original.furniture[0].set("torch:5,5", {"torch", 0, false});
    original.garden.set("0,0", {"carrot", 1700000000});
    original.land.set("3,4", "bridge");
    original.higher_levels[0].cells.set("1,1", {2});

    TalvanePlot copy = original;
    EXPECT_EQ(copy, original);
    // The changes touch the house, entries found in place, added entries, a cleared layer and a
    // plain field, so sharing in one of these containers would show in the original.
    copy.house->model = "grande";
    copy.furniture[0].find("torch:5,5")->lit = true;
    copy.furniture[2].set("rug:0,0", {"rug", 0, true});
    copy.garden.find("0,0")->planted = 1;
    copy.land.set("3,4", "land");
    copy.higher_levels[0].cells.clear();
    copy.owner_label = "Autre";

    EXPECT_EQ(original.house->model, "maison");
    EXPECT_FALSE(original.furniture[0].find("torch:5,5")->lit);
    EXPECT_TRUE(original.furniture[2].empty());
    EXPECT_EQ(original.garden.find("0,0")->planted, 1700000000);
    EXPECT_EQ(original.land.get("3,4"), "bridge");
    EXPECT_EQ(original.higher_levels[0].cells.size(), 1u);
    EXPECT_NE(copy, original);

    copy.copy_from(original);
    EXPECT_EQ(copy, original);
    // Copying a plot onto itself must not empty it, as a version that clears before it copies
    // would.
    copy.copy_from(copy);
    EXPECT_EQ(copy, original);
    // Repeats the independence check after copy_from, which could share data even where the copy
    // constructor does not.
    copy.land.set("9,9", "land");
    EXPECT_FALSE(original.land.contains("9,9"));
}

TEST(TalvanePlotRecord, EqualityCaresAboutOrder) {
    TalvanePlot a;
    TalvanePlot b;
    a.furniture[0].set("bench:0,0", {"bench", 0, true});
    a.furniture[0].set("plant:3,0", {"plant", 0, true});
    b.furniture[0].set("plant:3,0", {"plant", 0, true});
    b.furniture[0].set("bench:0,0", {"bench", 0, true});
    // Both plots hold the same two pieces but in a different order of insertion, and that is
    // enough to make them unequal.
    EXPECT_NE(a, b);
}

TEST(TalvanePlotRecord, RevisionStaysWithinTheStoredRange) {
    // After the largest revision the count goes back to 1 and not to 0, the value of a fresh plot.
    // A negative revision also becomes 1 instead of being raised by one, so -3 does not turn into
    // -2.
    const std::vector<std::pair<int64_t, int64_t>> steps = {
        {0, 1}, {41, 42}, {1000000, 1000001}, {num::MAX_REVISION - 1, num::MAX_REVISION}, {num::MAX_REVISION, 1}, {-3, 1}};
    for (const auto& [from, to] : steps) {
        TalvanePlot plot;
        plot.revision = from;
        plot.advance_revision();
        EXPECT_EQ(plot.revision, to) << from;
    }
}

}  // namespace
