// The housing view follows the record in use: the own plot at start-up and
// after a restart, nothing of solo play during a session, the own plot back
// afterwards, and the floor on view on every pass.
#include <vector>

#include <gtest/gtest.h>

#include "actors/player/prototype_player.h"
#include "client/prototype_game.h"
#include "game_scene.h"
#include "housing/talvane_housing.h"
#include "professions/prototype_progress.h"
#include "world/prototype_world.h"

namespace {

std::vector<int> known_slots(const TalvaneHousing& housing) {
    std::vector<int> slots;
    for (const auto& [slot, plot] : housing.plots) slots.push_back(slot);
    return slots;
}

TEST(PrototypeGameHousing, ShowsThePlotOfTheRecordInUse) {
    GameScene scene({});
    PrototypeGame* game = scene.start();
    TalvaneHousing& housing = *game->world->housing;
    EXPECT_EQ(known_slots(housing), (std::vector<int>{1}));
    EXPECT_EQ(housing.own_slot, 1);
    EXPECT_EQ(housing.plot(1)->owner_label, "Votre parcelle");

    // A restart forgets every other plot.
    TalvanePlot other;
    other.slot = 5;
    housing.configure(other);
    game->_reset_progress();
    EXPECT_EQ(known_slots(housing), (std::vector<int>{1}));
    EXPECT_EQ(housing.own_slot, 1);

    // In a session the plots are the session's to send; the record sets the own slot.
    scene.session->mode = FakeSession::Mode::client;
    game->begin_network();
    EXPECT_TRUE(housing.plots.empty());
    EXPECT_EQ(housing.own_slot, -1);
    Value sent = PrototypeProgress().to_data();
    sent["plot"]["slot"] = 3;
    ASSERT_TRUE(game->apply_network_progress(sent));
    EXPECT_EQ(housing.own_slot, 3);
    EXPECT_TRUE(housing.plots.empty());
    // Refused data leaves the own slot too.
    sent["version"] = 3;
    sent["plot"]["slot"] = 4;
    EXPECT_FALSE(game->apply_network_progress(sent));
    EXPECT_EQ(housing.own_slot, 3);

    scene.session->mode = FakeSession::Mode::solo;
    game->end_network();
    EXPECT_EQ(known_slots(housing), (std::vector<int>{1}));
    EXPECT_EQ(housing.own_slot, 1);
}

TEST(PrototypeGameHousing, ViewFollowsThePlayersFloor) {
    GameScene scene({"--test-mode"});
    PrototypeGame* game = scene.start();
    game->player->set_elevation(2, 1);
    game->sync_elevation_view();
    EXPECT_EQ(game->world->housing->view_level, 2);
    game->player->set_elevation(0, -1);
    game->sync_elevation_view();
    EXPECT_EQ(game->world->housing->view_level, 0);
}

}  // namespace
