// What the in-memory network adds to the transport rules: nothing moves
// unless an end polls, so a session test decides every arrival.
#include "engine/net/memory_network.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/net_error.h"

namespace {

std::vector<NetEventType> types(const std::vector<NetEvent>& events) {
    std::vector<NetEventType> out;
    for (const NetEvent& e : events) out.push_back(e.type);
    return out;
}

TEST(MemoryNetwork, ArrivalsWaitForTheReceiversPoll) {
    MemoryNetwork network;
    NetTransportResult server = network.create_server(24980, 16);
    ASSERT_EQ(server.error, NetError::OK);
    NetTransportResult client = network.create_client("127.0.0.1", 24980);
    ASSERT_EQ(client.error, NetError::OK);

    // A server that is not polled is a silent one: the client waits for ever.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(client.transport->poll().empty());
    // The order of these two polls matters: the server's poll admits the client, and only then
    // does the client's own poll have a Connected event to return.
    EXPECT_EQ(types(server.transport->poll()), (std::vector<NetEventType>{NetEventType::Connected}));
    EXPECT_EQ(types(client.transport->poll()), (std::vector<NetEventType>{NetEventType::Connected}));

    // Sent but not flushed: nothing arrives; a flush, then the next poll, delivers.
    ASSERT_TRUE(client.transport->send(1, 0, "hello"));
    // The message stays with the sender until its flush, so even a polling receiver sees nothing
    // yet.
    EXPECT_TRUE(server.transport->poll().empty());
    client.transport->flush();
    const std::vector<NetEvent> got = server.transport->poll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].data, "hello");
    EXPECT_EQ(got[0].peer, 2);
}

TEST(MemoryNetwork, NobodyListeningFailsAtTheFirstPoll) {
    MemoryNetwork network;
    NetTransportResult client = network.create_client("10.0.0.7", 24980);
    // As on the wire, an absent server is not a creation error; it is reported by an event.
    ASSERT_EQ(client.error, NetError::OK);
    const std::vector<NetEvent> got = client.transport->poll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, NetEventType::ConnectFailed);
    EXPECT_EQ(got[0].peer, 1);
    // The failure is reported once. Later polls stay empty and do not repeat it.
    EXPECT_TRUE(client.transport->poll().empty());
}

TEST(MemoryNetwork, TheLossRuleTakesOnlyUnreliablePackets) {
    MemoryNetwork network;
    int asked = 0;
    // Returning true loses the packet. The rule sees it as the receiver would: the receiver is the
    // client and the packet's peer is 1, the server.
    network.set_loss([&](NetRole receiver, const NetEvent& packet) {
        ++asked;
        EXPECT_EQ(receiver, NetRole::Client);
        EXPECT_EQ(packet.peer, 1);
        return packet.data != "kept";
    });
    NetTransportResult server = network.create_server(0, 16);
    NetTransportResult client = network.create_client("127.0.0.1", server.transport->port());
    // Completes the connection, server first, and throws the events away. Otherwise the client's
    // Connected event would add an extra entry to the texts collected below.
    server.transport->poll();
    client.transport->poll();

    ASSERT_TRUE(server.transport->send(2, 0, "reliable"));
    ASSERT_TRUE(server.transport->send(2, 2, "lost"));
    ASSERT_TRUE(server.transport->send(2, 2, "kept"));
    server.transport->flush();
    std::vector<std::string> texts;
    for (const NetEvent& e : client.transport->poll()) texts.push_back(e.data);
    EXPECT_EQ(texts, (std::vector<std::string>{"reliable", "kept"}));
    // Three packets were sent but the rule was asked about two: the reliable one never came before
    // it.
    EXPECT_EQ(asked, 2);
}

TEST(MemoryNetwork, TransportsOutliveTheirNetworkAndEachOther) {
    std::unique_ptr<NetTransport> server;
    std::unique_ptr<NetTransport> client;
    {
        // The network is destroyed at the end of this block while both connected transports live
        // on, so whatever links them must not depend on it.
        MemoryNetwork network;
        server = network.create_server(0, 16).transport;
        client = network.create_client("127.0.0.1", server->port()).transport;
        server->poll();
        client->poll();
    }
    // Destroying the server without calling close still counts as leaving, and the client learns
    // of it at its next poll.
    server.reset();
    const std::vector<NetEvent> got = client->poll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, NetEventType::Disconnected);
}

}  // namespace
