#pragma once

#include <vector>

#include "motion.h"

// The thirteen animations every person plays, in the game's order, with the
// frame counts the game cuts from the strips.
namespace people_motions {

const std::vector<Strip>& strips();

// Shared with the monsters, which walk and fall the same way.
const Motion& walk();
const Motion& death();

}  // namespace people_motions
