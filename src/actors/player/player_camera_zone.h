#pragma once

#include "engine/core/rect2.h"
#include "engine/core/vec2.h"

// Which part of the world the camera of an avatar standing at a point is
// kept inside, and the zone's code (so the limits are set again only when
// the zone changes). Each later test overrides the earlier ones: an island
// cell, else the hub; the crypt; a house interior; the boat (the whole sea);
// the breach arena.
struct PlayerCameraZone {
    static constexpr int HUB = -1;
    static constexpr int CRYPT = -10;
    static constexpr int BOAT = -30;
    static constexpr int ARENA = -40;
    static constexpr int INTERIOR = -100;  // less the slot, less 16 per floor above the first
    static constexpr double INTERIOR_MARGIN = 56.0;
    static constexpr double ARENA_MARGIN = 40.0;

    int code = HUB;
    Rect2 limits;

    // `visible` is the part of the world the screen shows (screen size over
    // zoom): a room smaller than it is widened around its centre, so the
    // camera never shows past a limit on one side only.
    static PlayerCameraZone at(Vec2 point, bool boating, Vec2 visible);
};
