#pragma once

#include <string>

#include "crypt_layout.h"

// Plays the crypt on its cells before the map is written, so that a changed
// layout cannot ship a puzzle nobody can finish: from the arrival, reach the
// keeper and the exit; push and pull the blocks until every plate holds one
// (the portcullis then rises); reach the rune wall and the lever; through
// the guardian's door, reach the guardian and the chest.
//
// Moves follow the crypt's rules on whole cells: the player walks between
// side neighbours over floor that holds no block and no closed gateway; a
// push moves the block beside the player one cell on, into free floor that
// is no gateway; a pull moves it onto the player's cell while the player
// steps back onto free floor that is no gateway. Interactions count from a
// cell whose centre is within the reach of the target's centre.
class CryptSolver {
public:
    CryptSolver() = delete;

    // Empty when the crypt can be finished, else what stops it.
    static std::string problem(const CryptLayout& layout);
};
