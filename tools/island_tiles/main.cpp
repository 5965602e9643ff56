// island_tiles [output.png]
//
// Draws the island tile atlas: tile 0 the plain sea, one autotile for every
// shape of the game's autotile list at the number the table gives it, and the
// flora overlays. Without an argument it writes the packaged game's atlas.

#include <cstdio>
#include <string>

#include "engine/canvas/image.h"
#include "flora_painter.h"
#include "island_painter.h"
#include "world/talvane_island_tiles.h"

static_assert(FloraPainter::COUNT == TalvaneIslandTiles::FLORA.size());

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: island_tiles [output.png]\n");
        return 1;
    }
    const std::string out =
        argc == 2 ? argv[1] : std::string(TALVANE_GAME_SOURCE_DIR) + "/" + std::string(TalvaneIslandTiles::ATLAS);

    std::optional<Image> atlas = Image::create(TalvaneIslandTiles::COLUMNS * TalvaneIslandTiles::TILE,
                                               TalvaneIslandTiles::ROWS * TalvaneIslandTiles::TILE);
    if (!atlas) return 1;
    IslandPainter::paint_sea(*atlas, TalvaneIslandTiles::tile_rect(TalvaneIslandTiles::SEA).position);
    for (const TalvaneIslandTiles::Shape& entry : TalvaneIslandTiles::SHAPES()) {
        IslandPainter::paint_shape(*atlas, TalvaneIslandTiles::tile_rect(entry.tile).position, entry.shape);
    }
    for (int i = 0; i < FloraPainter::COUNT; ++i) {
        FloraPainter::paint(*atlas, TalvaneIslandTiles::tile_rect(TalvaneIslandTiles::FLORA[i]).position, i);
    }

    const std::string error = atlas->save_png_file(out);
    if (!error.empty()) {
        std::fprintf(stderr, "island_tiles: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu autotiles, %zu flora\n", out.c_str(), TalvaneIslandTiles::SHAPES().size(),
                TalvaneIslandTiles::FLORA.size());
    return 0;
}
