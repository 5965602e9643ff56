// figure_sprites [GAME_DIR]
//
// Draws the people's strips (the shared body and the sixteen hair looks in
// every animation) and the monsters' strips into the game data (the
// repository's game/ folder unless another is given). The output depends on
// nothing but this code, so running it again gives the same files.

#include <cstdio>
#include <string>

#include "enemy_motions.h"
#include "figure_builds.h"
#include "hair_styles.h"
#include "people_motions.h"
#include "picture_file.h"
#include "strip_maker.h"

namespace {

constexpr const char* TOOL = "figure_sprites";
constexpr const char* PEOPLE = "/assets/licensed/sunnyside/human/";
constexpr const char* ENEMIES = "/assets/licensed/sunnyside/enemies/";

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: figure_sprites [GAME_DIR]\n");
        return 1;
    }
    const std::string game = argc == 2 ? argv[1] : TALVANE_GAME_SOURCE_DIR;
    int written = 0;

    const std::vector<hair_styles::Look>& looks = hair_styles::looks();
    for (const Strip& strip : people_motions::strips()) {
        const StripSet set = make_strips(figure_builds::person(), strip, looks);
        const std::string stem = game + PEOPLE + std::string(strip.name) + "_";
        if (!write_picture(set.body, stem + "body.png", TOOL)) return 1;
        for (std::size_t i = 0; i < looks.size(); ++i) {
            if (!write_picture(set.hair[i], stem + std::string(looks[i].stem) + ".png", TOOL)) return 1;
        }
        written += 1 + static_cast<int>(looks.size());
    }

    for (const enemy_motions::Kind& kind : enemy_motions::kinds()) {
        for (const Strip& strip : enemy_motions::strips(kind)) {
            const StripSet set = make_strips(*kind.build, strip, {});
            const std::string path = game + ENEMIES + std::string(kind.prefix) + "_" + std::string(strip.name) + ".png";
            if (!write_picture(set.body, path, TOOL)) return 1;
            ++written;
        }
    }
    std::printf("%s: %d strips written under %s\n", TOOL, written, game.c_str());
    return 0;
}
