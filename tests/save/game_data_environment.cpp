#include "support/game_data_environment.h"

namespace {

// Every packaged item stacks by 50, so a small package over the game makes
// trout stack by 20: splitting a count into uneven piles needs an item whose
// stack is not the common one.
const auto* const registered =
    ::testing::AddGlobalTestEnvironment(new GameDataEnvironment({TALVANE_FIXTURES_DIR "/small_stacks"}));

}  // namespace
