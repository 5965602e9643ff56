#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/vec2.h"
#include "housing/talvane_stairs.h"

class HousingViewQueries;
class PrototypeProgress;
class TalvanePlot;

// The home bed: one bed of the player's own plot chosen as home, and the way
// back to it from the menu. The home record is the progress record's `home`:
// {} or exactly {"level", "cell"}, naming the entry "bed:<cell>" of that level.
class TalvaneHome {
public:
    TalvaneHome() = delete;

    // Reach in pixels from the player to the cells walked toward the bed.
    static constexpr double RANGE = 39.0;

    // {"level": level, "cell": "x,y"}: what a successful bind stores.
    static Value record(int64_t level, Vec2i cell);

    // The empty text when the home is empty or names a bed standing on the
    // plot; otherwise why it cannot be a home. The save reader and the
    // building rules judge stored and candidate homes with it.
    static std::string state_error(const TalvanePlot& plot, const Value& home);

    // Where a player may stand beside the home bed (16x + 8, 16y + 10 in the
    // level's cell), walking the bed's cells column by column and each one's
    // sides up, right, down, left; empty for an empty or broken home.
    static std::vector<Vec2> bedside(const TalvanePlot& plot, const Value& home);

    // Whether the player at `point` on `actor_level` in the house of
    // `actor_slot` (-1 outdoors) may make the bed anchored at `cell` on
    // `level` of the plot of `slot` their home, quoting the plot `revision`
    // they saw. The empty text when allowed; the caller then stores `record`.
    static std::string bind_error(const PrototypeProgress& state, int64_t slot, int64_t level, Vec2i cell,
                                  int64_t revision, Vec2 point, int64_t actor_level, int64_t actor_slot);

    // The way home: the first bedside point the view does not find blocked,
    // with the bed's level and the house slot (-1 for a bed outdoors).
    static ClimbPlan return_plan(const PrototypeProgress& state, const HousingViewQueries& housing);
};
