/*
 * Maps a point to camera limits and a code by running through the places in a fixed order, where a
 * later match replaces an earlier one. House rooms are also fitted to the visible area.
 */
#include "actors/player/player_camera_zone.h"

#include <algorithm>

#include "housing/talvane_plot.h"
#include "world/talvane_breach.h"
#include "world/talvane_crypt.h"
#include "world/talvane_hub.h"
#include "world/talvane_island.h"
#include "world/talvane_sea.h"

namespace {

// Each axis is handled alone. A room from 0 to 100 seen through 160 becomes -30 to 130, still
// centred on 50.
Rect2 widened(Rect2 room, Vec2 visible) {
    const Vec2 centre = room.center();
    if (room.size.x < visible.x) {
        room.position.x = centre.x - visible.x / 2.0;
        room.size.x = visible.x;
    }
    if (room.size.y < visible.y) {
        room.position.y = centre.y - visible.y / 2.0;
        room.size.y = visible.y;
    }
    return room;
}

}  // namespace

PlayerCameraZone PlayerCameraZone::at(Vec2 point, bool boating, Vec2 visible) {
    PlayerCameraZone zone{HUB, TalvaneHub::BOUNDS};
    if (const int slot = TalvaneIsland::slot_at(point); slot >= 0)
        zone = {slot, TalvaneIsland::cell_rect(slot)};
    if (TalvaneCrypt::contains(point)) zone = {CRYPT, TalvaneCrypt::rect()};
    if (const InteriorPlace place = TalvanePlot::interior_place(point); place.slot >= 0) {
        // Slot 3 on level 2 gives -100 - 3 - 16 = -119. Codes stay distinct as long as slots are
        // below 16.
        zone = {INTERIOR - place.slot - 16 * (place.level - 1),
                widened(TalvanePlot::interior_rect(place.slot, place.level).grow(INTERIOR_MARGIN), visible)};
    }
    if (boating) zone = {BOAT, TalvaneSea::AREA};
    if (TalvaneBreach::arena_contains(point)) zone = {ARENA, TalvaneBreach::ARENA.grow(ARENA_MARGIN)};
    return zone;
}
