// data_check [GAME_DIR]: checks the item and recipe records of the game data
// in GAME_DIR, or of the installed game when no folder is given.
#include <cstdio>
#include <string>
#include <vector>

#include "data/talvane_catalog.h"
#include "data/talvane_data_check.h"
#include "engine/vfs/game_data.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: data_check [GAME_DIR]\n");
        return 1;
    }
    GameData::init(argv[0]);
    const std::string mounted = argc == 2 ? GameData::mount_base(argv[1]) : GameData::mount_base();
    if (!mounted.empty()) {
        std::fprintf(stderr, "data_check: %s\n", mounted.c_str());
        return 1;
    }
    const std::vector<std::string> problems = TalvaneDataCheck::problems(&TalvaneDataCheck::read_game_record);
    for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
    if (!problems.empty()) {
        std::fprintf(stderr, "data_check: %zu problem(s)\n", problems.size());
        return 1;
    }
    std::printf("data_check: %zu items and %zu recipes are sound\n", TalvaneCatalog::ITEM_IDS.size(),
                TalvaneCatalog::RECIPE_IDS.size());
    return 0;
}
