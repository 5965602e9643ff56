#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/vfs/game_data.h"

// Mounts the packaged game, then the given packages over it, before a suite's
// first test reads a record or a map (the catalog and the maps load once per
// process), and releases the mounts after its last test.
class GameDataEnvironment : public ::testing::Environment {
public:
    explicit GameDataEnvironment(std::vector<std::string> packages = {}) : _packages(std::move(packages)) {}

    void SetUp() override {
        ASSERT_EQ(GameData::mount_base(), "");
        for (const std::string& package : _packages) ASSERT_EQ(GameData::mount_package(package), "") << package;
    }
    void TearDown() override { GameData::shutdown(); }

private:
    std::vector<std::string> _packages;
};
