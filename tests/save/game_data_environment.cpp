#include <gtest/gtest.h>

#include "engine/vfs/game_data.h"

namespace {

// Saves name items of the packaged game, read through its records. Every item
// there stacks by 50, so a small package over it makes trout stack by 20:
// splitting a count into uneven piles needs an item whose stack is not the
// common one. Mounted before any test reads the catalog, which loads once.
class GameDataEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_EQ(GameData::mount_base(), "");
        ASSERT_EQ(GameData::mount_package(TALVANE_FIXTURES_DIR "/small_stacks"), "");
    }
    void TearDown() override { GameData::shutdown(); }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new GameDataEnvironment);

}  // namespace
