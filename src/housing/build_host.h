#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/vec2.h"

class PrototypeProgress;

// What build mode needs of the game around it, and nothing more: the two
// request operations, the players standing on a plot for the previews, the
// interaction cooldown, the local player and the input router's build flag,
// and the record whose plot is being edited. The game controller implements
// it; tests implement it with a fake that answers inside the request call, as
// solo play does, or later, as a server does.
class BuildHost {
public:
    virtual ~BuildHost() = default;

    // The answer comes back through the build controller's `finish` (in solo
    // play before the call returns).
    virtual void request_build(const std::string& operation, int64_t slot, Vec2i cell, const std::string& piece,
                               int64_t turns, int64_t revision, int64_t level = 0) = 0;
    virtual void request_build_batch(const std::string& operation, int64_t slot, const Value& entries,
                                     const std::string& piece, int64_t revision, int64_t level = 0) = 0;
    virtual std::vector<Vec2> build_positions(int level = 0, int slot = -1) const = 0;
    virtual std::vector<std::vector<Vec2>> building_occupants(int slot) const = 0;
    // The interaction cooldown becomes at least `seconds`.
    virtual void raise_interaction_cooldown(double seconds) = 0;

    virtual Vec2 player_position() const = 0;
    // Zeroes the player's velocity.
    virtual void stop_player() = 0;
    virtual int player_floor() const = 0;
    virtual int player_housing_slot() const = 0;
    // The input router's `building` flag; its touch direction is zeroed too.
    virtual void set_building_input(bool building) = 0;
    // The record in use: its plot is the own plot, and previews judge it.
    virtual const PrototypeProgress& build_record() const = 0;
};
