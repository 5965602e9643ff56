// terrain_tiles [GAME_DIR]
//
// Paints the hub's ground atlas and the pictures of its scenery pieces into
// the game data (the repository's game/ folder unless another is given).
// The output depends on nothing but this code, so running it again gives the
// same files.

#include <cstdio>
#include <string>

#include "engine/canvas/image.h"
#include "picture_file.h"
#include "relief_catalog.h"
#include "relief_painter.h"
#include "terrain_atlas.h"
#include "terrain_painter.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: terrain_tiles [GAME_DIR]\n");
        return 1;
    }
    const std::string game = argc == 2 ? argv[1] : TALVANE_GAME_SOURCE_DIR;

    std::optional<Image> atlas = Image::create(terrain_atlas::COLUMNS * terrain_atlas::TILE,
                                               terrain_atlas::ROWS * terrain_atlas::TILE);
    if (!atlas) return 1;
    terrain_painter::paint(*atlas);
    if (!write_picture(*atlas, game + "/" + terrain_atlas::PATH, "terrain_tiles")) return 1;

    for (const relief_catalog::Piece& piece : relief_catalog::PIECES) {
        const std::optional<Image> picture = relief_painter::paint(piece);
        if (!picture) {
            std::fprintf(stderr, "terrain_tiles: no drawing for the scenery piece \"%.*s\"\n",
                         static_cast<int>(piece.name.size()), piece.name.data());
            return 1;
        }
        const std::string path = game + "/" + relief_catalog::FOLDER + std::string(piece.name) + ".png";
        if (!write_picture(*picture, path, "terrain_tiles")) return 1;
    }
    std::printf("terrain_tiles: %s and %zu scenery pictures written under %s\n", terrain_atlas::PATH,
                relief_catalog::PIECES.size(), game.c_str());
    return 0;
}
