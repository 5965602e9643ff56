#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/json.h"
#include "engine/core/vec2.h"

// The rows of the snapshots and the welcome, read as pure functions of a
// received value so that no hostile row can make an actor or reach a world
// object unchecked.

// One admitted player: [peer id, position, velocity, facing, name, floor,
// slot, health, in combat, look, down, boating]. Fields 0 to 6 are always
// read; the rest only when the row is long enough.
struct PlayerRow {
    static constexpr std::size_t FIELDS = 12;
    // Shorter rows are skipped whole: no actor is made from them.
    static constexpr std::size_t LEAST = 7;
    // From this length on a row carries health and the combat flag.
    static constexpr std::size_t WITH_HEALTH = 9;

    int64_t id = 0;
    Vec2 position;
    Vec2 velocity;
    Vec2 facing;
    std::string name;
    int64_t floor = 0;
    int64_t slot = -1;
    // Set only for a row of 9 or more fields; the flags after it then count
    // as false when missing.
    bool has_health = false;
    int64_t health = 0;
    bool in_combat = false;
    // Set only when field 9 is a text.
    std::optional<std::string> look;
    bool down = false;
    bool boating = false;

    Value to_value() const;
    // Nothing for a row of fewer than 7 fields or with a field of the wrong
    // type (a look that is not a text is only left out).
    static std::optional<PlayerRow> read(const Value& row);
};

// An enemy's 6-field row and a resource node's 3-field row: each is handed
// whole to its world object, which checks its own fields; here only the
// shape and the index are judged. Nothing for a row of another length or
// whose index is not below `count`.
struct EnemyRow {
    static constexpr std::size_t FIELDS = 6;
    static std::optional<std::size_t> index(const Value& row, std::size_t count);
};

struct ResourceRow {
    static constexpr std::size_t FIELDS = 3;
    static std::optional<std::size_t> index(const Value& row, std::size_t count);
};
