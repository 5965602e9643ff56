/*
 * Tests the reading of map files at three levels: the raw Tiled parser with its limits and
 * refusals, the game's view of the hub, island and crypt maps, and the checker that reports what a
 * map lacks. The fixture classes mount a folder over the game data, reset the world context so
 * that maps are read afresh, and collect log lines, since many faults are reported only there. The
 * loader tolerates a good deal that the checker then names, so the same fixture serves both.
 * Parser tests mostly feed text straight in and need no mounted data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/vfs/game_data.h"
#include "world/talvane_map_check.h"
#include "world/talvane_maps.h"
#include "world/talvane_world_context.h"
#include "world/tiled_map.h"
#include "support/temp_dir.h"

namespace {

bool any_contains(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&part](const std::string& line) { return line.find(part) != std::string::npos; });
}

// Mounts a fixture folder over the game data and starts from a fresh world,
// keeping the lines logged meanwhile.
class MapsTest : public ::testing::Test {
protected:
    // The reset follows the mount so that no map read earlier is kept. The path is stored before
    // mounting, so TearDown tries to unmount it even when the mount fails.
    void mount(const std::string& fixture) {
        _mounted = std::string(TALVANE_FIXTURES_DIR) + "/" + fixture;
        ASSERT_EQ(GameData::mount_package(_mounted), "");
        TalvaneWorldContext::current().reset();
    }
    void SetUp() override {
        // The sink holds a pointer to this test object, so TearDown must remove it before the
        // object goes. Each line is copied into a string because the view it arrives as need not
        // outlive the call.
        logging::set_sink([this](logging::Level, std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override {
        // Empty when a test has mounted nothing through mount, as with the packaged maps. The
        // reset comes after unmounting, so the next read cannot pick up the fixture again.
        if (!_mounted.empty()) GameData::unmount(_mounted);
        TalvaneWorldContext::current().reset();
        logging::set_sink({});
    }

    std::vector<std::string> logged;

private:
    std::string _mounted;
};

class FixtureMapsTest : public MapsTest {
protected:
    void SetUp() override {
        // The base set-up goes first so that the sink is in place before any map is read;
        // otherwise warnings from loading would be missed.
        MapsTest::SetUp();
        mount("maps");
    }
};

// A mask has one bit per 8 px quarter of a 16 px cell: 1 is upper left, 2 upper right, 4 lower
// left. Mask 5 = 1 + 4 wets the left half, mask 3 = 1 + 2 the upper half. Cell (2, 3) covers x 32
// to 48, so its midline is x = 40, and a point on a midline belongs to the right or lower quarter.
// A coordinate like 1e300 fits no integer, so it has to be ruled out before it is turned into a
// cell.
TEST_F(FixtureMapsTest, WaterMasksTestTheQuarterUnderThePoint) {
    struct Probe {
        Vec2 point;
        bool wet;
        const char* why;
    };
    const Probe probes[] = {
        {{35, 60}, true, "mask 5 at cell (2, 3): lower left quarter"},
        {{44, 51}, false, "mask 5 at cell (2, 3): upper right quarter"},
        {{39.5, 50}, true, "just left of the vertical midline"},
        {{40, 50}, false, "on the vertical midline: the right-hand quarter"},
        {{67, 55.5}, true, "mask 3 at cell (4, 3), stored mirrored: upper half"},
        {{67, 56}, false, "on the horizontal midline: the lower quarter"},
        {{0, 0}, true, "a fully wet tile"},
        {{16, 36}, false, "a ground tile without a mask"},
        {{-1, -1}, false, "no tile"},
        {{1e300, 5}, false, "far outside every cell"},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(TalvaneMaps::water_at(probe.point), probe.wet) << probe.why;
    }
    EXPECT_EQ(TalvaneMaps::hub().water.count({0, 2}), 0u) << "masks of 0 are not stored";
}

// The order is part of the contract: the hub build test skips the relief solid by its index. Water
// is cut into strips 8 px high that are joined sideways but not downwards, so the left half of
// cell (2, 3) gives two rectangles, at y 48 and 56. In the strip at y 16 the dry quarter at x 80
// to 88 splits one run into two.
TEST_F(FixtureMapsTest, SolidsAreShapesThenReliefThenWaterRunsByRow) {
    const std::vector<Rect2> expected{
        // "Collisions": the disabled shape, the point and the ellipse add nothing,
        // and the rotated rectangle stays unrotated.
        {100, 100, 20, 10},
        {300, 400, 16, 8},
        // The relief piece's enabled shape, from its picture's top-left corner.
        {204, 288, 24, 12},
        // Water: two full rows, then runs split by one dry 8 px cell.
        {0, 0, 960, 8},
        {0, 8, 960, 8},
        {0, 16, 80, 8},
        {88, 16, 72, 8},
        {0, 24, 160, 8},
        {32, 48, 8, 8},
        {64, 48, 16, 8},
        {32, 56, 8, 8},
    };
    EXPECT_EQ(TalvaneMaps::hub_solids(), expected);
    const HubMap& hub = TalvaneMaps::hub();
    ASSERT_EQ(hub.relief.size(), 2u);
    EXPECT_EQ(hub.relief[0].image, "assets/fixture/rocher.png");
    EXPECT_EQ(hub.relief[0].position, Vec2(200, 276));
    // A relief piece without a usable shape is still kept in the list; it just adds no solid.
    EXPECT_TRUE(hub.relief[1].shapes.empty());
}

// A missing marker is no failure: the caller gets the fallback, (0, 0) unless it gives another,
// and the name is logged. Missing groups and routes come back empty.
TEST_F(FixtureMapsTest, MarkersGroupsAndRoutes) {
    // The holders' own offsets are never added; a group's offset is.
    EXPECT_EQ(TalvaneMaps::point("Arrivee"), Vec2(500, 510));
    EXPECT_EQ(TalvaneMaps::point("Cuisine"), Vec2(0, 0)) << "a rectangle is not a marker";
    EXPECT_EQ(TalvaneMaps::point("Absent"), Vec2(0, 0));
    EXPECT_EQ(TalvaneMaps::point("Absent", {7, 8}), Vec2(7, 8));
    EXPECT_TRUE(any_contains(logged, "\"Absent\""));

    // Positions and group entries follow the same order, so the metadata below is matched to its
    // marker by index.
    EXPECT_EQ(TalvaneMaps::positions("Arbres"), (std::vector<Vec2>{{110, 100}, {130, 100}, {150, 100}}));
    const MapGroup& trees = TalvaneMaps::group("Arbres");
    ASSERT_EQ(trees.size(), 3u);
    EXPECT_EQ(trees[0].metadata, Value({{"sprite", "spr_deco_tree_02"}}));
    EXPECT_EQ(trees[1].metadata, Value({{"sprite", "spr_deco_tree_01"}})) << "a sprite outside the table";
    EXPECT_EQ(trees[2].metadata, Value::object()) << "no sprite: the world's default applies";
    // An unknown kind is logged and does not reach the result, so code that uses the animals meets
    // known kinds only.
    std::vector<Value> kinds;
    for (const MapMarker& animal : TalvaneMaps::group("Animaux")) kinds.push_back(animal.metadata["kind"]);
    EXPECT_EQ(kinds, (std::vector<Value>{"cow", "bird", "bird"}));
    EXPECT_TRUE(any_contains(logged, "\"dragon\""));

    EXPECT_EQ(TalvaneMaps::positions("Lueurs"), std::vector<Vec2>{Vec2(10, 10)});
    // A marker inside a group that is itself inside a group is not read.
    EXPECT_TRUE(TalvaneMaps::group("Enclos").empty());
    EXPECT_TRUE(TalvaneMaps::group("Dedans").empty());
    EXPECT_FALSE(TalvaneMaps::hub().points.contains("Profond"));
    EXPECT_TRUE(TalvaneMaps::group("Absent").empty());

    EXPECT_EQ(TalvaneMaps::route("ouest"), (std::vector<Vec2>{{100, 200}, {150, 200}, {150, 230}}));
    EXPECT_TRUE(TalvaneMaps::route("nord").empty()) << "a polyline without points";
    EXPECT_TRUE(TalvaneMaps::route("est").empty()) << "a rectangle";
}

TEST_F(FixtureMapsTest, GroundLayersKeepAtlasCells) {
    const HubMap& hub = TalvaneMaps::hub();
    // The keys keep their order, which matters because later ground layers are drawn over earlier
    // ones.
    EXPECT_EQ(hub.tiles.keys(), (std::vector<std::string>{"Base", "Herbe"}));
    const MapTileLayer& grass = *hub.tiles.find("Herbe");
    // The cell's place in the layer maps to the column and row of its picture in the atlas, not to
    // a tile number, so a change of numbering in the map file does not reach the users of this
    // layer.
    EXPECT_EQ(grass.cells, (std::map<Vec2i, Vec2i>{{{1, 0}, {1, 1}}}));
    EXPECT_EQ(grass.atlases, std::vector<std::string>{"assets/licensed/sunnyside/tiles/terrain.png"});
    EXPECT_EQ(hub.tiles.find("Base")->cells.at({4, 3}), Vec2i(4, 0)) << "flip flags masked off";
    EXPECT_TRUE(hub.has_ground && hub.has_relief && hub.has_collisions);
}

TEST_F(FixtureMapsTest, ModelIslandPlacesAndStarterFurniture) {
    // The plot's marker is taken exactly as placed, at (100, 84), though the checker complains
    // about that very position. The missing dock marker is replaced by the fallback and logged.
    const IslandMap& island = TalvaneMaps::island();
    EXPECT_EQ(island.plot, Vec2(100, 84));
    EXPECT_EQ(island.dock, TalvaneMaps::DOCK_FALLBACK);
    EXPECT_TRUE(any_contains(logged, "\"Ponton\""));
    // 40 / 16 = 2.5 goes to 3 and 24 / 16 = 1.5 to 2; halves go away from
    // zero on the negative side too. No kind: skipped; unknown kind: skipped.
    const std::vector<std::pair<std::string, Vec2i>> expected{{"bench", {3, 2}}, {"chest", {-3, -2}}};
    EXPECT_EQ(island.starter, expected);
    EXPECT_TRUE(any_contains(logged, "\"dragon\""));
}

TEST_F(FixtureMapsTest, CryptFramesAndCells) {
    // Rectangles and points here are counted in cells. The room covers columns 1 to 10 and rows 1
    // to 6, so the arrival at (5, 6) stands in its last row and the hall starting at column 11
    // joins it without a gap.
    const CryptMap& crypt = TalvaneMaps::crypt();
    EXPECT_EQ(crypt.rooms, std::vector<Rect2i>{Rect2i(1, 1, 10, 6)});
    EXPECT_EQ(crypt.halls, std::vector<Rect2i>{Rect2i(11, 3, 3, 2)});
    EXPECT_EQ(*crypt.cells.find("Arrivee"), Vec2i(5, 6));
    // Flooring matters left of zero: x = -4 gives -4 / 16 = -0.25, which floors to -1 but would
    // truncate to 0 and land in the wrong cell.
    EXPECT_EQ(*crypt.cells.find("Coffre"), Vec2i(-1, 1)) << "cells are floored, not truncated";
    EXPECT_EQ(*crypt.lists.find("Blocs"), (std::vector<Vec2i>{{3, 2}, {5, 2}}));
}

TEST_F(FixtureMapsTest, IslandClassMapsPerSlot) {
    const std::optional<IslandGrid>& grid = TalvaneMaps::island_classes(3);
    ASSERT_TRUE(grid.has_value());
    // The braces set the whole grid to 0, the value for sea. Cells are stored row by row, 28 to a
    // row, so index 28 + 2 is the third cell of the second row.
    IslandGrid expected{};
    expected[0] = 2;       // grass
    expected[1] = 3;       // cliff
    expected[28 + 2] = 2;  // second row; a "classe" of 7 and a tile without one are sea
    EXPECT_EQ(*grid, expected);
    // A file that exists but lacks the layer gives no grid at all, rather than one full of sea,
    // and the log names the file.
    EXPECT_FALSE(TalvaneMaps::island_classes(4).has_value()) << "no \"Classes\" layer";
    EXPECT_TRUE(any_contains(logged, "ile_04.tmj"));
    // Slots without a class map of their own, past the end or negative, give an empty path or no
    // grid instead of an error.
    EXPECT_EQ(TalvaneMaps::island_scene(16), "");
    EXPECT_FALSE(TalvaneMaps::island_classes(-1).has_value());
}

TEST_F(MapsTest, RequiredMapThatCannotBeReadIsALoadError) {
    mount("maps_broken");
    // Asking for the map triggers the read. The caller receives an empty map, and the failure has
    // to be picked up from load_error, which names both the file and the reason.
    EXPECT_TRUE(TalvaneMaps::crypt().rooms.empty());
    EXPECT_NE(TalvaneMaps::load_error().find("crypte.tmj"), std::string::npos);
    EXPECT_NE(TalvaneMaps::load_error().find("infinite"), std::string::npos);
    EXPECT_TRUE(any_contains(logged, "crypte.tmj"));
}

TEST_F(MapsTest, HubWithoutItsLayersIsALoadErrorThatTheCheckerNames) {
    // Readable, with a ground but neither relief nor collisions: the world
    // cannot be built from it, so start-up must stop as for a missing map.
    mount("hub_bare");
    // load returns an empty string on success and the error text otherwise.
    EXPECT_NE(TalvaneMaps::load(), "");
    const std::string& error = TalvaneMaps::load_error();
    EXPECT_NE(error.find("bourg.tmj"), std::string::npos) << error;
    EXPECT_NE(error.find("\"Relief\""), std::string::npos) << error;
    EXPECT_NE(error.find("\"Collisions\""), std::string::npos) << error;
    // The ground layer is present in this fixture, so naming it would mean the message lists
    // layers without looking. The same holds for the checker's list below.
    EXPECT_EQ(error.find("\"Sol\""), std::string::npos) << error;
    // The checker must still work after a failed load, since that is when its list is wanted.
    const std::vector<std::string> problems = TalvaneMapCheck::problems();
    EXPECT_TRUE(any_contains(problems, "no object layer \"Relief\""));
    EXPECT_TRUE(any_contains(problems, "no object layer \"Collisions\""));
    EXPECT_FALSE(any_contains(problems, "no group layer \"Sol\""));
}

TEST_F(MapsTest, EachMapIsReadOncePerRun) {
    // Peers build the world from what they read at start: a map changed on
    // disk while the game runs must not change it under them.
    TempDir copy;
    // The test overwrites the map files, so it works on a copy and leaves the shared fixture as it
    // was.
    std::filesystem::copy(std::string(TALVANE_FIXTURES_DIR) + "/maps", copy.path(),
                          std::filesystem::copy_options::recursive);
    ASSERT_EQ(GameData::mount_package(copy.path()), "");
    // Unmounts on leaving the test, also when an ASSERT ends it early. It is declared after the
    // copy and so destroyed before it, which means the folder is unmounted before it is removed,
    // and the path it refers to is still alive.
    struct Unmount {
        const std::string& path;
        ~Unmount() { GameData::unmount(path); }
    } unmount{copy.path()};
    TalvaneWorldContext::current().reset();
    // These are taken by value on purpose. Holding a reference would later compare the stored map
    // with itself and prove nothing.
    const HubMap hub = TalvaneMaps::hub();
    const IslandMap island = TalvaneMaps::island();
    const std::vector<Rect2i> rooms = TalvaneMaps::crypt().rooms;
    const std::optional<IslandGrid> classes = TalvaneMaps::island_classes(3);
    ASSERT_TRUE(classes.has_value());
    for (const char* name : {"bourg.tmj", "ile_modele.tmj", "crypte.tmj", "iles/ile_03.tmj"}) {
        // A lone brace is not valid JSON, so a second read of one of these files would fail
        // visibly instead of yielding the same map by luck.
        ASSERT_EQ(files::write_atomic(copy.file(std::string("scenes/maps/") + name), "{"), 0) << name;
    }

    EXPECT_EQ(TalvaneMaps::load(), "");
    EXPECT_EQ(TalvaneMaps::hub().points, hub.points);
    EXPECT_EQ(TalvaneMaps::hub().solids, hub.solids);
    EXPECT_EQ(TalvaneMaps::island().starter, island.starter);
    EXPECT_EQ(TalvaneMaps::crypt().rooms, rooms);
    EXPECT_EQ(TalvaneMaps::island_classes(3), classes);
}

TEST(TiledMapTest, HostileFilesAreRefusedWithTheReason) {
    // The fields are pasted in after others, so they have to start with a comma. One case gives
    // "infinite" a second time and counts on the later value winning.
    auto map = [](const std::string& fields, const std::string& layers) {
        return R"({"orientation": "orthogonal", "infinite": false, "width": 4, "height": 4, "tilewidth": 16,
                   "tileheight": 16)" + fields + R"(, "layers": [)" + layers + "]}";
    };
    // The data is pasted as raw JSON, so a case can pass a list of cells or a quoted string, and
    // the extra fields again start with a comma.
    auto tile_layer = [](int width, int height, const std::string& data, const std::string& extra = "") {
        return R"({"type": "tilelayer", "name": "L", "width": )" + std::to_string(width) + R"(, "height": )" +
               std::to_string(height) + R"(, "data": )" + data + extra + "}";
    };
    std::string many_objects = R"({"type": "objectgroup", "name": "O", "objects": [)";
    // Running up to and including the limit makes one object too many, the smallest count that
    // must be refused.
    for (int i = 0; i <= tiled::MAX_OBJECTS; ++i) many_objects += std::string(i ? "," : "") + R"({"point": true})";
    many_objects += "]}";
    struct Case {
        std::string text;
        std::string reason;
    };
    // Relative paths start from scenes/maps, two folders deep, so a third ".." leaves the game
    // data. A picture of 4096 x 4096 at 4 bytes a pixel is 67108864 bytes, exactly the limit; one
    // more picture, even of 1 x 1, goes over it. Such sizes follow from the tileset's numbers, 256
    // columns of 16 px and 65536 / 256 = 256 rows, without a picture file having to exist. A long
    // layer name is cut to 40 characters and followed by an ellipsis.
    const Case cases[] = {
        {"{", "not a JSON map"},
        {R"({"orientation": "isometric", "width": 4, "height": 4, "tilewidth": 16, "tileheight": 16})", "orthogonal"},
        {map(R"(, "infinite": true)", ""), "infinite"},
        {map("", tile_layer(2, 1, R"("eJzj")", R"(, "encoding": "base64", "compression": "zlib")")), "compressed"},
        {map("", tile_layer(2, 1, R"("AQAAAA==")", R"(, "encoding": "base64")")), "base64"},
        {map("", R"({"type": "tilelayer", "name": "L", "chunks": []})"), "chunks"},
        {map("", tile_layer(513, 1, "[]")), "width"},
        {map("", tile_layer(2, 1, "[1]")), "1 cells for a 2 x 1 layer"},
        {map("", tile_layer(1, 1, "[7]")), "tile id 7 matches no tileset"},
        {map(R"(, "tilesets": [{"firstgid": 1, "source": "../../../x.tsj"}])", ""), "leaves the game data"},
        {map(R"(, "tilesets": [{"firstgid": 1, "source": "/etc/x.tsj"}])", ""), "not a relative game path"},
        {map(R"(, "tilesets": [{"firstgid": 1, "name": "t", "image": "../../../../x.png", "tilewidth": 16,
               "tileheight": 16, "columns": 1, "tilecount": 1}])", ""), "leaves the game data"},
        {map(R"(, "tilesets": [{"firstgid": 1, "name": "t", "image": "a.png", "tilewidth": 16,
               "tileheight": 16, "columns": 1, "tilecount": 1, "spacing": 1}])", ""), "no spacing"},
        {map("", many_objects), "more than 20000 objects"},
        {map("", R"({"type": "objectgroup", "name": "O", "objects": [{"x": 1e7}]})"), "\"x\""},
        {map("", R"({"type": "objectgroup", "name": "O", "objects": [{"template": "a.tx"}]})"), "templates"},
        {map("", R"({"type": "objectgroup", "name": "O", "objects": [{"width": -2}]})"), "negative size"},
        // Two different pictures of 4096 x 4096 are more than one map decodes.
        {map(R"(, "tilesets": [{"firstgid": 1, "name": "a", "image": "a.png", "tilewidth": 16, "tileheight": 16,
               "columns": 256, "tilecount": 65536}, {"firstgid": 65537, "name": "b", "image": "b.png",
               "tilewidth": 16, "tileheight": 16, "columns": 256, "tilecount": 65536}])", ""),
         "the pictures come to more than 67108864 bytes decoded"},
        {map(R"(, "tilesets": [{"firstgid": 1, "name": "c", "tiles": [
               {"id": 0, "image": "a.png", "imagewidth": 4096, "imageheight": 4096},
               {"id": 1, "image": "b.png", "imagewidth": 1, "imageheight": 1}], "tilecount": 2}])", ""),
         "the pictures come to more than"},
        // Names from the file are quoted escaped and cut.
        {map("", R"({"type": "tilelayer", "name": "\u001b[2J\u0085", "width": 1, "height": 1, "data": [7]})"),
         "layer \"\\u001B[2J\\u0085\": tile id 7"},
        {map("", R"({"type": "tilelayer", "name": ")" + std::string(200, 'n') + R"(", "width": 1, "height": 1,
                    "data": [7]})"),
         "layer \"" + std::string(40, 'n') + "\"\xE2\x80\xA6: tile id 7"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that the message of one case cannot satisfy the next.
        std::string error;
        EXPECT_FALSE(TiledMap::parse(c.text, "scenes/maps/test.tmj", &error).has_value()) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "expected \"" << c.reason << "\" in: " << error;
        // rfind from position 0 finds the text only at the very start, so the message must begin
        // with the map's path.
        EXPECT_EQ(error.rfind("scenes/maps/test.tmj: ", 0), 0u) << error;
    }
}

TEST(TiledMapTest, FullLayersOfTheLargestSideLoadAsCsv) {
    // Four layers of 512 x 512 cells are more values than JSON's general
    // bound; the map's own bound is counted from the layers it allows.
    std::string cells;
    // Cell value 0 means no tile, so these layers need no tileset. The comma is left off before
    // the first value, as JSON requires. In all, the layers hold 4 x 512 x 512 = 1048576 cells.
    for (int i = 0; i < 512 * 512; ++i) cells += i ? ",0" : "0";
    std::string layers;
    for (int i = 0; i < 4; ++i) {
        layers += std::string(i ? "," : "") + R"({"type": "tilelayer", "name": "L", "width": 512, "height": 512,
            "data": [)" + cells + "]}";
    }
    const std::string text = R"({"orientation": "orthogonal", "infinite": false, "width": 512, "height": 512,
        "tilewidth": 16, "tileheight": 16, "layers": [)" + layers + "]}";
    std::string error;
    const std::optional<TiledMap> map = TiledMap::parse(text, "scenes/maps/test.tmj", &error);
    ASSERT_TRUE(map.has_value()) << error;
    EXPECT_EQ(map->layers.size(), 4u);
}

TEST(TiledMapTest, TwoAtlasesOfOnePictureCountItOnce) {
    // Two atlases of 4096 x 4096 would come to twice the decoded limit if they were counted apart.
    // They pass because both name a.png; the same pair with two different names is refused in the
    // test of bad files. The second starts at 65537, right after the 65536 tiles of the first.
    const std::string text = R"({"orientation": "orthogonal", "infinite": false, "width": 1, "height": 1,
        "tilewidth": 16, "tileheight": 16, "tilesets": [
        {"firstgid": 1, "name": "a", "image": "a.png", "tilewidth": 16, "tileheight": 16, "columns": 256,
         "tilecount": 65536},
        {"firstgid": 65537, "name": "b", "image": "a.png", "tilewidth": 16, "tileheight": 16, "columns": 256,
         "tilecount": 65536}], "layers": []})";
    std::string error;
    EXPECT_TRUE(TiledMap::parse(text, "scenes/maps/test.tmj", &error).has_value()) << error;
}

// External tilesets: one named many times is read once, and what one map
// reads of them in all is bounded, each naming counted.
TEST(TiledMapTest, ExternalTilesetsHaveTheirCapsAndAreReadOnce) {
    TempDir dir;
    // Spaces before the closing brace keep the JSON valid and add one byte each, so a file of an
    // exact size can be made by choosing the padding.
    auto tileset = [](std::size_t padding) {
        return R"({"name": "t", "image": "t.png", "tilewidth": 16, "tileheight": 16, "columns": 2, "tilecount": 2)" +
               std::string(padding, ' ') + "}";
    };
    // A tileset here has two tiles, so the first ids run 1, 3, 5 and so on, and the ranges never
    // overlap.
    auto naming = [](const std::string& source, int times) {
        std::string sets;
        for (int i = 0; i < times; ++i) {
            sets += (i ? "," : "") + std::string(R"({"firstgid": )") + std::to_string(1 + 2 * i) +
                    R"(, "source": ")" + source + "\"}";
        }
        return R"({"orientation": "orthogonal", "infinite": false, "width": 1, "height": 1, "tilewidth": 16,
                   "tileheight": 16, "tilesets": [)" + sets + R"(], "layers": []})";
    };
    const std::string folder = dir.file("scenes/maps");
    ASSERT_EQ(files::make_dirs(folder), 0);
    auto put = [&folder](const std::string& name, const std::string& text) {
        ASSERT_EQ(files::write_atomic(folder + "/" + name, text), 0) << name;
    };
    // A quarter of the total, 4194304 / 4 = 1048576 bytes, is also the most a single tileset may
    // have. Named four times it meets the total exactly and passes; a fifth naming goes over,
    // although the file itself is read once.
    const std::size_t quarter = tiled::MAX_MAP_TILESET_BYTES / 4;
    put("small.tsj", tileset(0));
    put("quarter.tsj", tileset(quarter - tileset(0).size()));
    put("huge.tsj", tileset(tiled::MAX_TILESET_BYTES + 1));
    put("sixty_two.tmj", naming("small.tsj", 62));
    put("four.tmj", naming("quarter.tsj", 4));
    put("five.tmj", naming("quarter.tsj", 5));
    put("huge.tmj", naming("huge.tsj", 1));
    // The file holds nothing but spaces, one byte over the limit. The refusal must speak of its
    // size, so the size is looked at before the text is parsed.
    put("big.tmj", std::string(tiled::MAX_FILE_BYTES + 1, ' '));
    ASSERT_EQ(GameData::mount_package(dir.path()), "");
    const struct {
        const char* map;
        std::string refusal;
    } cases[] = {
        {"sixty_two.tmj", ""},
        {"four.tmj", ""},
        {"five.tmj", "the tilesets come to more than 4194304 bytes"},
        {"huge.tmj", "cannot read the tileset scenes/maps/huge.tsj: larger than 1048576 bytes"},
        {"big.tmj", "scenes/maps/big.tmj: larger than 16777216 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        std::string error;
        const std::optional<TiledMap> map = TiledMap::read(std::string("scenes/maps/") + c.map, &error);
        if (c.refusal.empty()) {
            ASSERT_TRUE(map.has_value()) << error;
            // Reading a file once does not merge its namings: each stays a tileset with its own
            // first id. The last of n starts at 1 + 2 x (n - 1) = 2n - 1, so 123 for 62 of them
            // and 7 for four.
            EXPECT_EQ(map->tilesets.back().first_gid, map->tilesets.size() * 2 - 1);
        } else {
            EXPECT_FALSE(map.has_value());
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        }
    }
    GameData::unmount(dir.path());
}

TEST(TiledMapTest, UncompressedBase64LayerWithFlipFlags) {
    // Cells 1 and 1 | the horizontal flip flag, little-endian.
    const std::string text = R"({"orientation": "orthogonal", "infinite": false, "width": 2, "height": 1,
        "tilewidth": 16, "tileheight": 16,
        "tilesets": [{"firstgid": 1, "name": "t", "image": "../../a.png", "tilewidth": 16, "tileheight": 16,
                      "columns": 2, "tilecount": 2}],
        "layers": [{"type": "tilelayer", "name": "L", "width": 2, "height": 1, "encoding": "base64",
                    "data": "AQAAAAEAAIA="}]})";
    std::string error;
    const std::optional<TiledMap> map = TiledMap::parse(text, "scenes/maps/test.tmj", &error);
    ASSERT_TRUE(map.has_value()) << error;
    // The flag is removed, so both cells hold plain tile 1. Left in, the second would be a huge id
    // that matches no tileset.
    EXPECT_EQ(map->layers[0].cells, (std::vector<uint32_t>{1, 1}));
    // The picture's path is resolved from the map's folder: two steps up from scenes/maps is the
    // root of the game data.
    EXPECT_EQ(map->tilesets[0].image, "a.png");
}

// Several of these are things the loader accepted in the tests above: the plot at (100, 84), the
// chest cell at (-1, 1), the flipped tile whose flags it drops and the turned rectangle it keeps
// straight. The checker is where they come to light, so a change that makes the loader stricter or
// looser may need its counterpart here.
TEST_F(FixtureMapsTest, CheckerNamesWhatAFixtureLacks) {
    const std::vector<std::string> problems = TalvaneMapCheck::problems();
    const char* expected[] = {
        "no marker \"Panneau\"",
        "no marker \"Port\"",
        "group \"Lueurs\" holds 1 markers, fewer than 2",
        "no group \"Socles\"",
        "no marker \"Rose\" in \"Habitants\"",
        "no route \"nord\"",
        "no tile layer \"Terre\"",
        "marker \"c\" of \"Arbres\" has no text property \"sprite\"",
        "scenes/maps/ile_modele: no marker \"Ponton\"",
        "marker \"Parcelle\" lies at (100, 84), not (96, 80)",
        "marker \"Coffre\" stands on rock at cell (-1, 1)",
        "no markers in group \"Dalles\"",
        "warning: scenes/maps/bourg: marker \"b\"",
        // Drawn as the tileset holds them, so an editor's flip or turn is named.
        "tile layer \"Base\" holds 1 flipped or turned tiles, the first at cell (4, 3)",
        "object \"puits\" of \"Relief\" is flipped",
        "object \"banc\" of \"Collisions\" is turned by 45 degrees",
    };
    // The parts are looked for anywhere in any line, so extra problems do not fail the test; the
    // two expectations after the loop guard against false ones.
    for (const char* part : expected) EXPECT_TRUE(any_contains(problems, part)) << part;
    EXPECT_FALSE(any_contains(problems, "\"Arrivee\"")) << "the hub arrival is there and free";
    EXPECT_FALSE(any_contains(problems, "\"Jeanne\""));
}

TEST_F(MapsTest, ShippedMapsHoldEveryPlace) {
    // Nothing is mounted by this test, so it reads the packaged data. Its absence is reported
    // first, as otherwise the list would only show the results of it.
    ASSERT_TRUE(GameData::exists("scenes/maps/bourg.tmj")) << "the packaged maps are missing";
    TalvaneWorldContext::current().reset();
    const std::vector<std::string> problems = TalvaneMapCheck::problems();
    // The problems are joined into one text so that a failure prints the whole list, not just that
    // it was not empty.
    std::string all;
    for (const std::string& problem : problems) all += problem + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}

}  // namespace
