// The shared world states sent whole to every client when they change, the
// closing of the breach's arena, and the wild islands that count as
// inhabited for landing.
#include "actors/player/prototype_player.h"
#include "engine/core/clock.h"
#include "multiplayer/talvane_network.h"
#include "world/prototype_world.h"
#include "world/talvane_breach.h"
#include "world/talvane_island.h"

void TalvaneNetwork::_broadcast_crypt() {
    if (const PrototypeWorld* w = world()) send_all("_crypt_state", Value::array({w->crypt.to_data()}));
}

void TalvaneNetwork::_broadcast_breach() {
    if (const PrototypeWorld* w = world()) send_all("_breach_state", Value::array({w->breach.to_data()}));
}

void TalvaneNetwork::_broadcast_board() {
    if (const PrototypeWorld* w = world()) send_all("_board_state", Value::array({w->board.to_data()}));
}

void TalvaneNetwork::_eject_arena() {
    const PrototypeWorld* w = world();
    if (w == nullptr) return;
    const double unix = Clock::current().unix_time();
    if (TalvaneBreach::active(w->breach, unix)) return;
    const Vec2 outside = TalvaneBreach::outside(w->breach.cycle);
    for (const int id : accounts.keys()) {
        PrototypePlayer* actor = actor_of(id);
        if (actor == nullptr || !TalvaneBreach::arena_contains(actor->position())) continue;
        actor->set_elevation(0, -1);
        actor->set_position(outside);
        actor->command_direction = {};
        actor->command_running = false;
        // Not examined: the periodic save writes the place again.
        _save_account(id);
        if (id != 1) _combat_message(id, TalvaneBreach::CLOSING);
    }
}

std::vector<int> TalvaneNetwork::open_wild() {
    std::vector<int> slots;
    for (int slot = TalvaneIsland::COUNT; slot < TalvaneIsland::TOTAL; ++slot) slots.push_back(slot);
    return slots;
}
