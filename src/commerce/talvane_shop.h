#pragma once

#include <cstdint>

// The merchant and the purse.
class TalvaneShop {
public:
    TalvaneShop() = delete;

    static constexpr int64_t STARTING_COINS = 20;
    // No record ever holds more coins.
    static constexpr int64_t MAX_COINS = 999'999;
};
