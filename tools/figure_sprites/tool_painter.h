#pragma once

#include "engine/canvas/image.h"
#include "engine/core/vec2.h"
#include "motion.h"

// The tools and the things held in the hand, drawn from the hand at the
// pose's tool angle, so a swing is only a change of angle between frames.
namespace tool_painter {

void paint(Image& layer, Tool tool, Vec2 hand, double degrees);
// Water pouring from the can's spout; `frame` moves the drops down.
void pour(Image& layer, Vec2 hand, double degrees, int frame);
// A fish held up by its tail.
void fish(Image& layer, Vec2 hand);
// A pale trail behind a blade that has just swept from `from` to `to`
// degrees about the shoulder.
void swoosh(Image& layer, Vec2 shoulder, double from, double to, double reach);

}  // namespace tool_painter
