#pragma once

#include "engine/canvas/image.h"

// The chicken (32 x 32 frames) and the duck on the water (16 x 16), facing
// right; `step` of four pecks and steps, or paddles and bobs.
namespace bird_painter {

void chicken(Image& frame, int foot, int step);
void duck(Image& frame, int waterline, int step);

}  // namespace bird_painter
