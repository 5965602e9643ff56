#include "engine/canvas/picture_budget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/vfs/game_data.h"
#include "support/temp_dir.h"

namespace {

TEST(PictureBudget, StopsDecodingOnceTheCapIsSpent) {
    TempDir temp;
    const std::filesystem::path root = temp.path();
    std::filesystem::create_directories(root / "maps");
    // Each picture is 2 x 3 pixels: 24 bytes decoded.
    for (const char* name : {"a", "b", "c"}) {
        const Image picture = Image::create(2, 3, Color::white()).value();
        ASSERT_EQ(picture.save_png_file((root / "maps" / (std::string(name) + ".png")).string()), "");
    }
    ASSERT_EQ(GameData::mount_base(root.string()), "");
    std::vector<std::string> warnings;
    logging::set_sink([&warnings](logging::Level, std::string_view line) { warnings.emplace_back(line); });

    TextureCache cache;
    PictureBudget budget(40);
    EXPECT_NE(budget.load(cache, "maps/a.png"), nullptr);
    // Still within the cap before it: decoded, and the cap is passed.
    EXPECT_NE(budget.load(cache, "maps/b.png"), nullptr);
    EXPECT_EQ(budget.decoded_bytes(), 48u);
    EXPECT_EQ(budget.load(cache, "maps/c.png"), nullptr);
    EXPECT_EQ(budget.load(cache, "maps/c.png"), nullptr);
    EXPECT_EQ(warnings.size(), 1u);
    // What was decoded is still handed out, and counted once.
    EXPECT_EQ(budget.load(cache, "maps/a.png"), cache.load("maps/a.png"));
    EXPECT_EQ(budget.decoded_bytes(), 48u);
    budget.clear();
    EXPECT_NE(budget.load(cache, "maps/c.png"), nullptr);

    logging::set_sink({});
    GameData::shutdown();
}

}  // namespace
