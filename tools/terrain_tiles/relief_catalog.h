#pragma once

#include <array>
#include <string_view>

// The hub's scenery pieces: one picture each, and the rectangles a walker
// bumps into, relative to the picture's top-left corner. terrain_tiles paints
// the pictures at these sizes and map_gen writes the same sizes and
// rectangles into the hub's scenery tileset, so both read them from here.
namespace relief_catalog {

inline constexpr const char* FOLDER = "assets/original/hub/relief/";

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Piece {
    std::string_view name;
    int width = 0;
    int height = 0;
    // Only the foot of a piece blocks: the roof of a house or the crown of a
    // pillar is drawn over whoever walks behind it.
    std::array<Box, 2> boxes{};
    int box_count = 0;
};

inline constexpr std::array<Piece, 16> PIECES{{
    {"maison_bleue", 48, 48, {{{3, 25, 42, 20}}}, 1},
    {"maison_rouge", 48, 48, {{{3, 25, 42, 20}}}, 1},
    {"auberge", 64, 56, {{{3, 28, 58, 25}}}, 1},
    {"forge", 64, 48, {{{3, 23, 58, 22}}}, 1},
    {"grange", 64, 56, {{{3, 26, 58, 27}}}, 1},
    {"etal", 48, 40, {{{2, 25, 44, 12}}}, 1},
    {"fontaine", 32, 32, {{{3, 15, 26, 14}}}, 1},
    {"rocher", 24, 20, {{{2, 9, 20, 9}}}, 1},
    {"caillou", 16, 12, {{{2, 5, 12, 6}}}, 1},
    {"buisson", 16, 16, {{{2, 9, 12, 6}}}, 1},
    // Fences are laid piece by piece; each fence line gets one rectangle of
    // its own in the hub's "Collisions" layer instead.
    {"cloture_h", 16, 16, {}, 0},
    {"cloture_v", 16, 16, {}, 0},
    {"pilier", 16, 32, {{{3, 25, 10, 6}}}, 1},
    {"muret", 32, 16, {{{1, 8, 30, 7}}}, 1},
    {"caisses", 16, 16, {{{1, 8, 14, 7}}}, 1},
    {"rondins", 32, 20, {{{1, 10, 30, 9}}}, 1},
}};

// The index of the piece of that name, -1 when no piece has it.
constexpr int index_of(std::string_view name) {
    for (int i = 0; i < static_cast<int>(PIECES.size()); ++i) {
        if (PIECES[static_cast<std::size_t>(i)].name == name) return i;
    }
    return -1;
}

}  // namespace relief_catalog
