/*
 * Hosts a game from a running scene whose local player takes part as peer 1, and checks crafting,
 * admission, shutdown and the STOP marker in that mode. Hosting starts the scene before the
 * server, then pump moves both sides: one scene step, then a poll of each raw client. Results are
 * read from the session's accounts, the calls recorded by the HUD, and the messages each client
 * received.
 */
#include <gtest/gtest.h>

#include "actors/player/prototype_player.h"
#include "multiplayer/session_server.h"
#include "professions/prototype_progress.h"

namespace {

constexpr int PORT = 24980;

// A player hosting: the host is peer 1 with an account of its own.
struct Hosting {
    Hosting() : scene({}) {
        scene.start();
        // gtest's ASSERT macros return from the enclosing function and so do not compile in a
        // constructor. A start that fails is reported here, but the test body still runs.
        EXPECT_EQ(scene.session->start_server(PORT, "Hôte", "", false), 0);
    }
    void pump(int count) {
        for (int i = 0; i < count; ++i) {
            scene.steps(1);
            for (auto& peer : peers) peer->poll();
        }
    }
    SessionScene scene;
    // Declared after scene, so destroyed before it: the peers are built on scene.net.
    std::vector<std::unique_ptr<RawPeer>> peers;
};

TEST(TalvaneNetworkListen, TheHostPlaysThroughItsOwnAccountAndItsReceiptIsShownAtOnce) {
    Hosting host;
    TalvaneNetwork& session = *host.scene.session;
    EXPECT_EQ(session.own_id, 1);
    ASSERT_TRUE(session.accounts.contains(1));
    EXPECT_EQ(*session.actor_map.find(1), host.scene.game->player);
    EXPECT_EQ(host.scene.hud->count("set_session:Hôte · 1 joueur(s):online"), 1);

    PrototypeResource* sawmill = nullptr;
    for (PrototypeResource* node : host.scene.game->world->resources) {
        if (node->kind == PrototypeResource::Kind::WORKBENCH) sawmill = node;
    }
    ASSERT_NE(sawmill, nullptr);
    host.scene.game->player->set_position(sawmill->position() + Vec2{10, 0});
    session.accounts.find(1)->progress->items.set("wood", 5);
    // Drops the calls made during start-up, so the single finish_request counted below can come
    // from this craft alone.
    host.scene.hud->calls.clear();
    host.scene.hud->inventory = true;  // the crafting panel is open
    const int64_t id = session.request_craft(sawmill->net_id, "planks", 1);
    EXPECT_EQ(id, 1);
    // Answered before the call returned: the panel has it, the record in use has the planks.
    ASSERT_EQ(host.scene.hud->count("finish_request:inventory:"), 1);
    EXPECT_EQ(host.scene.game->progress->items.get("planks", 0), 1);
}

TEST(TalvaneNetworkListen, AListenServerAdmitsFifteenClientsBesideItsHost) {
    Hosting host;
    for (int i = 0; i < 16; ++i) {
        host.peers.push_back(std::make_unique<RawPeer>(*host.scene.net, PORT));
        host.pump(2);
        // The secret is 60 letters plus four hex digits, 64 characters in all and different for
        // each client. The host already holds one of the sixteen accounts, so client i = 15 is the
        // one turned away.
        host.peers.back()->hello(fmt::format("P{}", i), std::string(60, 'c') + fmt::format("{:04x}", i));
        host.pump(2);
    }
    EXPECT_EQ(host.scene.session->accounts.size(), 16u);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(host.peers[static_cast<std::size_t>(i)]->of("_welcome").size(), 1u);
    ASSERT_EQ(host.peers.back()->of("_reject").size(), 1u);
    EXPECT_EQ(host.peers.back()->of("_reject")[0][0], TalvaneNetwork::REFUSED);
}

TEST(TalvaneNetworkListen, StoppingTheHostSavesEveryoneAndGivesSoloPlayBack) {
    Hosting host;
    host.peers.push_back(std::make_unique<RawPeer>(*host.scene.net, PORT));
    host.pump(2);
    host.peers.back()->hello("Bea", secret_of('b'));
    host.pump(2);
    host.scene.session->stop();
    // One more step and poll, so that the client gets to see the disconnection.
    host.pump(1);
    EXPECT_FALSE(host.scene.session->is_active());
    EXPECT_TRUE(host.peers.back()->disconnected);
    EXPECT_EQ(host.scene.hud->count("set_session:Solo local:local"), 1);
    EXPECT_TRUE(files::exists(files::join(host.scene.session->save_directory, "clock.json")));
}

}  // namespace

namespace {

TEST(TalvaneNetworkListen, AStopFileBesideAListenServerIsIgnored) {
    Hosting host;
    const std::string marker = files::join(host.scene.session->save_directory, "STOP");
    ASSERT_EQ(files::write_atomic(marker, ""), 0);
    host.pump(40);
    EXPECT_TRUE(host.scene.session->is_active());
    EXPECT_FALSE(host.scene.tree.quit_requested());
    EXPECT_TRUE(files::exists(marker));
}

}  // namespace
