#pragma once

#include "pen.h"

// Carved and cut stone of the ruins and the crypt: the pushable block, the
// rune stele and the pedestal; and the round boat.
namespace stone_painter {

void paint(Pictures& out);

}  // namespace stone_painter
