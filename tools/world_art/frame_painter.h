#pragma once

#include "pen.h"

// The interface's nine-patch frames (panel, window, buttons, slots) and the
// two round button rings.
namespace frame_painter {

void paint(Pictures& out);

}  // namespace frame_painter
