#pragma once

#include <optional>

#include "engine/canvas/image.h"
#include "relief_catalog.h"

// Paints the picture of one hub scenery piece at the catalog's size.
namespace relief_painter {

// Nothing for a piece this painter has no drawing for.
std::optional<Image> paint(const relief_catalog::Piece& piece);

}  // namespace relief_painter
