/*
 * Checks the house models in three ways: the figures held for each model, the positions worked out
 * from those figures, and the pictures read from a mounted package. Expected values are literals,
 * so a change to a model has to be repeated here. A cell is 16 px wide, and positions start from
 * the plot's origin outdoors and from the room's corner indoors. Recorded room sizes and loaded
 * textures are shared state that outlives a test, so the tests that change them also put them
 * back.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/canvas/image.h"
#include "engine/vfs/game_data.h"
#include "housing/talvane_houses.h"
#include "housing/talvane_plot.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

TEST(TalvaneHouses, FootprintsAndDoorsOfEveryModel) {
    struct Case {
        std::string model;
        Vec2i footprint;
        // Pixels from the house's left edge. The door cell follows from it: x is door_x / 16
        // rounded down, y is the footprint's height, which is the row just below the house. For
        // maison_pignon 24 / 16 gives column 1 and 3 x 3 cells give row 3, hence (1, 3).
        int door_x;
        Vec2i door_cell;  // from anchor (0, 0)
        bool painted;
    };
    const std::vector<Case> cases = {
        {"cabane", {2, 2}, 16, {1, 2}, true},
        {"maison_verte", {3, 2}, 32, {2, 2}, true},
        {"maison_rose", {3, 2}, 32, {2, 2}, true},
        {"maison_pignon", {3, 3}, 24, {1, 3}, false},
        {"maison_bleue", {4, 2}, 32, {2, 2}, true},
        {"maison_bleue_haute", {4, 3}, 31, {1, 3}, true},
        {"maison_rouge", {4, 3}, 16, {1, 3}, true},
        {"maison_rouge_haute", {4, 3}, 32, {2, 3}, false},
        {"maison_verte_haute", {4, 3}, 32, {2, 3}, false},
        {"maison_orange", {5, 3}, 16, {1, 3}, true},
        {"longere_rouge", {5, 2}, 40, {2, 2}, false},
        {"maison_violette", {5, 4}, 48, {3, 4}, true},
    };
    std::vector<std::string> ids;
    for (const Case& c : cases) {
        ids.push_back(c.model);
        EXPECT_EQ(TalvaneHouses::footprint(c.model), c.footprint) << c.model;
        EXPECT_EQ(TalvaneHouses::door_x(c.model), c.door_x) << c.model;
        EXPECT_EQ(TalvaneHouses::door_cell({0, 0}, c.model), c.door_cell) << c.model;
        EXPECT_EQ(TalvaneHouses::door_painted(c.model), c.painted) << c.model;
        EXPECT_TRUE(TalvaneHouses::DOORS().contains(c.model)) << c.model;
    }
    // Comparing against the ids in case order pins the order as well as the names. The two size
    // checks below catch a model added to a table but not to the cases, which the loop cannot
    // notice.
    EXPECT_EQ(TalvaneHouses::ORDER(), ids);
    EXPECT_EQ(TalvaneHouses::MODELS().size(), ids.size());
    EXPECT_EQ(TalvaneHouses::DOORS().size(), ids.size());
}

TEST(TalvaneHouses, PlacedHousePointsAndCells) {
    const Vec2 o = TalvanePlot::origin(2);
    const PlotHouse manor{"maison_violette", {2, 3}};
    EXPECT_EQ(TalvaneHouses::door_cell(manor.cell, manor.model), Vec2i(5, 7));
    // The base point is the middle of the footprint's lower edge: x = 2 * 16 + 5 * 16 / 2 = 72, y
    // = (3 + 4) * 16 = 112. The point outside the door is half a cell lower, at y = 120, in line
    // with door_x.
    EXPECT_EQ(TalvaneHouses::base_point(2, manor.cell, manor.model), o + Vec2(72, 112));
    EXPECT_EQ(TalvaneHouses::outside_door(2, manor), o + Vec2(32 + 48, 120));

    // Cells come row by row from the anchor, so the last one is the lower right corner. For 5 x 2
    // cells from (-1, 4) that is (-1 + 4, 4 + 1) = (3, 5); a negative anchor is not clipped.
    EXPECT_EQ(TalvaneHouses::cells({0, 0}, "cabane"), (std::vector<Vec2i>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(TalvaneHouses::cells({-1, 4}, "longere_rouge").size(), 10u);
    EXPECT_EQ(TalvaneHouses::cells({-1, 4}, "longere_rouge").back(), Vec2i(3, 5));
}

TEST(TalvaneHouses, OutsideIdsAreRefusedOrAnsweredPlainly) {
    EXPECT_TRUE(TalvaneHouses::valid("cabane"));
    EXPECT_TRUE(TalvaneHouses::valid(std::string("maison_violette")));
    EXPECT_TRUE(TalvaneHouses::valid(Value("maison_pignon")));
    // The check accepts a Value of whatever type and must answer false, not fail, for a
    // non-string. Names are case-sensitive, and a model wrapped in an array or object is not
    // unwrapped.
    for (const Value& refused : {Value(5), Value(nullptr), Value(true), Value("Cabane"), Value(""),
                                 Value::array({"cabane"}), Value::object({{"model", "cabane"}})})
        EXPECT_FALSE(TalvaneHouses::valid(refused)) << refused.dump();

    EXPECT_EQ(TalvaneHouses::label("maison_pignon"), "Maison à pignon");
    EXPECT_EQ(TalvaneHouses::label("grange"), "Maison");
    EXPECT_EQ(TalvaneHouses::cost("cabane"), (ItemCounts{{"planks", 12}}));
    EXPECT_EQ(TalvaneHouses::cost("maison_violette"), (ItemCounts{{"planks", 56}, {"iron_ingot", 8}}));
    EXPECT_TRUE(TalvaneHouses::cost("grange").empty());

    // An unchecked id still gets defined answers: a house that takes no ground.
    EXPECT_EQ(TalvaneHouses::footprint("grange"), Vec2i(0, 0));
    EXPECT_TRUE(TalvaneHouses::cells({1, 1}, "grange").empty());
    // With a footprint of 0 x 0 the row below the house is the anchor row, so the door cell is the
    // anchor itself.
    EXPECT_EQ(TalvaneHouses::door_cell({1, 1}, "grange"), Vec2i(1, 1));
}

TEST(TalvaneHouses, RoomEntrances) {
    struct Case {
        Vec2i room;
        Vec2i left, right;
    };
    for (const Case& c : std::vector<Case>{{{10, 10}, {4, 9}, {5, 9}},
                                           {{14, 10}, {6, 9}, {7, 9}},
                                           {{14, 14}, {6, 13}, {7, 13}}}) {
        // The entrance is the middle pair of the front row: x = width / 2 - 1 and width / 2, y =
        // height - 1. A width of 14 gives columns 6 and 7.
        const auto cells = TalvaneHouses::door_cells(c.room);
        EXPECT_EQ(cells[0], c.left) << c.room.x << "x" << c.room.y;
        EXPECT_EQ(cells[1], c.right) << c.room.x << "x" << c.room.y;
    }
}

TEST(TalvaneHouses, InsideDoorFollowsTheRecordedRoom) {
    TalvanePlot::reset_room_sizes();
    const Vec2 corner = TalvanePlot::interior_origin(9);
    EXPECT_EQ(TalvaneHouses::inside_door(9), corner + Vec2(80, 152));
    ASSERT_TRUE(TalvanePlot::record_room_size(9, TalvanePlot::ROOM_SIZES[2]));
    // The point is halfway across the room and 8 px above its front edge. At 10 x 10 that is (160
    // / 2, 160 - 8); once 14 x 14 is recorded it becomes (224 / 2, 224 - 8).
    EXPECT_EQ(TalvaneHouses::inside_door(9), corner + Vec2(112, 216));
    TalvanePlot::reset_room_sizes();
}

// A package holding a picture for a model and one for a name outside the
// table: only the model's is ever read.
class HousePictures : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path folder = fs::path(_dir.path()) / std::string(TalvaneHouses::FOLDER);
        fs::create_directories(folder);
        // The odd size of 32 x 43 identifies this picture when a test reads it back.
        std::optional<Image> picture = Image::create(32, 43, Color::hex("#a0522d"));
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->save_png_file((folder / "cabane.png").string()), "");
        ASSERT_EQ(picture->save_png_file((folder / "grange.png").string()), "");
        ASSERT_EQ(GameData::mount_package(_dir.path()), "");
        TalvaneHouses::clear_textures();
    }
    void TearDown() override {
        // Unmount first, then clear, so no texture of this package stays cached for the next test.
        GameData::unmount(_dir.path());
        TalvaneHouses::clear_textures();
    }

    TempDir _dir;
};

TEST_F(HousePictures, OnlyModelsOfTheTableLoadAPicture) {
    EXPECT_EQ(TalvaneHouses::texture_path("cabane"), "assets/licensed/sunnyside/buildings/cabane.png");
    const TextureRef cabin = TalvaneHouses::texture("cabane");
    ASSERT_TRUE(cabin);
    EXPECT_EQ(cabin->width, 32);
    EXPECT_EQ(cabin->height, 43);

    // Both "grange" and the path through ".." lead to a file that exists in the package, so a null
    // here comes from the id check and not from a missing picture.
    for (const std::string id : {"grange", "../buildings/cabane", "cabane.png", ""}) {
        EXPECT_EQ(TalvaneHouses::texture_path(id), std::nullopt) << id;
        EXPECT_EQ(TalvaneHouses::texture(id), nullptr) << id;
    }
}

TEST_F(HousePictures, MountingAnotherPackageOrTakingItOffShowsItsPictureWithNoClearByHand) {
    // This first read puts the 32 px picture in the cache; without it the later reads would
    // succeed even if mounting cleared nothing.
    ASSERT_EQ(TalvaneHouses::texture("cabane")->width, 32);
    TempDir update;
    const fs::path folder = fs::path(update.path()) / std::string(TalvaneHouses::FOLDER);
    fs::create_directories(folder);
    std::optional<Image> newer = Image::create(40, 50, Color::hex("#556b2f"));
    ASSERT_TRUE(newer);
    ASSERT_EQ(newer->save_png_file((folder / "cabane.png").string()), "");

    ASSERT_EQ(GameData::mount_package(update.path()), "");
    EXPECT_EQ(TalvaneHouses::texture("cabane")->width, 40) << "the mount cleared the cached picture";
    ASSERT_EQ(GameData::unmount(update.path()), "");
    EXPECT_EQ(TalvaneHouses::texture("cabane")->width, 32);
}

}  // namespace
