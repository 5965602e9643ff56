#pragma once

#include <vector>

#include "engine/canvas/image.h"
#include "figure_build.h"
#include "hair_styles.h"
#include "motion.h"

// Draws a whole strip: every frame's pose painted upright, turned as the pose
// says, contoured, and laid side by side. The hair strips are made from the
// same poses in the same pass, so each one sits on the head of its frame.
struct StripSet {
    Image body;
    std::vector<Image> hair;   // one per look asked for, in that order
};

StripSet make_strips(const FigureBuild& build, const Strip& strip, const std::vector<hair_styles::Look>& looks);
