// What the build-mode controller and the other rules of the earlier parts of
// the game reach on the controller, called the way they call it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/player/prototype_player.h"
#include "client/input/prototype_input.h"
#include "client/prototype_game.h"
#include "engine/input/input_map.h"
#include "game_scene.h"
#include "professions/prototype_progress.h"
#include "world/prototype_world.h"

namespace {

TEST(PrototypeGameContract, BuildControllerReachesWhatItUses) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    ASSERT_NE(game->hud, nullptr);
    ASSERT_NE(game->world, nullptr);
    ASSERT_NE(game->player, nullptr);
    ASSERT_NE(game->controls, nullptr);
    ASSERT_NE(game->progress, nullptr);
    EXPECT_NE(game->world->day_cycle, nullptr);

    // While build mode holds the router, a touch stick moves nobody.
    game->controls->building = true;
    game->controls->touch_direction = {1, 0};
    EXPECT_EQ(game->controls->movement(), Vec2{});
    game->controls->building = false;

    for (const char* action : {"move_left", "move_right", "move_up", "move_down", "interact", "build_rotate"}) {
        SCOPED_TRACE(action);
        EXPECT_TRUE(scene.input.has_action(action));
    }

    game->player->set_position({200, 300});
    EXPECT_EQ(game->build_positions(), (std::vector<Vec2>{{200, 300}}));
    EXPECT_EQ(game->building_occupants(1).size(), 4u);

    // Far from the own plot both are answered through build_result.
    ASSERT_NE(game->world->housing, nullptr);
    scene.hud->toasts.clear();
    game->request_build("place", 1, Vec2i{3, 4}, "wall", 1, 7);
    game->request_build_batch("remove", 1, Value::array({Value::array({1, 2})}), "", 7);
    EXPECT_EQ(scene.hud->toasts, (std::vector<std::string>{"Approchez-vous de votre parcelle.",
                                                           "Approchez-vous de votre parcelle."}));
}

}  // namespace
