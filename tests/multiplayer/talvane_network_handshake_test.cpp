/*
 * Exercises the session handshake from the client's side: raw peers connect to a dedicated server,
 * send a hello, and the tests read the answers from the messages each peer has received. Time
 * passes in pumped steps, sixty to the second, so a message is sent first, some steps are pumped,
 * and then the result is checked. Admission, refusal and the delayed disconnection are followed
 * this way, as is the rule that one secret means one account. The parameter checks for hosting and
 * joining run on a plain session scene instead, and the last test weighs an encoded welcome
 * against the transport's message cap.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "actors/player/prototype_player.h"
#include "engine/core/files.h"
#include "engine/net/net_error.h"
#include "multiplayer/session_server.h"
#include "multiplayer/talvane_identity.h"
#include "multiplayer/talvane_save_folder.h"
#include "world/prototype_world.h"

namespace {

using Dedicated = DedicatedServer;
constexpr int PORT = DedicatedServer::PORT;

TEST(TalvaneNetworkHandshake, AHelloIsWelcomedWithTheWholeSharedState) {
    Dedicated server;
    ASSERT_EQ(server.scene.session->mode, SessionMode::SERVER);
    RawPeer& ana = server.connect();
    ASSERT_TRUE(ana.connected);
    ana.hello("Ana", secret_of('a'));
    server.pump(3);
    const auto welcomes = ana.of("_welcome");
    ASSERT_EQ(welcomes.size(), 1u);
    // The welcome is read by position: 0 is the client's id, 1 the resources, 3 the players, 4 the
    // plots and 5 the enemies. Moving a field breaks these checks.
    const Value& welcome = welcomes[0];
    EXPECT_EQ(welcome[0], 2);  // the first client's id
    EXPECT_EQ(welcome[1].size(), server.scene.game->world->resources.size());
    EXPECT_EQ(welcome[3].size(), 1u);  // Ana's own row
    EXPECT_EQ(welcome[5].size(), server.scene.game->world->enemies.size());
    // The account file holds no secret, and is named by the secret's digest.
    const std::string key = TalvaneIdentity::account_key(secret_of('a'));
    const auto file = files::read_file(TalvaneSaveFolder::account_path(server.scene.session->save_directory, key), 1 << 20);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->find(secret_of('a')), std::string::npos);

    // A second hello from an admitted peer is ignored without an answer.
    ana.hello("Ana", secret_of('a'));
    server.pump(3);
    EXPECT_EQ(ana.of("_welcome").size(), 1u);
    EXPECT_TRUE(ana.of("_reject").empty());
}

TEST(TalvaneNetworkHandshake, RefusalsArriveBeforeTheDisconnection) {
    Dedicated server;
    // Version 52 is the accepted one. The first row is wrong in its version alone and gets its own
    // message; the other three spoil the profile or the secret and share one message that does not
    // say which field was at fault.
    const struct {
        const char* what;
        int64_t version;
        std::string profile;
        std::string secret;
        const char* message;
    } cases[] = {
        {"protocol 51", 51, "Ana", secret_of('a'), TalvaneNetwork::VERSION_REFUSED},
        {"a profile of 21 characters", 52, std::string(21, 'x'), secret_of('b'), TalvaneNetwork::REFUSED},
        {"a secret of 63 digits", 52, "Ana", std::string(63, 'c'), TalvaneNetwork::REFUSED},
        {"a profile of control characters", 52, "\x01\x02", secret_of('d'), TalvaneNetwork::REFUSED},
    };
    // The rows share one server, but each has a new peer and a different secret, so no row can be
    // refused as a repeated identity.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawPeer& peer = server.connect();
        peer.hello(c.profile, c.secret, c.version);
        server.pump(3);
        const auto rejects = peer.of("_reject");
        ASSERT_EQ(rejects.size(), 1u);
        EXPECT_EQ(rejects[0][0], c.message);
        EXPECT_FALSE(peer.disconnected);
        // Dropped 0.4 s after the refusal.
        server.pump(18);
        // 0.4 s is 24 steps. After 3 + 18 = 21 steps the peer must still be connected, and after
        // 31 it must be gone.
        EXPECT_FALSE(peer.disconnected);
        server.pump(10);
        EXPECT_TRUE(peer.disconnected);
        EXPECT_TRUE(peer.of("_welcome").empty());
    }
}

TEST(TalvaneNetworkHandshake, TheSameIdentityTwiceIsRefusedAndTheFirstStays) {
    Dedicated server;
    RawPeer& first = server.connect();
    first.hello("Ana", secret_of('a'));
    server.pump(3);
    RawPeer& second = server.connect();
    // The profile differs and only the secret repeats, so the refusal shows that the secret, not
    // the name, decides who a player is.
    second.hello("Ana bis", secret_of('a'));
    server.pump(3);
    ASSERT_EQ(second.of("_reject").size(), 1u);
    EXPECT_EQ(second.of("_reject")[0][0], TalvaneNetwork::REFUSED);
    EXPECT_EQ(server.scene.session->accounts.size(), 1u);
    EXPECT_FALSE(first.disconnected);
}

TEST(TalvaneNetworkHandshake, APeerThatNeverSaysHelloIsDroppedAfterEightSeconds) {
    Dedicated server;
    RawPeer& silent = server.connect();
    // 470 steps are about 7.8 s and the 20 that follow make 490, about 8.2 s, so the limit is
    // bracketed on both sides.
    server.pump(60 * 8 - 10);
    EXPECT_FALSE(silent.disconnected);
    server.pump(20);
    EXPECT_TRUE(silent.disconnected);
    // Its late hello finds nothing pending.
    EXPECT_TRUE(silent.of("_welcome").empty());
}

TEST(TalvaneNetworkHandshake, SixteenPlayersAreAdmittedOnADedicatedServer) {
    Dedicated server;
    for (int i = 0; i < 16; ++i) {
        RawPeer& peer = server.connect();
        // Sixty letters plus four hex digits give 64 digits, unique for each player: number 15
        // ends in 000f.
        peer.hello("P" + std::to_string(i), std::string(60, 'a') + fmt::format("{:04x}", i));
        server.pump(2);
    }
    server.pump(3);
    EXPECT_EQ(server.scene.session->accounts.size(), 16u);
    for (const auto& peer : server.peers) EXPECT_EQ(peer->of("_welcome").size(), 1u);
}

TEST(TalvaneNetworkHandshake, StartAndJoinParametersAreChecked) {
    SessionScene scene({});
    scene.start();
    TalvaneNetwork& session = *scene.session;
    const struct {
        const char* what;
        int64_t port;
        std::string address;
        std::string profile;
        int code;
    } joins[] = {
        {"port 1023", 1023, "127.0.0.1", "Ana", NetError::INVALID_PARAMETER},
        {"port 65536", 65536, "127.0.0.1", "Ana", NetError::INVALID_PARAMETER},
        {"an empty address", 24980, "  ", "Ana", NetError::INVALID_PARAMETER},
        {"an empty profile", 24980, "127.0.0.1", " ", NetError::INVALID_PARAMETER},
        {"port 1024", 1024, "127.0.0.1", "Ana", NetError::OK},
        {"port 65535", 65535, "LOCALHOST", "Ana", NetError::OK},
    };
    for (const auto& c : joins) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(session.join_server(c.address, c.port, c.profile), c.code);
        EXPECT_EQ(session.is_active(), c.code == NetError::OK);
        if (c.code == NetError::OK) {
            EXPECT_EQ(session.join_server(c.address, c.port, c.profile), NetError::ALREADY_IN_USE);
            EXPECT_EQ(session.start_server(24980, "Ana", "", false), NetError::ALREADY_IN_USE);
            // The session counts as active as soon as a join is accepted. Without this stop the
            // next valid row would get ALREADY_IN_USE instead of OK.
            session.stop();
        }
    }
    // "localhost" in capitals uses the identity of 127.0.0.1.
    EXPECT_EQ(session.identity_for("Ana", "127.0.0.1:65535"), session.own_secret);
    for (const int64_t port : {1023, 65536}) {
        EXPECT_EQ(session.start_server(port, "Ana", "", false), NetError::INVALID_PARAMETER);
        EXPECT_FALSE(session.is_active());
    }
}

}  // namespace

namespace {

TEST(TalvaneNetworkHandshake, ANewcomersPlotReachesTheOthersAndItsWelcomeComesFirst) {
    Dedicated server;
    server.join("Ana", secret_of('a'));
    server.join("Bea", secret_of('b'));
    RawPeer& ana = *server.peers[0];
    RawPeer& bea = *server.peers[1];
    EXPECT_EQ(bea.received.front().name, "_welcome");
    const auto plots = ana.of("_plot_state");
    ASSERT_EQ(plots.size(), 1u);
    EXPECT_EQ(plots[0][0]["owner_label"], "Bea");
    // Bea already has the existing plots from her welcome, so no separate plot message is due to
    // her.
    EXPECT_TRUE(bea.of("_plot_state").empty());
}

}  // namespace

#include "save/save_test_records.h"

namespace {

TEST(TalvaneNetworkHandshake, AWelcomeWithSixteenBuiltPlotsStaysUnderHalfTheMessageCap) {
    // Fifteen offline owners of built plots; the newcomer brings the sixteenth.
    Dedicated server([](const std::string& folder) {
        for (int slot = 0; slot < 15; ++slot) {
            PrototypeProgress owner = save_test::built_record();
            owner.plot.slot = slot;
            // A failed ASSERT here leaves only the lambda, not the test; the count of sixteen
            // plots below would then fail.
            ASSERT_EQ(owner.save_to(TalvaneSaveFolder::account_path(folder, fmt::format("owner-{:02d}", slot))), 0);
        }
    });
    ASSERT_NE(server.join("Ana", secret_of('a')), 0);
    const Value welcome = server.peers.front()->of("_welcome").front();
    EXPECT_EQ(welcome[4].size(), 16u);
    const std::size_t bytes = WireCodec::encode(2, welcome).size();
    ::testing::Test::RecordProperty("welcome_bytes", std::to_string(bytes));
    EXPECT_LT(bytes, NetTransport::MAX_MESSAGE_BYTES / 2);
}

}  // namespace
