/*
 * Draws short labels from a built-in table of 3 x 5 glyphs. For each character draw looks up its
 * pattern, paints one square per set pixel through the Sketch, which clips it, and steps right.
 * width uses the same step, so layout and drawing agree.
 */
#include "tiny_font.h"

#include <array>
#include <cctype>

namespace tiny_font {
namespace {

struct Glyph {
    char ch;
    const char* rows;  // five rows of three, '#' set
};

// Patterns read left to right, top to bottom: 'L' is four rows of "#.." and then "###". The array
// size must equal the number of entries, since leftover glyphs would hold a null pattern.
constexpr std::array<Glyph, 46> GLYPHS{{
    {'A', ".#.#.#####.##.#"}, {'B', "##.#.###.#.###."}, {'C', ".###..#..#...##"}, {'D', "##.#.##.##.###."},
    {'E', "####..##.#..###"}, {'F', "####..##.#..#.."}, {'G', ".###..#.##.#.##"}, {'H', "#.##.#####.##.#"},
    {'I', "###.#..#..#.###"}, {'J', "..#..#..##.#.#."}, {'K', "#.##.###.#.##.#"}, {'L', "#..#..#..#..###"},
    {'M', "#.########.##.#"}, {'N', "##.#.##.##.##.#"}, {'O', ".#.#.##.##.#.#."}, {'P', "##.#.###.#..#.."},
    {'Q', ".#.#.##.###..##"}, {'R', "##.#.###.#.##.#"}, {'S', ".###...#...###."}, {'T', "###.#..#..#..#."},
    {'U', "#.##.##.##.####"}, {'V', "#.##.##.##.#.#."}, {'W', "#.##.########.#"}, {'X', "#.##.#.#.#.##.#"},
    {'Y', "#.##.#.#..#..#."}, {'Z', "###..#.#.#..###"}, {'0', "####.##.##.####"}, {'1', ".#.##..#..#.###"},
    {'2', "##...#.#.#..###"}, {'3', "##...#.#...###."}, {'4', "#.##.####..#..#"}, {'5', "####..##...###."},
    {'6', ".###..####.####"}, {'7', "###..#.#..#..#."}, {'8', "####.#####.####"}, {'9', "####.####..###."},
    {'.', ".............#."}, {'_', "............###"}, {'-', "......###......"}, {'/', "..#..#.#.#..#.."},
    {'(', ".#.#..#..#...#."}, {')', ".#...#..#..#.#."}, {':', "....#.....#...."}, {'x', "...#.#.#.#.#..."},
    {',', "..........#.#.."}, {' ', "..............."},
}};

const char* rows_of(char c) {
    // 'x' keeps a small times sign for sizes; other lower case is capitals.
    if (c != 'x') c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The cast above is needed because toupper is undefined for negative char values, which bytes
    // beyond ASCII can be.
    for (const Glyph& g : GLYPHS) {
        if (g.ch == c) return g.rows;
    }
    return "####.##.##.####";
}

}  // namespace

void draw(Sketch& s, int x, int y, std::string_view text, int scale, Color c) {
    for (const char ch : text) {
        const char* rows = rows_of(ch);
        for (int i = 0; i < GLYPH_WIDTH * GLYPH_HEIGHT && rows[i] != '\0'; ++i) {
            if (rows[i] != '#') continue;
            // Index 7 is column 1 of row 2, so at scale 2 its square starts 2 pixels right and 4
            // down.
            s.fill_rect(x + (i % GLYPH_WIDTH) * scale, y + (i / GLYPH_WIDTH) * scale, scale, scale, c);
        }
        x += ADVANCE * scale;
    }
}

// Counts bytes, as draw does, and includes the blank column after the last glyph: "AB" at scale 2
// gives 16.
int width(std::string_view text, int scale) { return static_cast<int>(text.size()) * ADVANCE * scale; }

}  // namespace tiny_font
