#pragma once

#include <cstdint>

// Combat rules shared by solo play, the server and the clients.
class TalvaneCombat {
public:
    TalvaneCombat() = delete;

    // Full health of a player whose soul is whole; also the top of saved health.
    static constexpr int64_t MAX_HEALTH = 100;
};
