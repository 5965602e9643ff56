#include "housing/talvane_interaction.h"

#include <cmath>
#include <optional>

#include "housing/talvane_plot.h"

namespace {

// A segment running (almost) parallel to an edge's line never crosses it; a
// crossing at the very start of the segment is the actor's own side.
constexpr double PARALLEL = 0.0001;
constexpr double START_SLACK = 0.0001;
constexpr double END_SLACK = 1.0001;
// Half an edge's length, with a hair more so a line through a wall's end
// still meets it.
constexpr double HALF_EDGE = 8.001;

}  // namespace

bool TalvaneInteraction::line_open(const TalvanePlot& plot, Vec2 point, Vec2 target, int64_t level,
                                   std::string_view ignored_edge) {
    if (level < 0 || level >= TalvanePlot::FLOORS) return false;
    const LegacyEdges* edges = plot.level_edges(static_cast<int>(level));
    if (!edges) return false;
    const Vec2 delta = target - point;
    for (const auto& [key, edge] : *edges) {
        if (key == ignored_edge) continue;
        if (edge.piece == "door" && edge.open) continue;
        const std::optional<PlotEdge> parsed = TalvanePlot::parse_edge_key(key);
        const std::optional<Vec2> middle = TalvanePlot::edge_center(plot.slot, key);
        if (!parsed || !middle) continue;
        // A horizontal edge lies on a line of constant y and runs along x.
        const double across = parsed->horizontal ? delta.y : delta.x;
        if (std::fabs(across) < PARALLEL) continue;
        const double start = parsed->horizontal ? point.y : point.x;
        const double boundary = parsed->horizontal ? middle->y : middle->x;
        const double t = (boundary - start) / across;
        if (t <= START_SLACK || t > END_SLACK) continue;
        const double along_start = parsed->horizontal ? point.x : point.y;
        const double along_delta = parsed->horizontal ? delta.x : delta.y;
        const double along_middle = parsed->horizontal ? middle->x : middle->y;
        if (std::fabs(along_start + along_delta * t - along_middle) <= HALF_EDGE) return false;
    }
    return true;
}
