/*
 * Registers the game data environment with GoogleTest during static initialisation.
 */
#include "support/game_data_environment.h"

namespace {
const auto* const registered = ::testing::AddGlobalTestEnvironment(new GameDataEnvironment());
}  // namespace
