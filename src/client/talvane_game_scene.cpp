/*
 * Hands PrototypeGame two factories that create the interface and the network session as the
 * game's own children, each returned through its port type.
 */
#include "client/talvane_game_scene.h"

#include "client/prototype_game.h"
#include "multiplayer/talvane_network.h"
#include "ui/prototype_hud.h"

std::unique_ptr<PrototypeGame> TalvaneGameScene::create() {
    PrototypeGame::Parts parts;
    parts.make_hud = [](PrototypeGame& game) -> HudPort* { return game.emplace_child<PrototypeHUD>(&game); };
    parts.make_session = [](PrototypeGame& game) -> SessionPort* { return game.emplace_child<TalvaneNetwork>(); };
    return std::make_unique<PrototypeGame>(std::move(parts));
}
