#pragma once

#include "pen.h"

// The crypt's tile strip: solid rock, the wall face, floor with a wall edge
// on each side and corner, and plain flagstones.
namespace crypt_painter {

void paint(Pictures& out);

}  // namespace crypt_painter
