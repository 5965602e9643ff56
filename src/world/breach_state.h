#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/json.h"

// The one thing about the breach that travels: whether the breach of a cycle
// has been sealed. Cycle, phase and place follow from each peer's clock.
struct BreachState {
    int64_t cycle = 0;
    bool sealed = false;

    // {"cycle", "sealed"}.
    Value to_data() const;
    // The state a received value describes, other keys dropped; nothing
    // unless TalvaneBreach::valid_state accepts the value.
    static std::optional<BreachState> from_data(const Value& value);

    bool operator==(const BreachState&) const = default;
};
