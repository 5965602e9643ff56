#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/vec2.h"

namespace geometry {

// Triangles (three indices each) covering a simple polygon given in either
// winding, by ear clipping. Points on a straight run are handled. A polygon
// that crosses itself cannot be clipped everywhere: what is left is fanned,
// and the result is false.
bool triangulate(std::span<const Vec2> points, std::vector<uint32_t>& indices);

}  // namespace geometry
