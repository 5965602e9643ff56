// map_check [GAME_DIR]: checks the hub, model island and crypt maps of the
// game data in GAME_DIR, or of the installed game when no folder is given.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/vfs/game_data.h"
#include "world/talvane_map_check.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: map_check [GAME_DIR]\n");
        return 1;
    }
    GameData::init(argv[0]);
    const std::string mounted = argc == 2 ? GameData::mount_base(argv[1]) : GameData::mount_base();
    if (!mounted.empty()) {
        std::fprintf(stderr, "map_check: %s\n", mounted.c_str());
        return 1;
    }
    // Warnings met while reading come back among the problems; printing them
    // as they happen too would say everything twice.
    logging::set_sink([](logging::Level, std::string_view) {});
    const std::vector<std::string> problems = TalvaneMapCheck::problems();
    logging::set_sink({});
    for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
    if (!problems.empty()) {
        std::fprintf(stderr, "map_check: %zu problem(s)\n", problems.size());
        return 1;
    }
    std::printf("map_check: the hub, model island and crypt maps hold every place the world reads\n");
    return 0;
}
