// world_art [--check] [GAME_DIR]
//
// Paints every picture of the village's things into the game data (the
// repository's game/ folder unless another is given). The output depends on
// nothing but this code and the item records, so running it again gives the
// same files. With --check nothing is written: each picture is compared
// with the file at its path, and every missing or stale one is named.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "crop_painter.h"
#include "crypt_painter.h"
#include "engine/vfs/game_data.h"
#include "farm_painter.h"
#include "frame_painter.h"
#include "furniture_painter.h"
#include "house_painter.h"
#include "icon_painter.h"
#include "item_sheet.h"
#include "object_painter.h"
#include "pen.h"
#include "picture_file.h"
#include "stone_painter.h"
#include "tree_painter.h"
#include "water_painter.h"

namespace {

// Why the file at `path` is not this picture, empty when it is.
std::string difference(const Picture& picture, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "missing";
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const std::optional<Image> shipped = Image::load_png(bytes, &error);
    if (!shipped) return "unreadable: " + error;
    if (shipped->width() != picture.image.width() || shipped->height() != picture.image.height()) {
        return "is " + std::to_string(shipped->width()) + " x " + std::to_string(shipped->height()) + ", painted " +
               std::to_string(picture.image.width()) + " x " + std::to_string(picture.image.height());
    }
    if (!(*shipped == picture.image)) return "differs from what the painters draw now (run scripts/make-content)";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::string game = TALVANE_GAME_SOURCE_DIR;
    int folders = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") {
            check = true;
        } else if (folders++ == 0 && arg.rfind("--", 0) != 0) {
            game = arg;
        } else {
            std::fprintf(stderr, "usage: world_art [--check] [GAME_DIR]\n");
            return 1;
        }
    }
    // The item sheet places each icon where the item's record says, so the
    // records are read from the same game folder.
    GameData::init(argv[0]);
    const std::string mounted = GameData::mount_base(game);
    if (!mounted.empty()) {
        std::fprintf(stderr, "world_art: %s\n", mounted.c_str());
        return 1;
    }

    Pictures pictures;
    house_painter::paint(pictures);
    furniture_painter::paint(pictures);
    farm_painter::paint(pictures);
    tree_painter::paint(pictures);
    object_painter::paint(pictures);
    stone_painter::paint(pictures);
    crop_painter::paint(pictures);
    water_painter::paint(pictures);
    crypt_painter::paint(pictures);
    frame_painter::paint(pictures);
    icon_painter::paint(pictures);
    const std::string items = item_sheet::paint(pictures, TalvaneCatalog::build(&GameData::read));
    if (!items.empty()) {
        std::fprintf(stderr, "world_art: item sheet: %s\n", items.c_str());
        return 1;
    }

    if (check) {
        int stale = 0;
        for (const Picture& picture : pictures) {
            const std::string why = difference(picture, game + "/" + picture.path);
            if (why.empty()) continue;
            std::fprintf(stderr, "world_art: %s: %s\n", picture.path.c_str(), why.c_str());
            ++stale;
        }
        if (stale > 0) {
            std::fprintf(stderr, "world_art: %d of %zu pictures are not what the painters draw\n", stale,
                         pictures.size());
            return 1;
        }
        std::printf("world_art: the %zu shipped pictures are what the painters draw\n", pictures.size());
        return 0;
    }
    for (const Picture& picture : pictures) {
        if (!write_picture(picture.image, game + "/" + picture.path, "world_art")) return 1;
    }
    std::printf("world_art: %zu pictures written under %s\n", pictures.size(), game.c_str());
    return 0;
}
