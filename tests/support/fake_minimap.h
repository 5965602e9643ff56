/*
 * Supplies the map view with fixed answers: the queries read public fields, so a change to a field
 * shows at the next call. The game holds its world as a member and hands out a pointer to it, so
 * that pointer lasts as long as the game object. Nothing is recorded and nothing is kept
 * consistent between fields.
 */
#pragma once

// A game and a world for the map view to read, set field by field: by
// default a player on foot in the village, owning island 0, no course and
// no wild island found.
#include <algorithm>
#include <optional>
#include <vector>

#include "client/minimap_game.h"
#include "world/minimap_world.h"
#include "world/talvane_crypt.h"
#include "world/talvane_island.h"

struct FakeMinimapWorld final : MinimapWorld {
    std::vector<Resource> resources;
    std::vector<Vec2> enemies;
    std::vector<Vec2> people;
    BreachState breach;
    CryptState crypt = TalvaneCrypt::fresh();
    std::optional<Vec2> guardian;

    std::vector<Resource> map_resources() const override { return resources; }
    std::vector<Vec2> living_enemies() const override { return enemies; }
    std::vector<Vec2> villagers() const override { return people; }
    BreachState map_breach() const override { return breach; }
    CryptState map_crypt() const override { return crypt; }
    std::optional<Vec2> crypt_guardian() const override { return guardian; }
};

struct FakeMinimapGame final : MinimapGame {
    FakeMinimapWorld world_data;
    // False makes minimap_world answer null, for the case of a map without a world; world_data
    // keeps its contents meanwhile.
    bool has_world = true;
    Vec2 position{480, 320};
    Vec2 facing{0, 1};
    bool boat = false;
    int own = 0;
    int64_t target = -2;
    std::vector<int> known_wild;
    // Independent of `own`: a test that moves the player to another island updates this list
    // itself.
    std::vector<int> occupied{0, 16, 17, 18, 19};
    std::vector<Vec2> others;

    const MinimapWorld* minimap_world() const override { return has_world ? &world_data : nullptr; }
    Vec2 player_position() const override { return position; }
    Vec2 player_facing() const override { return facing; }
    bool player_in_boat() const override { return boat; }
    int own_island() const override { return own; }
    int64_t course_target() const override { return target; }
    // Islands that are not wild count as known without being listed. A wild one is known once its
    // slot is in known_wild, so with the empty default no wild island is.
    bool island_known(int slot) const override {
        return !TalvaneIsland::is_wild(slot) ||
               std::find(known_wild.begin(), known_wild.end(), slot) != known_wild.end();
    }
    std::vector<int> occupied_islands() const override { return occupied; }
    std::vector<Vec2> other_players() const override { return others; }
};

