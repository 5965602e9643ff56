#pragma once

#include "engine/canvas/image.h"
#include "engine/core/vec2.h"
#include "figure_build.h"
#include "motion.h"

// Paints one frame of a figure standing upright (before any turn of the
// pose) into frame-sized layers.
namespace body_painter {

constexpr int FRAME_W = 96;
constexpr int FRAME_H = 64;
// The head is a 10 x 9 block; this is its top-left corner at rest.
constexpr int HEAD_X = 43;
constexpr int HEAD_Y = 19;

struct Layers {
    Image body;    // the whole figure, front arm and tool included
    Image front;   // only what passes in front of the head: the front arm, the tool, the held things
    Image glow;    // marks in the air that take no contour (a sword's trail, water drops)
};

// Where the pose puts the head's top-left corner; the hair and head gear are
// drawn from it so they move with the head.
Vec2i head_corner(const Pose& pose);

Layers paint(const FigureBuild& build, const Pose& pose, Tool tool, int frame);

}  // namespace body_painter
