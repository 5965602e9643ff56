// A client that sends the server's own calls to a listen server: the host
// runs the also-local calls for itself by direct call only, so none of them,
// nor any other server-to-client call, reaches the host's game from the wire.
#include <gtest/gtest.h>

#include "multiplayer/session_server.h"

namespace {

constexpr int PORT = 24980;

TEST(TalvaneNetworkWrongSide, AClientSendingServerCallsToAListenServerChangesNothingOfTheHost) {
    SessionScene scene({});
    scene.start();
    ASSERT_EQ(scene.session->start_server(PORT, "Hôte", "", false), 0);
    RawPeer peer(*scene.net, PORT);
    auto pump = [&](int count) {
        for (int i = 0; i < count; ++i) {
            scene.steps(1);
            peer.poll();
        }
    };
    pump(2);
    peer.hello("Intrus", std::string(64, 'e'));
    pump(3);
    ASSERT_EQ(peer.of("_welcome").size(), 1u);
    const int64_t intruder = peer.of("_welcome")[0][0].get<int64_t>();
    scene.hud->calls.clear();
    scene.hud->toasts.clear();
    const std::size_t received = peer.received.size();

    const struct {
        const char* call;
        Value args;
    } calls[] = {
        {"_combat_notice", Value::array({"Le groupe est dissous."})},
        {"_party_state", Value::array({Value::array({Value::array({1, "Hôte"}), Value::array({intruder, "Intrus"})})})},
        {"_party_invite", Value::array({intruder, "Intrus"})},
        {"_chat_message", Value::array({intruder, "Intrus", "bonjour"})},
        {"_welcome", Value::array({1, Value::array(), Value::object(), Value::array(), Value::array()})},
        {"_reject", Value::array({"Accès suspendu par la modération."})},
        {"_receipt", Value::array({1, "Cible inconnue.", Value::object()})},
        {"_storage_receipt", Value::array({1, "x", Value::object()})},
        {"_progress_push", Value::array({Value::object()})},
        {"_plot_state", Value::array({Value::object()})},
        {"_players", Value::array({999999, Value::array()})},
    };
    for (const auto& c : calls) ASSERT_TRUE(peer.send(c.call, c.args)) << c.call;
    pump(10);
    EXPECT_TRUE(scene.hud->toasts.empty()) << scene.hud->toasts.front();
    EXPECT_EQ(scene.hud->count("set_party"), 0);
    EXPECT_EQ(scene.session->own_id, 1);
    EXPECT_TRUE(scene.session->is_active());
    // Nor did the sender get an answer or lose its connection.
    for (std::size_t i = received; i < peer.received.size(); ++i) {
        EXPECT_EQ(peer.received[i].name, "_players") << peer.received[i].name;
    }
    EXPECT_FALSE(peer.disconnected);
}

}  // namespace
