// Requests and receipts: the request form every request function follows,
// the rate windows, the resource interaction and station craft, the report
// of a discovered wild island, and the receipt on both sides.
#include <cmath>

#include "actors/player/prototype_player.h"
#include "client/hud_port.h"
#include "client/prototype_game.h"
#include "engine/net/net_transport.h"
#include "multiplayer/talvane_network_serve.h"
#include "professions/talvane_interactions.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"
#include "world/talvane_island.h"

namespace {
// Session times are sums of fixed steps; a limit reached to the last bit
// counts as reached.
constexpr double TIME_TOLERANCE = 1e-9;
}  // namespace

// Numbers a request and delivers it: on the server by calling `host` at once, on a client by
// sending it. `host` runs before this returns and is not kept, which is why the callers' lambdas
// can capture their parameters by reference.
int64_t TalvaneNetwork::_request(int64_t& counter, std::string_view call, const Value& args,
                                 const std::function<void(int64_t)>& host) {
    // Without an own id, the request ends before the counter moves. Otherwise the number is
    // returned whether or not a message could go out.
    if (own_id == 0) return -1;
    const int64_t id = ++counter;
    if (mode == Mode::SERVER) {
        host(id);
    } else if (mode == Mode::CLIENT && _can_send(NetTransport::SERVER_PEER)) {
        // The number goes in front and the arguments follow one by one: number 12 with [5, "", 1]
        // is sent as [12, 5, "", 1]. Handlers read by position, so the order of `args` is part of
        // the protocol.
        Value sent = Value::array({id});
        for (const Value& arg : args) sent.push_back(arg);
        send(NetTransport::SERVER_PEER, call, sent);
    }
    return id;
}

// A plain interaction is a craft with no recipe and a single batch, so both go through the checks
// of _accept_action.
void TalvaneNetwork::request_interaction(int64_t node_id) { request_craft(node_id, "", 1); }

int64_t TalvaneNetwork::request_craft(int64_t node_id, const std::string& recipe_id, int64_t batches) {
    return _request(action_sequence, "_action_command", Value::array({node_id, recipe_id, batches}),
                    [&](int64_t id) { _accept_action(1, id, node_id, recipe_id, batches); });
}

// Unlike the other requests, this one carries no number and returns nothing; _accept_discover
// checks no sequence and sends no receipt.
void TalvaneNetwork::request_discover(int64_t slot) {
    if (own_id == 0) return;
    if (mode == Mode::SERVER) {
        _accept_discover(1, slot);
    } else if (mode == Mode::CLIENT) {
        send(NetTransport::SERVER_PEER, "_discover_command", Value::array({slot}));
    }
}

// Counts a message against the account and tells whether it may be handled. Asking is what counts
// it, so a handler must call this once per message. Movement input has a window of its own;
// otherwise its steady stream would use up the allowance that party commands, dodges and
// discoveries share.
bool TalvaneNetwork::_rate_limit(int id, bool input, int64_t limit) {
    AccountRecord* record = account(id);
    if (record == nullptr) return false;
    double& window = input ? record->input_window : record->action_window;
    int64_t& count = input ? record->input_count : record->action_count;
    // A window opens with the first message after the last one ran out, not at fixed times. With a
    // length of 1, a window opened at 5.0 and a next message at 7.3, the new window runs from 7.3.
    if (elapsed - window >= RATE_WINDOW - TIME_TOLERANCE) {
        window = elapsed;
        count = 0;
    }
    // A refused message still counts, so a flood stays refused until the window turns.
    ++count;
    // With a limit of 3, the third message in a window passes and the fourth is refused.
    return count <= limit;
}

// The first check that fails gives the answer, and nothing has been changed by then. The text
// returned from the lambda is the message for the player.
void TalvaneNetwork::_accept_action(int id, int64_t request_id, int64_t node_id, const std::string& recipe_id,
                                    int64_t batches) {
    serve_request(id, request_id, [&](AccountRecord& record) -> std::string {
        PrototypePlayer* actor = actor_of(id);
        PrototypeWorld* w = world();
        if (actor == nullptr || actor->floor_index != 0) return WRONG_FLOOR;
        // node_id is an index into w->resources, so the range has to be checked before the
        // reference below is taken.
        if (w == nullptr || node_id < 0 || node_id >= static_cast<int64_t>(w->resources.size())) {
            return UNKNOWN_TARGET;
        }
        PrototypeResource& resource = *w->resources[static_cast<std::size_t>(node_id)];
        if (elapsed - record.last_action < ACTION_COOLDOWN - TIME_TOLERANCE) return GESTURE_WAIT;
        if (actor->position().distance_to(resource.position()) > PrototypeGame::INTERACTION_RANGE) return TOO_FAR;
        if (!resource.available()) return HARVESTED;
        // Set after the last check, so a refused gesture does not start the wait again. It is set
        // before the result is known, so an action that ends up changing nothing still does.
        record.last_action = elapsed;
        return _perform_action(id, resource, recipe_id, batches);
    });
}

// Carries out the action in memory, then saves, and puts both the progress and the node back if
// the save fails. The account has to exist, as it is dereferenced without a test.
std::string TalvaneNetwork::_perform_action(int id, PrototypeResource& resource, const std::string& recipe_id,
                                            int64_t batches) {
    AccountRecord& record = *account(id);
    // Both copies have to be taken before execute, which works on the progress and the resource
    // themselves.
    const Value before = record.progress->to_data();
    const Value row = resource.network_state();
    const InteractionResult result = TalvaneInteractions::execute(*record.progress, resource, recipe_id, batches);
    // An action that changed nothing skips the save and goes on to the animation and its message.
    // A result other than 0 from _save_account means that the save failed.
    if (result.changed && _save_account(id) != 0) {
        record.progress->apply_data(before);
        // Applying a row does not signal, so the restored row is pushed here.
        resource.apply_network_state(row);
        _resource_changed(static_cast<int>(resource.net_id));
        return ACTION_SAVE_FAILED;
    }
    PrototypePlayer* actor = actor_of(id);
    // Points from the player to the node and is not normalised: a player at (10, 10) and a node at
    // (13, 14) give (3, 4).
    const Vec2 direction = actor != nullptr ? resource.position() - actor->position() : Vec2{};
    if (actor != nullptr) actor->animate_action(direction, !result.tool.empty(), result.tool);
    // The requester's client plays it from this effect too.
    send_all("_action_effect", Value::array({id, Value::array({direction.x, direction.y}), result.tool}));
    return result.message;
}

void TalvaneNetwork::_accept_discover(int id, int64_t slot) {
    AccountRecord* record = account(id);
    PrototypePlayer* actor = actor_of(id);
    // The rate is asked for last, so a report without an account or an actor is not counted.
    if (record == nullptr || actor == nullptr || !_rate_limit(id, false, ACTION_LIMIT)) return;
    // The range is tested before the cast: a slot beyond int would otherwise be narrowed to a
    // different island's number.
    if (slot < 0 || slot > INT32_MAX || !TalvaneIsland::is_wild(static_cast<int>(slot))) return;
    const Rect2 square = TalvaneIsland::rect(static_cast<int>(slot));
    // The distance is measured to the centre of the island's square, not to its edge. The slack
    // allows for a server position that differs a little from the one the client reported from.
    const double reach = PrototypeGame::DISCOVER_RANGE + DISCOVER_SLACK;
    if (actor->position().distance_to(square.center()) > reach + TIME_TOLERANCE) return;
    // A failed save is not reported: the next save of the account carries it.
    if (PrototypeGame::remember_discovery(*record->progress, static_cast<int>(slot))) _save_account(id);
}

// Carries the whole progress along with the message, so the requester's copy is replaced by the
// server's state whatever the message says.
void TalvaneNetwork::_send_receipt(int id, int64_t request_id, const std::string& message) {
    AccountRecord* record = account(id);
    if (record == nullptr) return;
    const Value state = record->progress->to_data();
    if (id == 1 && !dedicated) {
        _receipt_local(request_id, message, state);
    } else {
        send(id, "_receipt", Value::array({request_id, message, state}));
    }
}

void TalvaneNetwork::_receipt_local(int64_t, const std::string& message, const Value& state) {
    // Applied first, so that what is refreshed below, such as the classes panel, already reads the
    // new progress.
    if (game != nullptr) game->apply_network_progress(state);
    HudPort* h = hud();
    // An empty message shows no toast, but it is still handed to building and to the open panels,
    // whose request ends with it.
    if (!message.empty() && h != nullptr) h->toast(message);
    if (game != nullptr && game->building_active()) game->build_result(message);
    // Whatever request panel is open takes the message; ids are not matched.
    if (h != nullptr) {
        // These are separate tests and not alternatives, so every panel that is open gets the
        // message.
        if (h->inventory_shown()) h->finish_request(HudPort::Panel::inventory, message);
        if (h->chest_shown()) h->finish_request(HudPort::Panel::storage, message);
        if (h->gift_shown()) h->finish_request(HudPort::Panel::gift, message);
        if (h->shop_shown()) h->finish_request(HudPort::Panel::shop, message);
        if (h->classes_shown() && game != nullptr) {
            h->refresh_classes(game->progress);
            h->set_class_result(message);
        }
    }
}

// The client side of the feature requests: each numbered on its counter and
// sent; their server handlers, and so the host's own requests, come with
// the features' handlers.
int64_t TalvaneNetwork::request_travel(int64_t destination) {
    // Here and in the requests that follow, the array and the callback list the same values, once
    // for the network and once for the host. A parameter added to one has to be added to the
    // other, or host and clients behave differently.
    return _request(action_sequence, "_travel_command", Value::array({destination}),
                    [&](int64_t id) { _accept_travel(1, id, destination); });
}

int64_t TalvaneNetwork::request_use(const std::string& item) {
    return _request(action_sequence, "_use_command", Value::array({item}),
                    [&](int64_t id) { _accept_use(1, id, item); });
}

int64_t TalvaneNetwork::request_fish(const std::string& operation, const std::string& water) {
    return _request(action_sequence, "_fish_command", Value::array({operation, water}),
                    [&](int64_t id) { _accept_fish(1, id, operation, water); });
}

namespace {
// A cell is sent as one nested pair [x, y], so it takes a single position among the arguments.
Value cell_value(Vec2i cell) { return Value::array({cell.x, cell.y}); }
}  // namespace

int64_t TalvaneNetwork::request_deliver(const std::string& giver) {
    return _request(action_sequence, "_deliver_command", Value::array({giver}),
                    [&](int64_t id) { _accept_deliver(1, id, giver); });
}

int64_t TalvaneNetwork::request_rune(int64_t index) {
    return _request(action_sequence, "_rune_command", Value::array({index}),
                    [&](int64_t id) { _accept_rune(1, id, index); });
}

// With no arguments, the message consists of the request number alone.
int64_t TalvaneNetwork::request_board() {
    return _request(action_sequence, "_board_command", Value::array(),
                    [&](int64_t id) { _accept_board(1, id); });
}

int64_t TalvaneNetwork::request_farm(const std::string& source) {
    return _request(action_sequence, "_farm_command", Value::array({source}),
                    [&](int64_t id) { _accept_farm(1, id, source); });
}

// The cell goes out as a pair for a client, while the host's callback takes the Vec2i itself.
int64_t TalvaneNetwork::request_garden(int64_t slot, Vec2i cell, const std::string& crop) {
    return _request(action_sequence, "_garden_command", Value::array({slot, cell_value(cell), crop}),
                    [&](int64_t id) { _accept_garden(1, id, slot, cell, crop); });
}

int64_t TalvaneNetwork::request_crypt(const std::string& operation) {
    return _request(action_sequence, "_crypt_command", Value::array({operation}),
                    [&](int64_t id) { _accept_crypt(1, id, operation); });
}

int64_t TalvaneNetwork::request_trade(const std::string& operation, const std::string& item, int64_t amount) {
    return _request(action_sequence, "_trade_command", Value::array({operation, item, amount}),
                    [&](int64_t id) { _accept_trade(1, id, operation, item, amount); });
}

// The context has to give a slot, a level and a cell of two numbers. If one is lacking the result
// is -1 before _request is reached, so no number is used and nothing is sent.
int64_t TalvaneNetwork::request_table_craft(const Value& context, const std::string& recipe_id, int64_t batches) {
    const auto slot = json_whole(context, "slot", -1, 64);
    const auto level = json_whole(context, "level", 0, 8);
    const Value* cell = json_field(context, "cell");
    if (!slot || !level || cell == nullptr || !cell->is_array() || cell->size() != 2 || !(*cell)[0].is_number() ||
        !(*cell)[1].is_number()) {
        return -1;
    }
    // A context without a kind is taken to mean the plain craft table.
    const std::string kind = json_text(context, "kind").value_or("craft_table");
    return _request(action_sequence, "_table_command", Value::array({*slot, *level, *cell, recipe_id, batches, kind}),
                    [&](int64_t id) {
                        // Only the host turns the pair into a Vec2i here; a client sends the cell
                        // just as the context held it. The checks above make both elements present
                        // and numeric.
                        const Vec2i at{(*cell)[0].get<int>(), (*cell)[1].get<int>()};
                        _accept_table(1, id, *slot, *level, at, recipe_id, batches, kind);
                    });
}

// A recipient of 0 or less names no peer, so the request is turned down before it takes a number.
int64_t TalvaneNetwork::request_gift(int64_t recipient, const std::string& item, int64_t amount) {
    if (recipient <= 0) return -1;
    return _request(action_sequence, "_gift_command", Value::array({recipient, item, amount}),
                    [&](int64_t id) { _accept_gift(1, id, recipient, item, amount); });
}

// The revision is the caller's: it is passed on as given, and nothing is looked up here.
int64_t TalvaneNetwork::request_storage(int64_t slot, int64_t level, Vec2i cell, const std::string& operation,
                                        const std::string& item, int64_t amount, int64_t revision) {
    return _request(action_sequence, "_storage_command",
                    Value::array({slot, level, cell_value(cell), operation, item, amount, revision}),
                    [&](int64_t id) { _accept_storage(1, id, slot, level, cell, operation, item, amount, revision); });
}

// The order differs from request_storage: the operation comes first, and the revision stands
// before the level. Both are int64_t, so swapping them would compile without complaint.
int64_t TalvaneNetwork::request_build(const std::string& operation, int64_t slot, Vec2i cell, const std::string& piece,
                                      int64_t turns, int64_t revision, int64_t level) {
    return _request(action_sequence, "_build_command",
                    Value::array({operation, slot, cell_value(cell), piece, turns, revision, level}),
                    [&](int64_t id) { _accept_build(1, id, operation, slot, cell, piece, turns, revision, level); });
}

// The entries stay nested as one argument, and the whole batch takes one request number, so it is
// accepted or ignored as a single request.
int64_t TalvaneNetwork::request_build_batch(const std::string& operation, int64_t slot, const Value& entries,
                                            const std::string& piece, int64_t revision, int64_t level) {
    return _request(action_sequence, "_build_batch_command",
                    Value::array({operation, slot, entries, piece, revision, level}),
                    [&](int64_t id) { _accept_build_batch(1, id, operation, slot, entries, piece, revision, level); });
}

// The last three arguments are all int64_t, so the compiler cannot notice a wrong order; they have
// to be compared by eye with the parameters of _accept_climb.
int64_t TalvaneNetwork::request_climb(int64_t slot, Vec2i cell, int64_t expected_level, int64_t source_level,
                                      int64_t destination) {
    return _request(action_sequence, "_climb_command",
                    Value::array({slot, cell_value(cell), expected_level, source_level, destination}),
                    [&](int64_t id) { _accept_climb(1, id, slot, cell, expected_level, source_level, destination); });
}

// Here the level stands before the cell and the revision comes last, unlike in request_build, so
// an argument list cannot be copied from one to the other.
int64_t TalvaneNetwork::request_home(const std::string& operation, int64_t slot, int64_t level, Vec2i cell,
                                     int64_t revision) {
    return _request(action_sequence, "_home_command", Value::array({operation, slot, level, cell_value(cell), revision}),
                    [&](int64_t id) { _accept_home(1, id, operation, slot, level, cell, revision); });
}
