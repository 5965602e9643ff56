#pragma once

#include "pen.h"

// The garden: five growth stages of each of the six crops, and the bare and
// sown soil under them.
namespace crop_painter {

void paint(Pictures& out);

}  // namespace crop_painter
