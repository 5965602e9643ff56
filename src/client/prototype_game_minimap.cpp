// What the map view reads of the game: the local player, the course and
// the other players of a session.
#include "actors/player/prototype_player.h"
#include "client/prototype_game.h"
#include "client/session_port.h"
#include "professions/prototype_progress.h"
#include "world/prototype_world.h"

const MinimapWorld* PrototypeGame::minimap_world() const {
    return player != nullptr ? world : nullptr;
}

Vec2 PrototypeGame::player_facing() const { return player != nullptr ? player->facing : Vec2{0, 1}; }

int PrototypeGame::own_island() const { return static_cast<int>(progress->plot.slot); }

std::vector<Vec2> PrototypeGame::other_players() const {
    std::vector<Vec2> out;
    if (network == nullptr || !network->is_active()) return out;
    for (const PrototypePlayer* actor : network->actors()) {
        if (actor != nullptr && actor != player) out.push_back(actor->position());
    }
    return out;
}
