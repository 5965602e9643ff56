// The shared world states: the crypt, the breach, the help board and the
// wild islands. The server alone changes them, sends each whole to the
// clients when it changes and runs its five-second duties on them; clients
// take a state only when its rules accept it.
#include <fmt/format.h>

#include "actors/player/prototype_player.h"
#include "client/prototype_game.h"
#include "combat/talvane_enemy.h"
#include "commerce/talvane_board.h"
#include "commerce/talvane_commission.h"
#include "engine/core/clock.h"
#include "multiplayer/talvane_network.h"
#include "professions/prototype_progress.h"
#include "world/prototype_world.h"
#include "world/talvane_breach.h"
#include "world/talvane_crypt.h"
#include "world/talvane_island.h"

// --- client side -------------------------------------------------------------------

void TalvaneNetwork::_crypt_state(const Value& crypt) {
    // The period comes from this client's own clock, and the second argument to apply_crypt is
    // true only when the player's crypt_claimed equals it. Without a game there is no progress to
    // read, so the crypt counts as unclaimed.
    PrototypeWorld* w = world();
    if (mode != Mode::CLIENT || w == nullptr) return;
    const std::optional<CryptState> state = CryptState::from_data(crypt);
    if (!state) return;
    const int64_t period = TalvaneCommission::period(static_cast<int64_t>(Clock::current().unix_time()));
    w->apply_crypt(*state, game != nullptr && game->progress->crypt_claimed == period);
}

void TalvaneNetwork::_breach_state(const Value& breach) {
    PrototypeWorld* w = world();
    if (mode != Mode::CLIENT || w == nullptr) return;
    const std::optional<BreachState> state = BreachState::from_data(breach);
    if (!state) return;
    // The stored state must be replaced before update_breach runs, so that the update for the
    // current time works on what the server sent.
    w->breach = *state;
    w->update_breach(Clock::current().unix_time());
}

void TalvaneNetwork::_board_state(const Value& board) {
    PrototypeWorld* w = world();
    if (mode != Mode::CLIENT || w == nullptr) return;
    if (const std::optional<BoardState> state = BoardState::from_data(board)) w->board = *state;
}

void TalvaneNetwork::_wild_state(const Value& state) {
    PrototypeWorld* w = world();
    // Unlike the three handlers above, nothing is parsed here: the raw value goes to the world,
    // and apply_wild has to judge it.
    if (mode == Mode::CLIENT && w != nullptr) w->apply_wild(state);
}

void TalvaneNetwork::_register_world_handlers() {
    // These names must match the strings given to send_all, letter for letter. Each sender wraps
    // its state in a one-element array, which is why the handlers read a[0]; the peer id is
    // ignored. The lambdas hold this, so they must not be called once this object is gone.
    RpcDispatcher& d = *_dispatcher;
    d.on("_crypt_state", [this](int, const Value& a) { _crypt_state(a[0]); });
    d.on("_breach_state", [this](int, const Value& a) { _breach_state(a[0]); });
    d.on("_board_state", [this](int, const Value& a) { _board_state(a[0]); });
    d.on("_wild_state", [this](int, const Value& a) { _wild_state(a[0]); });
}

// --- server side: the five-second duties (the pushes and the arena's closing
// are in talvane_network_world_pushes.cpp) --------------------------------------

void TalvaneNetwork::_world_duties() {
    PrototypeWorld* w = world();
    if (mode != Mode::SERVER || w == nullptr) return;
    _advance_wild();
    // rotate tells whether it changed the board, so an unchanged one is not sent again every five
    // seconds.
    if (TalvaneBoard::rotate(w->board, Clock::current().unix_time())) _broadcast_board();
    _check_crypt();
    // This stays ahead of _eject_arena: when it announces a phase it renews w->breach, the state
    // that _eject_arena then reads.
    _announce_breach();
    _eject_arena();
}

void TalvaneNetwork::_check_crypt() {
    PrototypeWorld* w = world();
    if (w == nullptr) return;
    // One actor inside is enough to leave the crypt as it is, so a reset never happens around a
    // player.
    for (const auto& [id, actor] : actor_map) {
        if (TalvaneCrypt::contains(actor->position())) return;
    }
    // The boss's wounds are tested apart because dirty sees only the crypt state: a boss hit once
    // and then abandoned also calls for a reset.
    const bool hurt = w->crypt_boss != nullptr && w->crypt_boss->health() < w->crypt_boss->max_health();
    if (!TalvaneCrypt::dirty(w->crypt) && !hurt) return;
    w->reset_crypt();
    _broadcast_crypt();
}

void TalvaneNetwork::_announce_breach() {
    PrototypeWorld* w = world();
    if (w == nullptr) return;
    const double unix = Clock::current().unix_time();
    const std::string phase = TalvaneBreach::phase(unix);
    // The cycle is part of the key so that the same phase counts as new in the next cycle:
    // "7:calm" and "8:calm" differ.
    const std::string key = fmt::format("{}:{}", TalvaneBreach::cycle(unix), phase);
    if (key == announced_breach) return;
    // An empty key means nothing was noted since the start. That first phase is remembered
    // silently, so a server started in the middle of a phase does not announce it as new. A calm
    // phase is remembered too, but neither told nor sent.
    const bool first = announced_breach.empty();
    announced_breach = key;
    if (first || phase == "calm") return;
    // The world renews its state on its own beat; the announcement must not
    // read the cycle before.
    w->update_breach(unix);
    const std::string text = TalvaneBreach::describe(w->breach, unix);
    for (const int id : accounts.keys()) _combat_message(id, text);
    _broadcast_breach();
}

void TalvaneNetwork::_advance_wild() {
    PrototypeWorld* w = world();
    if (w == nullptr) return;
    std::vector<int> busy;
    for (const auto& [id, actor] : actor_map) {
        const int slot = TalvaneIsland::slot_at(actor->position());
        // Wild slots start at COUNT, so slot COUNT becomes index 0 and COUNT + 1 becomes 1. Two
        // actors on one island put its index in the list twice.
        if (TalvaneIsland::is_wild(slot)) busy.push_back(slot - TalvaneIsland::COUNT);
    }
    // A negative result means there is nothing to send; otherwise the whole wild state goes out.
    if (w->advance_wild(Clock::current().unix_time(), busy) < 0) return;
    send_all("_wild_state", Value::array({w->wild().to_data()}));
}
