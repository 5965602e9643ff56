/*
 * Checks that a cache turns paths and in-memory pictures into shared textures. A path is read from
 * the mounted game data once, and its result, hit or miss, is kept until clear. Pictures made with
 * from_image are changed through update, which keeps the handle and raises its revision. The
 * fixture supplies the files and collects warnings to show how often a failure is reported.
 */
#include "engine/canvas/texture_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/vfs/game_data.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Unequal sides and one odd corner pixel make swapped dimensions or a flipped picture show up.
Image checker() {
    Image image = Image::create(2, 3, Color::white()).value();
    image.set_pixel(1, 2, Color::hex("1d372f"));
    return image;
}

// Game data in a temporary folder, with the warnings the cache logs.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = temp.path();
        fs::create_directories(root / "assets/ui");
        ASSERT_EQ(checker().save_png_file((root / "assets/ui/ring.png").string()), "");
        // The signature is right and the rest is not, so the failure comes from decoding rather
        // than from a missing file.
        std::ofstream(root / "assets/ui/broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\nnot really";
        ASSERT_EQ(GameData::mount_base(root.string()), "");
        logging::set_sink([this](logging::Level level, std::string_view line) {
            if (level == logging::Level::warning) warnings.emplace_back(line);
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to be removed before the fixture is destroyed.
        logging::set_sink({});
        GameData::shutdown();
    }

    TempDir temp;
    fs::path root;
    std::vector<std::string> warnings;
};

TEST_F(TextureCacheTest, LoadsOncePerPathAndRemembersMisses) {
    TextureCache cache;
    TextureRef ring = cache.load("assets/ui/ring.png");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->path, "assets/ui/ring.png");
    EXPECT_EQ(ring->width, 2);
    EXPECT_EQ(ring->height, 3);
    EXPECT_EQ(*ring->image, checker());
    EXPECT_EQ(cache.load("assets/ui/ring.png"), ring);

    for (const char* path : {"assets/ui/missing.png", "assets/ui/broken.png", "../ring.png"}) {
        SCOPED_TRACE(path);
        warnings.clear();
        EXPECT_EQ(cache.load(path), nullptr);
        EXPECT_EQ(cache.load(path), nullptr);
        // Two failed loads give one warning, because the second is answered from the remembered
        // miss.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(path), std::string::npos) << warnings[0];
    }

    // A file that appears later stays a miss until the cache is cleared.
    ASSERT_EQ(checker().save_png_file((root / "assets/ui/missing.png").string()), "");
    EXPECT_EQ(cache.load("assets/ui/missing.png"), nullptr);
    cache.clear();
    EXPECT_NE(cache.load("assets/ui/missing.png"), nullptr);
    TextureRef reloaded = cache.load("assets/ui/ring.png");
    // ring is still held here, so its address cannot be reused and the comparison really tells two
    // textures apart.
    EXPECT_NE(reloaded, ring);
    EXPECT_NE(reloaded->id, ring->id);
    EXPECT_EQ(ring->width, 2);  // what was handed out before stays usable
}

TEST_F(TextureCacheTest, PicturesBuiltInMemoryAreRedrawnThroughUpdate) {
    TextureCache cache;
    TextureRef first = cache.from_image(checker());
    TextureRef second = cache.from_image(checker());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->path, "");
    EXPECT_NE(first->id, second->id);
    EXPECT_NE(first->id, 0u);
    EXPECT_EQ(cache.from_image(Image()), nullptr);

    const uint64_t revision = first->revision;
    // Holds the pixels from before the update: update must swap in another image, since a reader
    // may still be using this one.
    const std::shared_ptr<const Image> old_pixels = first->image;
    Image island = Image::create(448, 448, Color::hex("8fc35f")).value();
    ASSERT_TRUE(cache.update(first, island));
    EXPECT_EQ(first->revision, revision + 1);
    EXPECT_EQ(first->width, 448);
    EXPECT_EQ(first->height, 448);
    EXPECT_EQ(*first->image, island);
    EXPECT_EQ(*old_pixels, checker());
    EXPECT_EQ(second->revision, revision);

    EXPECT_FALSE(cache.update(first, Image()));
    TextureCache other;
    EXPECT_FALSE(other.update(first, checker()));
    // Borrows a valid id without coming from the cache, so a matching id alone must not be enough
    // to accept an update.
    auto stranger = std::make_shared<const Texture>(Texture{"", 1, 1, nullptr, first->id, 0, nullptr, {}});
    EXPECT_FALSE(cache.update(stranger, checker()));
    // None of the three refused updates may move the revision.
    EXPECT_EQ(first->revision, revision + 1);
}

}  // namespace
