#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/vfs/game_data.h"

// Takes every mount away for the guard's lifetime and puts them back in the
// same order afterwards: the packaged game ships its pictures, so a test of
// what happens when one is missing needs the game data out of sight.
class HiddenGameData {
public:
    HiddenGameData() : _mounts(GameData::mounts()) {
        for (const std::string& path : _mounts) EXPECT_EQ(GameData::unmount(path), "") << path;
    }
    ~HiddenGameData() {
        // mounts() lists the winning mount first; each mount goes on top.
        for (auto it = _mounts.rbegin(); it != _mounts.rend(); ++it) {
            EXPECT_EQ(GameData::mount_package(*it), "") << *it;
        }
    }
    HiddenGameData(const HiddenGameData&) = delete;
    HiddenGameData& operator=(const HiddenGameData&) = delete;

private:
    std::vector<std::string> _mounts;
};
