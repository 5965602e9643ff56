// content_check [--measure] GAME_DIR [FAMILY...]
//
// Checks the packaged pictures and sounds under GAME_DIR: every file of the
// asset list is there, pictures have the sizes and frame layouts the game
// cuts (people's hair strips match their body strips and every idle frame
// fits the portrait square), sounds decode as mono at the game's rate, are
// neither silent nor clipped, and the music and rain loop without a click.
// With family names, only those families are checked. Exits 0 when all is
// well, 1 after naming every problem. --measure also prints every sound's
// length, peak, RMS, loudest moment, seam step and level spread.

#include <cstdio>
#include <string>
#include <vector>

#include "content_check.h"
#include "content_families.h"

int main(int argc, char** argv) {
    int first = 1;
    const bool measure = argc > 1 && std::string(argv[1]) == "--measure";
    if (measure) ++first;
    if (argc <= first) {
        std::fprintf(stderr, "usage: content_check [--measure] GAME_DIR [FAMILY...]\nfamilies:");
        for (const content_families::Family& f : content_families::all())
            std::fprintf(stderr, " %.*s", static_cast<int>(f.name.size()), f.name.data());
        std::fprintf(stderr, "\n");
        return 2;
    }
    const std::string game = argv[first];
    std::vector<const content_families::Family*> families;
    for (int i = first + 1; i < argc; ++i) {
        const content_families::Family* f = content_families::find(argv[i]);
        if (!f) {
            std::fprintf(stderr, "content_check: no family \"%s\"\n", argv[i]);
            return 2;
        }
        families.push_back(f);
    }
    if (families.empty())
        for (const content_families::Family& f : content_families::all()) families.push_back(&f);

    std::vector<std::string> problems;
    for (const content_families::Family* f : families) {
        for (std::string& p : content_check::check_pictures(game, *f)) problems.push_back(std::move(p));
        if (f->people)
            for (std::string& p : content_check::check_people(game)) problems.push_back(std::move(p));
        for (std::string& p : content_check::check_sounds(game, *f, measure)) problems.push_back(std::move(p));
    }
    for (const std::string& p : problems) std::printf("%s\n", p.c_str());
    if (problems.empty()) return 0;
    std::printf("content_check: %zu problem(s)\n", problems.size());
    return 1;
}
