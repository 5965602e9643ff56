#pragma once

#include "pen.h"

// The village's work stations and small props: chests, the stove and its
// flames, the apothecary's jars, the sawmill, the hearths, the trough and
// the two small ore lumps.
namespace object_painter {

void paint(Pictures& out);

}  // namespace object_painter
