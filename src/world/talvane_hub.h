#pragma once

#include "engine/core/vec2.h"

// The hub village's named places.
class TalvaneHub {
public:
    TalvaneHub() = delete;

    // Where players arrive and wake after a defeat: the hub map's "Arrivee"
    // marker, (520, 516) while the map does not name it.
    static Vec2 RESPAWN();
};
