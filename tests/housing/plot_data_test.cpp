/*
 * Checks the saved form of a plot: what to_data writes, what apply_data accepts and what it
 * refuses. Two plots serve as bases, furnished() for the current fields and older_data() for the
 * older cells, edges, stairs and upper floors. Cases change a fresh copy of one of them and read
 * it back through read() or straight into an existing plot. Accepted data must come back as the
 * expected plot and be written as one canonical text, and refused data must leave the target as it
 * was. The last test follows walls stored on cells as they are turned into edges.
 */
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/json.h"
#include "housing/talvane_plot.h"
#include "plot_test_plots.h"

namespace {

using plot_test::housed;
using plot_test::put;

// A plot using every current field: two extra floors, a wider room, stairs
// on levels 1 and 2, a dark torch, a sown garden cell, and a plant standing
// on land the player added.
TalvanePlot furnished() {
    TalvanePlot plot = housed(2);
    plot.owner_label = "Léa Fontaine";
    plot.revision = 41;
    plot.extension = 1;
    put(plot, 0, "plant", {0, 0});
    put(plot, 0, "torch", {1, 0});
    // Torches are lit unless told otherwise, so this one has to be put out for the round trip to
    // prove that the flag is stored.
    plot.furniture[0].find("torch:1,0")->lit = false;
    put(plot, 0, "tree", {5, 5}, 3);
    // Cell (18, 7) lies on island tile 24,12, the one added to the land below. Without that entry
    // the plant has no ground, which two later refusals rely on.
    put(plot, 0, "plant", {18, 7});
    put(plot, 1, "stairs", {1, 1});
    put(plot, 1, "rug", {6, 1}, 1);
    put(plot, 1, "bed", {6, 4});
    put(plot, 2, "chair", {5, 5}, 2);
    // Stairs on level 2 lead to level 3, so the house needs both extra floors. Lowering the floors
    // to 1 must make this plot invalid.
    put(plot, 2, "stairs", {8, 1});
    put(plot, 3, "torch", {3, 3});
    plot.garden.set("0,0", GardenPlanting{"carrot", 1000});
    plot.land.set("24,12", "land");
    return plot;
}

// An older plot: two floor cells at (8, 8) and (9, 8) under a wall, with a
// door on the left, and a floor above reached by stairs.
Value older_data() {
    TalvanePlot plot;
    plot.slot = plot_test::SLOT;
    plot.cells.set("8,8", {});
    plot.cells.set("9,8", {1});
    // An h edge runs along the top of the cell it names and a v edge along its left side. Each
    // edge carries its own refund, here 2 planks for the wall and an ingot more for the door.
    plot.edges.set("h:8,8", LegacyEdge{"wall", false, {{"planks", 2}}});
    plot.edges.set("v:8,8", LegacyEdge{"door", true, {{"planks", 2}, {"iron_ingot", 1}}});
    plot.stairs.set("9,8", {3});
    // An upper floor cell needs a floor cell below it, so this one sits over (8, 8). The same cell
    // over bare ground is refused in a later case.
    plot.upper_cells.set("8,8", {});
    return plot.to_data();
}

std::optional<TalvanePlot> read(const Value& data) {
    TalvanePlot plot;
    // Reads into a default plot, so a field that the data leaves out shows its default. A refusal
    // becomes an empty optional.
    if (!plot.apply_data(data)) return std::nullopt;
    return plot;
}

class PlotData : public ::testing::Test {
protected:
    void SetUp() override {
        plot_test::expect_island_shape();
        // Both bases must be accepted as they stand, or a refused case might owe its refusal to
        // the base and not to its own change. A fatal failure in SetUp keeps the test body from
        // running.
        ASSERT_EQ(furnished().validation_error(), "");
        ASSERT_TRUE(read(older_data()));
    }
};

TEST_F(PlotData, FreshPlotWritesItsDefaultsAndReadsBack) {
    const std::string text = dump_json(TalvanePlot{}.to_data());
    // The whole text is compared, so the order of the keys is fixed as well as the values. Older
    // parts are written even when empty, and a plot without a slot is written with -1.
    EXPECT_EQ(text,
              R"({"format":2,"house":{},"slot":-1,"owner_label":"","revision":0,"cells":{},"edges":{},)"
              R"("upper_cells":{},"upper_edges":{},"stairs":{},"roofs":{},"upper_stairs":{},)"
              R"("higher_levels":{"2":{"cells":{},"edges":{},"stairs":{}},"3":{"cells":{},"edges":{},"stairs":{}}},)"
              R"("furniture":{"0":{},"1":{},"2":{},"3":{}},"garden":{},"extension":0,"floors":0,"land":{}})");
    const std::optional<TalvanePlot> back = read(*parse_json(text));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, TalvanePlot{});
    EXPECT_EQ(dump_json(back->to_data()), text);
}

TEST_F(PlotData, RoundTripKeepsOutdoorFurnitureOnAddedLand) {
    const TalvanePlot plot = furnished();
    const std::string text = dump_json(plot.to_data(), 2);
    const std::optional<Value> parsed = parse_json(text);
    ASSERT_TRUE(parsed);
    const std::optional<TalvanePlot> back = read(*parsed);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, plot);
    EXPECT_EQ(dump_json(back->to_data(), 2), text);
    // The yard accepts this cell because the added tile was read back together with the furniture;
    // the land has to count before the plant is judged.
    EXPECT_EQ(back->yard_error({18, 7}), "");

    // The same plot on the island as it stands without that land is refused.
    Value without_land = *parsed;
    without_land["land"] = Value::object();
    EXPECT_FALSE(read(without_land));
}

TEST_F(PlotData, AnyAcceptedFormWritesTheOneCanonicalText) {
    const std::string canonical = dump_json(furnished().to_data());
    Value loose = furnished().to_data();
    // Whole numbers written as reals are accepted and come out as integers again, so 2.0 must not
    // appear in the text written back.
    loose["format"] = 2.0;
    loose["slot"] = 1.0;
    loose["revision"] = 41.0;
    loose["extension"] = 1.0;
    loose["floors"] = 2.0;
    loose["furniture"]["0"]["tree:5,5"]["rotation"] = 3.0;
    loose["furniture"]["0"]["plant:0,0"]["lit"] = false;  // only torches keep it
    // Unknown keys are dropped without refusing the plot, both inside a piece and at the top
    // level, as "notes" shows below.
    loose["furniture"]["0"]["plant:0,0"]["colour"] = "vert";
    loose["garden"]["0,0"]["planted"] = 1000.0;
    loose["garden"]["0,0"]["water"] = true;
    loose["notes"] = "ignored";
    // Only the top-level keys are reversed. The canonical text must then take its order from the
    // writer, since the input no longer has it.
    Value reordered = Value::object();  // keys in another order than written
    for (auto it = loose.rbegin(); it != loose.rend(); ++it) reordered[it.key()] = it.value();

    const std::optional<TalvanePlot> back = read(reordered);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, furnished());
    const std::string written = dump_json(back->to_data());
    EXPECT_EQ(written, canonical);
    const std::optional<TalvanePlot> again = read(*parse_json(written));
    ASSERT_TRUE(again);
    EXPECT_EQ(dump_json(again->to_data()), written);

    const std::string older = dump_json(older_data());
    // The older parts are written back as they were read. An older plot is not converted when it
    // is loaded in the current format.
    EXPECT_EQ(dump_json(read(*parse_json(older))->to_data()), older);
}

TEST_F(PlotData, AcceptedForms) {
    struct Case {
        std::string name;
        std::function<Value()> data;
        std::function<void(const TalvanePlot&)> check;
    };
    // Wraps a change in a function that builds its own furnished data when called, so cases cannot
    // affect each other. The change is captured by value because the returned function outlives
    // this call.
    const auto edit = [](std::function<void(Value&)> change) {
        return [change] {
            Value data = furnished().to_data();
            change(data);
            return data;
        };
    };
    // Bounds are tried from inside: slot 15 and revision 9e12, which a double holds exactly, are
    // both read. Keys that may be absent fall back to defaults, so a torch without lit is burning.
    // A format above 2 is read by the same rules as format 2.
    const std::vector<Case> cases = {
        {"no plot yet", [] { return TalvanePlot{}.to_data(); }, [](const TalvanePlot& p) { EXPECT_EQ(p.slot, -1); }},
        {"only the required keys",
         [] { return Value{{"slot", 15.0}, {"owner_label", ""}, {"revision", 0}, {"cells", Value::object()}}; },
         [](const TalvanePlot& p) {
             TalvanePlot expected;
             expected.slot = 15;
             EXPECT_EQ(p, expected);
         }},
        {"revision beyond a million", edit([](Value& d) { d["revision"] = 1000001; }),
         [](const TalvanePlot& p) { EXPECT_EQ(p.revision, 1000001); }},
        {"revision at the bound", edit([](Value& d) { d["revision"] = 9e12; }),
         [](const TalvanePlot& p) { EXPECT_EQ(p.revision, 9'000'000'000'000); }},
        {"torch without lit", edit([](Value& d) { d["furniture"]["3"]["torch:3,3"].erase("lit"); }),
         [](const TalvanePlot& p) { EXPECT_TRUE(p.furniture[3].find("torch:3,3")->lit); }},
        {"a later format", edit([](Value& d) { d["format"] = 3; }), [](const TalvanePlot& p) { EXPECT_EQ(p, furnished()); }},
        {"no format, nothing built: older rules keep the outdoor furniture",
         [] {
             TalvanePlot plot;
             plot.slot = 1;
             put(plot, 0, "plant", {0, 0});
             Value data = plot.to_data();
             data.erase("format");
             return data;
         },
         [](const TalvanePlot& p) {
             EXPECT_TRUE(p.furniture[0].contains("plant:0,0"));
             EXPECT_FALSE(p.has_legacy());
         }},
        {"no format, edges rebuilt",
         [] {
             Value data = older_data();
             // Without a format the older rules apply, and they allow the edges to be absent
             // because they build them from the pieces on the cells. The cells here carry no
             // pieces, so the erased wall and door do not come back.
             data.erase("format");
             data.erase("edges");
             return data;
         },
         [](const TalvanePlot& p) { EXPECT_TRUE(p.edges.empty()); }},
        {"format 1.9 is cut to 1",
         [] {
             Value data = older_data();
             // The fraction is dropped, not rounded up to 2. Format 2 refuses data without edges,
             // so a successful read shows that the older rules were used.
             data["format"] = 1.9;
             data.erase("edges");
             return data;
         },
         [](const TalvanePlot& p) { EXPECT_EQ(p.cells.size(), 2u); }},
        {"older roof on the top floor", [] {
             Value data = older_data();
             // The older plot has one upper floor cell, over (8, 8). A roof of level 1 on that
             // cell rests on its highest floor.
             data["roofs"] = Value{{"8,8", {{"level", 1}, {"rotation", 2}}}};
             return data;
         },
         [](const TalvanePlot& p) { EXPECT_EQ(p.roofs.get("8,8"), (LegacyRoof{1, 2})); }},
    };
    for (const Case& c : cases) {
        const std::optional<TalvanePlot> plot = read(c.data());
        // Fatal, because the check below dereferences the optional. The first unexpected refusal
        // therefore ends the test and the later cases do not run.
        ASSERT_TRUE(plot) << c.name;
        c.check(*plot);
    }
}

TEST_F(PlotData, RefusalsLeaveTheRecordAsItWas) {
    using Change = std::function<void(Value&)>;
    struct Case {
        std::string name;
        bool older;  // changes the older plot rather than the furnished one
        Change change;
    };
    // JSON text has no form for infinity or NaN, so these two values can only be tried on data
    // built in memory.
    const double infinity = std::numeric_limits<double>::infinity();
    // Each row changes a plot that is accepted without the change. Several meet a bound from
    // outside where AcceptedForms meets it from inside: slot 16 against 15, and revision
    // 9'000'000'000'001 against one less. The type rows matter as much, since text, flags and
    // fractions must not be converted into numbers on the way in.
    const std::vector<Case> cases = {
        {"not a dictionary", false, [](Value& d) { d = Value::array(); }},
        {"format as text", false, [](Value& d) { d["format"] = "2"; }},
        {"format as a flag", false, [](Value& d) { d["format"] = true; }},
        {"format null", false, [](Value& d) { d["format"] = nullptr; }},
        {"format in a list", false, [](Value& d) { d["format"] = Value::array({2}); }},
        {"format infinite", false, [=](Value& d) { d["format"] = infinity; }},
        {"format not a number", false, [](Value& d) { d["format"] = std::numeric_limits<double>::quiet_NaN(); }},
        {"slot missing", false, [](Value& d) { d.erase("slot"); }},
        {"slot 16", false, [](Value& d) { d["slot"] = 16; }},
        {"slot -2", false, [](Value& d) { d["slot"] = -2; }},
        {"slot 1.5", false, [](Value& d) { d["slot"] = 1.5; }},
        {"slot as text", false, [](Value& d) { d["slot"] = "1"; }},
        {"slot as a flag", false, [](Value& d) { d["slot"] = true; }},
        {"revision missing", false, [](Value& d) { d.erase("revision"); }},
        {"revision 1.5", false, [](Value& d) { d["revision"] = 1.5; }},
        {"revision -1", false, [](Value& d) { d["revision"] = -1; }},
        {"revision past the bound", false, [](Value& d) { d["revision"] = 9'000'000'000'001; }},
        {"revision as text", false, [](Value& d) { d["revision"] = "1"; }},
        {"label missing", false, [](Value& d) { d.erase("owner_label"); }},
        {"label of 21 characters", false, [](Value& d) { d["owner_label"] = "ééééééééééééééééééééé"; }},
        {"label as a number", false, [](Value& d) { d["owner_label"] = 7; }},
        {"cells missing", false, [](Value& d) { d.erase("cells"); }},
        {"cells as a list", false, [](Value& d) { d["cells"] = Value::array(); }},
        {"edges missing from format 2", false, [](Value& d) { d.erase("edges"); }},
        {"floor flag false", true, [](Value& d) { d["cells"]["8,8"]["floor"] = false; }},
        {"floor flag as 1", true, [](Value& d) { d["cells"]["8,8"]["floor"] = 1; }},
        {"piece on a cell beside edges", true, [](Value& d) { d["cells"]["8,8"]["piece"] = "wall"; }},
        {"cell rotation 4", true, [](Value& d) { d["cells"]["8,8"]["rotation"] = 4; }},
        {"cell open missing", true, [](Value& d) { d["cells"]["8,8"].erase("open"); }},
        {"cell outside the grid", true, [](Value& d) { d["cells"]["10,0"] = d["cells"]["8,8"]; }},
        {"cell not a dictionary", true, [](Value& d) { d["cells"]["8,8"] = true; }},
        {"edge key", true, [](Value& d) { d["edges"]["x:8,8"] = d["edges"]["h:8,8"]; }},
        {"edge outside the grid", true, [](Value& d) { d["edges"]["h:10,0"] = d["edges"]["h:8,8"]; }},
        {"edge piece", true, [](Value& d) { d["edges"]["h:8,8"]["piece"] = "window"; }},
        {"open wall", true, [](Value& d) { d["edges"]["h:8,8"]["open"] = true; }},
        {"edge without refund", true, [](Value& d) { d["edges"]["h:8,8"].erase("refund"); }},
        {"refund of no item", true, [](Value& d) { d["edges"]["h:8,8"]["refund"] = Value{{"gold_bar", 1}}; }},
        {"refund of zero", true, [](Value& d) { d["edges"]["h:8,8"]["refund"] = Value{{"planks", 0}}; }},
        {"refund of a fraction", true, [](Value& d) { d["edges"]["h:8,8"]["refund"] = Value{{"planks", 1.5}}; }},
        {"edge away from floors", true, [](Value& d) { d["edges"]["h:1,1"] = d["edges"]["h:8,8"]; }},
        {"older floors without a slot", true, [](Value& d) { d["slot"] = -1; }},
        {"ground walled in",
         true,
         [](Value& d) {
             // The floor is (8, 8) and (9, 8), with a wall already above the first. These four
             // close the top of the second, its right side and both bottoms, which leaves the door
             // on the left as the only way out.
             for (const char* edge : {"h:9,8", "v:10,8", "h:8,9", "h:9,9"}) d["edges"][edge] = d["edges"]["h:8,8"];
             d["edges"]["v:8,8"]["piece"] = "wall";
             // An open wall is refused for a reason of its own, so the former door is closed to
             // leave the shut-in floor as the cause.
             d["edges"]["v:8,8"]["open"] = false;
         }},
        {"upper floor on air", true, [](Value& d) { d["upper_cells"]["1,1"] = d["cells"]["8,8"]; }},
        {"upper cell with a piece", true, [](Value& d) { d["upper_cells"]["8,8"]["piece"] = "door"; }},
        {"upper edges as a list", true, [](Value& d) { d["upper_edges"] = Value::array(); }},
        {"higher levels with a third key", true, [](Value& d) { d["higher_levels"]["4"] = d["higher_levels"]["3"]; }},
        {"higher levels missing one", true, [](Value& d) { d["higher_levels"].erase("3"); }},
        {"higher level without stairs", true, [](Value& d) { d["higher_levels"]["2"].erase("stairs"); }},
        {"higher levels as a list", true, [](Value& d) { d["higher_levels"] = Value::array(); }},
        {"stairs on level 3", true, [](Value& d) { d["higher_levels"]["3"]["stairs"]["0,0"] = {{"rotation", 0}}; }},
        {"stairs rotation 4", true, [](Value& d) { d["stairs"]["9,8"]["rotation"] = 4; }},
        {"stairs outside the grid", true, [](Value& d) { d["stairs"]["10,8"] = d["stairs"]["9,8"]; }},
        {"roof of level 4", true, [](Value& d) { d["roofs"]["8,8"] = {{"level", 4}, {"rotation", 0}}; }},
        {"roof outside the grid", true, [](Value& d) { d["roofs"]["10,8"] = {{"level", 1}, {"rotation", 0}}; }},
        {"furniture with three levels", false, [](Value& d) { d["furniture"].erase("3"); }},
        {"furniture with a fifth level", false, [](Value& d) { d["furniture"]["4"] = Value::object(); }},
        {"furniture level as a list", false, [](Value& d) { d["furniture"]["1"] = Value::array(); }},
        {"key naming another kind", false,
         [](Value& d) { d["furniture"]["0"]["bench:1,1"] = {{"kind", "chair"}, {"rotation", 0}}; }},
        {"key with two colons", false,
         [](Value& d) { d["furniture"]["0"]["chair:1,1:2"] = {{"kind", "chair"}, {"rotation", 0}}; }},
        {"kind outside the catalog", false,
         [](Value& d) { d["furniture"]["0"]["sofa:1,1"] = {{"kind", "sofa"}, {"rotation", 0}}; }},
        {"piece outside the yard", false,
         [](Value& d) { d["furniture"]["0"]["plant:22,0"] = {{"kind", "plant"}, {"rotation", 0}}; }},
        {"piece outside the largest room", false,
         [](Value& d) { d["furniture"]["1"]["plant:14,0"] = {{"kind", "plant"}, {"rotation", 0}}; }},
        {"piece rotation 4", false, [](Value& d) { d["furniture"]["0"]["plant:0,0"]["rotation"] = 4; }},
        {"piece without rotation", false, [](Value& d) { d["furniture"]["0"]["plant:0,0"].erase("rotation"); }},
        {"torch lit as text", false, [](Value& d) { d["furniture"]["0"]["torch:1,0"]["lit"] = "oui"; }},
        {"piece not a dictionary", false, [](Value& d) { d["furniture"]["0"]["plant:0,0"] = "plant"; }},
        {"201 pieces on a level",
         false,
         [](Value& d) {
             // Gives 201 different cells: x runs from -6 to 21 and y from -5 to 2, so i = 28
             // starts the second row at (-6, -4). They stay within the yard's outer bounds and the
             // keys are well formed, which leaves the number of pieces to be judged.
             for (int i = 0; i < 201; ++i) {
                 const std::string cell = std::to_string(i % 28 - 6) + "," + std::to_string(i / 28 - 5);
                 d["furniture"]["0"]["torch:" + cell] = {{"kind", "torch"}, {"rotation", 0}};
             }
         }},
        {"garden cell 0,3", false, [](Value& d) { d["garden"]["0,3"] = d["garden"]["0,0"]; }},
        {"garden crop", false, [](Value& d) { d["garden"]["0,0"]["crop"] = "tomato"; }},
        {"garden time", false, [](Value& d) { d["garden"]["0,0"]["planted"] = -1; }},
        {"garden as a list", false, [](Value& d) { d["garden"] = Value::array(); }},
        {"house model", false, [](Value& d) { d["house"]["model"] = "chateau"; }},
        {"house cell with a third number", false, [](Value& d) { d["house"]["cell"] = "2,2,2"; }},
        {"house cell outside the yard", false, [](Value& d) { d["house"]["cell"] = "22,0"; }},
        {"house without cell", false, [](Value& d) { d["house"].erase("cell"); }},
        {"house as text", false, [](Value& d) { d["house"] = "cabane"; }},
        {"house on the garden", false, [](Value& d) { d["house"]["cell"] = "2,8"; }},
        {"extension 3", false, [](Value& d) { d["extension"] = 3; }},
        {"floors 3", false, [](Value& d) { d["floors"] = 3; }},
        {"floors 1.5", false, [](Value& d) { d["floors"] = 1.5; }},
        {"floors as text", false, [](Value& d) { d["floors"] = "2"; }},
        {"fewer floors than the stairs need", false, [](Value& d) { d["floors"] = 1; }},
        {"land of another kind", false, [](Value& d) { d["land"]["24,12"] = "water"; }},
        {"land key with a leading zero", false, [](Value& d) { d["land"]["024,12"] = "land"; }},
        {"land as a list", false, [](Value& d) { d["land"] = Value::array(); }},
        {"201 land tiles",
         false,
         [](Value& d) {
             // The keys run from "0,-100" to "200,-100", all different and without leading zeros,
             // so their form gives no cause for refusal.
             for (int i = 0; i < 201; ++i) d["land"][std::to_string(i) + ",-100"] = "land";
         }},
        {"land that breaks the island's rules", false, [](Value& d) { d["land"]["25,13"] = "land"; }},
        {"furniture left at sea without its land", false, [](Value& d) { d["land"] = Value::object(); }},
    };
    for (const Case& c : cases) {
        Value data = c.older ? older_data() : furnished().to_data();
        c.change(data);
        // The target already holds a full plot, not a default one. If a refused read had set or
        // cleared some fields before failing, the comparison would show it.
        TalvanePlot plot = furnished();
        plot.island_grid();  // a warm cache must not change the outcome either
        EXPECT_FALSE(plot.apply_data(data)) << c.name;
        EXPECT_EQ(plot, furnished()) << c.name;
        // The written text is compared as well, which also covers the order of the entries.
        EXPECT_EQ(dump_json(plot.to_data()), dump_json(furnished().to_data())) << c.name;
    }
}

// Format 1 kept a wall or door as a piece on a floor cell; reading it moves the piece to the sides
// of that cell. The cost is carried over as refunds: a wall is worth 2 planks, and a door 2 planks
// and an ingot, however the edges are shared out.
TEST_F(PlotData, FirstFormatWallsBecomeEdges) {
    // An empty piece stands for bare floor, which takes part in the outline but gives no edge.
    const auto cell = [](const std::string& piece, int rotation, bool open = false) {
        return Value{{"floor", true}, {"piece", piece}, {"rotation", rotation}, {"open", open}};
    };
    const auto edge = [](const std::string& piece, bool open, ItemCounts refund) {
        return LegacyEdge{piece, open, std::move(refund)};
    };
    struct Case {
        std::string name;
        Value cells;
        LegacyEdges expected;
    };
    // Rotation 0 is the top side, 1 the right and 2 the bottom. The corner wall at (4, 4) has two
    // outer sides and splits its 2 planks into 1 and 1. A door turned towards its neighbour moves
    // to the top, its first outer side. Two walls that face each other meet in h:4,5, which holds
    // 2 + 2 = 4 planks. In the ring, walls on the outer sides would leave no way in, so each piece
    // takes the top of its own cell.
    const std::vector<Case> cases = {
        {"corner wall of a 2 x 2 floor and a door on its rotation side",
         Value{{"4,4", cell("wall", 0)}, {"5,4", cell("", 0)}, {"4,5", cell("", 0)}, {"5,5", cell("door", 1, true)}},
         {{"h:4,4", edge("wall", false, {{"planks", 1}})},
          {"v:4,4", edge("wall", false, {{"planks", 1}})},
          {"v:6,5", edge("door", true, {{"planks", 2}, {"iron_ingot", 1}})}}},
        {"door whose rotation faces inwards keeps its first outer side",
         Value{{"4,4", cell("door", 1)}, {"5,4", cell("", 0)}},
         {{"h:4,4", edge("door", false, {{"planks", 2}, {"iron_ingot", 1}})}}},
        {"lone walls face their rotation and share the edge between them",
         Value{{"4,4", cell("wall", 2)}, {"4,5", cell("wall", 0)}},
         {{"h:4,5", edge("wall", false, {{"planks", 4}})}}},
        {"an outline that shuts the floor in gives way to top walls",
         Value{{"3,3", cell("wall", 0)},
               {"4,3", cell("wall", 0)},
               {"5,3", cell("wall", 0)},
               {"3,4", cell("wall", 0)},
               {"4,4", cell("", 0)},
               {"5,4", cell("wall", 0)},
               {"3,5", cell("wall", 0)},
               {"4,5", cell("wall", 0)},
               {"5,5", cell("wall", 0)}},
         {{"h:3,3", edge("wall", false, {{"planks", 2}})},
          {"h:4,3", edge("wall", false, {{"planks", 2}})},
          {"h:5,3", edge("wall", false, {{"planks", 2}})},
          {"h:3,4", edge("wall", false, {{"planks", 2}})},
          {"h:5,4", edge("wall", false, {{"planks", 2}})},
          {"h:3,5", edge("wall", false, {{"planks", 2}})},
          {"h:4,5", edge("wall", false, {{"planks", 2}})},
          {"h:5,5", edge("wall", false, {{"planks", 2}})}}},
    };
    for (const Case& c : cases) {
        // No edges key is given. Format 1 has to accept that, since the edges are what the read is
        // meant to produce.
        const Value data{{"format", 1}, {"slot", 1}, {"owner_label", "Lou"}, {"revision", 3}, {"cells", c.cells}};
        const std::optional<TalvanePlot> plot = read(data);
        ASSERT_TRUE(plot) << c.name;
        EXPECT_EQ(plot->edges, c.expected) << c.name;
        for (const auto& [key, floor] : plot->cells) {
            // Moving the piece to an edge must not lose the rotation of the floor cell, even where
            // that rotation decided the side.
            EXPECT_EQ(floor.rotation, c.cells[key]["rotation"].get<int>()) << c.name << " " << key;
        }
        // Written back, the plot is a format-2 plot whose cells carry no pieces.
        const std::optional<TalvanePlot> again = read(plot->to_data());
        // The plot is now written as format 2, which refuses pieces on cells beside edges. This
        // read succeeds only if the pieces are gone, and the comparison shows that the edges and
        // refunds are not worked out a second time.
        ASSERT_TRUE(again) << c.name;
        EXPECT_EQ(*again, *plot) << c.name;
    }
}

}  // namespace
