/*
 * Builds the table of remote calls that both ends of a session use, and the decoding limits for
 * received packets. Each row fixes a call's number, direction, channel and arguments; build
 * derives from these the modes in which the call acts and its delivery, then adds it to the table.
 * The dispatcher and TalvaneNetwork::send both work from this one table, so a changed row changes
 * what is sent and what is accepted together.
 */
#include "multiplayer/talvane_net_calls.h"

#include <utility>
#include <vector>

#include "multiplayer/session_mode.h"

namespace {

using Dir = RpcDirection;

ArgSpec arg(const char* name, ArgType type) { return {name, type, {}}; }
// The fallback is taken by value and moved into the spec, so each row owns its own copy, even of
// the shared empty list and map.
ArgSpec opt(const char* name, ArgType type, Value fallback) { return {name, type, std::move(fallback)}; }

// Calls that carry a request id put it first, and so do the two receipts, _receipt and
// _storage_receipt.
ArgSpec request_id() { return arg("request_id", ArgType::Int); }

// The enum is scoped and does not turn into an int by itself, while RpcTable::modes and set_mode
// work with plain numbers.
int mode(SessionMode value) { return static_cast<int>(value); }

// Who acts on a call: a client-to-server call only at a server, a
// server-to-client call only at an admitted client (the welcome and the
// refusal only while connecting). The also-local calls act at a listen
// server only by the host's direct call, never from the wire, so their
// table entry is a client's like the others.
uint32_t acting(const char* name, Dir direction) {
    if (direction == Dir::ClientToServer) return RpcTable::modes({mode(SessionMode::SERVER)});
    // A string_view makes the comparisons below compare the text; two const char pointers would
    // compare addresses.
    const std::string_view call = name;
    // These two calls are picked by name, so renaming either in the table alone would let it fall
    // through to the CLIENT mode, which a client still waiting for its welcome has not reached.
    if (call == "_welcome" || call == "_reject") return RpcTable::modes({mode(SessionMode::CONNECTING)});
    return RpcTable::modes({mode(SessionMode::CLIENT)});
}

// One line of the table as written by hand; the acting modes and the delivery are left out because
// build works them out from the name, direction and channel.
struct Row {
    int64_t number;
    const char* name;
    Dir direction;
    int channel;
    std::vector<ArgSpec> args;
};

RpcTable build() {
    const Value empty_list = Value::array();
    const Value empty_map = Value::object();
    const ArgType I = ArgType::Int, R = ArgType::Real, B = ArgType::Bool, T = ArgType::Text, V = ArgType::Vec2,
                  C = ArgType::Cell, A = ArgType::Array, D = ArgType::Dictionary;
    const Dir up = Dir::ClientToServer, down = Dir::ServerToClient, local = Dir::ServerToClientAlsoLocal;

    // The number goes on the wire and the name is what send looks up. Arguments travel as an
    // array, so their order is part of the protocol: _hello is read as version, profile, secret,
    // look. In each row the arguments with a fallback stand after those without one.
    const std::vector<Row> rows = {
        {1, "_hello", up, 0, {arg("version", I), arg("profile", T), arg("secret", T), opt("look", T, "")}},
        {2, "_welcome", down, 0,
         {arg("id", I), arg("resources", A), arg("state", D), arg("players", A), arg("plots", A),
          opt("enemies", A, empty_list), opt("wild", D, empty_map), opt("board", D, empty_map),
          opt("crypt", D, empty_map), opt("breach", D, empty_map)}},
        {3, "_reject", down, 0, {arg("message", T)}},
        {4, "_input_command", up, TalvaneNetCalls::INPUT_CHANNEL,
         {arg("sequence", I), arg("direction", V), arg("running", B)}},
        {5, "_action_command", up, 0,
         {request_id(), arg("node_id", I), opt("recipe_id", T, ""), opt("batches", I, 1)}},
        {6, "_discover_command", up, 0, {arg("slot", I)}},
        {7, "_receipt", down, 0, {request_id(), arg("message", T), arg("state", D)}},
        {8, "_resource_state", down, 0, {arg("state", A)}},
        {9, "_players", down, TalvaneNetCalls::SNAPSHOT_CHANNEL,
         {arg("sequence", I), arg("states", A), opt("enemies", A, empty_list), opt("clock", R, -1.0)}},
        {10, "_action_effect", down, 0, {arg("id", I), arg("direction", V), arg("tool", T)}},
        {11, "_progress_push", down, 0, {arg("state", D)}},
        {12, "_dodge_command", up, 0, {arg("sequence", I), arg("direction", V)}},
        {13, "_use_command", up, 0, {request_id(), arg("item", T)}},
        {14, "_table_command", up, 0,
         {request_id(), arg("slot", I), arg("level", I), arg("cell", C), arg("recipe_id", T), arg("batches", I),
          opt("kind", T, "craft_table")}},
        {15, "_rune_command", up, 0, {request_id(), arg("index", I)}},
        {16, "_gift_command", up, 0, {request_id(), arg("target", I), arg("item", T), arg("amount", I)}},
        {17, "_crypt_command", up, 0, {request_id(), arg("op", T)}},
        {18, "_crypt_state", down, 0, {arg("crypt", D)}},
        {19, "_breach_state", down, 0, {arg("breach", D)}},
        {20, "_board_command", up, 0, {request_id()}},
        {21, "_board_state", down, 0, {arg("board", D)}},
        {22, "_farm_command", up, 0, {request_id(), arg("source", T)}},
        {23, "_wild_state", down, 0, {arg("state", D)}},
        {24, "_travel_command", up, 0, {request_id(), arg("destination", I)}},
        {25, "_deliver_command", up, 0, {request_id(), arg("giver", T)}},
        {26, "_fish_command", up, 0, {request_id(), arg("operation", T), arg("water", T)}},
        {27, "_garden_command", up, 0, {request_id(), arg("slot", I), arg("cell", C), opt("crop", T, "")}},
        {28, "_trade_command", up, 0, {request_id(), arg("operation", T), arg("item", T), arg("amount", I)}},
        {29, "_chat_command", up, 0, {arg("text", T)}},
        {30, "_report_command", up, 0, {arg("target", I)}},
        {31, "_chat_message", down, 0, {arg("id", I), arg("author", T), arg("text", T)}},
        {32, "_build_command", up, 0,
         {request_id(), arg("operation", T), arg("slot", I), arg("cell", C), arg("piece", T), arg("turns", I),
          arg("revision", I), opt("level", I, 0)}},
        {33, "_build_batch_command", up, 0,
         {request_id(), arg("operation", T), arg("slot", I), arg("entries", A), arg("piece", T), arg("revision", I),
          opt("level", I, 0)}},
        {34, "_plot_state", down, 0, {arg("data", D)}},
        // The destination is the stair's hint of where the climb leads; -1 lets the server choose.
        {35, "_climb_command", up, 0,
         {request_id(), arg("slot", I), arg("cell", C), arg("expected_level", I), opt("source_level", I, -1),
          opt("destination", I, -1)}},
        {36, "_home_command", up, 0,
         {request_id(), arg("operation", T), arg("slot", I), arg("level", I), arg("cell", C), arg("revision", I)}},
        {37, "_storage_command", up, 0,
         {request_id(), arg("slot", I), arg("level", I), arg("cell", C), arg("operation", T), arg("item", T),
          arg("amount", I), arg("revision", I)}},
        {38, "_storage_receipt", down, 0, {request_id(), arg("message", T), arg("payload", D)}},
        {39, "_attack_command", up, 0, {arg("sequence", I), arg("direction", V)}},
        {40, "_skill_command", up, 0, {request_id(), arg("slot", I), arg("direction", V)}},
        {41, "_skill_effect", down, 0, {arg("id", I), arg("skill", T), arg("direction", V)}},
        {42, "_class_command", up, 0, {request_id(), arg("class_id", T)}},
        {43, "_talent_command", up, 0, {request_id(), arg("id", T)}},
        {44, "_party_command", up, 0, {request_id(), arg("op", T), arg("target", I)}},
        {45, "_party_state", local, 0, {arg("list", A)}},
        {46, "_party_invite", local, 0, {arg("from", I), arg("name", T)}},
        {47, "_revive_command", up, 0, {request_id(), arg("target", I)}},
        {48, "_combat_notice", local, 0, {arg("message", T)}},
    };

    RpcTable table;
    for (const Row& row : rows) {
        // The channel alone decides the delivery: _input_command on channel 1 and _players on
        // channel 2 are unreliable, and the calls on channel 0 are reliable. Moving a call to
        // another channel can therefore change its delivery too.
        const bool unreliable = row.channel != 0;
        table.add(RpcEntry{row.number, row.name, row.direction, acting(row.name, row.direction), row.channel,
                           unreliable ? RpcDelivery::Unreliable : RpcDelivery::Reliable, ArgSchema(row.args)});
    }
    return table;
}

}  // namespace

const RpcTable& TalvaneNetCalls::table() {
    // Built on the first call and kept until the program ends, so the reference handed to a
    // dispatcher and the entries found by send stay valid. The language guarantees that the static
    // is initialised once even if threads race to it.
    static const RpcTable calls = build();
    return calls;
}

WireLimits TalvaneNetCalls::limits() {
    WireLimits limits;
    // This gives 8 + 2 = 10 levels. The other bounds keep the defaults of WireLimits. A message
    // that nests deeper than the welcome needs WELCOME_DEPTH raised with it.
    limits.depth = WELCOME_DEPTH + DEPTH_MARGIN;
    return limits;
}
