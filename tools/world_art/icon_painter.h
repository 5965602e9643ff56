#pragma once

#include "pen.h"

// The interface's button and status icons.
namespace icon_painter {

void paint(Pictures& out);

}  // namespace icon_painter
