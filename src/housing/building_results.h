#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/json.h"
#include "engine/core/vec2.h"

// One cleaned entry of a building batch.
struct BatchEntry {
    Vec2i cell;
    int turns = 0;
    int level = -1;  // -1: the level of the batch
    bool operator==(const BatchEntry&) const = default;
};

// What a building batch did. The plan and wall requests, which never build,
// still answer the keys their callers read: "with_door" for a plan, "floors"
// and "walls" for a room or an enclosure.
struct BatchResult {
    int64_t applied = 0;
    int64_t refused = 0;
    std::string error;  // why entries were refused; empty when none was
    std::optional<bool> with_door;
    std::optional<int64_t> floors;
    std::optional<int64_t> walls;

    // {"applied", "refused", "error"} and the optional keys that are set.
    Value to_value() const;
    bool operator==(const BatchResult&) const = default;
};
