#pragma once

#include "pen.h"

// Open water, the sun's glint on it, the island jetty and the falling rain.
namespace water_painter {

void paint(Pictures& out);

}  // namespace water_painter
