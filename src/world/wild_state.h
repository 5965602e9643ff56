#pragma once

#include <array>
#include <cstdint>

#include "engine/core/json.h"

// Where the wild-island rotation stands: the epoch of the last advance, the
// wild index reseeded last (offered as the exploration destination) and the
// current seed of each of the four wild islands. Held in memory only; the
// server sends it to clients on joining and after every change.
struct WildState {
    static constexpr int ISLANDS = 4;
    // Seeds keep 31 bits, so they fit every peer's integers alike.
    static constexpr int64_t MAX_SEED = 2'147'483'647;

    int64_t epoch = 0;
    int featured = 0;
    std::array<int64_t, ISLANDS> seeds{};

    // {"epoch", "featured", "seeds"}.
    Value to_data() const;
    // Takes a received state whole, or nothing of it. Refused: anything but
    // an object whose "seeds" is a list of exactly four whole numbers from 0
    // to MAX_SEED; an "epoch" that is present but not a whole number from 0
    // to 9,000,000,000,000; a "featured" that is present but not a whole
    // number. A missing "epoch" keeps the current one, a missing "featured"
    // gives 0, and any other featured number is brought into 0 to 3.
    bool apply_data(const Value& data);

    bool operator==(const WildState&) const = default;
};
