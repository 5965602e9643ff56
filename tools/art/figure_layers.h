#pragma once

#include <string_view>
#include <vector>

#include "engine/canvas/image.h"
#include "engine/core/color.h"
#include "engine/core/vec2.h"

// Helpers for animated figures drawn as layers (a body, the hair over it, the
// arm and tool in front): strokes that keep their thickness at any angle, a
// whole layer turned about a point (a roll, a fall), and a dark contour put
// around a silhouette so it reads on any ground.
namespace figure_layers {

// Every pixel whose centre lies within `radius` of the segment a-b.
void stroke(Image& image, Vec2 a, Vec2 b, double radius, Color c);

// Pixel art written as rows of characters, top row first: each character
// found in `keys` takes the colour at the same position in `colors`, any
// other character (say '.') leaves the pixel alone. The first row's first
// character lands on `corner`.
void stamp(Image& image, Vec2i corner, const std::vector<std::string_view>& rows, std::string_view keys,
           const std::vector<Color>& colors);

// `src` turned by `degrees` (clockwise on screen) about `pivot`, then moved
// by `shift`, composed over `dst` of the same size. Nearest pixel, so the
// pixel art keeps its hard edges; a multiple of 90 degrees is exact.
void place_turned(Image& dst, const Image& src, Vec2 pivot, double degrees, Vec2 shift);

// Gives every see-through pixel next to an opaque one (left, right, above,
// below) the colour `c`, unless `keep_out` is opaque there.
void contour(Image& image, Color c, const Image* keep_out = nullptr);

// Clears the pixels of `image` where `mask`, grown by `grow` pixels, is
// opaque: the arm and tool in front of the head show through the hair.
void cut(Image& image, const Image& mask, int grow);

}  // namespace figure_layers
