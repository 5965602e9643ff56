// The rules every transport keeps, run over ENet on loopback and over the
// in-memory network alike, so that a session tested in memory meets the
// same peer ids, limits and event order on the wire.
#include "engine/net/net_transport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/enet_network.h"
#include "engine/net/memory_network.h"
#include "engine/net/net_error.h"

namespace {

// One end of a test connection and everything it has seen.
struct End {
    std::unique_ptr<NetTransport> transport;
    std::vector<NetEvent> seen;

    void pump() {
        // server() and client() only record a failed creation and carry on, so an end may hold no
        // transport. Skipping it lets the test report the failure instead of crashing here.
        if (!transport) return;
        for (NetEvent& event : transport->poll()) seen.push_back(std::move(event));
    }
    // Counts over the whole log, so a test can demand exactly one event and notice a duplicate
    // that arrives later.
    int count(NetEventType type, int peer) const {
        int n = 0;
        for (const NetEvent& event : seen) n += event.type == type && event.peer == peer ? 1 : 0;
        return n;
    }
    std::vector<std::string> packets() const {
        std::vector<std::string> out;
        for (const NetEvent& event : seen) {
            if (event.type == NetEventType::Received) out.push_back(event.data);
        }
        return out;
    }
    // Event kinds and peers in order, packets shown by their size.
    std::vector<std::string> story() const {
        std::vector<std::string> out;
        for (const NetEvent& event : seen) {
            switch (event.type) {
                case NetEventType::Connected: out.push_back("connected " + std::to_string(event.peer)); break;
                case NetEventType::Disconnected: out.push_back("disconnected " + std::to_string(event.peer)); break;
                case NetEventType::ConnectFailed: out.push_back("failed"); break;
                case NetEventType::Received: out.push_back("packet " + std::to_string(event.data.size())); break;
            }
        }
        return out;
    }
};

enum class Kind { Memory, Enet };

// Each test runs once per Kind with a fresh fixture, so peer ids start from 2 every time and no
// state carries over between runs.
class NetTransportContract : public ::testing::TestWithParam<Kind> {
protected:
    NetTransportFactory& factory() {
        // Both networks are built for every test and this picks the one under test. Tests go
        // through the factory only, which keeps their bodies the same for both.
        if (GetParam() == Kind::Memory) return _memory;
        return _enet;
    }

    // Port 0 asks for any free port, so tests do not collide over a fixed one; client() reads the
    // real number back from the transport.
    End server(int max_peers = NetTransport::MAX_PEERS) {
        NetTransportResult made = factory().create_server(0, max_peers);
        EXPECT_EQ(made.error, NetError::OK);
        return End{std::move(made.transport), {}};
    }
    End client(const End& server) {
        NetTransportResult made = factory().create_client("127.0.0.1", server.transport->port());
        EXPECT_EQ(made.error, NetError::OK);
        return End{std::move(made.transport), {}};
    }

    // Polls every end until `done` holds or 5 s pass; the memory network
    // needs a pass or two, loopback ENet a few milliseconds.
    bool pump_until(std::initializer_list<End*> ends, const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            for (End* end : ends) end->pump();
            // Loopback datagrams need real time to travel, so ENet passes pause. In memory
            // everything moves during the polls, and sleeping would only slow the test.
            if (GetParam() == Kind::Enet) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Polls every end for a while, for what must not come.
    void settle(std::initializer_list<End*> ends) {
        // About 300 ms or more over ENet and three bare passes in memory. This bounds how late an
        // unwanted event may come and still be caught.
        const int passes = GetParam() == Kind::Enet ? 300 : 3;
        for (int i = 0; i < passes; ++i) {
            for (End* end : ends) end->pump();
            if (GetParam() == Kind::Enet) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // expected_id is the server's name for this client; the client always knows the server as
    // SERVER_PEER. Both sides must have reported the connection, because either may see it a pass
    // before the other.
    bool connect(End& server, End& client, int expected_id) {
        return pump_until({&server, &client}, [&] {
            return server.count(NetEventType::Connected, expected_id) == 1 &&
                   client.count(NetEventType::Connected, NetTransport::SERVER_PEER) == 1;
        });
    }

private:
    MemoryNetwork _memory;
    EnetNetwork _enet;
};

TEST_P(NetTransportContract, ServerIsOneAndClientIdsCountFromTwoNeverReused) {
    End host = server();
    End first = client(host);
    // Each client is connected fully before the next is created, which fixes who gets which id.
    // Started together, the two could be admitted in either order.
    ASSERT_TRUE(connect(host, first, 2));
    End second = client(host);
    ASSERT_TRUE(connect(host, second, 3));
    EXPECT_EQ(host.transport->peers(), (std::vector<int>{2, 3}));
    EXPECT_EQ(first.transport->peers(), (std::vector<int>{1}));

    // The first client leaves and comes back: a new id, never its old one.
    first.transport->close();
    // Only the host is polled: close alone has to tell the server, with no further help from the
    // closed end.
    ASSERT_TRUE(pump_until({&host}, [&] { return host.count(NetEventType::Disconnected, 2) == 1; }));
    End again = client(host);
    ASSERT_TRUE(connect(host, again, 4));
    EXPECT_EQ(host.transport->peers(), (std::vector<int>{3, 4}));
    // Id 2 stays dead after its owner returns as 4, so a message meant for the old connection
    // cannot reach the new one.
    EXPECT_FALSE(host.transport->send(2, 0, "x"));

    // A packet carries the sender's id as the receiver knows it.
    ASSERT_TRUE(again.transport->send(1, 0, "from four"));
    ASSERT_TRUE(host.transport->send(3, 0, "to three"));
    ASSERT_TRUE(pump_until({&host, &second, &again}, [&] { return !host.packets().empty() && !second.packets().empty(); }));
    // The same connection has a different name at each end: the host sees this sender as 4, while
    // the second client sees the host as 1.
    EXPECT_EQ(host.seen.back().peer, 4);
    EXPECT_EQ(second.seen.back().peer, 1);
    EXPECT_EQ(second.seen.back().data, "to three");
}

TEST_P(NetTransportContract, DisconnectLaterDeliversWhatWasQueuedAndNowDropsIt) {
    End host = server();
    End later = client(host);
    ASSERT_TRUE(connect(host, later, 2));
    End now = client(host);
    ASSERT_TRUE(connect(host, now, 3));

    // The lengths 1, 2 and 3 let story() show both which packets came and in what order. Nothing
    // is pumped before the disconnects, so all six sends are still queued when they are called.
    for (const char* text : {"a", "bb", "ccc"}) {
        ASSERT_TRUE(host.transport->send(2, 0, text));
        ASSERT_TRUE(host.transport->send(3, 0, text));
    }
    host.transport->disconnect_later(2);
    host.transport->disconnect_now(3);
    // The peer stops counting as connected at once, and new sends to it fail, although its queued
    // packets are still to be delivered and its Disconnected event comes later.
    EXPECT_FALSE(host.transport->is_connected(2));
    EXPECT_FALSE(host.transport->send(2, 0, "too late"));
    ASSERT_TRUE(pump_until({&host, &later, &now}, [&] {
        return later.count(NetEventType::Disconnected, 1) == 1 && now.count(NetEventType::Disconnected, 1) == 1 &&
               host.count(NetEventType::Disconnected, 2) == 1 && host.count(NetEventType::Disconnected, 3) == 1;
    }));
    EXPECT_EQ(later.story(),
              (std::vector<std::string>{"connected 1", "packet 1", "packet 2", "packet 3", "disconnected 1"}));
    EXPECT_EQ(now.story(), (std::vector<std::string>{"connected 1", "disconnected 1"}));
    // The end that asked for the disconnect also gets an event for it. The extra passes check that
    // it gets exactly one per peer, with no second from a late answer or timeout.
    settle({&host, &later, &now});
    EXPECT_EQ(host.count(NetEventType::Disconnected, 2), 1);
    EXPECT_EQ(host.count(NetEventType::Disconnected, 3), 1);
    EXPECT_TRUE(host.transport->peers().empty());
}

TEST_P(NetTransportContract, ClosingTellsEveryPeerAndFreesThePort) {
    End host = server();
    End a = client(host);
    ASSERT_TRUE(connect(host, a, 2));
    // Read while the transport is open, since the port is needed again after the close.
    const int port = host.transport->port();
    // The port is held by a live server, so creation fails with the system's own error code and no
    // transport is returned.
    NetTransportResult taken = factory().create_server(port, 4);
    EXPECT_EQ(taken.error, EADDRINUSE);
    EXPECT_EQ(taken.transport, nullptr);

    host.transport->close();
    EXPECT_FALSE(host.transport->is_open());
    EXPECT_FALSE(host.transport->send(2, 0, "x"));
    // The host is not polled here, so its close must have sent the notice itself.
    ASSERT_TRUE(pump_until({&a}, [&] { return a.count(NetEventType::Disconnected, 1) == 1; }));
    host.pump();
    // The closing side gets no Disconnected events for the peers it dropped, so a caller must do
    // its own clean-up after close.
    EXPECT_EQ(host.count(NetEventType::Disconnected, 2), 0);

    NetTransportResult reopened = factory().create_server(port, 4);
    EXPECT_EQ(reopened.error, NetError::OK);
}

TEST_P(NetTransportContract, SizeLimitsHoldAtBothEnds) {
    End host = server();
    End guest = client(host);
    ASSERT_TRUE(connect(host, guest, 2));

    // Clients take messages up to the cap; the server sends them by raising
    // its own incoming limit for that send only.
    const std::string large(100 * 1024, 'w');
    ASSERT_TRUE(host.transport->send(2, 0, large));
    // Exactly the limit is still accepted; the limit is inclusive.
    const std::string limit(NetTransport::SERVER_INCOMING_BYTES, 'k');
    ASSERT_TRUE(guest.transport->send(1, 0, limit));
    ASSERT_TRUE(pump_until({&host, &guest}, [&] { return !guest.packets().empty() && !host.packets().empty(); }));
    EXPECT_EQ(guest.packets().front(), large);
    EXPECT_EQ(host.packets().front(), limit);

    // Above 16 KiB a client's message never reaches the server.
    guest.transport->send(1, 0, std::string(17 * 1024, 'x'));
    settle({&host, &guest});
    // The count is still one, from the message of exactly the limit. The result of the oversized
    // send is left unchecked, since the rule is only that the server never receives it.
    EXPECT_EQ(host.packets().size(), 1u);

    // These four are refused by send itself, before anything is queued: one byte over the cap, an
    // empty message, channel 3 where the valid ones are 0 to 2, and an id that nobody holds.
    EXPECT_FALSE(host.transport->send(2, 0, std::string(NetTransport::MAX_MESSAGE_BYTES + 1, 'z')));
    EXPECT_FALSE(host.transport->send(2, 0, ""));
    EXPECT_FALSE(host.transport->send(2, 3, "no such channel"));
    EXPECT_FALSE(host.transport->send(9, 0, "no such peer"));
}

TEST_P(NetTransportContract, BadParametersAndAFullServer) {
    // A host name is refused where a numeric address is accepted. Port 0 is valid only for a
    // server, where it means any free port, and 65536 is one past the largest port number.
    EXPECT_EQ(factory().create_client("localhost", 24980).error, NetError::INVALID_PARAMETER);
    EXPECT_EQ(factory().create_client("127.0.0.1", 0).error, NetError::INVALID_PARAMETER);
    EXPECT_EQ(factory().create_server(65536, 16).error, NetError::INVALID_PARAMETER);

    End host = server(1);
    End admitted = client(host);
    ASSERT_TRUE(connect(host, admitted, 2));
    if (GetParam() == Kind::Enet) return;  // ENet lets the refused client time out (7 s), shown in memory
    End refused = client(host);
    // With room for one peer, the second client is told by an event, as with an absent server, and
    // the admitted one keeps its place.
    ASSERT_TRUE(pump_until({&host, &refused}, [&] { return refused.count(NetEventType::ConnectFailed, 1) == 1; }));
    EXPECT_EQ(host.transport->peers(), (std::vector<int>{2}));
}

// The lambda names the two runs, so a failure reads as, for example,
// NetTransportContract.SizeLimitsHoldAtBothEnds/Memory and not by index.
INSTANTIATE_TEST_SUITE_P(Transports, NetTransportContract, ::testing::Values(Kind::Memory, Kind::Enet),
                         [](const auto& info) { return info.param == Kind::Memory ? "Memory" : "Enet"; });

}  // namespace
