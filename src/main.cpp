#include <cstdio>
#include <string>

#include <fmt/printf.h>

#include "data/talvane_catalog.h"
#include "engine/core/log.h"
#include "engine/core/user_options.h"
#include "engine/vfs/game_data.h"
#include "world/talvane_maps.h"

namespace {

// The installed game data, mounted before anything reads it.
std::string mount_game_data(const char* argv0) {
    std::string error = GameData::init(argv0);
    if (error.empty()) error = GameData::mount_base();
    return error;
}

// Everything the world is built from must be readable before any role
// starts: a run with a missing map would have no walls, and a missing record
// would leave an item without its name. This runs only after the boot step
// that may mount an update package over the installed data: the game keeps
// its maps and records for the whole run, so read earlier they would be the
// old ones (picture caches are cleared by the mount itself).
std::string load_game_data() {
    std::string error = TalvaneMaps::load();
    if (error.empty()) {
        TalvaneCatalog::ITEMS();
        error = TalvaneCatalog::load_error();
    }
    return error;
}

}  // namespace

// The program plays every role of the game; each role is given to it by the
// options. Until the scenes exist, it checks the packaged game and says what
// this build can do, so that scripts which start it do not hang or fail
// silently.
int main(int argc, char** argv) {
    UserOptions options = UserOptions::from_main(argc, argv);
    const bool server = options.flag("server");
    std::string error = mount_game_data(argc > 0 ? argv[0] : nullptr);
    // The boot step (update check and package mount) goes here, between the
    // mount of the installed data and the first read.
    if (error.empty()) error = load_game_data();
    if (server) {
        logging::error(fmt::sprintf("Démarrage du serveur impossible : %s",
                                    error.empty() ? std::string("this build has no dedicated server yet") : error));
        return 2;
    }
    if (!error.empty()) {
        logging::error(error);
        return 1;
    }
    std::puts("talvane: the game data is complete; this build holds the engine and the game's rules, "
              "and the game has no window yet.");
    return 0;
}
