#pragma once

#include "pen.h"

// Home furniture: bed, rug, plant, bench, workbench, chair, dresser,
// wardrobe and the home furnace.
namespace furniture_painter {

void paint(Pictures& out);

}  // namespace furniture_painter
