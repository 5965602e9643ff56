#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/item_counts.h"
#include "engine/core/ordered_map.h"
#include "engine/core/vec2.h"
#include "housing/building_results.h"
#include "housing/talvane_plot.h"

class PrototypeProgress;

// One ready-made plan of the older cell-by-cell building.
struct BlueprintPlan {
    std::string label;
    Vec2i size;  // cells
    bool upper_floor = false;
};

// The older ready-made plans. Their first step is a cell-by-cell floor, which
// the building rules refuse, so a plan request is answered with why it cannot
// be built and never changes the plot or the bag.
class TalvaneBlueprint {
public:
    TalvaneBlueprint() = delete;

    static const OrderedMap<std::string, BlueprintPlan>& PLANS();

    static bool valid(std::string_view plan);
    // The plan's planks, with the door's planks and ingot when the bag holds
    // the ingots (1, or 2 for the plan with an upper floor); empty for an
    // unknown plan.
    static ItemCounts price(const PrototypeProgress& state, std::string_view plan);

    // {"applied": 0, "refused": 0, "error", "with_door": false}: the first
    // refusal of the plan at `anchor` on the 10 x 10 plot grid.
    static BatchResult apply(const PrototypeProgress& state, std::string_view plan, Vec2i anchor, int64_t revision,
                             const std::vector<Vec2>& positions, const std::vector<Vec2>& upper_positions = {},
                             const FloorPositions& all_positions = {});

    // The answer to a plan request.
    static std::string message(std::string_view plan, const BatchResult& result);
};
