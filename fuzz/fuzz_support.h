#pragma once

// What the fuzz targets share: a quiet log, the game's own data mounted, and
// one way to report a broken promise so that libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/vfs/game_data.h"

namespace fuzz {

// The reader under test logs every refusal; printing them would slow the run
// to a crawl and bury the one line that matters.
inline void quiet_log() {
    logging::set_sink([](logging::Level, std::string_view) {});
}

// The source tree's game folder, so that records, external tilesets and
// island maps resolve as they do in play. Once per process.
inline void mount_game() {
    static const bool mounted = [] {
        const std::string error = GameData::mount_base(TALVANE_SOURCE_GAME_DIR);
        if (!error.empty()) {
            std::fprintf(stderr, "fuzz: cannot mount %s: %s\n", TALVANE_SOURCE_GAME_DIR, error.c_str());
            std::abort();
        }
        return true;
    }();
    (void)mounted;
}

// A reader that accepted something broke its own promise about it.
inline void expect(bool holds, std::string_view promise, std::string_view detail = {}) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: broken promise: %.*s\n%.*s\n", static_cast<int>(promise.size()), promise.data(),
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

}  // namespace fuzz
