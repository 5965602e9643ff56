#pragma once

#include "pen.h"

// The twelve house models, each at the size, door column and painted or
// plain doorway the house catalog fixes.
namespace house_painter {

void paint(Pictures& out);

}  // namespace house_painter
