#pragma once

#include <optional>
#include <vector>

#include "engine/core/vec2.h"
#include "world/breach_state.h"
#include "world/crypt_state.h"

// What the map view reads of the world, and nothing it could change: the
// world node answers it, tests hand the view a small fake.
class MinimapWorld {
public:
    struct Resource {
        Vec2 position;
        // A crafting station (its station id is not empty).
        bool workshop = false;
        bool available = false;
        bool chest = false;
    };

    virtual ~MinimapWorld() = default;

    virtual std::vector<Resource> map_resources() const = 0;
    // The enemies alive now, wherever they are.
    virtual std::vector<Vec2> living_enemies() const = 0;
    virtual std::vector<Vec2> villagers() const = 0;
    virtual BreachState map_breach() const = 0;
    virtual CryptState map_crypt() const = 0;
    // The crypt's guardian while it lives.
    virtual std::optional<Vec2> crypt_guardian() const = 0;
};
