#pragma once

#include "world/map_cache.h"

// The world's process-wide state: what the game's design keeps in class-level
// fields lives here, so that a test can start from a clean world. The solo
// game and the dedicated server each run with exactly one.
class TalvaneWorldContext {
public:
    static TalvaneWorldContext& current();

    // Back to a fresh start: every cache empty, every class-level value at
    // its starting value.
    void reset();

    MapCache maps;
};
