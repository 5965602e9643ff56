#include <gtest/gtest.h>

#include "combat/talvane_enemy.h"
#include "multiplayer/session_server.h"

namespace {

Value vec(double x, double y) { return Value::array({x, y}); }

TEST(TalvaneNetworkReplication, SnapshotsComeTwentyTimesASecondWithTheEnemiesInView) {
    DedicatedServer server;
    const int ana = server.join("Ana", secret_of('a'));
    RawPeer& peer = *server.peers.front();
    PrototypePlayer* actor = *server.session().actor_map.find(ana);
    actor->set_position({2000, 2000});
    TalvaneEnemy* near = server.world().enemies[0];
    TalvaneEnemy* edge = server.world().enemies[1];
    near->set_position({2000 + 699, 2000});
    edge->set_position({2000, 2000 + 700});
    const std::size_t before = peer.of("_players").size();
    server.pump(60);
    const auto snapshots = peer.of("_players");
    EXPECT_EQ(snapshots.size() - before, 20u);
    // Sequences rise; the enemy at 699 px is sent, the one at 700 px is not.
    EXPECT_GT(snapshots.back()[0].get<int64_t>(), snapshots.front()[0].get<int64_t>());
    bool near_sent = false, edge_sent = false;
    for (const Value& row : snapshots.back()[2]) {
        near_sent = near_sent || row[0] == near->net_id;
        edge_sent = edge_sent || row[0] == edge->net_id;
    }
    EXPECT_TRUE(near_sent);
    EXPECT_FALSE(edge_sent);
    EXPECT_GE(snapshots.back()[3].get<double>(), 0.0);  // the day clock
}

TEST(TalvaneNetworkReplication, InputDrivesTheActorWithinItsSequenceAndRateRules) {
    DedicatedServer server;
    const int ana = server.join("Ana", secret_of('a'));
    RawPeer& peer = *server.peers.front();
    PrototypePlayer* actor = *server.session().actor_map.find(ana);
    const auto input = [&](int64_t sequence, Value direction) {
        peer.send("_input_command", Value::array({sequence, direction, false}));
    };
    // Sequence 0 is above the -1 of admission; length 3 moves as length 1.
    input(0, vec(3, 0));
    server.pump(1);
    EXPECT_EQ(actor->command_direction, Vec2(1, 0));
    // A repeated sequence is dropped.
    input(0, vec(0, 1));
    server.pump(1);
    EXPECT_EQ(actor->command_direction, Vec2(1, 0));
    input(1, vec(0, 0.5));
    server.pump(1);
    EXPECT_EQ(actor->command_direction, Vec2(0, 0.5));
    // Silent for more than 0.35 s: the actor stops.
    server.pump(20);
    EXPECT_EQ(actor->command_direction, Vec2(0, 0.5));
    server.pump(2);
    EXPECT_EQ(actor->command_direction, Vec2());

    // In a fresh window, 90 inputs are taken and the 91st is not.
    server.pump(60);
    for (int64_t sequence = 2; sequence < 2 + 90; ++sequence) input(sequence, vec(0, 1));
    input(92, vec(-1, 0));
    server.pump(1);
    EXPECT_EQ(actor->command_direction, Vec2(0, 1));
    EXPECT_EQ(server.session().accounts.find(ana)->sequence, 91);
}

TEST(TalvaneNetworkReplication, ADodgeWaitsForItsCoolDownAndOthersSeeIt) {
    DedicatedServer server;
    const int ana = server.join("Ana", secret_of('a'));
    server.join("Bea", secret_of('b'));
    RawPeer& ana_peer = *server.peers[0];
    RawPeer& bea_peer = *server.peers[1];
    const auto dodge = [&](int64_t sequence) {
        ana_peer.send("_dodge_command", Value::array({sequence, vec(1, 0)}));
        server.pump(1);
    };
    const auto effects = [](const RawPeer& peer) {
        int count = 0;
        for (const Value& effect : peer.of("_action_effect")) count += effect[2] == "dodge" ? 1 : 0;
        return count;
    };
    dodge(1);
    EXPECT_EQ(effects(bea_peer), 1);
    const double first = server.session().accounts.find(ana)->last_dodge;
    server.pump(29);  // 0.5 s after it
    dodge(2);
    EXPECT_EQ(effects(bea_peer), 1);
    server.pump(23);  // 0.9 s after the first
    dodge(3);
    EXPECT_EQ(effects(bea_peer), 2);
    EXPECT_NEAR(server.session().accounts.find(ana)->last_dodge - first, 0.9, 1e-6);
    // The dodger is not told of its own dodge.
    EXPECT_EQ(effects(ana_peer), 0);
}

}  // namespace
