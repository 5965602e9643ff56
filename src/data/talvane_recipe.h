#pragma once

#include <cstdint>
#include <string>

#include "data/item_counts.h"

// One recipe, read from "data/recipes/<id>.json": what one batch consumes at
// which station, what it yields and what profession it trains.
struct TalvaneRecipe {
    std::string id;
    std::string display_name;
    std::string station;
    ItemCounts ingredients;
    std::string output_item;
    int64_t output_amount = 1;
    // Profession trained and possibly required; empty for none.
    std::string job;
    // Profession level needed; 1 or less asks for nothing.
    int64_t level = 1;
    // Profession experience per batch.
    int64_t xp = 0;
};
