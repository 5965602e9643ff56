#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "engine/core/files.h"
#include "multiplayer/session_server.h"
#include "multiplayer/talvane_identity.h"
#include "multiplayer/talvane_save_folder.h"
#include "professions/prototype_progress.h"
#include "world/talvane_island.h"

namespace {

using Kind = PrototypeResource::Kind;

// A server with Ana admitted beside the sawmill, her bag full of wood.
struct Workshop {
    Workshop() {
        ana = server.join("Ana", secret_of('a'));
        EXPECT_EQ(ana, 2);
        sawmill = static_cast<int64_t>(server.first(Kind::WORKBENCH).net_id);
        server.beside(ana, server.first(Kind::WORKBENCH));
        progress().items.set("wood", 50);
    }
    PrototypeProgress& progress() { return *server.session().accounts.find(ana)->progress; }
    RawPeer& peer() { return *server.peers.front(); }
    void craft(int64_t request_id) {
        peer().send("_action_command", Value::array({request_id, sawmill, "planks", 1}));
    }
    int64_t planks() { return progress().items.get("planks", 0); }

    DedicatedServer server;
    int ana = 0;
    int64_t sawmill = -1;
};

TEST(TalvaneNetworkRequests, EachAcceptedIdRunsOnceAndAReplayCarriesThePresentProgress) {
    std::mt19937 random(2026);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Workshop shop;
        int64_t last = 0;
        std::deque<int64_t> cached;
        int64_t executed = 0;
        std::size_t receipts = 0;
        for (int i = 0; i < 40; ++i) {
            int64_t id = last + 1;
            switch (random() % 5) {
                case 0: id = last + 1; break;
                case 1: id = cached.empty() ? last + 1 : cached[random() % cached.size()]; break;  // repeated
                case 2: id = last > 1 ? last - 1 : last; break;                                  // lower
                case 3: id = last + 1000; break;
                case 4: id = last + 1001; break;
            }
            const bool replay = std::find(cached.begin(), cached.end(), id) != cached.end();
            const bool fresh = !replay && id > last && id <= last + 1000;
            shop.craft(id);
            // Past the gesture's cool-down and well inside the rate window.
            shop.server.pump(21);
            const auto answers = shop.peer().of("_receipt");
            if (fresh) {
                last = id;
                ++executed;
                cached.push_back(id);
                if (cached.size() > 32) cached.pop_front();
            }
            if (fresh || replay) ++receipts;
            ASSERT_EQ(answers.size(), receipts) << "id " << id;
            ASSERT_EQ(shop.planks(), executed);
            if (fresh || replay) {
                // Every receipt carries the progress as the server holds it now.
                EXPECT_EQ(answers.back()[0], id);
                EXPECT_EQ(answers.back()[2], shop.progress().to_data());
            }
        }
    }
}

TEST(TalvaneNetworkRequests, TheRateWindowAndTheAnswerCacheHaveTheirBounds) {
    Workshop shop;
    shop.server.pump(120);
    // Thirteen in one step: twelve answered (the gesture's cool-down refuses
    // all but the first), the thirteenth dropped.
    for (int64_t id = 1; id <= 13; ++id) shop.craft(id);
    shop.server.pump(2);
    EXPECT_EQ(shop.peer().of("_receipt").size(), 12u);
    EXPECT_EQ(shop.planks(), 1);
    // The window opened with the first of them: one step short of 1 s later
    // it still refuses, at exactly 1 s it opens again.
    shop.server.pump(57);
    shop.craft(14);
    shop.server.pump(1);
    EXPECT_EQ(shop.peer().of("_receipt").size(), 12u);
    shop.craft(15);
    shop.server.pump(1);
    EXPECT_EQ(shop.peer().of("_receipt").size(), 13u);

    // 33 answers later the oldest is gone: its id is then simply too low.
    for (int64_t id = 16; id < 16 + 33; ++id) {
        shop.craft(id);
        shop.server.pump(21);
    }
    const std::size_t before = shop.peer().of("_receipt").size();
    shop.craft(16);
    shop.server.pump(2);
    EXPECT_EQ(shop.peer().of("_receipt").size(), before);
    shop.craft(17);
    shop.server.pump(2);
    EXPECT_EQ(shop.peer().of("_receipt").size(), before + 1);
}

TEST(TalvaneNetworkRequests, AnInteractionIsCheckedInItsOrder) {
    Workshop shop;
    PrototypePlayer* actor = *shop.server.session().actor_map.find(shop.ana);
    const int64_t count = static_cast<int64_t>(shop.server.world().resources.size());
    PrototypeResource& tree = shop.server.first(Kind::TREE);
    const auto answer = [&](int64_t id, int64_t node) {
        shop.peer().send("_action_command", Value::array({id, node}));
        shop.server.pump(2);
        return shop.peer().of("_receipt").back()[1].get<std::string>();
    };
    // Upstairs, the floor is judged before the target.
    actor->set_elevation(1, 1);
    EXPECT_EQ(answer(1, count), TalvaneNetwork::WRONG_FLOOR);
    actor->set_elevation(0, -1);
    EXPECT_EQ(answer(2, count), TalvaneNetwork::UNKNOWN_TARGET);
    EXPECT_EQ(answer(3, -1), TalvaneNetwork::UNKNOWN_TARGET);
    shop.server.beside(shop.ana, tree, 39.0);  // exactly at reach is served
    EXPECT_NE(answer(4, tree.net_id), TalvaneNetwork::TOO_FAR);
    EXPECT_EQ(answer(5, tree.net_id), TalvaneNetwork::GESTURE_WAIT);
    shop.server.pump(20);
    shop.server.beside(shop.ana, tree, 39.5);
    EXPECT_EQ(answer(6, tree.net_id), TalvaneNetwork::TOO_FAR);
    shop.server.beside(shop.ana, tree, 10.0);
    tree.regrow_remaining = 5.0;
    tree.hits = 3;
    EXPECT_EQ(answer(7, tree.net_id), TalvaneNetwork::HARVESTED);
}

TEST(TalvaneNetworkRequests, AFellingWhoseSaveFailsStandsTheTreeAgainEverywhere) {
    DedicatedServer server;
    const int ana = server.join("Ana", secret_of('a'));
    server.join("Bea", secret_of('b'));
    PrototypeResource& tree = server.first(Kind::TREE);
    server.beside(ana, tree);
    RawPeer& ana_peer = *server.peers[0];
    RawPeer& bea_peer = *server.peers[1];
    const std::string key = TalvaneIdentity::account_key(secret_of('a'));
    const std::string path = TalvaneSaveFolder::account_path(server.session().save_directory, key);
    // Every save of Ana's account fails from now on.
    ASSERT_EQ(files::make_dirs(path + ".tmp"), 0);
    const int64_t wood = server.session().accounts.find(ana)->progress->items.get("wood", 0);

    for (int64_t id = 1; id <= 2; ++id) {
        ana_peer.send("_action_command", Value::array({id, tree.net_id}));
        server.pump(21);
    }
    // Strikes that do not fell write nothing, so they succeed and reach everyone.
    EXPECT_EQ(tree.hits, 2);
    EXPECT_EQ(ana_peer.of("_receipt").back()[1].get<std::string>().find("Sauvegarde"), std::string::npos);
    EXPECT_EQ(bea_peer.of("_resource_state").size(), 2u);
    EXPECT_EQ(bea_peer.of("_action_effect").size(), 2u);
    EXPECT_EQ(ana_peer.of("_action_effect").size(), 2u);

    ana_peer.send("_action_command", Value::array({3, tree.net_id}));
    server.pump(3);
    EXPECT_EQ(ana_peer.of("_receipt").back()[1], TalvaneNetwork::ACTION_SAVE_FAILED);
    EXPECT_EQ(tree.hits, 2);
    EXPECT_TRUE(tree.available());
    EXPECT_EQ(server.session().accounts.find(ana)->progress->items.get("wood", 0), wood);
    // Bea saw it fall and stand again, with its two earlier hits.
    const auto rows = bea_peer.of("_resource_state");
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows.back()[0], tree.network_state());
    EXPECT_EQ(rows.back()[0][1], 2);
}

}  // namespace

namespace {

TEST(TalvaneNetworkRequests, ADiscoveryIsRecordedWithinSixHundredSixteenPixels) {
    const int slot = TalvaneIsland::COUNT;  // the first wild island
    const struct {
        double distance;
        bool recorded;
    } cases[] = {{616.0, true}, {617.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        DedicatedServer server;
        const int ana = server.join("Ana", secret_of('a'));
        // Where the island lies once the server's world has placed the wild islands.
        const Vec2 centre = TalvaneIsland::rect(slot).center();
        PrototypePlayer* actor = *server.session().actor_map.find(ana);
        actor->set_position(centre + Vec2{c.distance, 0});
        server.peers.front()->send("_discover_command", Value::array({slot}));
        server.pump(2);
        const PrototypeProgress& progress = *server.session().accounts.find(ana)->progress;
        EXPECT_EQ(progress.discovered.size(), c.recorded ? 1u : 0u);
        // Nothing is answered either way.
        EXPECT_TRUE(server.peers.front()->of("_receipt").empty());
    }
}

}  // namespace
