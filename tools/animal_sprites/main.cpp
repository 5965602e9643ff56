// animal_sprites [--check] [GAME_DIR]
//
// Draws the sheets of the duck, chicken, cow, sheep and pig: one row of four
// frames each, facing left, into the game data (the repository's game/
// folder unless another is given). The output depends on nothing but this
// code; with --check nothing is written and every stale sheet is named.

#include <cstdio>
#include <functional>
#include <string>

#include "bird_painter.h"
#include "picture_file.h"
#include "quadruped_painter.h"

namespace {

constexpr const char* TOOL = "animal_sprites";
constexpr const char* FOLDER = "assets/licensed/sunnyside/animals/";
constexpr int FRAMES = 4;

struct Sheet {
    const char* file;
    int size;   // square frames
    std::function<void(Image&, int step)> paint;
};

}  // namespace

int main(int argc, char** argv) {
    std::optional<PictureOutput> out = PictureOutput::from_args(TOOL, TALVANE_GAME_SOURCE_DIR, argc, argv);
    if (!out) return 1;
    using quadruped_painter::Kind;
    // The foot rows are where the game stands each animal on its position.
    const Sheet sheets[] = {
        {"duck.png", 16, [](Image& f, int step) { bird_painter::duck(f, 13, step); }},
        {"chicken.png", 32, [](Image& f, int step) { bird_painter::chicken(f, 22, step); }},
        {"cow.png", 32, [](Image& f, int step) { quadruped_painter::paint(f, Kind::COW, 25, step); }},
        {"sheep.png", 32, [](Image& f, int step) { quadruped_painter::paint(f, Kind::SHEEP, 24, step); }},
        {"pig.png", 32, [](Image& f, int step) { quadruped_painter::paint(f, Kind::PIG, 24, step); }},
    };
    for (const Sheet& sheet : sheets) {
        Image strip = *Image::create(sheet.size * FRAMES, sheet.size);
        for (int step = 0; step < FRAMES; ++step) {
            Image frame = *Image::create(sheet.size, sheet.size);
            sheet.paint(frame, step);
            frame.flip_x();   // drawn facing right; the game expects them facing left
            strip.blit_rect(frame, {0, 0, sheet.size, sheet.size}, {step * sheet.size, 0});
        }
        if (!out->put(strip, std::string(FOLDER) + sheet.file)) return 1;
    }
    return out->finish();
}
