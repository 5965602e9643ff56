#pragma once

#include <cstdint>

#include "engine/core/vec2.h"

// What the housing rules ask of the housing world view, which knows every
// plot's bodies. The rules depend on this alone, so they run headless and a
// test can answer for the view.
class HousingViewQueries {
public:
    virtual ~HousingViewQueries() = default;

    // True when an actor with its feet at `point` may not stand there, on
    // `level` (0 outdoors) of the house of `slot` (-1 outdoors).
    virtual bool blocked(Vec2 point, int64_t level, int64_t slot) const = 0;
};
