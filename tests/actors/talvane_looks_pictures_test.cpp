/*
 * Writes a body strip and one hair strip into a temporary folder, mounts it as game data and
 * checks the portraits and frame sets that TalvaneLooks makes from them. The colours carry the
 * proof: a pixel's red level tells which frame it was cut from, and green or blue tells that it
 * came from outside the head or from the hair. TalvaneLooks keeps its results between calls, so
 * the fixture clears them before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "actors/player/talvane_looks.h"
#include "engine/canvas/image.h"
#include "engine/scene/sprite_frames.h"
#include "engine/vfs/game_data.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Idle frame f of the fixture body paints its head square with a red level of
// 20 * f, and the frame's pixels just outside the square pure green; the
// short brown hair strip has one opaque blue pixel and one half-transparent
// white pixel inside each head square.
constexpr Rgba8 OUTSIDE{0, 255, 0, 255};
constexpr Rgba8 HAIR{0, 0, 255, 255};

// Frame 2 gives red 40 and frame 8 gives 160. The level fits a byte up to frame 12 (240); from
// frame 13 on it would wrap and frames could be mistaken for one another.
Rgba8 head_colour(int frame) { return {static_cast<uint8_t>(20 * frame), 100, 50, 255}; }

class LookPictures : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path folder = fs::path(_dir.path()) / std::string(TalvaneLooks::FOLDER);
        fs::create_directories(folder);
        // The files below are named for the idle animation, so this relies on idle being the first
        // entry of ANIMS.
        const int frames = TalvaneLooks::ANIMS.front().frames;
        std::optional<Image> body = Image::create(frames * 96, 64, OUTSIDE.to_color());
        std::optional<Image> hair = Image::create(frames * 96, 64);
        ASSERT_TRUE(body && hair);
        for (int f = 0; f < frames; ++f) {
            // Frames are 96 px wide and the head square starts 36 px in and 16 px down, 24 px on a
            // side. For frame 2 it spans x 228 to 251 and y 16 to 39.
            const int x0 = f * 96 + 36;
            for (int y = 16; y < 40; ++y)
                for (int x = x0; x < x0 + 24; ++x) body->set_pixel_rgba8(x, y, head_colour(f));
            hair->set_pixel_rgba8(x0 + 5, 16 + 3, HAIR);
            hair->set_pixel_rgba8(x0 + 6, 16 + 3, {255, 255, 255, 128});
        }
        ASSERT_EQ(body->save_png_file((folder / "idle_body.png").string()), "");
        ASSERT_EQ(hair->save_png_file((folder / "idle_short.png").string()), "");
        ASSERT_EQ(GameData::mount_package(_dir.path()), "");
        // Cleared once the new folder is mounted, so that each test's pictures are made from its
        // own files.
        TalvaneLooks::clear_caches();
    }
    void TearDown() override {
        // Unmounted here because the temporary folder belongs to the fixture and is still there
        // until the fixture is destroyed.
        GameData::unmount(_dir.path());
        TalvaneLooks::clear_caches();
    }

    static Rgba8 pixel(const TextureRef& texture, int x, int y) { return texture->image->get_pixel_rgba8(x, y); }

    TempDir _dir;
};

TEST_F(LookPictures, PortraitIsTheHeadSquareWithHairOverBody) {
    const TextureRef picture = TalvaneLooks::portrait("court_brun", 2);
    ASSERT_TRUE(picture && picture->image);
    EXPECT_EQ(picture->width, 24);
    EXPECT_EQ(picture->height, 24);
    // Corners come from inside the head square, never from its surroundings.
    EXPECT_EQ(pixel(picture, 0, 0), head_colour(2));
    EXPECT_EQ(pixel(picture, 23, 23), head_colour(2));
    EXPECT_EQ(pixel(picture, 5, 3), HAIR);
    // White at alpha 128 covers about half of frame 2's (40, 100, 50), giving roughly 148 red and
    // 178 green; the tolerance of 2 leaves room for rounding.
    const Rgba8 blended = pixel(picture, 6, 3);
    EXPECT_NEAR(blended.r, (255 + 40) / 2, 2);
    EXPECT_NEAR(blended.g, (255 + 100) / 2, 2);
    EXPECT_EQ(blended.a, 255);
}

TEST_F(LookPictures, UnknownLooksAndFramesFallBackAndAreMadeOnce) {
    // Both arguments are out of range: the unknown look falls back to "court_brun", and frame 10
    // of 9 wraps round to frame 1.
    const TextureRef fallback = TalvaneLooks::portrait("renard", 10);
    ASSERT_TRUE(fallback && fallback->image);
    EXPECT_EQ(pixel(fallback, 0, 0), head_colour(1));
    // These compare the references, not the pixels: the same look and frame must return the very
    // same texture, whether asked for by its own name, by a fallback or through full().
    EXPECT_EQ(TalvaneLooks::portrait("court_brun", 1), fallback);
    EXPECT_EQ(TalvaneLooks::portrait("renard", 10), fallback);
    EXPECT_EQ(TalvaneLooks::full("court_brun", 1), fallback);
    EXPECT_NE(TalvaneLooks::portrait("court_brun", 0), fallback);

    // Negative frames wrap as well: -1 is the last of the nine, frame 8.
    const TextureRef last = TalvaneLooks::portrait("court_brun", -1);
    ASSERT_TRUE(last && last->image);
    EXPECT_EQ(pixel(last, 0, 0), head_colour(8));
}

TEST_F(LookPictures, MissingHairStripLeavesTheBodyAlone) {
    const TextureRef picture = TalvaneLooks::portrait("bataille_rose", 4);
    ASSERT_TRUE(picture && picture->image);
    // This is the spot where the short hair has its opaque blue pixel, so the body colour here
    // shows that no other look's hair was put in place of the missing strip.
    EXPECT_EQ(pixel(picture, 5, 3), head_colour(4));
}

TEST_F(LookPictures, FrameSetsCutEveryAnimationFromItsStrip) {
    const auto body = TalvaneLooks::frames("court_brun", "body");
    ASSERT_TRUE(body);
    std::vector<std::string> names;
    for (const auto& animation : TalvaneLooks::ANIMS) names.emplace_back(animation.name);
    EXPECT_EQ(body->animation_names(), names);
    EXPECT_EQ(body->fps("reeling"), 16.0);
    EXPECT_TRUE(body->loops("reeling"));
    EXPECT_FALSE(body->loops("casting"));

    ASSERT_EQ(body->frame_count("idle"), 9);
    const SpriteFrame* last = body->frame("idle", 8);
    ASSERT_TRUE(last && last->texture);
    // The ninth frame starts at 8 * 96 = 768 and takes the full 96 x 64 cell, not just the head
    // square.
    EXPECT_EQ(last->region, Rect2(768, 0, 96, 64));
    EXPECT_EQ(last->texture->path, std::string(TalvaneLooks::FOLDER) + "idle_body.png");
    // The fixture has no walk strip: the animation is there, empty.
    EXPECT_TRUE(body->has_animation("walk"));
    EXPECT_EQ(body->frame_count("walk"), 0);

    const auto hair = TalvaneLooks::frames("court_brun", "hair");
    ASSERT_TRUE(hair && hair->frame("idle", 0));
    EXPECT_EQ(hair->frame("idle", 0)->texture->path, std::string(TalvaneLooks::FOLDER) + "idle_short.png");
}

TEST_F(LookPictures, FrameSetsAreSharedPerLayerAndLook) {
    const auto body = TalvaneLooks::frames("court_brun", "body");
    // The body does not depend on the look, so two looks share one set. Hair sets are kept per
    // look, with an unknown look sharing the fallback's set.
    EXPECT_EQ(TalvaneLooks::frames("epis_roux", "body"), body);
    const auto hair = TalvaneLooks::frames("court_brun", "hair");
    EXPECT_NE(hair, body);
    EXPECT_EQ(TalvaneLooks::frames("court_brun", "hair"), hair);
    EXPECT_EQ(TalvaneLooks::frames("renard", "hair"), hair);
    // The fixture has no strip for this look's hair, yet it must still get a set of its own.
    EXPECT_NE(TalvaneLooks::frames("long_roux", "hair"), hair);
}

}  // namespace
