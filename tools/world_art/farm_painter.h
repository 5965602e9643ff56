#pragma once

#include "pen.h"

// Farm and yard pieces kept with the furniture: the beehive and its bee,
// the nest, the iron ore rock, the notice board and the red door.
namespace farm_painter {

void paint(Pictures& out);

}  // namespace farm_painter
