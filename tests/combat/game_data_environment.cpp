#include <gtest/gtest.h>

#include "engine/vfs/game_data.h"

namespace {

// The combat rules read item records (names, healing values) and the hub map
// from the packaged game, so the repository's game/ folder is mounted once
// for the whole suite; tests that need other files mount a package over it.
class GameDataEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_EQ(GameData::mount_base(), ""); }
    void TearDown() override { GameData::shutdown(); }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new GameDataEnvironment);

}  // namespace
