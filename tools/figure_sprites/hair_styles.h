#pragma once

#include <string_view>
#include <vector>

#include "engine/canvas/image.h"
#include "engine/core/vec2.h"
#include "figure_palette.h"

// The sixteen hair looks: six cuts in five colours, each a pixel picture laid
// over the head block, so it follows the head wherever a pose puts it.
namespace hair_styles {

struct Look {
    std::string_view stem;    // the strip names' part after the animation
    std::string_view style;
    const figure_palette::Ramp* ramp;
};

const std::vector<Look>& looks();

// Paints the cut `style` with the head's top-left corner at `head`; false for
// a style it does not know.
bool paint(Image& layer, std::string_view style, const figure_palette::Ramp& ramp, Vec2i head);

}  // namespace hair_styles
