#pragma once

#include "sketch.h"

// The hub's buildings, seen from the south at the game's three-quarter
// angle: a roof over a front wall whose foot stands at the picture's bottom.
namespace building_painter {

enum class Roof { blue, red };

void house(Sketch& s, Roof roof);  // 48 x 48
void inn(Sketch& s);               // 64 x 56
void forge(Sketch& s);             // 64 x 48
void barn(Sketch& s);              // 64 x 56
void stall(Sketch& s);             // 48 x 40, the market stall

}  // namespace building_painter
