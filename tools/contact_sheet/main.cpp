// contact_sheet [--only WORD] [--width PX] GAME_DIR OUT.png
//
// Lays every family of the game's pictures on one sheet at three times their
// size over grass, each under its name, so a person can look them over in one
// go. A missing file gets a labelled empty cell. --only keeps the families
// whose title holds WORD; --width wraps the rows narrower than 4400 px.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/canvas/image.h"
#include "picture_file.h"
#include "sheet_families.h"
#include "tiny_font.h"

namespace {

constexpr int SCALE = 3;
constexpr int LABEL_SCALE = 2;
constexpr int TITLE_SCALE = 3;
constexpr int GAP = 12;
constexpr int DEFAULT_WIDTH = 4400;
// Side of an empty cell in picture pixels, before enlargement: 48 * 3 gives a box of 144 sheet
// pixels.
constexpr int MISSING = 48;

const Color GRASS = Color::hex("8fc35f");
const Color LABEL = Color::hex("1d372f");
const Color TITLE = Color::hex("3a2a1a");
const Color ABSENT = Color::hex("b8473a");

// A file that opens but does not decode gives nothing as well, so the sheet shows it as missing.
std::optional<Image> load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Image::load_png(bytes);
}

// Where pixel t of a nine-patch stretched to `to` samples the source of size
// `from`: the margins are kept, the middle is stretched.
int nine_patch_source(int t, int to, int from, int margin) {
    if (t < margin) return t;
    // The far margin is counted back from the end: with from 48 and to 160, t 159 reads source
    // pixel 47.
    if (t >= to - margin) return from - (to - t);
    // Here t lies between the margins, so the middle is at least one pixel wide. With from 48, to
    // 160 and margin 16, t 80 reads 16 + 64 * 16 / 128 = 24, and the last middle pixel, 143, reads
    // 31, still short of the far margin at 32.
    const int middle_to = std::max(1, to - 2 * margin);
    return margin + (t - margin) * (from - 2 * margin) / middle_to;
}

std::optional<Image> stretched(const Image& patch, int width, int height, int margin) {
    std::optional<Image> out = Image::create(width, height);
    if (!out) return std::nullopt;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out->set_pixel(x, y, patch.get_pixel(nine_patch_source(x, width, patch.width(), margin),
                                                 nine_patch_source(y, height, patch.height(), margin)));
        }
    }
    return out;
}

// The picture of one entry as the sheet shows it, or nothing when a file of
// it is missing.
std::optional<Image> picture_of(const std::string& game, const sheet_families::Entry& entry) {
    std::optional<Image> base = load(game + "/" + entry.path);
    if (!base) return std::nullopt;
    // The overlay goes on before any cropping or stretching, so both strips line up frame by frame
    // from their top-left corners. A missing overlay makes the whole entry missing, not just its
    // hair.
    if (!entry.overlay.empty()) {
        const std::optional<Image> over = load(game + "/" + entry.overlay);
        if (!over) return std::nullopt;
        base->blend_rect(*over, {{0, 0}, {over->width(), over->height()}}, {0, 0});
    }
    // Stretching wins over first_frame when an entry sets both.
    if (entry.stretch_width > 0) return stretched(*base, entry.stretch_width, entry.stretch_height, entry.margin);
    // A frame width that is not smaller than the picture leaves it whole.
    if (entry.first_frame > 0 && entry.first_frame < base->width()) {
        return base->region({{0, 0}, {entry.first_frame, base->height()}});
    }
    return base;
}

// One labelled picture and its place on the sheet. Its size covers label and picture together, so
// a long name over a small icon cannot run into the next cell.
struct Cell {
    std::string label;
    std::optional<Image> picture;
    int x = 0;
    int y = 0;
    int width() const {
        const int pic = picture ? picture->width() * SCALE : MISSING * SCALE;
        return std::max(pic, tiny_font::width(label, LABEL_SCALE));
    }
    int height() const {
        // The label's height plus 4 pixels must match the offset main uses when it draws the
        // picture, or pictures would run out of their rows.
        return tiny_font::GLYPH_HEIGHT * LABEL_SCALE + 4 + (picture ? picture->height() * SCALE : MISSING * SCALE);
    }
};

struct Heading {
    std::string title;
    int y = 0;
};

void draw_scaled(Image& sheet, const Image& picture, int x0, int y0) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const Color c = picture.get_pixel(x, y);
            // Clear pixels are skipped and the others blended, so the grass shows through soft
            // edges and shadows.
            if (c.a <= 0.0f) continue;
            for (int j = 0; j < SCALE; ++j) {
                for (int i = 0; i < SCALE; ++i) sheet.blend_pixel(x0 + x * SCALE + i, y0 + y * SCALE + j, c);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string only;
    int max_width = DEFAULT_WIDTH;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option given last, without its value, falls through to the plain arguments.
        if (a == "--only" && i + 1 < argc) only = argv[++i];
        else if (a == "--width" && i + 1 < argc) max_width = std::max(200, std::atoi(argv[++i]));
        else args.push_back(a);
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: contact_sheet [--only WORD] [--width PX] GAME_DIR OUT.png\n");
        return 1;
    }
    const std::string& game = args[0];

    // Layout comes first and drawing second, because the image's size is known only once every
    // cell has its place.
    std::vector<Cell> cells;
    std::vector<Heading> headings;
    int y = GAP;
    int sheet_width = 0;
    int missing = 0;
    for (const sheet_families::Family& family : sheet_families::all()) {
        // The search is case-sensitive and looks at the family's title, not at the labels of its
        // entries.
        if (!only.empty() && family.title.find(only) == std::string::npos) continue;
        headings.push_back({family.title, y});
        y += tiny_font::GLYPH_HEIGHT * TITLE_SCALE + GAP;
        int x = GAP;
        int row_height = 0;
        for (const sheet_families::Entry& entry : family.entries) {
            Cell cell{entry.label, picture_of(game, entry)};
            if (!cell.picture) ++missing;
            // The first cell of a row is never wrapped, so a picture wider than the limit gets a
            // row to itself and widens the sheet. With the limit at 4400, a 500-pixel cell at x
            // 4000 moves to a new row at x 12.
            if (x > GAP && x + cell.width() > max_width) {
                x = GAP;
                y += row_height + GAP;
                row_height = 0;
            }
            cell.x = x;
            cell.y = y;
            x += cell.width() + GAP;
            // x already includes the gap after the cell, which leaves a margin at the sheet's
            // right side.
            sheet_width = std::max(sheet_width, x);
            row_height = std::max(row_height, cell.height());
            cells.push_back(std::move(cell));
        }
        y += row_height + 2 * GAP;
    }

    // The lower bound of 64 still gives a valid image when --only matches no family.
    std::optional<Image> sheet = Image::create(std::max(sheet_width, 64), std::max(y, 64), GRASS);
    if (!sheet) return 1;
    Sketch s(*sheet, {0, 0}, {sheet->width(), sheet->height()});
    for (const Heading& h : headings) tiny_font::draw(s, GAP, h.y, h.title, TITLE_SCALE, TITLE);
    for (const Cell& cell : cells) {
        tiny_font::draw(s, cell.x, cell.y, cell.label, LABEL_SCALE, cell.picture ? LABEL : ABSENT);
        const int top = cell.y + tiny_font::GLYPH_HEIGHT * LABEL_SCALE + 4;
        if (cell.picture) {
            // This writes to the image without Sketch's clipping and relies on the sheet having
            // been sized from these same cells.
            draw_scaled(*sheet, *cell.picture, cell.x, top);
        } else {
            const int side = MISSING * SCALE;
            s.outline_rect(cell.x, top, side, side, ABSENT);
            // Two diagonals cross the box; the second runs from the right side, hence the - 1.
            for (int i = 0; i < side; ++i) {
                s.put(cell.x + i, top + i, ABSENT);
                s.put(cell.x + side - 1 - i, top + i, ABSENT);
            }
        }
    }
    if (!write_picture(*sheet, args[1], "contact_sheet")) return 1;
    // The total counts missing cells too, and missing files do not change the exit status.
    std::printf("contact_sheet: %zu pictures, %d missing, %d x %d written to %s\n", cells.size(), missing,
                sheet->width(), sheet->height(), args[1].c_str());
    return 0;
}
