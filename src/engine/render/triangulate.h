#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/vec2.h"

namespace geometry {

// Triangles (three indices each) covering a simple polygon given in either
// winding, by ear clipping. Points on a straight run are handled. An outline
// that crosses itself still gets triangles: where no ear is left the rest is
// fanned, and the result is then false.
bool triangulate(std::span<const Vec2> points, std::vector<uint32_t>& indices);

}  // namespace geometry
