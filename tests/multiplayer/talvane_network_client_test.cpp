/*
 * Runs the client side of a session against a server played by the test, which chooses each packet
 * the client gets and records the calls it sends. Joined starts a scene and joins; its welcome()
 * then admits the client, after which sends act on the session, the actors, the own record and the
 * HUD. Control alternates: the scene takes a step, then the server polls what that step sent. The
 * tests for a missing server and for host names build the scene themselves.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "actors/player/prototype_player.h"
#include "multiplayer/session_scene.h"
#include "professions/prototype_progress.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"
#include "world/talvane_day_cycle.h"

namespace {

// The host name test spells this number out in the address it checks, so both have to change
// together.
constexpr int PORT = 24980;

// A server written by hand on the in-memory network, for the client's side:
// it answers what the test tells it to.
struct RawServer {
    explicit RawServer(MemoryNetwork& network) { transport = network.create_server(PORT, 16).transport; }
    // Remembers who connected and keeps each call under its table name, in order of arrival.
    // Packets that do not decode are passed over.
    void poll() {
        for (const NetEvent& event : transport->poll()) {
            // Only the latest connection is kept; send() goes to that one.
            if (event.type == NetEventType::Connected) client = event.peer;
            if (event.type != NetEventType::Received) continue;
            if (const auto message = WireCodec::decode(event.data, TalvaneNetCalls::limits())) {
                received.push_back({TalvaneNetCalls::table().find(message->number)->name, message->args});
            }
        }
    }
    // Takes number and channel from the call table and sends reliably on channel 0 only. The
    // arguments are not checked against the schema, so a test can send malformed ones. A poll must
    // have seen the client connect first.
    void send(std::string_view name, const Value& args) {
        const RpcEntry* entry = TalvaneNetCalls::table().find(name);
        transport->send_packet(client, entry->channel, WireCodec::encode(entry->number, args), entry->channel == 0);
        transport->flush();
    }
    std::unique_ptr<NetTransport> transport;
    int client = 0;
    std::vector<RawPeer::Call> received;
};

// A player's game joined to a hand-written server.
struct Joined {
    Joined() : scene({}), server(*scene.net) {
        scene.start();
        EXPECT_EQ(scene.session->join_server("127.0.0.1", PORT, "Ana"), 0);
        // Enough steps for the connection to stand and the hello to arrive.
        pump(3);
    }
    // The client steps first, so what it sends in a round is read in that same round.
    void pump(int count) {
        for (int i = 0; i < count; ++i) {
            scene.steps(1);
            server.poll();
        }
    }
    // Seven fixed values, then the tail. The tests use the tail for health, the combat flag, a
    // text, the down flag and one more flag, and may stop after any of them.
    Value row(int id, Vec2 at, std::vector<Value> tail = {}) {
        Value out = Value::array({id, Value::array({at.x, at.y}), Value::array({0, 0}), Value::array({0, 1}), "Bea",
                                  0, -1});
        for (Value& v : tail) out.push_back(std::move(v));
        return out;
    }
    // Sends the five required arguments with a fresh record and one row, the client's own, then
    // steps once so that the client acts on it.
    void welcome(int id = 5) {
        server.send("_welcome", Value::array({id, Value::array(), PrototypeProgress().to_data(),
                                              Value::array({row(id, {600, 600}, {100, false})}), Value::array()}));
        pump(1);
    }
    // Declared before the server, whose constructor uses scene.net; members are built in the order
    // of declaration.
    SessionScene scene;
    RawServer server;
};

TEST(TalvaneNetworkClient, TheHelloCarriesTheProtocolAndTheWelcomeAdmits) {
    Joined joined;
    ASSERT_EQ(joined.server.received.size(), 1u);
    const Value& hello = joined.server.received[0].args;
    EXPECT_EQ(joined.server.received[0].name, "_hello");
    EXPECT_EQ(hello[0], TalvaneNetwork::PROTOCOL);
    EXPECT_EQ(hello[1], "Ana");
    EXPECT_EQ(hello[2], joined.scene.session->own_secret);
    // Sending the hello admits nobody; the mode changes only with the welcome.
    EXPECT_EQ(joined.scene.session->mode, SessionMode::CONNECTING);

    joined.welcome(5);
    TalvaneNetwork& session = *joined.scene.session;
    EXPECT_EQ(session.mode, SessionMode::CLIENT);
    EXPECT_EQ(session.own_id, 5);
    // The own id is tied to the player the game already has, not to a new actor.
    EXPECT_EQ(*session.actor_map.find(5), joined.scene.game->player);
    EXPECT_EQ(joined.scene.hud->toasts.back(), TalvaneNetwork::WELCOME);
    // Every resource and enemy follows the server now.
    for (const PrototypeResource* node : joined.scene.game->world->resources) EXPECT_TRUE(node->network_replica);
    // A second welcome is not for an admitted client.
    joined.welcome(6);
    EXPECT_EQ(session.own_id, 5);
}

TEST(TalvaneNetworkClient, AVersionRefusalEndsTheSessionAndOffersTheUpdate) {
    Joined joined;
    joined.server.send("_reject", Value::array({TalvaneNetwork::VERSION_REFUSED}));
    joined.pump(1);
    EXPECT_FALSE(joined.scene.session->is_active());
    EXPECT_EQ(joined.scene.hud->network_errors.back(), TalvaneNetwork::VERSION_REFUSED);
    // Besides the error text, the update is offered exactly once.
    EXPECT_EQ(joined.scene.hud->count("show_update:plus récente"), 1);
}

TEST(TalvaneNetworkClient, NoWelcomeWithinTenSecondsEndsTheSession) {
    Joined joined;
    // Joining already took 3 steps, so this ends at 597 of the 600 in ten seconds. The 6 steps
    // after it end at 603.
    joined.pump(60 * 10 - 6);
    EXPECT_TRUE(joined.scene.session->is_active());
    joined.pump(6);
    EXPECT_FALSE(joined.scene.session->is_active());
    EXPECT_EQ(joined.scene.hud->network_errors.back(), TalvaneNetwork::NO_ANSWER);
}

TEST(TalvaneNetworkClient, APortWithoutAServerGivesTheConnectionText) {
    // No RawServer is created here, so nothing listens on the port.
    SessionScene scene({});
    scene.start();
    // The join still returns 0; the failure shows only in the steps that follow.
    ASSERT_EQ(scene.session->join_server("127.0.0.1", PORT, "Ana"), 0);
    scene.steps(3);
    EXPECT_FALSE(scene.session->is_active());
    EXPECT_EQ(scene.hud->network_errors.back(), TalvaneNetwork::UNREACHABLE);
}

TEST(TalvaneNetworkClient, SnapshotRowsMakeMoveAndRemoveActors) {
    Joined joined;
    joined.welcome(5);
    TalvaneNetwork& session = *joined.scene.session;
    const auto snapshot = [&](int64_t sequence, Value rows, double clock) {
        joined.server.send("_players", Value::array({sequence, rows, Value::array(), clock}));
        joined.pump(1);
    };
    // The rows have tails of different lengths, down to none, and the last one breaks off after
    // its position.
    const Value rows = Value::array({joined.row(5, {600, 600}, {40, true}),
                                     joined.row(7, {650, 600}, {80, false, "court_brun", true, false}),
                                     joined.row(8, {700, 600}),
                                     Value::array({9, Value::array({1, 2})})});
    snapshot(3, rows, 0.25);
    EXPECT_EQ(session.actor_map.size(), 3u);  // 5, 7 and 8; the short row made nothing
    PrototypePlayer* seven = *session.actor_map.find(7);
    EXPECT_NE(seven, joined.scene.game->player);
    EXPECT_EQ(seven->simulation_mode, "replica");
    EXPECT_TRUE(session.own_in_combat());
    EXPECT_EQ(joined.scene.game->progress->health, 40);
    EXPECT_NEAR(joined.scene.game->world->day_cycle->time, 0.25, 0.2);

    // A stale snapshot is ignored whole, its clock included.
    const double time = joined.scene.game->world->day_cycle->time;
    // Sequence 2 comes after 3. Had it been applied, only player 5 would be left and the clock
    // would stand near 0.9.
    snapshot(2, Value::array({joined.row(5, {600, 600}, {0, true, "court_brun", true})}), 0.9);
    EXPECT_EQ(session.actor_map.size(), 3u);
    EXPECT_EQ(joined.scene.game->world->day_cycle->time, time);

    // Missing from the next one: removed, the own actor never freed.
    snapshot(4, Value::array({joined.row(7, {650, 600}, {0, false, "court_brun", true})}), -1.0);
    // Only 7 is listed, so 5 and 8 leave the map, while the game still holds its own player.
    EXPECT_EQ(session.actor_map.size(), 1u);
    EXPECT_NE(joined.scene.game->player, nullptr);
    EXPECT_FALSE(session.actor_map.contains(8));
}

TEST(TalvaneNetworkClient, TheOwnHealthStaysAboveZeroUnlessDown) {
    Joined joined;
    joined.welcome(5);
    // Sends a snapshot with just the own row and returns the health the record then has. The
    // sequence has to rise from call to call, or the snapshot is ignored as stale.
    const auto own = [&](int64_t sequence, int64_t health, bool down) {
        joined.server.send("_players", Value::array({sequence, Value::array({joined.row(5, {600, 600},
                                                                                          {health, false, "court_brun", down})})}));
        joined.pump(1);
        return joined.scene.game->progress->health;
    };
    // Zero without the down flag is raised to 1, with the flag it stays 0, and 250 is cut to 100.
    EXPECT_EQ(own(1, 0, false), 1);
    EXPECT_EQ(own(2, 0, true), 0);
    EXPECT_EQ(own(3, 250, false), 100);
}

}  // namespace

namespace {

TEST(TalvaneNetworkClient, AHostNameIsResolvedOffTheFrameAndAnUnknownOneFailsLikeAnUnreachableServer) {
    const struct {
        const char* name;
        std::optional<std::string> answer;
        bool joined;
    } cases[] = {{"clairiere.example", std::string("127.0.0.1"), true}, {"inconnu.example", std::nullopt, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionScene scene({});
        const std::optional<std::string> answer = c.answer;
        // Replaced before start() so that the session is built with a resolver that gives the
        // row's answer and looks nothing up. The resolver holds that answer by value.
        scene.parts.make_session = [&scene, answer](PrototypeGame& owner) {
            auto resolver = std::make_unique<AddressResolver>([answer](const std::string&) { return answer; });
            scene.session = owner.emplace_child<TalvaneNetwork>(std::move(resolver));
            scene.session->identity_directory = scene.data.file("identities");
            return scene.session;
        };
        RawServer server(*scene.net);
        scene.start();
        // Returns 0 for the unknown name as well, because the name is not resolved yet at this
        // point.
        ASSERT_EQ(scene.session->join_server(c.name, PORT, "Ana"), 0);
        EXPECT_EQ(scene.session->mode, SessionMode::CONNECTING);
        // Ends early once the hello arrives or the session gives up; 120 rounds are the most it
        // waits.
        for (int i = 0; i < 120 && server.received.empty() && scene.session->is_active(); ++i) {
            scene.steps(1);
            server.poll();
            // The resolver works in real time, which the scene's steps do not wait for.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (c.joined) {
            ASSERT_EQ(server.received.size(), 1u);
            EXPECT_EQ(server.received[0].name, "_hello");
            // The identity belongs to the name as typed, not to the address it resolved to.
            EXPECT_EQ(scene.session->own_secret, scene.session->identity_for("Ana", "clairiere.example:24980"));
        } else {
            EXPECT_FALSE(scene.session->is_active());
            EXPECT_EQ(scene.hud->network_errors.back(), TalvaneNetwork::UNREACHABLE);
        }
    }
}

}  // namespace

namespace {

TEST(TalvaneNetworkClient, AnIdlePlayerSendsItsInputTenTimesASecond) {
    Joined joined;
    joined.welcome(5);
    // Counts the inputs since the start, so the caller subtracts an earlier count.
    const auto inputs = [&] {
        int count = 0;
        for (const RawPeer::Call& call : joined.server.received) count += call.name == "_input_command" ? 1 : 0;
        return count;
    };
    joined.pump(1);
    const int first = inputs();
    EXPECT_EQ(first, 1);  // nothing sent yet: the first step sends
    joined.pump(60);
    // Sixty steps are one second, so an idle player sends once every 6 steps.
    EXPECT_EQ(inputs() - first, 10);
    // Sequences rise by one from the session's start.
    EXPECT_EQ(joined.server.received.back().args[0], 11);
}

}  // namespace

namespace {

// A chest request leaves as its call, and the storage receipt that answers
// it changes only the six keys of the own record and shows its message.
TEST(TalvaneNetworkClient, AChestAnswerMergesIntoTheOwnRecord) {
    Joined joined;
    joined.welcome(5);
    TalvaneNetwork& session = *joined.scene.session;
    PrototypeProgress& own = *joined.scene.game->progress;
    // Differs from the 999 the server side gets below, so a record replaced as a whole would show.
    own.coins = 33;
    // Returns the sequence number of the request, which is also the first argument of the call.
    EXPECT_EQ(session.request_storage(2, 0, {9, 7}, "deposit", "wood", 3, 4), 1);
    joined.pump(1);
    ASSERT_EQ(joined.server.received.back().name, "_storage_command");
    // The sequence comes first, then the arguments in the order they were given, with the cell as
    // an array.
    EXPECT_EQ(joined.server.received.back().args, Value::parse(R"([1, 2, 0, [9, 7], "deposit", "wood", 3, 4])"));

    PrototypeProgress server_side;
    server_side.items.set("wood", 7);
    server_side.storage_revision = 5;
    server_side.coins = 999;
    joined.server.send("_storage_receipt",
                       Value::array({1, "3 Bois déposés.", TalvaneNetwork::storage_payload(server_side)}));
    joined.pump(1);
    EXPECT_EQ(own.items.get("wood", 0), 7);
    EXPECT_EQ(own.storage_revision, 5);
    // The server's 999 coins are not taken over: coins are not part of a storage answer.
    EXPECT_EQ(own.coins, 33);
    EXPECT_EQ(joined.scene.hud->last_toast(), "3 Bois déposés.");
}

}  // namespace
