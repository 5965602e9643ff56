/*
 * Checks a colour grading screen layer at three levels: the per-pixel function against known
 * colours, the stored on/off choice, and the layer node inside a scene tree. The choice lives in a
 * static flag and in a settings file: saving sets the flag and writes the file, loading copies a
 * readable file's value into the flag, and a new layer takes its visibility from the flag. Because
 * the flag and the log sink outlive a single test, the fixture resets them around each one and
 * keeps the file in a data folder of its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/recording_backend.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/settings_file.h"
#include "engine/scene/canvas_item.h"
#include "engine/scene/scene_tree.h"
#include "support/temp_dir.h"
#include "world/talvane_color_grade.h"

namespace {

TEST(ColorGrade, GradesPixelsAsTheReferenceSays) {
    struct Case {
        Color in;
        Color out;
        const char* why;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0.0071f}, "black: only the cool shadow's blue survives the contrast"},
        {{1, 1, 1}, {1, 1, 0.9982f}, "white: warm highlight, blue pulled down"},
        {{0.5f, 0.5f, 0.5f}, {0.501111f, 0.500617f, 0.499259f}, "mid grey barely moves"},
        {{1, 0, 0}, {1, 0, 0}, "a saturated primary is clamped, not pushed"},
        {{0.6f, 0.5f, 0.4f}, {0.630151f, 0.496111f, 0.360487f}, "a dull warm colour gets livelier"},
        {{0.2f, 0.3f, 0.25f}, {0.159952f, 0.298868f, 0.236176f}, "a dark green in the shadow step"},
        {{0.9f, 0.8f, 0.3f}, {0.971263f, 0.838354f, 0.203825f}, "a bright yellow in the highlight step"},
        {{0.1f, 0.1f, 0.3f, 0.25f}, {0.058411f, 0.069813f, 0.362689f}, "alpha does not matter; the output is opaque"},
    };
    for (const Case& c : cases) {
        const Color out = TalvaneColorGrade::grade(c.in);
        // The expected channels carry at most six decimals, so rounding alone can put them off by
        // 0.0000005; the tolerance leaves room for that and for float error. Alpha is compared
        // exactly because the output is 1 whatever the input, even for the case that passes 0.25.
        EXPECT_NEAR(out.r, c.out.r, 2e-6) << c.why;
        EXPECT_NEAR(out.g, c.out.g, 2e-6) << c.why;
        EXPECT_NEAR(out.b, c.out.b, 2e-6) << c.why;
        EXPECT_EQ(out.a, 1.0f) << c.why;
    }
    // The loop leaves both strengths at their defaults. With both at zero, each channel is only
    // pushed away from 0.5 by a factor of 1.06: red gives 0.5 + 0.1 * 1.06 = 0.606, blue 0.5 - 0.1
    // * 1.06 = 0.394.
    const Color plain = TalvaneColorGrade::grade({0.6f, 0.5f, 0.4f}, 0.0, 0.0);
    EXPECT_NEAR(plain.r, 0.606f, 1e-6) << "without vibrance and warmth only the contrast remains";
    EXPECT_NEAR(plain.b, 0.394f, 1e-6);
}

class ColorGradeSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        TalvaneColorGrade::reset_shared();
        // The sink captures the fixture, so TearDown must remove it before the fixture is
        // destroyed. Other levels are dropped, which lets the tests count warnings alone.
        logging::set_sink([this](logging::Level level, std::string_view line) {
            if (level == logging::Level::warning) warnings.emplace_back(line);
        });
    }
    void TearDown() override {
        logging::set_sink({});
        TalvaneColorGrade::reset_shared();
    }

    std::string path() const { return data.file(TalvaneColorGrade::SETTINGS); }
    std::string read() const { return files::read_file(path(), 1 << 16).value_or("<missing>"); }

    ScopedDataDir data;
    std::vector<std::string> warnings;
};

TEST_F(ColorGradeSettingTest, SavingKeepsTheOtherSectionsAndReadsBack) {
    const std::string others = "[audio]\nmusic=0.6\n\n[chat]\nignored=[\"Ana\", \"Bo\"]\n";
    ASSERT_EQ(files::write_atomic(path(), others), 0);

    EXPECT_TRUE(TalvaneColorGrade::save_setting(false));
    EXPECT_FALSE(TalvaneColorGrade::enabled);
    SettingsFile file;
    ASSERT_TRUE(file.load(path()));
    EXPECT_EQ(file.sections(), (std::vector<std::string>{"audio", "chat", "display"}));
    EXPECT_DOUBLE_EQ(file.get_real("audio", "music", 0), 0.6);
    EXPECT_EQ(file.get_list("chat", "ignored"), (SettingsFile::List{"Ana", "Bo"}));
    EXPECT_FALSE(file.get_bool("display", "vivid_colors", true));

    // The flag is first set against the file, so the false that follows can only have come from
    // disk.
    TalvaneColorGrade::enabled = true;
    EXPECT_FALSE(TalvaneColorGrade::load_setting());
    EXPECT_TRUE(TalvaneColorGrade::save_setting(true));
    EXPECT_TRUE(TalvaneColorGrade::load_setting());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ColorGradeSettingTest, AMissingFileIsCreatedAndAMissingKeyReadsTrue) {
    EXPECT_FALSE(files::exists(path()));
    // False is the opposite of what a missing key reads as, so this tells "nothing loaded" apart
    // from "default loaded".
    TalvaneColorGrade::enabled = false;
    EXPECT_FALSE(TalvaneColorGrade::load_setting()) << "no file: the value in memory stands";

    EXPECT_TRUE(TalvaneColorGrade::save_setting(false));
    EXPECT_EQ(read(), "[display]\nvivid_colors=false\n");

    ASSERT_EQ(files::write_atomic(path(), "[audio]\nmusic=0.5\n"), 0);
    EXPECT_TRUE(TalvaneColorGrade::load_setting()) << "a file without the key reads the default";
}

TEST_F(ColorGradeSettingTest, AnUnreadableFileIsLeftAlone) {
    const std::string garbled = "[audio\nmusic=0.6\nthis is not a setting\n";
    ASSERT_EQ(files::write_atomic(path(), garbled), 0);

    EXPECT_FALSE(TalvaneColorGrade::save_setting(false));
    EXPECT_EQ(read(), garbled) << "the file is not written over";
    EXPECT_FALSE(files::exists(path() + ".tmp"));
    // The flag is set even when the file cannot be merged, so a failed save loses the choice only
    // at the next start.
    EXPECT_FALSE(TalvaneColorGrade::enabled) << "the choice holds for this run";
    EXPECT_EQ(warnings.size(), 1u);

    EXPECT_FALSE(TalvaneColorGrade::load_setting()) << "reading it changes nothing either";
    EXPECT_EQ(read(), garbled);
}

TEST_F(ColorGradeSettingTest, AFailedSaveKeepsTheValueInMemory) {
    // A folder where the file belongs: nothing can be written there.
    ASSERT_EQ(files::make_dirs(path()), 0);
    EXPECT_FALSE(TalvaneColorGrade::save_setting(false));
    EXPECT_FALSE(TalvaneColorGrade::enabled);
    EXPECT_TRUE(files::is_dir(path()));
}

TEST_F(ColorGradeSettingTest, TheLayerStartsAsTheSettingSaysAndToggles) {
    ASSERT_TRUE(TalvaneColorGrade::save_setting(false));
    // Memory says true and the file false; the layer below is hidden only if loading ran first and
    // its result reached the flag.
    TalvaneColorGrade::enabled = true;
    TalvaneColorGrade::load_setting();

    SceneTree tree;
    RecordingBackend backend;
    tree.set_backend(&backend);
    tree.set_viewport_size({320, 180});
    auto* grade = tree.root()->add_child(std::make_unique<TalvaneColorGrade>());
    EXPECT_FALSE(grade->is_visible()) << "created hidden under a stored false";
    EXPECT_EQ(grade->layer(), 1);

    // Showing the layer and storing the choice are separate steps: apply changes this node,
    // save_setting the flag and the file.
    grade->apply(true);
    TalvaneColorGrade::save_setting(true);
    EXPECT_TRUE(grade->is_visible());
    EXPECT_NE(read().find("vivid_colors=true"), std::string::npos);

    // The palette's draw commands are read back from a processed frame, so one has to run before
    // they are inspected.
    tree.process_frame(0.016);
    const auto* palette = grade->find_child<CanvasItem>("Palette");
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->effect(), TalvaneColorGrade::EFFECT);
    ASSERT_EQ(palette->drawn().commands().size(), 1u);
    EXPECT_EQ(palette->drawn().commands()[0].rect, Rect2(0, 0, 320, 180)) << "the rectangle covers the screen";

    // The window turns while the game is paused behind a menu.
    tree.set_paused(true);
    tree.set_viewport_size({180, 320});
    tree.process_frame(0.016);
    // Still exactly one command: the new rectangle replaces the old one instead of being added to
    // it, and the pause does not hold the redraw back.
    ASSERT_EQ(palette->drawn().commands().size(), 1u);
    EXPECT_EQ(palette->drawn().commands()[0].rect, Rect2(0, 0, 180, 320));
    // The backend is declared after the tree and so is destroyed before it; the tree must let go
    // of the pointer first.
    tree.set_backend(nullptr);
}

}  // namespace
