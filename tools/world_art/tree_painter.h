#pragma once

#include "pen.h"

// The two swaying trees and the stump a felled one leaves.
namespace tree_painter {

void paint(Pictures& out);

}  // namespace tree_painter
