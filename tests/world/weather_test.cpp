/*
 * Checks the rain schedule as a plain function of the Unix second, then runs a weather node beside
 * a day cycle node in a headless scene tree. The weather's strength reaches its sibling through
 * the static rain_dim, and the day's colour shows the result. Since static state outlives a test,
 * the fixture resets it before and after each one. The last test swaps in a recording backend and
 * a temporary game folder to read back the draw commands of the rain sheet.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/canvas/image.h"
#include "engine/canvas/recording_backend.h"
#include "engine/core/files.h"
#include "engine/core/user_options.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/canvas_item.h"
#include "engine/scene/scene_tree.h"
#include "engine/vfs/game_data.h"
#include "support/temp_dir.h"
#include "world/talvane_day_cycle.h"
#include "world/talvane_weather.h"

namespace {

// A Unix second at which a rain period begins.
constexpr double RAIN_STARTS = 1200.0 * 1'416'667;

TEST(WeatherSchedule, RainsForTheFirstFourMinutesOfEveryTwentyMinutes) {
    struct Case {
        int64_t unix;
        bool rain;
    };
    // Negative seconds need a floored remainder: -961 lies 239 seconds into its period and is wet,
    // -960 lies at 240 and is dry. A truncating % would leave them negative. The two extremes fall
    // 592 and 607 seconds into a period, so both are dry, and they catch arithmetic that
    // overflows.
    const Case cases[] = {
        {0, true},          {239, true},          {240, false},        {1199, false},
        {1200, true},       {1439, true},         {1440, false},       {1'700'000'400, true},
        {1'700'000'640, false}, {-1, false},      {-960, false},       {-961, true},
        {-1200, true},      {INT64_MIN, false},   {INT64_MAX, false},
    };
    for (const Case& c : cases) EXPECT_EQ(TalvaneWeather::rain_at(c.unix), c.rain) << c.unix;
}

class WeatherTest : public ::testing::Test {
protected:
    void SetUp() override {
        TalvaneDayCycle::reset_shared();
        // Starting on the first wet second lets a test see rain without waiting for the schedule.
        runner.clock().set_unix_time(RAIN_STARTS);
    }
    void TearDown() override { TalvaneDayCycle::reset_shared(); }

    // The day cycle and the weather side by side, as the world holds them.
    void build() {
        day = tree.root()->add_child(std::make_unique<TalvaneDayCycle>());
        weather = tree.root()->add_child(std::make_unique<TalvaneWeather>());
    }

    SceneTree tree;
    // The runner is built from the tree, so the tree must be declared first; it is then also
    // destroyed last.
    HeadlessRunner runner{tree};
    // Both pointers only observe: the tree owns the nodes, and they stay null until build() runs.
    TalvaneDayCycle* day = nullptr;
    TalvaneWeather* weather = nullptr;
};

TEST_F(WeatherTest, RainFadesInAndOutAndDimsTheDay) {
    build();
    EXPECT_FALSE(weather->is_visible()) << "the weather starts dry";

    // The strength climbs by 0.4 a second, so 1.25 s give 0.5 and full strength takes 2.5 s.
    runner.run_for(1.25, 20.0);
    EXPECT_TRUE(weather->raining);
    EXPECT_NEAR(weather->strength, 0.5, 1e-9);
    EXPECT_NEAR(TalvaneDayCycle::rain_dim, 0.5, 1e-9);
    EXPECT_NEAR(day->color().b, 0.97f, 1e-5) << "the sibling day cycle was found and applied";
    EXPECT_TRUE(weather->is_visible());

    runner.run_for(5.0, 20.0);
    EXPECT_DOUBLE_EQ(weather->strength, 1.0) << "never past full strength";

    // Moving the clock past the wet window starts the fade at once. It falls at the same rate: 1.0
    // - 0.4 = 0.6 after one second, and two more would take off 0.8, so the strength must stop at
    // 0.
    runner.clock().set_unix_time(RAIN_STARTS + TalvaneWeather::DURATION);
    runner.run_for(1.0, 20.0);
    EXPECT_FALSE(weather->raining);
    EXPECT_NEAR(weather->strength, 0.6, 1e-9);
    runner.run_for(2.0, 20.0);
    EXPECT_DOUBLE_EQ(weather->strength, 0.0);
    EXPECT_FALSE(weather->is_visible());
    EXPECT_EQ(day->color(), Color::white()) << "the dim is lifted with the rain";
}

TEST_F(WeatherTest, TheFrameAdvancesEveryEightiethOfASecondWithTheClockRestarted) {
    build();
    // 0.06 s frames: the clock reaches 0.12, turns the frame and restarts at
    // 0, so one turn per two frames (a carried-over remainder would give 7).
    for (int i = 0; i < 10; ++i) runner.frame(0.06);
    EXPECT_EQ(weather->frame, 5);
    // Together with the ten above this makes thirty frames and fifteen turns, so the index has to
    // wrap from 14 to 0.
    for (int i = 0; i < 20; ++i) runner.frame(0.06);
    EXPECT_EQ(weather->frame, 0) << "fifteen frames, then the first again";
}

TEST_F(WeatherTest, ForcedWeatherOverridesTheSchedule) {
    build();
    weather->forced = 0;
    runner.run_for(3.0, 20.0);
    EXPECT_FALSE(weather->raining);
    EXPECT_FALSE(weather->is_visible());

    // 600 seconds into the period the schedule is dry, so rain here can come only from the forced
    // value. The first half does the reverse, forcing dry weather during a wet window.
    runner.clock().set_unix_time(RAIN_STARTS + 600);
    weather->forced = 1;
    runner.run_for(3.0, 20.0);
    EXPECT_TRUE(weather->raining);
    EXPECT_DOUBLE_EQ(weather->strength, 1.0);
}

TEST_F(WeatherTest, TestModeNeverRainsUnlessForcedBefore) {
    // The options go in before build(), because the new weather takes its forced value from them.
    TalvaneDayCycle::read_options(UserOptions({"--test-mode"}));
    build();
    EXPECT_EQ(weather->forced, 0);
    runner.run_for(3.0, 20.0);
    EXPECT_FALSE(weather->raining);
    EXPECT_FALSE(weather->is_visible());

    auto forced = std::make_unique<TalvaneWeather>();
    // Set before add_child, so the value is already there when the node joins a tree running in
    // test mode.
    forced->forced = 1;
    TalvaneWeather* wet = tree.root()->add_child(std::move(forced));
    EXPECT_EQ(wet->forced, 1) << "a weather already forced keeps its setting";
}

TEST_F(WeatherTest, TheSheetIsTiledOverTheScreenAtTwiceItsSize) {
    TempDir data;
    const std::string folder = data.file("assets/licensed/sprout_lands/weather");
    ASSERT_EQ(files::make_dirs(folder), 0);
    ASSERT_EQ(Image::create(52 * 15, 216, Color::white())->save_png_file(files::join(folder, "rain.png")), "");
    ASSERT_EQ(GameData::mount_package(data.path()), "");
    TalvaneWeather::clear_textures();

    RecordingBackend backend;
    tree.set_backend(&backend);
    tree.set_viewport_size({200, 500});
    build();
    // Forcing the rain keeps the tiling independent of the schedule.
    weather->forced = 1;
    runner.run_for(3.0, 20.0);  // full strength, scrolled 120 px

    const auto* sheet = weather->find_child<CanvasItem>("Pluie");
    ASSERT_NE(sheet, nullptr);
    const std::vector<DrawCommand>& tiles = sheet->drawn().commands();
    // Rows from y = -432 + 120, columns from x = -(0.3 x 120 mod 104).
    const std::vector<Vec2> corners{{-36, -312}, {68, -312}, {172, -312}, {-36, 120}, {68, 120}, {172, 120}};
    // Stops the test on a mismatch, since the loop indexes corners by the tile count. Two rows of
    // three tiles cover the 200 x 500 view: a fourth column would start at 276 and a third row at
    // 552, both outside it.
    ASSERT_EQ(tiles.size(), corners.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i].kind, DrawKind::texture_rect);
        EXPECT_NEAR(tiles[i].rect.position.x, corners[i].x, 1e-6);
        EXPECT_NEAR(tiles[i].rect.position.y, corners[i].y, 1e-6);
        EXPECT_EQ(tiles[i].rect.size, Vec2(104, 432));
        EXPECT_EQ(tiles[i].source, Rect2(weather->frame * 52.0, 0, 52, 216));
        EXPECT_FLOAT_EQ(tiles[i].color.a, 0.55f);
    }

    // The backend is local while the tree belongs to the fixture, so the tree must let go of it
    // before this scope ends.
    tree.set_backend(nullptr);
    GameData::unmount(data.path());
    TalvaneWeather::clear_textures();
}

}  // namespace
