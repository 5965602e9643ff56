// talvane_sim [--game DIR] SCENARIO...: plays each scenario file headless on
// fake time and names every expectation that failed. Exit code 0 when all
// passed, 1 otherwise, 2 when the game data cannot be mounted.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/vfs/game_data.h"
#include "scenario.h"

int main(int argc, char** argv) {
    std::string game_dir;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--game" && i + 1 < argc) {
            game_dir = argv[++i];
        } else {
            files.emplace_back(arg);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: talvane_sim [--game DIR] SCENARIO...\n");
        return 1;
    }
    GameData::init(argv[0]);
    const std::string mounted = game_dir.empty() ? GameData::mount_base() : GameData::mount_base(game_dir);
    if (!mounted.empty()) {
        std::fprintf(stderr, "talvane_sim: %s\n", mounted.c_str());
        return 2;
    }
    size_t failed = 0;
    for (const std::string& file : files) {
        const std::vector<std::string> failures = Scenario::run_file(file);
        for (const std::string& failure : failures) std::fprintf(stderr, "%s\n", failure.c_str());
        std::printf("%s: %s\n", file.c_str(), failures.empty() ? "passed" : "FAILED");
        failed += failures.empty() ? 0 : 1;
    }
    GameData::shutdown();
    return failed == 0 ? 0 : 1;
}
