#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/vec2.h"

class TalvanePlot;

// Line of sight within one level of a plot: whether reaching from one point
// to another passes a wall or a closed door. Only the older cell-by-cell
// layers have walls and doors, so on a current plot every line is open.
class TalvaneInteraction {
public:
    TalvaneInteraction() = delete;

    // False for a level outside 0 to 3. Otherwise false when the segment
    // crosses a wall or a closed door of that level within 8 px of the edge's
    // middle along the edge; open doors and `ignored_edge` never block.
    static bool line_open(const TalvanePlot& plot, Vec2 point, Vec2 target, int64_t level,
                          std::string_view ignored_edge = "");
};
