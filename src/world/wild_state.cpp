/*
 * Turns the rotation state into JSON and back. Reading fills a copy and assigns it to the object
 * as the last step, so a return at any earlier check leaves the current state untouched.
 */
#include "world/wild_state.h"

#include <algorithm>
#include <limits>

Value WildState::to_data() const {
    Value list = Value::array();
    for (int64_t seed : seeds) list.push_back(seed);
    return Value{{"epoch", epoch}, {"featured", featured}, {"seeds", std::move(list)}};
}

bool WildState::apply_data(const Value& data) {
    if (!data.is_object()) return false;
    const Value* list = json_field(data, "seeds");
    if (!list || !list->is_array() || list->size() != ISLANDS) return false;

    // Starting from the current state is what keeps the epoch when the data has none.
    WildState next = *this;
    for (int i = 0; i < ISLANDS; ++i) {
        const std::optional<int64_t> seed = num::whole((*list)[i], 0, MAX_SEED);
        if (!seed) return false;
        next.seeds[i] = *seed;
    }
    if (const Value* epoch_value = json_field(data, "epoch")) {
        const std::optional<int64_t> value = num::whole(*epoch_value, 0, num::MAX_REVISION);
        if (!value) return false;
        next.epoch = *value;
    }
    // The copy still holds the old index, so it is reset before the optional field is read.
    next.featured = 0;
    if (const Value* featured_value = json_field(data, "featured")) {
        const std::optional<int64_t> value = num::whole(*featured_value, std::numeric_limits<int64_t>::min(),
                                                        std::numeric_limits<int64_t>::max());
        if (!value) return false;
        // Clamped while still 64 bits wide: 4294967297 becomes 3, where narrowing first would turn
        // it into 1.
        next.featured = static_cast<int>(std::clamp<int64_t>(*value, 0, ISLANDS - 1));
    }
    *this = next;
    return true;
}
