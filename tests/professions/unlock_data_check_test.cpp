#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/talvane_data_check.h"
#include "engine/vfs/game_data.h"

namespace {

bool named(const std::vector<std::string>& problems, const std::string& prefix) {
    return std::any_of(problems.begin(), problems.end(),
                       [&prefix](const std::string& p) { return p.rfind(prefix, 0) == 0; });
}

bool names_a_profession(const std::vector<std::string>& problems) {
    return named(problems, "professions/");
}

TEST(UnlockDataCheck, ShippedUnlockListsAreSound) {
    const std::vector<std::string> problems = TalvaneDataCheck::problems(&GameData::read);
    EXPECT_FALSE(names_a_profession(problems)) << problems.front();
}

// The fixture's furnace kit lost its name, so the smith's level-3 recipe would
// read "Recette : "; and a second lumberjack recipe makes the sawmill kit at
// the same level, so the level-up text would name it twice.
TEST(UnlockDataCheck, NamesNamelessAndRepeatedUnlocks) {
    const std::string fixture = TALVANE_FIXTURES_DIR "/broken_unlocks";
    ASSERT_EQ(GameData::mount_package(fixture), "");
    const std::vector<std::string> problems = TalvaneDataCheck::problems(&GameData::read);
    GameData::unmount(fixture);

    EXPECT_TRUE(named(problems, "professions/smith: unlock at level 3 has no name"));
    EXPECT_TRUE(named(problems, "professions/lumberjack: unlock \"Recette : Scierie en kit\" is listed twice"));
    EXPECT_FALSE(named(problems, "professions/fisher:"));
}

}  // namespace
