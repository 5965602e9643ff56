// save_check FILE: judges a progress save as the game's loader would, without
// touching the file (an older save is reported, not moved aside).
#include <cstdio>
#include <string>

#include "engine/vfs/game_data.h"
#include "professions/prototype_progress.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_check FILE\n");
        return 1;
    }
    const std::string path = argv[1];
    // Item ids, map markers and island shapes come from the installed game.
    GameData::init(argv[0]);
    const std::string mounted = GameData::mount_base();
    if (!mounted.empty()) {
        std::fprintf(stderr, "save_check: %s\n", mounted.c_str());
        return 1;
    }

    const SaveFileReading reading = PrototypeProgress::read_save_file(path);
    switch (reading.kind) {
        case SaveFileReading::Kind::missing:
        case SaveFileReading::Kind::refused:
            std::printf("%s: %s\n", path.c_str(), reading.error.c_str());
            return 1;
        case SaveFileReading::Kind::older:
            std::printf("%s: older than version %lld: the game sets it aside as %s%s and starts a new game\n",
                        path.c_str(), static_cast<long long>(PrototypeProgress::EPOCH), path.c_str(),
                        std::string(PrototypeProgress::ARCHIVE).c_str());
            return 2;
        case SaveFileReading::Kind::readable:
            break;
    }
    PrototypeProgress progress;
    std::string refusal;
    if (!progress.apply_data(reading.data, &refusal)) {
        std::printf("%s: %s\n", path.c_str(), refusal.c_str());
        return 1;
    }
    std::printf("OK\n");
    return 0;
}
