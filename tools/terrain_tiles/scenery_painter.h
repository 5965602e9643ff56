#pragma once

#include "sketch.h"

// The hub's smaller scenery: the fountain, rocks, bushes, fences, the ruins'
// stones and the odd crate and log pile.
namespace scenery_painter {

void fountain(Sketch& s);       // 32 x 32
void rock(Sketch& s);           // 24 x 20
void pebble(Sketch& s);         // 16 x 12
void bush(Sketch& s);           // 16 x 16
void fence_across(Sketch& s);   // 16 x 16, a length of an east-west fence
void fence_down(Sketch& s);     // 16 x 16, a length of a north-south fence
void pillar(Sketch& s);         // 16 x 32, a broken column
void low_wall(Sketch& s);       // 32 x 16, a broken wall
void crates(Sketch& s);         // 16 x 16
void logs(Sketch& s);           // 32 x 20

}  // namespace scenery_painter
