#pragma once

#include <vector>

#include "score.h"

// The four place themes, each a loop of whole bars whose last bar leads back
// into its first.
namespace music_pieces {

std::vector<score::Piece> all();

}  // namespace music_pieces
