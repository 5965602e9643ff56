// world_art [GAME_DIR]
//
// Paints every picture of the village's things into the game data (the
// repository's game/ folder unless another is given). The output depends on
// nothing but this code and the item records, so running it again gives the
// same files.

#include <cstdio>
#include <string>

#include "farm_painter.h"
#include "furniture_painter.h"
#include "house_painter.h"
#include "pen.h"
#include "picture_file.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: world_art [GAME_DIR]\n");
        return 1;
    }
    const std::string game = argc == 2 ? argv[1] : TALVANE_GAME_SOURCE_DIR;

    Pictures pictures;
    house_painter::paint(pictures);
    furniture_painter::paint(pictures);
    farm_painter::paint(pictures);

    for (const Picture& picture : pictures) {
        if (!write_picture(picture.image, game + "/" + picture.path, "world_art")) return 1;
    }
    std::printf("world_art: %zu pictures written under %s\n", pictures.size(), game.c_str());
    return 0;
}
