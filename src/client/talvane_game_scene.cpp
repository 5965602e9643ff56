#include "client/talvane_game_scene.h"

#include "client/prototype_game.h"
#include "ui/minimal_hud.h"

std::unique_ptr<PrototypeGame> TalvaneGameScene::create() {
    PrototypeGame::Parts parts;
    parts.make_hud = [](PrototypeGame& game) -> HudPort* { return game.emplace_child<MinimalHud>(); };
    return std::make_unique<PrototypeGame>(std::move(parts));
}
