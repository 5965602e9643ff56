/*
 * Checks which incoming calls a dispatcher passes to a handler and which reason it gives for
 * dropping the rest. A shared table describes five calls by number, direction, permitted modes,
 * channel, delivery and arguments; packets are encoded by the real codec and handed to the
 * dispatcher with an arrival record, so no transport is involved. A table-driven test covers the
 * drop reasons, a second one looks at what a handler receives, and the last covers what the table
 * refuses to register. Handlers and mode must be set on a dispatcher before it receives, as the
 * outcome depends on both.
 */
#include "engine/net/rpc_dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The session's modes as a game would number them.
constexpr int OFFLINE = 0;
constexpr int CONNECTING = 1;
constexpr int SERVER = 2;
constexpr int CLIENT = 3;

RpcTable sample_table() {
    RpcTable table;
    // Registration can fail, so each entry is checked here. A refused one would otherwise surface
    // later as a puzzling UnknownNumber.
    const auto add = [&](RpcEntry entry) { EXPECT_TRUE(table.add(std::move(entry))); };
    add({1, "_hello", RpcDirection::ClientToServer, RpcTable::modes({SERVER}), 0, RpcDelivery::Reliable,
         ArgSchema({{"protocol", ArgType::Int, {}}, {"profile", ArgType::Text, {}}})});
    add({2, "_welcome", RpcDirection::ServerToClient, RpcTable::modes({CONNECTING}), 0, RpcDelivery::Reliable,
         ArgSchema({{"id", ArgType::Int, {}}})});
    add({7, "_snapshot", RpcDirection::ServerToClient, RpcTable::modes({CLIENT}), 1, RpcDelivery::Unreliable,
         ArgSchema({{"clock", ArgType::Real, {}}})});
    add({8, "_notice", RpcDirection::ServerToClientAlsoLocal, RpcTable::modes({SERVER, CLIENT}), 0,
         RpcDelivery::Reliable, ArgSchema({{"text", ArgType::Text, {}}})});
    // An empty third field makes an argument required, while Value(0) gives sequence a default, so
    // a sender may leave it out. Such arguments have to come last.
    add({9, "_input", RpcDirection::ClientToServer, RpcTable::modes({SERVER}), 2, RpcDelivery::Unreliable,
         ArgSchema({{"move", ArgType::Vec2, {}}, {"sequence", ArgType::Int, Value(0)}})});
    return table;
}

// Takes the arguments as text to keep the cases readable. It does not consult the table, so it can
// also build calls with wrong arguments or unknown numbers.
std::string packet(int64_t number, const char* args) {
    return WireCodec::encode(number, Value::parse(args));
}

struct DispatchCase {
    const char* what;
    NetRole role;
    int mode;
    RpcArrival arrival;
    std::string packet;
    RpcDrop drop;
};

TEST(RpcDispatcher, OnlyCallsFromTheRightSideModeAndChannelReachAHandler) {
    // An arrival is the sender's id, the channel and whether it was sent reliable. These come from
    // the transport and not from the packet, so a packet cannot state them itself.
    const RpcArrival from_server{1, 0, true};
    const RpcArrival from_peer{2, 0, true};
    // Some rows break several rules at once, and the expected reason then also fixes which check
    // comes first. Hello at a client is on the wrong side and in a mode it does not allow, yet
    // must give WrongSide. The also-local row is refused at the server even though its mode fits,
    // because a call from the wire is not a local one.
    const DispatchCase cases[] = {
        {"hello at the server", NetRole::Server, SERVER, from_peer, packet(1, R"([52, "p"])"), RpcDrop::None},
        {"hello at a client", NetRole::Client, CLIENT, from_server, packet(1, R"([52, "p"])"), RpcDrop::WrongSide},
        {"hello with a bad profile", NetRole::Server, SERVER, from_peer, packet(1, R"([52, 7])"), RpcDrop::BadArguments},
        {"hello with an argument short", NetRole::Server, SERVER, from_peer, packet(1, R"([52])"), RpcDrop::BadArguments},
        {"hello claiming peer 1", NetRole::Server, SERVER, from_server, packet(1, R"([52, "p"])"), RpcDrop::WrongSender},
        {"hello while offline", NetRole::Server, OFFLINE, from_peer, packet(1, R"([52, "p"])"), RpcDrop::WrongMode},
        {"welcome while connecting", NetRole::Client, CONNECTING, from_server, packet(2, "[3]"), RpcDrop::None},
        {"welcome outside connecting", NetRole::Client, CLIENT, from_server, packet(2, "[3]"), RpcDrop::WrongMode},
        {"welcome at the server", NetRole::Server, SERVER, from_peer, packet(2, "[3]"), RpcDrop::WrongSide},
        {"welcome from another peer", NetRole::Client, CONNECTING, RpcArrival{2, 0, true}, packet(2, "[3]"),
         RpcDrop::WrongSender},
        {"welcome on channel 1", NetRole::Client, CONNECTING, RpcArrival{1, 1, true}, packet(2, "[3]"),
         RpcDrop::WrongChannel},
        {"welcome sent unreliable", NetRole::Client, CONNECTING, RpcArrival{1, 0, false}, packet(2, "[3]"),
         RpcDrop::WrongChannel},
        {"snapshot on its channel", NetRole::Client, CLIENT, RpcArrival{1, 1, false}, packet(7, "[1]"), RpcDrop::None},
        {"snapshot sent reliable", NetRole::Client, CLIENT, RpcArrival{1, 1, true}, packet(7, "[1.5]"),
         RpcDrop::WrongChannel},
        {"also-local call from the wire at the server", NetRole::Server, SERVER, from_peer, packet(8, R"(["x"])"),
         RpcDrop::WrongSide},
        {"also-local call at a client", NetRole::Client, CLIENT, from_server, packet(8, R"(["x"])"), RpcDrop::None},
        {"input with its default", NetRole::Server, SERVER, RpcArrival{5, 2, false}, packet(9, "[[0.5, 1]]"),
         RpcDrop::None},
        {"input with a cut vec2", NetRole::Server, SERVER, RpcArrival{5, 2, false}, packet(9, "[[0.5]]"),
         RpcDrop::BadArguments},
        {"unknown number", NetRole::Server, SERVER, from_peer, packet(4, "[]"), RpcDrop::UnknownNumber},
        {"garbage", NetRole::Server, SERVER, from_peer, std::string("\x92\x01", 2), RpcDrop::Undecodable},
    };
    const RpcTable table = sample_table();
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new dispatcher for each row keeps the mode and handlers of one case from affecting the
        // next.
        RpcDispatcher dispatcher(table, c.role);
        dispatcher.set_mode(c.mode);
        int calls = 0;
        // All five calls get a handler, so NoHandler can never hide the reason a row is meant to
        // show. They share one counter, which is enough because each row delivers a single packet.
        for (const char* name : {"_hello", "_welcome", "_snapshot", "_notice", "_input"}) {
            ASSERT_TRUE(dispatcher.on(name, [&](int, const Value&) { ++calls; }));
        }
        EXPECT_EQ(dispatcher.receive(c.arrival, c.packet), c.drop);
        // The returned reason alone is not enough: a dropped call must also leave every handler
        // untouched, and an accepted one must run exactly once.
        EXPECT_EQ(calls, c.drop == RpcDrop::None ? 1 : 0);
    }
}

TEST(RpcDispatcher, HandlersGetTheTransportsSenderAndCheckedArguments) {
    const RpcTable table = sample_table();
    RpcDispatcher dispatcher(table, NetRole::Server);
    dispatcher.set_mode(SERVER);
    int sender = 0;
    Value args;
    ASSERT_TRUE(dispatcher.on("_input", [&](int from, const Value& got) {
        sender = from;
        args = got;
    }));
    // Registering for a name the table lacks fails at once, so a misspelt name shows up at start
    // and not as calls that never arrive.
    EXPECT_FALSE(dispatcher.on("_missing", [](int, const Value&) {}));
    EXPECT_EQ(dispatcher.receive(RpcArrival{7, 2, false}, packet(9, "[[1, 2]]")), RpcDrop::None);
    EXPECT_EQ(sender, 7);
    // The handler gets the arguments after checking, not as sent: the missing sequence has been
    // filled in with its default, so [[1, 2]] arrives with a second element, 0.
    EXPECT_EQ(args, Value::parse("[[1.0, 2.0], 0]"));
    // A call the table knows but nobody handles is dropped like an unknown one.
    EXPECT_EQ(dispatcher.receive(RpcArrival{7, 0, true}, packet(1, R"([52, "p"])")), RpcDrop::NoHandler);
}

TEST(RpcTable, RefusesTakenNumbersAndNamesAndMisorderedSchemas) {
    RpcTable table = sample_table();
    EXPECT_FALSE(table.add({1, "_other", RpcDirection::ClientToServer, 0, 0, RpcDelivery::Reliable, {}}));
    // Number 3 is free here, so only the repeated name can cause the refusal; the line above
    // repeats only the number.
    EXPECT_FALSE(table.add({3, "_hello", RpcDirection::ClientToServer, 0, 0, RpcDelivery::Reliable, {}}));
    // A required argument after one with a default is refused, since leaving out the first would
    // make it unclear which argument a value belongs to.
    EXPECT_FALSE(table.add({3, "_bad", RpcDirection::ClientToServer, 0, 0, RpcDelivery::Reliable,
                            ArgSchema({{"a", ArgType::Int, Value(0)}, {"b", ArgType::Int, {}}})}));
    EXPECT_FALSE(table.add({WireCodec::MAX_NUMBER + 1, "_far", RpcDirection::ClientToServer, 0, 0,
                            RpcDelivery::Reliable, {}}));
    // Succeeds with the number that two refused entries asked for, which shows that a failed add
    // leaves nothing behind.
    EXPECT_TRUE(table.add({3, "_reject", RpcDirection::ServerToClient, 0, 0, RpcDelivery::Reliable, {}}));
    ASSERT_NE(table.find("_reject"), nullptr);
    EXPECT_EQ(table.find("_reject")->number, 3);
    // The int64_t picks the lookup by number rather than the one by name. An unknown number gives
    // a null pointer, so callers must test the result before using it.
    EXPECT_EQ(table.find(int64_t{8})->name, "_notice");
    EXPECT_EQ(table.find(int64_t{99}), nullptr);
}

}  // namespace
