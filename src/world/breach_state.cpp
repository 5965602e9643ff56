/*
 * Writes the seal state as a JSON object and reads it back, refusing a bad value before touching
 * any field.
 */
#include "world/breach_state.h"

#include "world/talvane_breach.h"

Value BreachState::to_data() const {
    return Value{{"cycle", cycle}, {"sealed", sealed}};
}

std::optional<BreachState> BreachState::from_data(const Value& value) {
    // The dereferences below have no check of their own, so this one must come first.
    if (!TalvaneBreach::valid_state(value)) return std::nullopt;
    return BreachState{*num::whole(*json_field(value, "cycle"), -TalvaneBreach::MAX_CYCLE, TalvaneBreach::MAX_CYCLE),
                       *json_bool(value, "sealed")};
}
