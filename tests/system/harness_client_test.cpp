// A player's game in this process, with the real session on ENet, joins the
// real dedicated server: it harvests a tree, and a second client, scripted,
// sees its player in the snapshots and the tree's new row.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/prototype_game.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/input/input_map.h"
#include "engine/net/network_host.h"
#include "engine/net/wire_codec.h"
#include "engine/physics/physics_space.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/scene_tree.h"
#include "multiplayer/talvane_identity.h"
#include "multiplayer/talvane_network.h"
#include "multiplayer/talvane_save_folder.h"
#include "professions/prototype_progress.h"
#include "support/fake_hud.h"
#include "support/free_udp_port.h"
#include "support/scripted_client.h"
#include "support/server_launcher.h"
#include "support/temp_dir.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"
#include "world/talvane_day_cycle.h"
#include "world/talvane_world_context.h"

namespace {

const std::string SECRET(64, 'e');

// The game as a player runs it, on fake time but with the real transport:
// every step also waits a little real time, so the server across the
// loopback keeps pace.
struct PlayerGame {
    PlayerGame() : runner(tree, FakeClock()) {
        TalvaneWorldContext::current().reset();
        platform.user_arguments = {"--test-mode"};
        tree.services().platform = &platform;
        tree.services().network_host = &network;
        space.attach(tree);
        input.attach(tree);
        PrototypeGame::Parts parts;
        parts.make_hud = [this](PrototypeGame& owner) {
            hud = owner.emplace_child<FakeHud>();
            return hud;
        };
        parts.make_session = [this](PrototypeGame& owner) {
            session = owner.emplace_child<TalvaneNetwork>();
            session->identity_directory = data.file("identities");
            return session;
        };
        game = tree.root()->add_child(std::make_unique<PrototypeGame>(parts));
    }
    ~PlayerGame() {
        tree.root()->remove_child(game);
        input.detach();
        TalvaneDayCycle::reset_shared();
        TalvaneWorldContext::current().reset();
    }
    void step() {
        runner.run_frames(1, 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    template <typename Done>
    bool run_until(Done done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 200) && !done(); ++i) step();
        return done();
    }

    ScopedDataDir data;
    Platform platform = Platform::of_build();
    NetworkHost network;
    SceneTree tree;
    PhysicsSpace space;
    InputMap input;
    HeadlessRunner runner;
    PrototypeGame* game = nullptr;
    FakeHud* hud = nullptr;
    TalvaneNetwork* session = nullptr;
};

TEST(HarnessClient, HarvestsAgainstTheRealServerAndAnotherClientSeesIt) {
    PlayerGame player;
    // The same world on both sides: the first tree, and the account placed beside it.
    PrototypeResource* tree = nullptr;
    for (PrototypeResource* node : player.game->world->resources) {
        if (node->kind == PrototypeResource::Kind::TREE && tree == nullptr) tree = node;
    }
    ASSERT_NE(tree, nullptr);
    TempDir folder;
    PrototypeProgress account;
    account.player_position = tree->position() + Vec2{0, 24};
    ASSERT_EQ(account.save_to(TalvaneSaveFolder::account_path(folder.path(), TalvaneIdentity::account_key(SECRET))), 0);

    const int port = free_udp_port();
    ServerLauncher server(TALVANE_PROGRAM, {"--port=" + std::to_string(port), "--save-dir=" + folder.path()});
    ASSERT_TRUE(server.wait_for_line("TALVANE_SERVER_READY", 60.0)) << server.output();

    ASSERT_EQ(player.session->join_server("127.0.0.1", port, "Ana", SECRET), 0);
    ASSERT_TRUE(player.run_until([&] { return player.session->mode == SessionMode::CLIENT; }, 10.0))
        << server.output();
    EXPECT_EQ(player.hud->last_toast(), TalvaneNetwork::WELCOME);

    ScriptedClient watcher(port);
    ASSERT_TRUE(watcher.wait_connected(5.0));
    ASSERT_TRUE(watcher.send_call(1, Value::array({52, "Bea", std::string(64, 'f')})));
    ASSERT_TRUE(watcher.wait_received(1, 5.0));

    // Three strikes a gesture apart fell the tree.
    for (int strike = 0; strike < 3; ++strike) {
        const std::size_t toasts = player.hud->toasts.size();
        player.session->request_interaction(tree->net_id);
        player.run_until([&] { return player.hud->toasts.size() > toasts || player.hud->count("finish") > 0; }, 0.5);
        player.run_until([] { return false; }, 0.4);
        watcher.pump();
    }
    EXPECT_GT(player.game->progress->items.get("wood", 0), 0) << player.hud->last_toast();
    watcher.pump(0.5);
    bool saw_ana = false, saw_tree = false;
    for (const ScriptedClient::Received& packet : watcher.received()) {
        if (!packet.message) continue;
        if (packet.message->number == 9) {
            for (const Value& row : packet.message->args[1]) saw_ana = saw_ana || row[4] == "Ana";
        }
        if (packet.message->number == 8 && packet.message->args[0][0] == tree->net_id) saw_tree = true;
    }
    EXPECT_TRUE(saw_ana);
    EXPECT_TRUE(saw_tree);

    player.session->stop();
    ASSERT_EQ(files::write_atomic(folder.file("STOP"), ""), 0);
    EXPECT_EQ(server.wait_exit(20.0), 0);
}

}  // namespace

namespace {

TEST(HarnessClient, AServerThatNeverAnswersGivesTheConnectionTextBeforeTheWelcomeTimeOut) {
    PlayerGame player;
    const int port = free_udp_port();
    ASSERT_EQ(player.session->join_server("127.0.0.1", port, "Ana"), 0);
    // Steps no faster than real time, so the transport's own time-out
    // (about 7 s) is measured on the same clock as the 10 s one.
    for (int i = 0; i < 60 * 12 && player.session->is_active(); ++i) {
        player.runner.run_frames(1, 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(17));
    }
    EXPECT_FALSE(player.session->is_active());
    ASSERT_FALSE(player.hud->network_errors.empty());
    EXPECT_EQ(player.hud->network_errors.back(), TalvaneNetwork::UNREACHABLE);
}

}  // namespace
