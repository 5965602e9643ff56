#include <gtest/gtest.h>

#include "engine/vfs/game_data.h"

namespace {

// Plot origins come from the model island's map in the packaged game, as in
// play: mounted before any test asks where a plot lies.
class GameDataEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_EQ(GameData::mount_base(), ""); }
    void TearDown() override { GameData::shutdown(); }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new GameDataEnvironment);

}  // namespace
