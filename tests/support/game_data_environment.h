#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/vfs/game_data.h"

// Mounts the packaged game, then the given packages over it, before a suite's
// first test reads a record or a map (the catalog and the maps load once per
// process), and releases the mounts after its last test.
//
// A mount that fails ends the binary with exit code 1 and the reason: a
// failed environment would otherwise mark every test skipped, and a run with
// a broken game folder would look green.
class GameDataEnvironment : public ::testing::Environment {
public:
    explicit GameDataEnvironment(std::vector<std::string> packages = {}) : _packages(std::move(packages)) {}

    void SetUp() override {
        if (std::string why = GameData::mount_base(); !why.empty()) fail("cannot mount the game data: " + why);
        if (!GameData::is_folder("data/items")) fail("the mounted game folder has no data/items: not the game");
        for (const std::string& package : _packages) {
            if (std::string why = GameData::mount_package(package); !why.empty()) {
                fail("cannot mount " + package + ": " + why);
            }
        }
    }
    void TearDown() override { GameData::shutdown(); }

private:
    [[noreturn]] static void fail(const std::string& why) {
        std::fprintf(stderr, "%s\n", why.c_str());
        std::fflush(stderr);
        std::exit(1);
    }

    std::vector<std::string> _packages;
};
