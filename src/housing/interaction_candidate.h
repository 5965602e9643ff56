#pragma once

#include <string>

#include "engine/core/json.h"
#include "engine/core/vec2.h"

// One thing the player could interact with now: made by the housing view and
// the play controller, which sorts them all by distance, then by id. The id
// is unique within one list and names the target across passes, so the
// target a player cycled to is kept while it stays in reach.
struct InteractionCandidate {
    std::string id;
    std::string kind;  // "stair", "lamp", "chest", "bed", "table", "garden", ...
    Value data = Value::object();  // what the prompt and the action read
    Vec2 point;        // where the target marker is drawn
    double distance = 0.0;

    // {"id", "kind", "data", "point": [x, y], "distance"}.
    Value to_value() const {
        return Value{{"id", id}, {"kind", kind}, {"data", data}, {"point", Value::array({point.x, point.y})},
                     {"distance", distance}};
    }
    bool operator==(const InteractionCandidate&) const = default;
};
