// figure_sprites [--check] [GAME_DIR]
//
// Draws the people's strips (the shared body and the sixteen hair looks in
// every animation) and the monsters' strips into the game data (the
// repository's game/ folder unless another is given). The output depends on
// nothing but this code, so running it again gives the same files. With
// --check nothing is written and every shipped strip that differs is named.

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
constexpr const char* PEOPLE = "assets/licensed/sunnyside/human/";
constexpr const char* ENEMIES = "assets/licensed/sunnyside/enemies/";

}  // namespace

int main(int argc, char** argv) {
    std::optional<PictureOutput> out = PictureOutput::from_args(TOOL, TALVANE_GAME_SOURCE_DIR, argc, argv);
    if (!out) return 1;

    const std::vector<hair_styles::Look>& looks = hair_styles::looks();
    for (const Strip& strip : people_motions::strips()) {
        const StripSet set = make_strips(figure_builds::person(), strip, looks);
        const std::string stem = PEOPLE + std::string(strip.name) + "_";
        if (!out->put(set.body, stem + "body.png")) return 1;
        for (std::size_t i = 0; i < looks.size(); ++i) {
            if (!out->put(set.hair[i], stem + std::string(looks[i].stem) + ".png")) return 1;
        }
    }

    for (const enemy_motions::Kind& kind : enemy_motions::kinds()) {
        for (const Strip& strip : enemy_motions::strips(kind)) {
            const StripSet set = make_strips(*kind.build, strip, {});
            if (!out->put(set.body, ENEMIES + std::string(kind.prefix) + "_" + std::string(strip.name) + ".png")) {
                return 1;
            }
        }
    }
    return out->finish();
}
