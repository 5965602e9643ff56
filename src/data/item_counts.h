#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/json.h"
#include "engine/core/ordered_map.h"

// Item id to a whole count of at least 1: the shape of the bag, of costs,
// refunds and rewards, of bag changes and of each chest. Insertion order is
// kept because messages, listings and saves follow it.
using ItemCounts = OrderedMap<std::string, int64_t>;

// The counts as a JSON object, keys in the same order.
Value item_counts_to_value(const ItemCounts& counts);

// Strict reading of stored or received counts: an object whose keys are item
// ids of the catalog and whose values are whole numbers from 1 to 1,000,000
// (an integer or a whole-valued real). Anything else gives nothing, with the
// reason in `error` when given; nothing is kept from a refused object.
std::optional<ItemCounts> item_counts_from_value(const Value& value, std::string* error = nullptr);
