// What only the wire shows: delivery under lost datagrams, stale packets on
// the sequenced channels, large unreliable messages and peers that ask for
// too few channels. Loopback only; datagrams are dropped or held back by the
// transport's intercept hook.
#include "engine/net/enet_transport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/det_rng.h"
#include "engine/net/net_error.h"
#include "engine/net/rpc_dispatcher.h"
#include "support/scripted_client.h"

namespace {

// Both ends of one loopback connection, with every event each end has polled so far. The logs only
// grow, so assertions look at the whole history in arrival order, not just the latest poll.
struct Pair {
    std::unique_ptr<NetTransport> server_transport;
    std::unique_ptr<NetTransport> client_transport;
    std::vector<NetEvent> at_server;
    std::vector<NetEvent> at_client;

    // The tests need the concrete type to install a datagram hook. These casts are unchecked, so
    // they hold only while both pointers come from EnetTransport, as connected_pair arranges.
    EnetTransport& server() { return static_cast<EnetTransport&>(*server_transport); }
    EnetTransport& client() { return static_cast<EnetTransport&>(*client_transport); }

    // One thread drives both ends. Each poll's events are appended in the order they came, so the
    // order within one end's log is meaningful, while the two logs say nothing about each other's
    // timing.
    void pump() {
        for (NetEvent& e : server_transport->poll()) at_server.push_back(std::move(e));
        for (NetEvent& e : client_transport->poll()) at_client.push_back(std::move(e));
    }
    // The condition is tested before the first pump and again after each one, ahead of the
    // deadline check. A condition that already holds returns true without polling, and one met by
    // the last pump still counts.
    bool pump_until(const std::function<bool()>& done, double seconds = 10.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Pumps at least once, even for zero seconds. It suits waits with no condition to watch for,
    // such as giving a packet that must not arrive the time to do so.
    void pump_for(double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        do {
            pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (std::chrono::steady_clock::now() < deadline);
    }
    // Filters by type as well as channel, so connection events in the same log never count as
    // packets. The results are copies and leave the log intact for later checks.
    static std::vector<NetEvent> packets(const std::vector<NetEvent>& events, int channel) {
        std::vector<NetEvent> out;
        for (const NetEvent& e : events) {
            if (e.type == NetEventType::Received && e.channel == channel) out.push_back(e);
        }
        return out;
    }
    static std::vector<std::string> texts(const std::vector<NetEvent>& events, int channel) {
        std::vector<std::string> out;
        for (const NetEvent& e : packets(events, channel)) out.push_back(e.data);
        return out;
    }
};

// The server must exist first, because port 0 lets the system choose a free port and the client
// needs the number. EXPECT is used since gtest's fatal ASSERT macros cannot appear in a function
// that returns a value. The pair is handed out once each end knows the other: the first client is
// 2 to the server, and the server is 1 to the client.
Pair connected_pair() {
    Pair pair;
    NetTransportResult server = EnetTransport::create_server(0, 16);
    EXPECT_EQ(server.error, NetError::OK);
    pair.server_transport = std::move(server.transport);
    NetTransportResult client = EnetTransport::create_client("127.0.0.1", pair.server_transport->port());
    EXPECT_EQ(client.error, NetError::OK);
    pair.client_transport = std::move(client.transport);
    EXPECT_TRUE(pair.pump_until([&] { return pair.server_transport->is_connected(2) && pair.client_transport->is_connected(1); }));
    return pair;
}

// Searches the raw bytes, so a marker is found wherever the message sits behind the protocol
// headers. It relies on the message text travelling unchanged and on the marker not being split
// between two datagrams.
bool holds(const std::string& datagram, const std::string& marker) { return datagram.find(marker) != std::string::npos; }

TEST(EnetTransport, ReliableChannelArrivesWholeAndInOrderWithAFifthOfDatagramsLost) {
    Pair pair = connected_pair();
    // Both ends lose datagrams, so packets and their acknowledgements go missing.
    det::Rng server_luck(28), client_luck(82);
    int lost = 0;
    // A hook returns true to let a datagram through and false to lose it. A draw of 0.2 or more
    // passes; below that, the comma expression counts the loss and then yields false. The fixed
    // seeds repeat the sequence of draws, but timing still decides which datagram meets which
    // draw.
    pair.server().set_datagram_hook([&](std::string&) { return server_luck.randf() >= 0.2 || (++lost, false); });
    pair.client().set_datagram_hook([&](std::string&) { return client_luck.randf() >= 0.2 || (++lost, false); });

    std::vector<std::string> sent;
    for (int i = 0; i < 200; ++i) {
        // The number makes each message unique, so a missing, repeated or swapped one shows in the
        // comparison. The padding varies the length: i = 128 adds 896 dots, while i = 129 gives
        // 903 % 900 and adds only 3.
        sent.push_back("call " + std::to_string(i) + std::string(static_cast<std::size_t>(i * 7 % 900), '.'));
        ASSERT_TRUE(pair.client().send(1, 0, sent.back()));
        // Pumping after every tenth send leaves several messages queued together, so the order has
        // to survive both batching and resending.
        if (i % 10 == 9) pair.pump();
    }
    // Waiting for at least the sent count, not exactly that count, lets a duplicate end the wait
    // and then fail the comparison below instead of running into the timeout.
    ASSERT_TRUE(pair.pump_until([&] { return Pair::texts(pair.at_server, 0).size() >= sent.size(); }));
    EXPECT_EQ(Pair::texts(pair.at_server, 0), sent);
    for (const NetEvent& e : Pair::packets(pair.at_server, 0)) EXPECT_TRUE(e.reliable);
    // Guards against an empty success: if the hooks were never called or hardly dropped anything,
    // the delivery checks above would prove nothing about loss.
    EXPECT_GT(lost, 20);
}

TEST(EnetTransport, SequencedChannelDropsAStalePacket) {
    Pair pair = connected_pair();
    // At most one datagram is held at a time. It is kept as a copy of the whole datagram, headers
    // included, so the replay carries its original sequence number.
    std::optional<std::string> held;
    std::string replay_in_place_of;
    pair.client().set_datagram_hook([&](std::string& datagram) {
        // The first datagram with a marked snapshot is stored and kept from the client. While it
        // is held, later ones pass, which is how snap-2 overtakes snap-1.
        if (!held && (holds(datagram, "snap-1") || holds(datagram, "snap-A"))) {
            held = datagram;
            return false;
        }
        // The hook can only alter or drop the datagram it is given, so a replay needs a carrier.
        // The filler's datagram is overwritten by the held one and the filler itself is lost,
        // which is why no filler appears in the expected list. Clearing both variables readies the
        // hook for the next round.
        if (held && !replay_in_place_of.empty() && holds(datagram, replay_in_place_of)) {
            datagram = *held;
            held.reset();
            replay_in_place_of.clear();
        }
        return true;
    });
    // The 50 ms of pumping after each send keeps the snapshots in separate datagrams. ENet may
    // pack several queued messages into one, and then holding or replacing it would affect more
    // than the marked message.
    auto snapshot = [&](const char* text) {
        ASSERT_TRUE(pair.server().send(2, NetTransport::SNAPSHOT_CHANNEL, text));
        pair.pump_for(0.05);
    };

    // A held-back packet replayed before anything newer is delivered: the replay works.
    snapshot("snap-A");
    // Named only after snap-A has been caught and before the filler is sent, so the filler's
    // datagram is the one that gets replaced.
    replay_in_place_of = "filler-1";
    snapshot("filler-1");
    // Held back, overtaken by a newer one, then replayed: too old, dropped.
    snapshot("snap-1");
    snapshot("snap-2");
    replay_in_place_of = "filler-2";
    snapshot("filler-2");
    // Shows that dropping a stale packet leaves the channel working for newer ones.
    snapshot("snap-3");

    // The first round proves that a replayed datagram can be delivered at all. The absence of
    // snap-1 is therefore due to snap-2 having arrived before it, not to the way the hook replays.
    EXPECT_EQ(Pair::texts(pair.at_client, NetTransport::SNAPSHOT_CHANNEL),
              (std::vector<std::string>{"snap-A", "snap-2", "snap-3"}));
    for (const NetEvent& e : Pair::packets(pair.at_client, NetTransport::SNAPSHOT_CHANNEL)) EXPECT_FALSE(e.reliable);
}

TEST(EnetTransport, LargeSnapshotStaysUnreliable) {
    Pair pair = connected_pair();
    // 3 KiB takes three datagrams; losing the one with the first snapshot's end
    // loses that snapshot whole, where reliable pieces would be sent again.
    std::string first(3 * 1024, 'a');
    // Overwrites the last ten bytes with a marker of ten characters, so the size stays at 3072 and
    // the marker travels in the final piece.
    first.replace(first.size() - 10, 10, "first-tail");
    std::string second(3 * 1024, 'b');
    bool dropped = false;
    pair.client().set_datagram_hook([&](std::string& datagram) {
        // Only the first match is lost. If the piece were sent again, the repeat would pass the
        // hook, the snapshot would complete, and the count below would be two.
        if (!dropped && holds(datagram, "first-tail")) {
            dropped = true;
            return false;
        }
        return true;
    });
    ASSERT_TRUE(pair.server().send(2, NetTransport::SNAPSHOT_CHANNEL, first));
    // Leaves a full second for any resend to happen before the second snapshot goes out.
    pair.pump_for(1.0);
    // Without this check, a marker split over two datagrams would go unnoticed and the test would
    // no longer exercise a loss.
    ASSERT_TRUE(dropped);
    ASSERT_TRUE(pair.server().send(2, NetTransport::SNAPSHOT_CHANNEL, second));
    ASSERT_TRUE(pair.pump_until([&] { return !Pair::packets(pair.at_client, 2).empty(); }));
    // Keeps polling after the expected snapshot, so that a late copy of the first would still be
    // caught by the exact count.
    pair.pump_for(0.3);

    const std::vector<NetEvent> got = Pair::packets(pair.at_client, NetTransport::SNAPSHOT_CHANNEL);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].data, second);
    EXPECT_FALSE(got[0].reliable);
}

TEST(EnetTransport, TheDispatcherSeesEachPacketAsItTravelled) {
    Pair pair = connected_pair();
    RpcTable table;
    // The entry accepts the call from a client, in mode 2, on channel 1 and sent unreliable. The
    // dispatcher below is put in mode 2, so of these conditions only channel and delivery are left
    // to decide the outcome.
    ASSERT_TRUE(table.add({4, "_input", RpcDirection::ClientToServer, RpcTable::modes({2}), 1, RpcDelivery::Unreliable,
                           ArgSchema({{"sequence", ArgType::Int, {}}})}));
    RpcDispatcher dispatcher(table, NetRole::Server);
    dispatcher.set_mode(2);
    std::vector<int> senders;
    dispatcher.on("_input", [&](int sender, const Value&) { senders.push_back(sender); });

    // The same bytes go out three times: unreliable on the input channel, reliable on the input
    // channel, and on the reliable channel. Only the way they travel differs, so any difference in
    // the result must come from what the transport reports about the arrival.
    const std::string call = WireCodec::encode(4, Value::array({1}));
    ASSERT_TRUE(pair.client().send(1, NetTransport::INPUT_CHANNEL, call));
    ASSERT_TRUE(pair.client().send_packet(1, NetTransport::INPUT_CHANNEL, call, true));
    ASSERT_TRUE(pair.client().send(1, NetTransport::RELIABLE_CHANNEL, call));
    ASSERT_TRUE(pair.pump_until([&] { return Pair::packets(pair.at_server, 1).size() == 2; }));
    ASSERT_TRUE(pair.pump_until([&] { return Pair::packets(pair.at_server, 0).size() == 1; }));

    std::vector<RpcDrop> drops;
    // The log also holds the Connected event, which is no packet and must not reach the
    // dispatcher.
    for (const NetEvent& event : pair.at_server) {
        if (event.type == NetEventType::Received) drops.push_back(dispatcher.receive(event));
    }
    // The second packet is on the right channel but has the wrong delivery, and that too counts as
    // WrongChannel.
    EXPECT_EQ(drops, (std::vector<RpcDrop>{RpcDrop::None, RpcDrop::WrongChannel, RpcDrop::WrongChannel}));
    // One entry means the two refused packets never ran the handler. The 2 is the transport's id
    // for the client, as the call itself names no sender.
    EXPECT_EQ(senders, (std::vector<int>{2}));
}

TEST(EnetTransport, PeerWithTooFewChannelsIsDroppedUnseen) {
    NetTransportResult made = EnetTransport::create_server(0, 16);
    ASSERT_EQ(made.error, NetError::OK);
    NetTransport& server = *made.transport;
    std::vector<NetEvent> events;
    // Drives the server and one scripted peer in turn for up to 5 s. The final call to done() lets
    // a condition met during the last pass still count as success.
    auto pump_both = [&](ScriptedClient& peer, const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            for (NetEvent& e : server.poll()) events.push_back(std::move(e));
            peer.pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };

    // Asks for a single channel. The server must end the connection without reporting either a
    // Connected or a Disconnected event, so code above the transport never learns of this peer.
    ScriptedClient narrow(server.port(), 1);
    ASSERT_TRUE(pump_both(narrow, [&] { return narrow.disconnected(); }));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(server.peers().empty());

    // The dropped peer took no id.
    ScriptedClient full(server.port(), 3);
    ASSERT_TRUE(pump_both(full, [&] { return !events.empty(); }));
    EXPECT_EQ(events[0].type, NetEventType::Connected);
    // The first client id is 2, so receiving it here shows that the refused peer did not use up a
    // number.
    EXPECT_EQ(events[0].peer, 2);
    EXPECT_EQ(full.channels(), 3);
}

TEST(EnetTransport, TheScriptedClientSendsWhatNoHonestClientWould) {
    NetTransportResult made = EnetTransport::create_server(0, 16);
    ASSERT_EQ(made.error, NetError::OK);
    NetTransport& server = *made.transport;
    ScriptedClient hostile(server.port());
    std::vector<NetEvent> events;
    const auto pump = [&] {
        for (NetEvent& e : server.poll()) events.push_back(std::move(e));
        hostile.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    // The server advances only when this test polls it, and the scripted client knows just its
    // port. The server's side of the handshake must therefore finish here, before the blocking
    // wait below. At 1 ms or more per pass, the limit is at least 5 s.
    for (int i = 0; i < 5000 && !server.is_connected(2); ++i) pump();
    ASSERT_TRUE(hostile.wait_connected());

    ASSERT_TRUE(server.send(2, 0, WireCodec::encode(3, Value::array({"refus"}))));
    // The server is not polled while the client waits, so the message has to be put on the wire
    // now.
    server.flush();
    ASSERT_TRUE(hostile.wait_received(1));
    EXPECT_EQ(hostile.numbers(), (std::vector<int64_t>{3}));
    EXPECT_EQ(hostile.received()[0].message->args, Value::array({"refus"}));

    // A number past the codec's range, a reliable call on the snapshot channel and bytes
    // that are no packet at all all arrive, for the dispatcher to refuse.
    ASSERT_TRUE(hostile.send_call(70'000, Value::array({1})));
    ASSERT_TRUE(hostile.send_call(1, Value::array({52}), NetTransport::SNAPSHOT_CHANNEL, true));
    ASSERT_TRUE(hostile.send_raw("\xC1"));
    // Counts over both channels, because arrival order is kept only within a channel. The checks
    // below then take each channel separately.
    for (int i = 0; i < 5000 && Pair::packets(events, 0).size() + Pair::packets(events, 2).size() < 3; ++i) pump();
    const std::vector<NetEvent> reliable = Pair::packets(events, 0);
    ASSERT_EQ(reliable.size(), 2u);
    // The bytes arrive exactly as sent although the codec rejects them: the transport carries
    // payloads without judging their content.
    EXPECT_EQ(reliable[0].data, ScriptedClient::encode_unchecked(70'000, Value::array({1})));
    EXPECT_FALSE(WireCodec::decode(reliable[0].data));
    EXPECT_EQ(reliable[1].data, "\xC1");
    const std::vector<NetEvent> snapshots = Pair::packets(events, 2);
    ASSERT_EQ(snapshots.size(), 1u);
    // The reliable flag reports how the packet was sent, not what is usual for its channel. The
    // dispatcher depends on that to refuse such a call.
    EXPECT_TRUE(snapshots[0].reliable);

    hostile.request_disconnect();
    // Both sides must see the end, so the loop keeps polling the server too. Reading events.back()
    // is valid because the log has held the Connected event since the handshake.
    for (int i = 0; i < 5000 && !(hostile.disconnected() && events.back().type == NetEventType::Disconnected); ++i) {
        pump();
    }
    EXPECT_TRUE(hostile.disconnected());
    EXPECT_EQ(events.back().type, NetEventType::Disconnected);
    EXPECT_EQ(events.back().peer, 2);
}

TEST(EnetTransport, ClientOfAnUnreachableServerFailsWithinItsTimeOut) {
    // Opening a server and closing it again yields a port that was free a moment ago and has no
    // listener. The number must be read before the close.
    NetTransportResult nobody = EnetTransport::create_server(0, 1);
    ASSERT_EQ(nobody.error, NetError::OK);
    const int port = nobody.transport->port();
    nobody.transport->close();

    NetTransportResult made = EnetTransport::create_client("127.0.0.1", port);
    // Creating the client succeeds even with nobody there. The failure can only show up later, as
    // an event from poll.
    ASSERT_EQ(made.error, NetError::OK);
    const auto start = std::chrono::steady_clock::now();
    std::vector<NetEvent> events;
    // If the limit of 10 s passes first, the log is still empty and the size check below fails, so
    // a client that never gives up cannot pass.
    while (events.empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        for (NetEvent& e : made.transport->poll()) events.push_back(std::move(e));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, NetEventType::ConnectFailed);
    // The failure is reported under the server's id, 1, even though no connection was ever made.
    EXPECT_EQ(events[0].peer, 1);
}

}  // namespace
