#include <gtest/gtest.h>

#include "engine/vfs/game_data.h"

namespace {

// The world reads its maps and pictures from the packaged game, so the
// repository's game/ folder is mounted once for the whole suite; tests that
// need other files mount a fixture folder over it.
class GameDataEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_EQ(GameData::mount_base(), ""); }
    void TearDown() override { GameData::shutdown(); }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new GameDataEnvironment);

}  // namespace
