// The scene the program opens: the character screen, then solo play with its
// own interface and a network session that stays inactive until asked.
#include "client/talvane_game_scene.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/player/prototype_player.h"
#include "client/prototype_game.h"
#include "client/session_port.h"
#include "engine/core/files.h"
#include "game_scene.h"
#include "professions/prototype_progress.h"
#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "ui/prototype_hud.h"
#include "ui/talvane_character_screen.h"
#include "world/prototype_world.h"

namespace {

TEST(TalvaneGameScene, SoloPlayStartsFromTheHomeScreenAndSavesOnClose) {
    GameScene scene({});
    PrototypeGame* game = scene.start_program();
    EXPECT_EQ(scene.child_names(*game),
              (std::vector<std::string>{"Controls", "World", "Audio", "HUD", "MiseAJour", "Network", "BuildController"}));
    auto* hud = dynamic_cast<PrototypeHUD*>(game->hud);
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(game->network->is_active());
    // The character screen opened at start-up writes the new save...
    PrototypeProgress stored;
    ASSERT_TRUE(stored.load_from(game->save_path()));
    EXPECT_EQ(stored.plot.slot, 1);
    EXPECT_EQ(game->world->process_mode(), ProcessMode::disabled);

    // ...and on a first start it waits on the creation card, the world still.
    scene.frames(1);
    TalvaneCharacterScreen& screen = *hud->character_screen;
    ASSERT_TRUE(hud->character_screen_shown());
    EXPECT_EQ(screen.mode, "create");
    EXPECT_TRUE(hud->modal_open());
    EXPECT_EQ(game->world->process_mode(), ProcessMode::disabled);
    EXPECT_EQ(hud->shown_name(), PrototypeHUD::DEFAULT_NAME);

    // Creating the suggested character stores it and shows the home card.
    const std::string name = screen.name_field()->text();
    ASSERT_TRUE(screen.confirm_button()->activate());
    EXPECT_EQ(game->own_name(), name);
    ASSERT_TRUE(stored.load_from(game->save_path()));
    EXPECT_EQ(stored.character["name"], name);
    EXPECT_EQ(screen.mode, "home");
    EXPECT_TRUE(hud->modal_open());

    // "Jouer en solo" starts play.
    ASSERT_TRUE(screen.solo_button()->activate());
    scene.frames(1);
    EXPECT_FALSE(hud->character_screen_shown());
    EXPECT_FALSE(hud->modal_open());
    EXPECT_EQ(game->world->process_mode(), ProcessMode::inherit);
    EXPECT_TRUE(game->player->active);
    EXPECT_EQ(hud->shown_toast(), PrototypeGame::WELCOME_TOAST);
    EXPECT_EQ(hud->shown_name(), name);
    EXPECT_EQ(hud->shown_progress, game->progress);
    EXPECT_EQ(hud->host, game);

    game->player->set_position(game->player->position() + Vec2{16, 0});
    const Vec2 place = game->player->saved_position();
    scene.tree.notify(Notification::close_request);
    EXPECT_TRUE(scene.tree.quit_requested());
    EXPECT_EQ(scene.tree.exit_code(), 0);
    ASSERT_TRUE(stored.load_from(game->save_path()));
    EXPECT_EQ(stored.player_position, place);
}

TEST(TalvaneGameScene, ADedicatedServerThatCannotStartExitsWithTwo) {
    GameScene scene({"--server", "--port=1023"});
    PrototypeGame* game = scene.start_program();
    EXPECT_EQ(game->hud, nullptr);
    EXPECT_EQ(game->audio, nullptr);
    EXPECT_TRUE(scene.tree.quit_requested());
    EXPECT_EQ(scene.tree.exit_code(), 2);
    ASSERT_EQ(scene.log.size(), 1u);
    EXPECT_EQ(scene.log[0].rfind("Démarrage du serveur impossible : ", 0), 0u) << scene.log[0];
}

}  // namespace
