// map_gen [MAPS_DIR]
//
// Writes the hub village, the model island and the crypt as Tiled maps, with
// the hub's two tilesets, into the game's map folder (the repository's
// game/scenes/maps unless another folder is given). The maps are this
// program's output: change the layout in the code and run it again. It
// refuses to write a crypt whose puzzle cannot be finished.

#include <cstdio>
#include <string>

#include "bourg_map.h"
#include "crypt_solver.h"
#include "crypte_map.h"
#include "engine/core/files.h"
#include "hub_tilesets.h"
#include "ile_modele_map.h"
#include "tiled_text.h"

namespace {

bool write(const std::string& folder, const char* name, const Value& document) {
    const std::string path = folder + "/" + name;
    const int error = files::write_atomic(path, tiled_text::dump(document));
    if (error != 0) {
        std::fprintf(stderr, "map_gen: %s: %s\n", path.c_str(), files::error_text(error).c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: map_gen [MAPS_DIR]\n");
        return 1;
    }
    const std::string folder = argc == 2 ? argv[1] : std::string(TALVANE_GAME_SOURCE_DIR) + "/scenes/maps";
    const std::string unsolvable = CryptSolver::problem(crypte_map::layout());
    if (!unsolvable.empty()) {
        std::fprintf(stderr, "map_gen: the crypt cannot be finished: %s\n", unsolvable.c_str());
        return 1;
    }
    if (const int error = files::make_dirs(folder); error != 0) {
        std::fprintf(stderr, "map_gen: %s: %s\n", folder.c_str(), files::error_text(error).c_str());
        return 1;
    }
    const bool written = write(folder, hub_tilesets::TERRAIN_FILE, hub_tilesets::terrain()) &&
                         write(folder, hub_tilesets::RELIEF_FILE, hub_tilesets::relief()) &&
                         write(folder, "bourg.tmj", bourg_map::document()) &&
                         write(folder, "ile_modele.tmj", ile_modele_map::document()) &&
                         write(folder, "crypte.tmj", crypte_map::document());
    if (!written) return 1;
    std::printf("map_gen: bourg, ile_modele and crypte written to %s\n", folder.c_str());
    return 0;
}
