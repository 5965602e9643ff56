#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/vec2.h"

class MinimapWorld;

// What the map view reads of the game it is drawn for: where the local
// player is and how, the course, which islands are known and where landing
// is possible, and the other players of a session. The game controller
// answers it, tests hand the view a small fake.
class MinimapGame {
public:
    virtual ~MinimapGame() = default;

    // None until the world and the local player exist.
    virtual const MinimapWorld* minimap_world() const = 0;
    virtual Vec2 player_position() const = 0;
    virtual Vec2 player_facing() const = 0;
    virtual bool player_in_boat() const = 0;
    // The slot of the plot in the local record, -1 for none.
    virtual int own_island() const = 0;
    // The dock the boat's course leads to, -2 for none.
    virtual int64_t course_target() const = 0;
    virtual bool island_known(int slot) const = 0;
    virtual std::vector<int> occupied_islands() const = 0;
    // The other players of the session; none in solo play.
    virtual std::vector<Vec2> other_players() const = 0;
};
