// The hand-made maps and their external tilesets come with the game and with
// update packages. The first byte picks the file the input replaces (a
// required map, a player island's ground or one of the tilesets the maps
// name), the rest is its text. That map is then read as the world reads it,
// with the game's own data under it (a tileset through a map naming it).
// The map checker is left out: it reads every map again, the whole hub among
// them, and would spend the run on the game's own text.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/vfs/cache_registry.h"
#include "engine/vfs/game_data.h"
#include "fuzz_support.h"
#include "world/talvane_maps.h"
#include "world/talvane_world_context.h"
#include "world/tiled_map.h"

namespace {

constexpr std::array<const char*, 6> FILES{
    "scenes/maps/bourg.tmj",       "scenes/maps/ile_modele.tmj", "scenes/maps/crypte.tmj",
    "scenes/maps/iles/ile_03.tmj", "scenes/maps/terrain.tsj",    "scenes/maps/relief.tsj",
};

// A map of one tile naming both of the game's external tilesets.
constexpr std::string_view TILESET_USER = R"({"type": "map", "orientation": "orthogonal", "renderorder": "right-down",
  "infinite": false, "width": 1, "height": 1, "tilewidth": 16, "tileheight": 16,
  "tilesets": [{"firstgid": 1, "source": "terrain.tsj"}, {"firstgid": 129, "source": "relief.tsj"}],
  "layers": [{"type": "tilelayer", "name": "Sol", "x": 0, "y": 0, "width": 1, "height": 1, "data": [1]}]})";

// The folder mounted over the game data, where each input is written.
std::string& overlay() {
    static std::string path;
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    fuzz::mount_game();
    std::string folder = (std::filesystem::temp_directory_path() / "talvane_fuzz_maps_XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    std::filesystem::create_directories(folder + "/scenes/maps/iles");
    overlay() = folder;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(overlay(), ignored);
    });
    if (!GameData::mount_package(folder).empty()) std::abort();
    // With the game's own tilesets the small map reads; otherwise every
    // tileset input would meet a refusal before its own text is read.
    std::string error;
    fuzz::expect(TiledMap::parse(TILESET_USER, "scenes/maps/fuzz.tmj", &error).has_value(),
                 "the map naming the tilesets reads", error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::size_t pick = data[0] % FILES.size();
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string native = overlay() + "/" + FILES[pick];
    // A plain write: the atomic one flushes the disk twice per input.
    {
        std::ofstream out(native, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out) std::abort();
    }

    CacheRegistry::clear_all();
    TalvaneWorldContext::current().reset();
    std::string error;
    switch (pick) {
        case 0: (void)TalvaneMaps::hub(); break;
        case 1: (void)TalvaneMaps::island(); break;
        case 2: (void)TalvaneMaps::crypt(); break;
        case 3: (void)TalvaneMaps::island_classes(3); break;
        // The tilesets through a small map naming both, as the hub does:
        // reading the hub itself would spend the run on its own text.
        default: (void)TiledMap::parse(TILESET_USER, "scenes/maps/fuzz.tmj", &error); break;
    }

    std::filesystem::remove(native);
    TalvaneWorldContext::current().reset();
    return 0;
}
