#pragma once

#include "engine/canvas/image.h"

// The farm's four-legged animals, one frame at a time, facing right (the
// sheets are mirrored after). Frame `step` of four moves the legs in
// diagonal pairs and lifts the body on the passing frames.
namespace quadruped_painter {

enum class Kind { COW, SHEEP, PIG };

// Paints into a 32 x 32 frame with the hooves on row `foot`.
void paint(Image& frame, Kind kind, int foot, int step);

}  // namespace quadruped_painter
