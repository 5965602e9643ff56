// Members that the targeting, the play loop and the HUD already call, whose
// own rules come with later parts of the game (online play, build mode, the
// controller's sound requests). Until then each records its call, so what
// the callers ask is visible and checked.
#include <fmt/format.h>

#include "client/prototype_game.h"
#include "combat/talvane_enemy.h"
#include "world/prototype_world.h"

void PrototypeGame::play_online() { pending_calls.emplace_back("play_online"); }



// Enemies are reset for real: they are the world's own, and a restart must
// not leave one wounded or chasing.
void PrototypeGame::reset_enemies() {
    if (world == nullptr) return;
    for (TalvaneEnemy* enemy : world->enemies) enemy->reset();
}


