#pragma once

#include <string_view>
#include <vector>

#include "figure_build.h"
#include "motion.h"

// The monsters' strips: idle, walk, attack (the blow lands on frame 6 of 8,
// at the end of the wind-up) and death, for each kind's sheet prefix.
namespace enemy_motions {

struct Kind {
    std::string_view prefix;
    const FigureBuild* build;
    Tool weapon;
};

const std::vector<Kind>& kinds();
// The four strips of a kind, named "idle", "walk", "attack", "death".
std::vector<Strip> strips(const Kind& kind);

}  // namespace enemy_motions
