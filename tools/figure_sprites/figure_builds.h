#pragma once

#include "figure_build.h"

// The kinds of figure the game shows: everyone's shared body, and the three
// monsters.
namespace figure_builds {

const FigureBuild& person();
const FigureBuild& goblin();
const FigureBuild& golden_goblin();
const FigureBuild& skeleton();

}  // namespace figure_builds
