// Replication: the own player's input, the server's snapshots of players and
// nearby enemies, resource rows when a node changes, gesture effects, the
// push of a whole progress, and dodges.
#include "actors/player/prototype_player.h"
#include "client/hud_port.h"
#include "client/input/prototype_input.h"
#include "client/prototype_game.h"
#include "combat/talvane_combat.h"
#include "combat/talvane_enemy.h"
#include "engine/input/input_map.h"
#include "engine/net/net_transport.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/y_sort.h"
#include "multiplayer/replication_rows.h"
#include "multiplayer/talvane_network.h"
#include "professions/prototype_progress.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"
#include "world/talvane_day_cycle.h"

namespace {
// Directions of movement and dodges travel as a pair [x, y], a single argument in the message.
Value vector_value(Vec2 v) { return Value::array({v.x, v.y}); }
}  // namespace

// --- input ---------------------------------------------------------------------

void TalvaneNetwork::_send_input() {
    // Sends the input at once when it changes, and otherwise repeats it every INPUT_STEPS calls.
    // The repeat keeps record->last_input on the server recent even while the player holds one
    // direction.
    if (game == nullptr || (mode != Mode::CLIENT && mode != Mode::SERVER) || dedicated) return;
    ++input_steps;
    HudPort* h = hud();
    const bool modal = h != nullptr && h->modal_open();
    const InputMap* map = tree() != nullptr ? tree()->services().input_map : nullptr;
    // An open modal does not stop the sending: it turns the input into no direction and no sprint,
    // so the server is told to halt the player instead of keeping the last command.
    const Vec2 direction = modal || game->controls == nullptr ? Vec2{} : game->controls->movement();
    const bool running = !modal && map != nullptr && map->has_action("sprint") && map->is_pressed("sprint");
    // If INPUT_STEPS were 3, two unchanged calls after a send would return here and the third
    // would send again. While last_input is empty, the call goes through whatever the count.
    if (input_steps < INPUT_STEPS && last_input && *last_input == direction && running == last_running) return;
    input_steps = 0;
    last_input = direction;
    last_running = running;
    const int64_t sequence = ++input_sequence;
    // The host's input takes the same path as a client's, with the same numbering and rate limit,
    // only without the network.
    if (mode == Mode::SERVER) {
        _accept_input(1, sequence, direction, running);
    } else {
        send(NetTransport::SERVER_PEER, "_input_command", Value::array({sequence, vector_value(direction), running}));
    }
}

// Leaves the command on the actor and does not move it here. The last accepted command therefore
// stands until another one replaces it.
void TalvaneNetwork::_accept_input(int id, int64_t sequence, Vec2 direction, bool running) {
    AccountRecord* record = account(id);
    if (record == nullptr || !_rate_limit(id, true, INPUT_LIMIT)) return;
    // Numbers have to rise, by SEQUENCE_WINDOW at most: once 41 is accepted, a late 40 is dropped
    // and cannot bring an old direction back. A direction that is not finite is refused before its
    // number is stored.
    if (sequence <= record->sequence || sequence > record->sequence + SEQUENCE_WINDOW || !direction.is_finite()) return;
    record->sequence = sequence;
    record->last_input = elapsed;
    if (PrototypePlayer* actor = actor_of(id)) {
        // The length is limited here, on the server, whatever length the sender gave the vector.
        actor->command_direction = direction.limit_length(1.0);
        actor->command_running = running;
    }
}

// --- snapshots -----------------------------------------------------------------

std::vector<Value> TalvaneNetwork::_player_states() const {
    // Gives one row for each account that has an actor. Combat and down times are turned into yes
    // or no against `elapsed` here, as they are counted on the server's session time, which a
    // client does not share.
    std::vector<Value> rows;
    for (const auto& [id, record] : accounts) {
        const PrototypePlayer* actor = actor_of(id);
        if (actor == nullptr) continue;
        PlayerRow row;
        row.id = id;
        row.position = actor->position();
        row.velocity = actor->velocity();
        row.facing = actor->facing;
        row.name = record.name;
        row.floor = actor->floor_index;
        row.slot = actor->housing_slot;
        row.has_health = true;
        row.health = record.progress->health;
        row.in_combat = elapsed < record.combat_until;
        row.look = record.look;
        row.down = elapsed < record.down_until;
        row.boating = actor->boating();
        rows.push_back(row.to_value());
    }
    return rows;
}

// Keeps the order of w->enemies and skips none, because _send_snapshots pairs row i with enemy i.
std::vector<Value> TalvaneNetwork::_enemy_states() const {
    std::vector<Value> rows;
    if (const PrototypeWorld* w = world()) {
        for (const TalvaneEnemy* enemy : w->enemies) rows.push_back(enemy->network_state());
    }
    return rows;
}

// The rows are built once per round and the full player list goes to every recipient; only the
// enemies are chosen for each. The number rises once per round, not per recipient.
void TalvaneNetwork::_send_snapshots() {
    if (++snapshot_steps < SNAPSHOT_STEPS) return;
    snapshot_steps = 0;
    ++snapshot_sequence;
    Value players = Value::array();
    for (Value& row : _player_states()) players.push_back(std::move(row));
    const PrototypeWorld* w = world();
    const std::vector<Value> enemies = _enemy_states();
    // -1 stands for no day cycle; _players leaves the client's clock alone when the value is
    // negative.
    const double clock = w != nullptr && w->day_cycle != nullptr ? w->day_cycle->time : -1.0;
    for (const int id : accounts.keys()) {
        const PrototypePlayer* actor = actor_of(id);
        // Peer 1 is the server itself, and the rows were read from its own actors, so it needs no
        // copy.
        if (id == 1 || actor == nullptr || !_can_send(id)) continue;
        Value near = Value::array();
        for (std::size_t i = 0; i < enemies.size() && w != nullptr; ++i) {
            if (w->enemies[i]->position().distance_to(actor->position()) < ENEMY_VIEW) near.push_back(enemies[i]);
        }
        send(id, "_players", Value::array({snapshot_sequence, players, near, clock}));
    }
}

void TalvaneNetwork::_players(int64_t sequence, const Value& rows, const Value& enemies, double clock) {
    // A late or repeated snapshot is dropped whole, as it would move the actors back to older
    // positions.
    if (mode != Mode::CLIENT || sequence <= last_snapshot) return;
    last_snapshot = sequence;
    PrototypeWorld* w = world();
    if (clock >= 0.0 && w != nullptr && w->day_cycle != nullptr) w->day_cycle->sync(clock);
    _apply_players(rows);
    _apply_enemies(enemies);
}

// The rows are taken as the complete set of players: a new id gets an actor, a known one is
// updated, and one without a row is removed at the end.
void TalvaneNetwork::_apply_players(const Value& rows) {
    std::set<int> present;
    for (const Value& value : rows) {
        const auto row = PlayerRow::read(value);
        if (!row || row->id < 1 || row->id > INT32_MAX) continue;
        const int id = static_cast<int>(row->id);
        present.insert(id);
        PrototypePlayer* actor = actor_of(id);
        if (actor == nullptr) {
            // The player's own row is tied to the actor the game already has, so no second figure
            // appears for it. Other ids get a new actor marked as a replica.
            if (id == own_id && game != nullptr && game->player != nullptr) {
                actor = game->player;
            } else {
                actor = _make_actor(row->name, row->look.value_or(""));
                if (actor == nullptr) continue;
                actor->simulation_mode = "replica";
            }
            actor_map.set(id, actor);
        }
        actor->receive_state(row->position, row->velocity, row->facing, static_cast<int>(row->floor),
                             static_cast<int>(row->slot));
        if (row->look) actor->set_look(*row->look);
        // A row without health stops here: position and look are taken over, while health, down
        // state and boating stay as they were.
        if (!row->has_health) continue;
        actor->set_health(row->health);
        actor->set_down(row->down);
        if (row->boating != actor->boating()) actor->set_boating(row->boating);
        if (id == own_id && game != nullptr) {
            // A player who is not down keeps at least 1 health: a row with health 0 and down false
            // gives 1, the same row with down true gives 0.
            const int64_t least = row->down ? 0 : 1;
            game->progress->health = std::clamp<int64_t>(row->health, least, TalvaneCombat::MAX_HEALTH);
            own_combat = row->in_combat;
        }
    }
    for (const int id : actor_map.keys()) {
        if (present.count(id) != 0) continue;
        _free_actor(id);
        actor_map.erase(id);
    }
    if (game != nullptr) game->sync_elevation_view();
    _refresh_status();
}

// Only nearby enemies are sent, so an enemy without a row is left as it is, not removed. The index
// comes from the row itself, since a place in the shortened list says nothing about the place in
// w->enemies.
void TalvaneNetwork::_apply_enemies(const Value& rows) {
    PrototypeWorld* w = world();
    if (w == nullptr || !rows.is_array()) return;
    for (const Value& row : rows) {
        if (const auto index = EnemyRow::index(row, w->enemies.size())) w->enemies[*index]->apply_network_state(row);
    }
}

// --- resources -----------------------------------------------------------------

void TalvaneNetwork::_resource_changed(int index) {
    // Only a server passes this point, so a client's own changes to a node are not sent around.
    // The node's whole row goes out, which _apply_resource can apply without knowing the earlier
    // state.
    PrototypeWorld* w = world();
    if (mode != Mode::SERVER || w == nullptr || index < 0 || index >= static_cast<int>(w->resources.size())) return;
    send_all("_resource_state", Value::array({w->resources[static_cast<std::size_t>(index)]->network_state()}));
}

void TalvaneNetwork::_apply_resource(const Value& row) {
    PrototypeWorld* w = world();
    if (w == nullptr) return;
    if (const auto index = ResourceRow::index(row, w->resources.size())) {
        w->resources[*index]->apply_network_state(row);
    }
}

// --- effects, pushes and dodges --------------------------------------------------

void TalvaneNetwork::_action_effect(int id, Vec2 direction, const std::string& tool) {
    // A server needs no effect message: it animates its actors directly in _perform_action and
    // _accept_dodge.
    if (mode != Mode::CLIENT) return;
    PrototypePlayer* actor = actor_of(id);
    if (actor == nullptr) return;
    // The own side already played its sword swing and dodge when it asked.
    if (id == own_id && (tool == "sword" || tool == "dodge")) return;
    if (tool == "dodge") {
        actor->start_dodge(direction);
    } else {
        actor->animate_action(direction, !tool.empty() && tool != "sword", tool);
    }
}

// Sends the whole progress and not a difference, so a push does not depend on earlier ones having
// been applied.
void TalvaneNetwork::_push_progress(int id) {
    AccountRecord* record = account(id);
    if (record == nullptr) return;
    const Value state = record->progress->to_data();
    if (id == 1 && !dedicated) {
        if (game != nullptr) game->apply_network_progress(state);
    } else {
        send(id, "_progress_push", Value::array({state}));
    }
}

// Dodges are numbered on their own counter and checked against the record's own dodge_sequence, so
// dodges and other actions do not use up each other's numbers.
int64_t TalvaneNetwork::request_dodge(Vec2 direction) {
    return _request(dodge_sequence, "_dodge_command", Value::array({vector_value(direction)}),
                    [&](int64_t sequence) { _accept_dodge(1, sequence, direction); });
}

void TalvaneNetwork::_accept_dodge(int id, int64_t sequence, Vec2 direction) {
    AccountRecord* record = account(id);
    if (record == nullptr || !_rate_limit(id, false, ACTION_LIMIT) || elapsed < record->down_until) return;
    if (sequence <= record->dodge_sequence || sequence > record->dodge_sequence + SEQUENCE_WINDOW) return;
    // Stored before the direction and the cool-down are examined, so a dodge refused below has
    // spent its number. No refusal in this method is reported back.
    record->dodge_sequence = sequence;
    if (!TalvaneCombat::valid_direction(direction)) return;
    PrototypePlayer* actor = actor_of(id);
    if (actor == nullptr) return;
    // With a cool-down of 1, a dodge tried 0.4 after the last has 0.6 left; tried after 1.5 it has
    // -0.5, which is passed on as 0.
    const double left = TalvaneCombat::DODGE_COOLDOWN - (elapsed - record->last_dodge);
    // Sums of fixed steps land a hair short of the cool-down they reach.
    if (!TalvaneCombat::dodge_error(actor->floor_index, left > 1e-9 ? left : 0.0).empty()) return;
    // Set only once the dodge is accepted, so refused attempts do not prolong the wait.
    record->last_dodge = elapsed;
    actor->start_dodge(direction);
    send_all("_action_effect", Value::array({id, vector_value(direction), "dodge"}), id);
}
