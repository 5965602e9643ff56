#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/json.h"
#include "engine/core/vec2.h"

class HousingViewQueries;
class TalvanePlot;

// Where a climb through a door or up or down the stairs leads.
struct ClimbPlan {
    std::string error;  // empty when the climb may be made
    int64_t level = 0;
    int64_t slot = -1;  // house slot of the destination; -1 outdoors
    Vec2 position;

    static ClimbPlan refused(std::string text) {
        ClimbPlan plan;
        plan.error = std::move(text);
        return plan;
    }
    bool ok() const { return error.empty(); }
    // {"error"} on refusal; {"error": "", "level", "slot", "position": [x, y]}.
    Value to_value() const;
    bool operator==(const ClimbPlan&) const = default;
};

// Moving between the island and a house and between a house's levels: from
// outdoors through the house door, indoors through the door and the stairs.
// It serves every plot, so visitors may enter other players' houses.
class TalvaneStairs {
public:
    TalvaneStairs() = delete;

    // Reach in pixels to a door point or a stair point.
    static constexpr double RANGE = 26.0;
    // The inside door is a little wider to find from within the room.
    static constexpr double INSIDE_DOOR_RANGE = RANGE + 8.0;

    // The climb for a player at `point` on `level` in the house of `slot`
    // (-1 outdoors) who believes they are on `expected_level`. `cell` and
    // `source_level` are accepted for the request's shape and not used.
    // Where the stairs of two levels stand on the same cells, a player within
    // reach of both could go either way: `destination` names the level wanted,
    // and -1 (or a level not reachable from here) keeps up before down before
    // the door.
    static ClimbPlan plan(const TalvanePlot& plot, Vec2 point, int64_t level, int64_t slot, Vec2i cell,
                          int64_t expected_level, int64_t source_level = -1, int64_t destination = -1);

    // `plan`, then refused with "Le palier est bloqué." when the view finds
    // the destination blocked: what the solo game and the server both run.
    static ClimbPlan climb(const TalvanePlot& plot, const HousingViewQueries& view, Vec2 point, int64_t level,
                           int64_t slot, Vec2i cell, int64_t expected_level, int64_t source_level = -1,
                           int64_t destination = -1);

    // Centre of the stairs of a level (1 to 3), or the no-point value.
    static Vec2 stair_point(const TalvanePlot& plot, int64_t level);
    // Where a climber coming up arrives on `level`: above the stairs of the
    // level below; the no-point value when that level has none.
    static Vec2 arrival_point(const TalvanePlot& plot, int64_t level);
    // Where a climber coming down arrives on `level`: the middle of the cell
    // just below the stairs' lowest cell; the no-point value without stairs.
    static Vec2 stair_foot(const TalvanePlot& plot, int64_t level);
};
