/*
 * Converts item counts to JSON and back, keeping their order; reading stops at the first bad entry
 * and gives no partial result.
 */
#include "data/item_counts.h"

#include "data/talvane_catalog.h"
#include "engine/core/shown_text.h"

Value item_counts_to_value(const ItemCounts& counts) {
    Value out = Value::object();
    for (const auto& [id, count] : counts) out[id] = count;
    return out;
}

std::optional<ItemCounts> item_counts_from_value(const Value& value, std::string* error) {
    // Gives all refusals one exit: the reason is written only when the caller passed a place for
    // it, and the counts gathered so far are dropped.
    const auto fail = [error](std::string why) -> std::optional<ItemCounts> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (!value.is_object()) return fail("expected an object of item counts");
    ItemCounts counts;
    for (const auto& [id, amount] : value.items()) {
        if (!TalvaneCatalog::is_item(id)) return fail("unknown item " + shown_text(id));
        const std::optional<int64_t> count = num::whole(amount, 1, num::MAX_INTEGER);
        if (!count) return fail("count of " + shown_text(id) + " is not a whole number from 1 to 1000000");
        counts.set(id, *count);
    }
    return counts;
}
