/*
 * Checks what the game takes from the player's surroundings: the station the bag opens with, and
 * the actors drawn for the floor on view. Objects and avatars are moved into place by hand, then
 * one call is made and its effect read from the HUD log or from each actor's visibility.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/player/prototype_player.h"
#include "client/prototype_game.h"
#include "engine/scene/y_sort.h"
#include "game_scene.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"

namespace {

// Keeps the order of world.resources. The tie rule tested below depends on it, as the first entry
// counts as the first created.
std::vector<PrototypeResource*> stations(const PrototypeWorld& world) {
    std::vector<PrototypeResource*> found;
    for (PrototypeResource* node : world.resources) {
        if (!node->station_id().empty()) found.push_back(node);
    }
    return found;
}

TEST(PrototypeGameInventory, OpensWithTheStationStrictlyInReach) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    const auto found = stations(*game->world);
    ASSERT_GE(found.size(), 2u);
    PrototypeResource* first = found[0];
    PrototypeResource* second = found[1];
    // The two stations side by side, the player between them and far from the rest.
    const Vec2 spot{480, 40};
    // Both stations end up 20 px from the spot, an exact tie that distance alone cannot settle.
    first->set_position(spot + Vec2{20, 0});
    second->set_position(spot - Vec2{20, 0});
    for (size_t i = 2; i < found.size(); ++i) found[i]->set_position({900, 600});

    struct Row {
        const char* name;
        Vec2 point;
        int floor;
        int64_t net_id;
    };
    // The reach is 39 px and excludes its own limit: 38.9 finds the station, 39 does not. Both
    // points lie to the right of the first station, so the second is at least 78 px away and
    // cannot answer in its place.
    const std::vector<Row> rows{
        {"equal distances: the first created", spot, 0, first->net_id},
        {"just inside reach", first->position() + Vec2{38.9, 0}, 0, first->net_id},
        {"at the reach itself", first->position() + Vec2{39, 0}, 0, -1},
        {"indoors nothing is offered", spot, 1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        scene.hud->calls.clear();
        game->player->set_position(row.point);
        // Slot -1 goes with the ground, slot 1 with the indoor row.
        game->player->set_elevation(row.floor, row.floor == 0 ? -1 : 1);
        game->_toggle_inventory();
        // No station shows as id -1 with an empty name. The other rows expect the first station,
        // so its name can be used for them all.
        const std::string expected =
            row.net_id < 0 ? std::string("show_inventory:-1:")
                           : "show_inventory:" + std::to_string(row.net_id) + ":" + first->station_id();
        EXPECT_EQ(scene.hud->calls, (std::vector<std::string>{expected}));
        EXPECT_EQ(scene.hud->shown_progress, game->progress);

        // A second press closes the bag and looks for nothing.
        scene.hud->calls.clear();
        // This also leaves the bag closed for the next row, whose first toggle has to open it.
        game->_toggle_inventory();
        EXPECT_EQ(scene.hud->calls, (std::vector<std::string>{"hide_inventory"}));
    }
}

TEST(PrototypeGameElevation, ShowsOnlyTheActorsOfTheFloorOnView) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    auto* outdoors = game->world->actors->add_child(std::make_unique<PrototypePlayer>("Outdoors"));
    auto* same_house = game->world->actors->add_child(std::make_unique<PrototypePlayer>("SameHouse"));
    auto* other_house = game->world->actors->add_child(std::make_unique<PrototypePlayer>("OtherHouse"));
    same_house->set_elevation(1, 1);
    other_house->set_elevation(1, 2);

    // Shares both floor and house with one avatar. The one in house 2 is on the same floor number,
    // so comparing floors alone would wrongly show it.
    game->player->set_elevation(1, 1);
    scene.session->mode = FakeSession::Mode::client;
    // The local player is listed too and must stay visible like any other actor on its floor.
    scene.session->known_actors = {game->player, outdoors, same_house, other_house};
    game->sync_elevation_view();
    EXPECT_EQ(scene.hud->calls.back(), "set_floor:1:live");
    EXPECT_TRUE(game->player->is_visible());
    EXPECT_FALSE(outdoors->is_visible());
    EXPECT_TRUE(same_house->is_visible());
    EXPECT_FALSE(other_house->is_visible());

    // Outdoors every outdoor actor shows, whatever its slot says.
    game->player->set_elevation(0, -1);
    game->sync_elevation_view();
    EXPECT_TRUE(outdoors->is_visible());
    EXPECT_FALSE(same_house->is_visible());
}

}  // namespace
