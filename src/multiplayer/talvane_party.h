#pragma once

// Groups of players in a session. The targeting offers an invitation or its
// acceptance only within these limits.
class TalvaneParty {
public:
    TalvaneParty() = delete;

    // Most members of one party.
    static constexpr int MAX = 4;
    // Reach in pixels of an invitation and of its acceptance.
    static constexpr double INVITE_RANGE = 48.0;
};
