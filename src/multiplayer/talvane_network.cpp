// The session's modes: hosting, joining, leaving, the transport's events,
// the time-outs of connecting, the status line and the loss of a connection.
#include "multiplayer/talvane_network.h"

#include <algorithm>
#include <cstdio>

#include <fmt/printf.h>

#include "actors/player/prototype_player.h"
#include "client/hud_port.h"
#include "client/prototype_game.h"
#include "combat/talvane_enemy.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/net/address_resolver.h"
#include "engine/net/net_error.h"
#include "engine/net/net_transport.h"
#include "engine/net/network_host.h"
#include "engine/scene/scene_tree.h"
#include "housing/talvane_housing.h"
#include "multiplayer/talvane_identity.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"

TalvaneNetwork::TalvaneNetwork(std::unique_ptr<AddressResolver> resolver, std::string name)
    : Node(std::move(name)), _resolver(std::move(resolver)) {
    // A caller may pass its own resolver; null gets the standard one, so the code below uses
    // _resolver without testing it.
    if (!_resolver) _resolver = std::make_unique<AddressResolver>();
    save_directory = files::user_path("network/server");
    identity_directory = files::user_path("network/identities");
}

TalvaneNetwork::~TalvaneNetwork() {
    if (peer) peer->close();
}

void TalvaneNetwork::_enter_tree() {
    // The session counts its own time and keeps serving while the world pauses.
    set_process_mode(ProcessMode::always);
    // A parent of another type leaves game null, which is why the uses of game below test it
    // first.
    game = dynamic_cast<PrototypeGame*>(parent());
    if (PrototypeWorld* w = world()) {
        for (PrototypeResource* node : w->resources) {
            const int index = static_cast<int>(node->net_id);
            // The index is captured by value, so each handler keeps the id of its own node after
            // the loop has moved on.
            node->state_changed.connect([this, index] { _resource_changed(index); }, this);
        }
    }
}

void TalvaneNetwork::_exit_tree() {
    // Only the transport is closed here; saving and clearing the session are the work of stop.
    if (peer) peer->close();
}

NetTransportFactory& TalvaneNetwork::_factory() {
    // A network host in the tree's services supplies the factory; without one, or outside a tree,
    // the session's own _enet does.
    NetworkHost* host = tree() != nullptr ? tree()->services().network_host : nullptr;
    return host != nullptr ? host->factory() : _enet;
}

PrototypeWorld* TalvaneNetwork::world() const { return game != nullptr ? game->world : nullptr; }

// A dedicated server gets null even when it has a game, so callers skip their interface work
// through the same null test.
HudPort* TalvaneNetwork::hud() const { return game != nullptr && !dedicated ? game->hud : nullptr; }

AccountRecord* TalvaneNetwork::account(int id) { return accounts.find(id); }

PrototypePlayer* TalvaneNetwork::actor_of(int id) const {
    // The map stores pointers, so find gives a pointer to a pointer: null means that the id has no
    // entry.
    PrototypePlayer* const* found = actor_map.find(id);
    return found != nullptr ? *found : nullptr;
}

std::vector<PrototypePlayer*> TalvaneNetwork::actors() const {
    std::vector<PrototypePlayer*> out;
    for (const auto& [id, actor] : actor_map) out.push_back(actor);
    return out;
}

std::vector<std::pair<int64_t, PrototypePlayer*>> TalvaneNetwork::peer_actors() const {
    std::vector<std::pair<int64_t, PrototypePlayer*>> out;
    for (const auto& [id, actor] : actor_map) out.emplace_back(id, actor);
    // Sorting by peer id gives an order that does not depend on the map; actors() keeps the map's
    // own.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

bool TalvaneNetwork::invite_open(int64_t peer) const {
    const auto it = invitations.find(peer);
    // The stored value is an end time on the session clock: an invitation until 30.0 is open at
    // 29.9 and closed at 30.0.
    return it != invitations.end() && elapsed < it->second;
}

std::string TalvaneNetwork::endpoint(const std::string& address, int64_t port) {
    return address + ":" + std::to_string(port);
}

std::string TalvaneNetwork::identity_for(const std::string& profile, const std::string& endpoint_text) {
    return TalvaneIdentity::secret_for(identity_directory, profile, endpoint_text);
}

bool TalvaneNetwork::_valid_secret(const std::string& secret) { return TalvaneIdentity::valid_secret(secret); }

// --- hosting and joining -----------------------------------------------------

int TalvaneNetwork::start_server(int64_t port, const std::string& profile, const std::string& directory,
                                 bool server_only) {
    if (is_active()) return NetError::ALREADY_IN_USE;
    if (port < MIN_PORT || port > MAX_PORT) return NetError::INVALID_PARAMETER;
    // Set before the first use of hud(), whose answer depends on it.
    dedicated = server_only;
    if (!directory.empty()) save_directory = directory;
    // The save folder is made before the transport, so a folder that fails leaves no port open.
    if (const int made = files::make_dirs(save_directory); made != 0) return made;

    NetTransportResult created = _factory().create_server(static_cast<int>(port), MAX_PLAYERS);
    // A result without an error but also without a transport becomes CANNOT_CREATE, so that 0 is
    // never returned for a server that does not exist.
    if (created.error != 0 || !created.transport) return created.error != 0 ? created.error : NetError::CANNOT_CREATE;
    peer = std::move(created.transport);
    // The dispatcher must exist before the first poll, because _poll_transport hands it received
    // packets without a null test. Its mode is set along with the session's, since the table's
    // entries act by mode.
    _dispatcher = std::make_unique<RpcDispatcher>(TalvaneNetCalls::table(), NetRole::Server, TalvaneNetCalls::limits());
    _register_handlers();
    mode = Mode::SERVER;
    _dispatcher->set_mode(static_cast<int>(mode));
    // The mode comes first: the controller reads it to keep the world's
    // resources and enemies under local simulation on a server.
    if (!dedicated && game != nullptr) game->begin_network();

    _load_plots();
    _load_clock();
    _load_board();
    moderation_read = false;
    load_moderation();

    if (!dedicated) {
        // Trimming comes before cutting, so outer spaces do not use up PROFILE_MAX.
        own_profile = utf8::cut(utf8::trim(profile), PROFILE_MAX);
        own_secret = identity_for(own_profile, endpoint(LOCALHOST, port));
        const std::string look = game != nullptr ? game->own_look() : std::string();
        // The host is admitted as peer 1 through _admit, with a profile, secret and look like a
        // client's hello. An empty secret ends the test before _admit runs. The server is already
        // up at this point, so a failure goes through stop to take it down again.
        if (own_secret.empty() || !_admit(1, PROTOCOL, own_profile, own_secret, look)) {
            stop();
            return NetError::CANNOT_CREATE;
        }
        own_id = 1;
        // This relies on the successful _admit above having made account 1; the pointer is not
        // tested.
        if (game != nullptr) game->apply_network_progress(account(1)->progress->to_data());
        if (HudPort* h = hud()) h->hide_menu();
        _refresh_status();
    }
    std::printf("%s\n", fmt::sprintf(READY_LINE, static_cast<int>(port), static_cast<int>(PROTOCOL)).c_str());
    std::fflush(stdout);
    return NetError::OK;
}

int TalvaneNetwork::join_server(const std::string& address, int64_t port, const std::string& profile,
                                const std::string& secret_override) {
    if (is_active()) return NetError::ALREADY_IN_USE;
    std::string target = utf8::to_lower(utf8::trim(address));
    if (target.empty() || port < MIN_PORT || port > MAX_PORT || utf8::trim(profile).empty()) {
        return NetError::INVALID_PARAMETER;
    }
    // Replaced before the key file is looked up, so " LocalHost " and the LOCALHOST address lead
    // to the same identity.
    if (target == "localhost") target = LOCALHOST;
    own_profile = utf8::cut(utf8::trim(profile), PROFILE_MAX);
    // A given secret is used as it is and no key file is read or made.
    own_secret = !secret_override.empty() ? secret_override : identity_for(own_profile, endpoint(target, port));
    if (own_secret.empty()) return NetError::CANNOT_CREATE;

    _dispatcher = std::make_unique<RpcDispatcher>(TalvaneNetCalls::table(), NetRole::Client, TalvaneNetCalls::limits());
    _register_handlers();
    // A literal is connected to at once; a host name waits for the resolver,
    // which the fixed update polls, and a name that does not resolve ends
    // like an unreachable server.
    _join_port = static_cast<int>(port);
    _resolver->start(target);
    if (_resolver->poll() == AddressResolver::State::Resolved) {
        NetTransportResult created = _factory().create_client(_resolver->address(), _join_port);
        _resolver->stop();
        if (created.error != 0 || !created.transport) {
            // The mode is still OFFLINE here, so the caller learns of the failure from the return
            // value and _connection_lost plays no part.
            return created.error != 0 ? created.error : NetError::CANNOT_CREATE;
        }
        peer = std::move(created.transport);
    }
    // With a host name still being resolved, peer is null in this mode, which is the state that
    // _resolve_step waits for.
    mode = Mode::CONNECTING;
    _dispatcher->set_mode(static_cast<int>(mode));
    connect_time = 0.0;
    if (game != nullptr) game->begin_network();
    if (HudPort* h = hud()) {
        h->set_session(CONNECTING_STATUS, true);
        h->hide_menu();
    }
    return NetError::OK;
}

void TalvaneNetwork::_resolve_step() {
    // Does nothing once a transport exists or the attempt is over, so it can be called on each
    // update.
    if (peer || mode != Mode::CONNECTING) return;
    switch (_resolver->poll()) {
        case AddressResolver::State::Resolved: {
            NetTransportResult created = _factory().create_client(_resolver->address(), _join_port);
            _resolver->stop();
            if (created.error == 0 && created.transport) {
                peer = std::move(created.transport);
            } else {
                // The message is chosen before the call, because stop, which _connection_lost
                // runs, clears online_flag.
                _connection_lost(online_flag ? ONLINE_UNREACHABLE : UNREACHABLE);
            }
            break;
        }
        case AddressResolver::State::Failed:
            _resolver->stop();
            _connection_lost(online_flag ? ONLINE_UNREACHABLE : UNREACHABLE);
            break;
        default:
            break;
    }
}

void TalvaneNetwork::stop(bool restore_solo) {
    // Saving comes first, while the mode still says SERVER and the accounts are not yet cleared.
    if (mode == Mode::SERVER) save_all();
    _retry_leave_saves();
    mode = Mode::OFFLINE;
    online_flag = false;
    _resolver->stop();
    if (peer) {
        // Every peer is told at once, so its player reads the loss now.
        peer->close();
        peer.reset();
    }
    _dispatcher.reset();

    // _free_actor finds each actor through actor_map, so the map is emptied only after the loop.
    for (const int id : actor_map.keys()) _free_actor(id);
    actor_map.clear();
    accounts.clear();
    pending.clear();
    rejected.clear();
    connections.clear();

    if (PrototypeWorld* w = world()) {
        for (PrototypeResource* node : w->resources) {
            // Resources and enemies stop being replicas before they are reset, which returns them
            // to local simulation. The row has the three fields of a ResourceRow, led by the
            // node's own id.
            node->network_replica = false;
            node->apply_network_state(Value::array({node->net_id, 0, 0.0}));
        }
        for (TalvaneEnemy* enemy : w->enemies) {
            enemy->network_replica = false;
            enemy->reset();
        }
    }
    own_combat = false;
    action_sequence = 0;
    attack_sequence = 0;
    input_sequence = 0;
    own_id = 0;
    // Starts at -1, below the 0 from which the other sequence numbers restart.
    last_snapshot = -1;
    last_input.reset();
    plot_records.clear();
    party_list.clear();
    invitations.clear();
    parties.clear();
    if (HudPort* h = hud()) h->set_party(Value::array(), 0);
    if (PrototypeWorld* w = world(); w != nullptr && w->housing != nullptr) w->housing->clear();
    // Comes last, when the actors, plots and parties of the session are gone. A caller that passes
    // false, and a dedicated server, do not return to solo play.
    if (restore_solo && !dedicated && game != nullptr) game->end_network();
}

// --- transport events ----------------------------------------------------------

void TalvaneNetwork::_poll_transport() {
    // No transport is normal for an offline session and for a client whose host name is still
    // being resolved.
    if (!peer) return;
    for (const NetEvent& event : peer->poll()) {
        if (!peer) return;  // a handler stopped the session
        switch (event.type) {
            case NetEventType::Connected:
                // The same event means different things by role: a client has only the server as
                // its peer, while a server must know which peer came or went.
                if (peer->role() == NetRole::Client) {
                    _connected();
                } else {
                    _peer_connected(event.peer);
                }
                break;
            case NetEventType::Disconnected:
                if (peer->role() == NetRole::Client) {
                    _connection_lost(SERVER_LOST);
                } else {
                    _peer_disconnected(event.peer);
                }
                break;
            case NetEventType::ConnectFailed:
                _connection_lost(online_flag ? ONLINE_UNREACHABLE : UNREACHABLE);
                break;
            case NetEventType::Received:
                _dispatcher->receive(event);
                break;
        }
    }
}

void TalvaneNetwork::_peer_connected(int id) {
    if (!peer) return;
    connections.insert(id);
    // A server notes the arrival time on the session clock, as the peer is connected but not yet
    // admitted.
    if (mode == Mode::SERVER) pending[id] = elapsed;
}

void TalvaneNetwork::_connected() {
    connections.insert(NetTransport::SERVER_PEER);
    if (mode != Mode::CONNECTING || !_can_send(NetTransport::SERVER_PEER)) return;
    const std::string look = game != nullptr ? game->own_look() : std::string();
    // The order must match the arguments of _hello in the call table: version, profile, secret,
    // look.
    send(NetTransport::SERVER_PEER, "_hello", Value::array({PROTOCOL, own_profile, own_secret, look}));
}

bool TalvaneNetwork::_can_send(int id) const {
    // The transport reports a peer connected only with all of its channels.
    return peer && connections.count(id) != 0 && peer->is_connected(id);
}

bool TalvaneNetwork::send(int id, std::string_view call, const Value& args) {
    // The entry supplies the number and the channel: "_players" goes out as call 9 on channel 2.
    // An unknown name, a peer that is not ready or an empty encoding sends nothing and gives
    // false.
    const RpcEntry* entry = TalvaneNetCalls::table().find(call);
    if (entry == nullptr || !_can_send(id)) return false;
    const std::string packet = WireCodec::encode(entry->number, args);
    return !packet.empty() && peer->send(id, entry->channel, packet);
}

void TalvaneNetwork::send_all(std::string_view call, const Value& args, int except) {
    // Walks the accounts and not the connections, so a peer without an account gets nothing. Id 1
    // is the host itself. With accounts 1, 5 and 7 and except 5, only 7 is sent to; a failed send
    // does not hold up the others.
    for (const int id : accounts.keys()) {
        if (id != 1 && id != except) send(id, call, args);
    }
}

// --- status and loss -----------------------------------------------------------

void TalvaneNetwork::_refresh_status() {
    HudPort* h = hud();
    if (h == nullptr) return;
    const std::string head = mode == Mode::SERVER ? HOST_STATUS : online_flag ? ONLINE_STATUS : CLIENT_STATUS;
    // Counts actors, so a connected peer that has no actor yet is not shown as a player.
    h->set_session(head + fmt::sprintf(PLAYERS_STATUS, static_cast<int>(actor_map.size())), true);
}

void TalvaneNetwork::_connection_lost(const std::string& message) {
    // stop sets the mode to OFFLINE, so a second report of the same loss ends here and the player
    // sees one message.
    if (mode == Mode::OFFLINE) return;
    stop();
    // hud() still answers after stop, which leaves game and dedicated as they were.
    if (HudPort* h = hud()) {
        h->show_menu();
        h->toast(message);
        h->show_network_error(message);
    }
}

void TalvaneNetwork::_free_actor(int id) {
    PrototypePlayer* actor = actor_of(id);
    // The game's own player stays in the scene, since solo play goes on with it; other actors are
    // taken out. The map entry is left for the caller to drop.
    if (actor == nullptr || (game != nullptr && actor == game->player)) return;
    if (Node* holder = actor->parent()) holder->remove_child(actor);
}
