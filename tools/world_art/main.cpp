// world_art [--check] [GAME_DIR]
//
// Paints every picture of the village's things into the game data (the
// repository's game/ folder unless another is given). The output depends on
// nothing but this code and the item records, so running it again gives the
// same files. With --check nothing is written: each picture is compared
// with the file at its path, and every missing or stale one is named.

#include <cstdio>
#include <optional>
#include <string>

#include "crop_painter.h"
#include "crypt_painter.h"
#include "data/talvane_data_check.h"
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

int main(int argc, char** argv) {
    std::optional<PictureOutput> out = PictureOutput::from_args("world_art", TALVANE_GAME_SOURCE_DIR, argc, argv);
    if (!out) return 1;
    const std::string& game = out->game();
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
    const std::string items = item_sheet::paint(pictures, TalvaneCatalog::build(&TalvaneDataCheck::read_game_record));
    if (!items.empty()) {
        std::fprintf(stderr, "world_art: item sheet: %s\n", items.c_str());
        return 1;
    }

    for (const Picture& picture : pictures) {
        if (!out->put(picture.image, picture.path)) return 1;
    }
    return out->finish();
}
