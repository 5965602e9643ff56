// The player's actions in the village: reach, the online road, save and undo.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/prototype_game.h"
#include "commerce/talvane_board.h"
#include "commerce/talvane_commission.h"
#include "handler_scene.h"
#include "housing/talvane_garden.h"
#include "housing/talvane_plot.h"
#include "professions/talvane_runes.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"
#include "world/talvane_breach.h"
#include "world/talvane_crypt.h"
#include "world/talvane_farm.h"
#include "world/talvane_npc.h"
#include "world/talvane_rune_pedestal.h"

namespace {

using Mode = FakeSession::Mode;
using namespace std::string_literals;

// The usual answer when the session cannot send a request; the two build rows expect a shorter
// text of their own.
const std::string CONNECTING = "Connexion en cours. Patientez.";

// Gives the index of the first world resource that has a station id, in the form request_craft
// expects, or -1 when there is none.
int64_t station_index(const PrototypeGame& game) {
    for (size_t index = 0; index < game.world->resources.size(); ++index) {
        if (!game.world->resources[index]->station_id().empty()) return static_cast<int64_t>(index);
    }
    return -1;
}

// Needs a world with at least one station, because an index of -1 would fall outside resources.
Vec2 station_point(const PrototypeGame& game) {
    return game.world->resources[static_cast<size_t>(station_index(game))]->position();
}

// One action with the point it is measured from. The point is a function because several of them,
// such as the vendor's position, are read from the running game.
struct ReachRow {
    const char* name;
    std::function<Vec2(PrototypeGame&)> point;
    // Greatest distance from the point at which the action is still served, the limit itself
    // included.
    double limit;
    std::function<void(PrototypeGame&)> act;
    std::string too_far;
    // Answer given when the player is within the limit but on an upper floor.
    std::string upstairs;
};

// Lists the actions that depend on standing near something. The station is the one row with a
// separate upstairs answer; the others treat a player upstairs as too far away.
std::vector<ReachRow> reach_rows() {
    const std::string near_villager = TalvaneCommission::TOO_FAR;
    const std::string near_rune = "Approchez-vous de la rune.";
    const std::string near_board = TalvaneBoard::TOO_FAR;
    const std::string near_market = "Approchez-vous de l'étal de la marchande.";
    const std::string near_cell = "Approchez-vous de la case du potager.";
    const std::string near_station = "Approchez-vous de l'atelier.";
    return {
        {"delivery", [](PrototypeGame& g) { return g.commission_npc("vendor")->position(); }, 28.0,
         [](PrototypeGame& g) { g.request_deliver("vendor"); }, near_villager, near_villager},
        {"rune", [](PrototypeGame&) { return TalvaneRunes::PEDESTALS()[2]; }, 24.0,
         [](PrototypeGame& g) { g.request_rune(2); }, near_rune, near_rune},
        {"board", [](PrototypeGame&) { return TalvaneBoard::POINT(); }, 34.0,
         [](PrototypeGame& g) { g.request_board(); }, near_board, near_board},
        {"eggs", [](PrototypeGame& g) { return TalvaneFarm::point("eggs", g.progress.get()); }, 26.0,
         [](PrototypeGame& g) { g.request_farm("eggs"); }, "Approchez-vous.", "Approchez-vous."},
        {"cow",
         [](PrototypeGame& g) { return TalvaneFarm::point(TalvaneFarm::SOURCES()[1], g.progress.get()); },
         42.0, [](PrototypeGame& g) { g.request_farm(TalvaneFarm::SOURCES()[1]); }, "Approchez-vous.",
         "Approchez-vous."},
        {"market", [](PrototypeGame& g) { return g.world->market_point; }, 52.0,
         [](PrototypeGame& g) { g.request_trade("buy", "carrot_seeds", 1); }, near_market, near_market},
        {"garden",
         [](PrototypeGame&) {
             return TalvanePlot::garden_cell_center(1, {2, 1});
         },
         39.0,
         [](PrototypeGame& g) {
             g.request_garden(1, {2, 1}, "carrot");
         },
         near_cell, near_cell},
        {"station", [](PrototypeGame& g) { return station_point(g); }, 39.0,
         [](PrototypeGame& g) {
             // Clears the gesture cooldown, since the row acts three times and a craft still
             // running would answer in place of the reach check.
             g.interaction_cooldown = 0.0;
             g.request_craft(station_index(g), "planks", 1);
         },
         near_station, "Rejoignez l'atelier au RDC pour fabriquer."},
    };
}

// Tries each action at three places: exactly at its limit, half a unit beyond, and at the limit
// but upstairs. For the delivery, 28 units are served and 28.5 are refused.
TEST(PrototypeGameHandlers, ReachIsServedExactlyAtItsLimit) {
    HandlerScene scene({"--test-mode"});
    PrototypeGame& game = *scene.game;
    // Gives the garden row seeds to plant when it is within reach.
    game.progress->items.set("carrot_seeds", 3);
    for (const ReachRow& row : reach_rows()) {
        SCOPED_TRACE(row.name);
        const Vec2 point = row.point(game);
        // Without this, an answer left by the previous row could pass for this row's own.
        scene.forget_answers();
        scene.stand(point + Vec2{row.limit, 0});
        row.act(game);
        // Silence would also differ from too_far, so the next check means something only once an
        // answer is known to exist.
        EXPECT_FALSE(scene.last_answer().empty());
        EXPECT_NE(scene.last_answer(), row.too_far);

        scene.stand(point + Vec2{row.limit + 0.5, 0});
        row.act(game);
        EXPECT_EQ(scene.last_answer(), row.too_far);

        scene.stand(point + Vec2{row.limit, 0}, 1, 1);
        row.act(game);
        EXPECT_EQ(scene.last_answer(), row.upstairs);
    }
}

// Online, a delivery out of reach is refused on the spot and never gets to the session; within
// reach it is forwarded and nothing is said yet.
TEST(PrototypeGameHandlers, ReachIsCheckedBeforeForwarding) {
    HandlerScene scene({"--test-mode"});
    PrototypeGame& game = *scene.game;
    scene.session->mode = Mode::client;
    const Vec2 villager = game.commission_npc("vendor")->position();

    // Half a unit past the 28 that a delivery allows.
    scene.stand(villager + Vec2{28.5, 0});
    game.request_deliver("vendor");
    EXPECT_EQ(scene.hud->last_toast(), TalvaneCommission::TOO_FAR);
    EXPECT_TRUE(scene.session->calls.empty());

    // A station index past the world's nodes is refused online too.
    game.request_craft(static_cast<int64_t>(game.world->resources.size()), "planks", 1);
    EXPECT_EQ(scene.hud->last_finished(), "Approchez un atelier pour fabriquer.");
    EXPECT_TRUE(scene.session->calls.empty());

    // Drops the two refusals above, so that an empty toast list at the end shows the sent request
    // stayed silent.
    scene.forget_answers();
    scene.stand(villager + Vec2{28, 0});
    game.request_deliver("vendor");
    EXPECT_EQ(scene.session->calls, (std::vector<std::string>{"request_deliver:vendor"}));
    // Sent: the receipt answers later.
    EXPECT_TRUE(scene.hud->toasts.empty());
}

// One action and the request it must turn into online. The call is compared as a prefix, so a row
// may leave out a part it cannot know beforehand.
struct OnlineRow {
    const char* name;
    std::function<void(HandlerScene&)> act;
    std::string call;
    // Where the unsendable request is answered ("toast", a panel, or "" for
    // nowhere) and with what.
    std::string sink;
    // Expected message, joined to the sink with a colon; unused when the sink is empty.
    std::string text;
};

// Runs each action twice in client mode, first with a session that cannot send and then with one
// that can. The first run must answer in the row's sink, the second must stay silent, and neither
// may change the local progress.
TEST(PrototypeGameHandlers, OnlineEveryActionBecomesTheSessionsRequest) {
    const std::vector<OnlineRow> rows{
        {"delivery",
         [](HandlerScene& s) {
             // Stands next to the vendor because reach is checked before a delivery is forwarded;
             // from farther off no call would be logged.
             s.stand(s.game->commission_npc("vendor")->position());
             s.game->request_deliver("vendor");
         },
         "request_deliver:vendor", "toast", CONNECTING},
        {"rune",
         [](HandlerScene& s) {
             s.stand(TalvaneRunes::PEDESTALS()[1]);
             s.game->request_rune(1);
         },
         "request_rune:1", "toast", CONNECTING},
        {"board",
         [](HandlerScene& s) {
             s.stand(TalvaneBoard::POINT());
             s.game->request_board();
         },
         "request_board", "toast", CONNECTING},
        {"farm",
         [](HandlerScene& s) {
             s.stand(TalvaneFarm::point("eggs", s.game->progress.get()));
             s.game->request_farm("eggs");
         },
         "request_farm:eggs", "toast", CONNECTING},
        // Another player's garden is the server's to refuse.
        {"garden",
         [](HandlerScene& s) {
             s.game->request_garden(2, {1, 1}, "carrot");
         },
         "request_garden:2:1,1:carrot", "toast", CONNECTING},
        {"crypt", [](HandlerScene& s) { s.game->request_crypt("enter"); }, "request_crypt:enter", "toast",
         CONNECTING},
        {"trade", [](HandlerScene& s) { s.game->request_trade("sell", "wood", 3); },
         "request_trade:sell:wood:3", "finish_request:shop", CONNECTING},
        {"craft", [](HandlerScene& s) { s.game->request_craft(station_index(*s.game), "planks", 2); },
         "request_craft", "finish_request:inventory", CONNECTING},
        {"gift",
         [](HandlerScene& s) {
             // The recipient is not an argument of request_gift: it is read from this field and
             // comes first in the request, as in request_gift:5:coins:4.
             s.game->gift_recipient = 5;
             s.game->request_gift("coins", 4);
         },
         "request_gift:5:coins:4", "finish_request:gift", PrototypeGame::GIFT_ONLINE_ONLY},
        {"storage",
         [](HandlerScene& s) {
             // The open chest supplies the place of the request. request_storage receives just the
             // operation, item and amount, and 1:1:3,4 comes from chest_at.
             s.hud->chest = true;
             s.hud->chest_at = {1, 1, {3, 4}};
             s.game->request_storage("deposit", "wood", 2);
         },
         "request_storage:1:1:3,4:deposit:wood:2:0", "finish_request:storage", CONNECTING},
        {"build",
         [](HandlerScene& s) {
             s.game->request_build("place", 4, {3, 4}, "chest", 1, 9, 1);
         },
         "request_build:place:4:3,4:chest:1:9:1", "toast", "Connexion en cours."},
        {"build batch",
         [](HandlerScene& s) {
             s.game->request_build_batch("remove", 4, Value::array({Value::array({1, 2, 0})}), "", 9);
         },
         "request_build_batch:remove:4:[[1,2,0]]::9:0", "toast", "Connexion en cours."},
        // The climb carries the stair's destination, and says nothing when unsent.
        {"climb",
         [](HandlerScene& s) {
             s.game->request_climb(1, {0, 0}, 2, 2, 1);
         },
         "request_climb:1:0,0:2:2:1", "", ""},
        {"home",
         [](HandlerScene& s) {
             s.game->request_home("bind", 1, 1, {4, 2}, 3);
         },
         "request_home:bind:1:1:4,2:3", "toast", CONNECTING},
    };
    for (const OnlineRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new scene for each row keeps a chosen recipient or an open chest from reaching the
        // next one.
        HandlerScene scene({"--test-mode"});
        scene.session->mode = Mode::client;
        // Minus one stands for a request that could not be sent.
        scene.session->request_result = -1;
        const Value before = scene.game->progress->to_data();
        scene.forget_answers();
        row.act(scene);
        // Stops the row here when the count is wrong, since front() on an empty list would be
        // invalid.
        ASSERT_EQ(scene.session->calls.size(), 1u);
        // rfind with position 0 matches at the start alone, which makes it a prefix test. The
        // craft row names just request_craft, because its station index depends on the world.
        EXPECT_EQ(scene.session->calls.front().rfind(row.call, 0), 0u) << scene.session->calls.front();
        // The HUD logs other calls too; toasts and finished requests are the ones that count as
        // answers to the player.
        std::vector<std::string> answers;
        for (const std::string& call : scene.hud->calls) {
            if (call.rfind("toast:", 0) == 0 || call.rfind("finish_request:", 0) == 0)
                answers.push_back(call);
        }
        if (row.sink.empty()) {
            EXPECT_TRUE(answers.empty());
        } else {
            // For the trade row this is "finish_request:shop:" followed by the connecting text,
            // and nothing besides it.
            EXPECT_EQ(answers, (std::vector<std::string>{row.sink + ":" + row.text}));
        }
        // Sent, nothing is answered now; the progress is the server's.
        scene.forget_answers();
        // A result that is not negative counts as sent.
        scene.session->request_result = 7;
        row.act(scene);
        for (const std::string& call : scene.hud->calls) {
            EXPECT_NE(call.rfind("toast:", 0), 0u) << call;
            EXPECT_NE(call.rfind("finish_request:", 0), 0u) << call;
        }
        // Compares with the snapshot taken before both runs, so a change made locally in either
        // one would show.
        EXPECT_EQ(scene.game->progress->to_data(), before);
    }
}

// In solo play the gift panel is answered without asking the session, so the single call logged at
// the end comes from the online attempt. Its -1 is the recipient when nobody has been chosen.
TEST(PrototypeGameHandlers, GiftsAreOnlineOnly) {
    HandlerScene scene({"--test-mode"});
    scene.forget_answers();
    scene.game->request_gift("coins", 2);
    EXPECT_EQ(scene.hud->calls, (std::vector<std::string>{std::string("finish_request:gift:") +
                                                          PrototypeGame::GIFT_ONLINE_ONLY}));
    // Online with no one chosen the session refuses to send it.
    scene.session->mode = Mode::client;
    scene.game->request_gift("coins", 2);
    EXPECT_EQ(scene.hud->last_finished(), PrototypeGame::GIFT_ONLINE_ONLY);
    EXPECT_EQ(scene.session->calls, (std::vector<std::string>{"request_gift:-1:coins:2"}));
}

TEST(PrototypeGameHandlers, CraftsWaitForTheGesture) {
    HandlerScene scene({"--test-mode"});
    PrototypeGame& game = *scene.game;
    game.progress->items.set("wood", 10);
    scene.stand(station_point(game));
    // Starts with no gesture running, so that the first craft is accepted and sets the 0.32 s
    // cooldown itself.
    game.interaction_cooldown = 0.0;
    game.request_craft(station_index(game), "planks", 1);
    EXPECT_DOUBLE_EQ(game.interaction_cooldown, 0.32);
    // No frame has run since the first craft, so its whole cooldown is still left and this one is
    // refused.
    game.request_craft(station_index(game), "planks", 1);
    EXPECT_EQ(scene.hud->last_finished(), "Attendez la fin du geste.");
}

TEST(PrototypeGameHandlers, FailedSavesRollTheRecordBack) {
    // Each row holds a name, a setup, the action whose save fails, the expected message and a
    // check to run afterwards; {} means no further check.
    expect_rollbacks({
        {"trade", [](HandlerScene& s) { s.stand(s.game->world->market_point); },
         [](HandlerScene& s) { s.game->request_trade("buy", "carrot_seeds", 2); },
         "Sauvegarde impossible : échange annulé.",
         // The trade did happen before it was undone, so it still sounds.
         [](HandlerScene& s) { EXPECT_EQ(s.sounds, (std::vector<std::string>{"transfer"})); }},
        {"eggs",
         [](HandlerScene& s) { s.stand(TalvaneFarm::point("eggs", s.game->progress.get())); },
         [](HandlerScene& s) { s.game->request_farm("eggs"); },
         "Sauvegarde impossible : récolte annulée.",
         {}},
        {"garden",
         [](HandlerScene& s) {
             // The seeds belong to the setup, so they are part of the record that the undone
             // planting must return to.
             s.game->progress->items.set("carrot_seeds", 2);
             s.stand(TalvanePlot::garden_cell_center(1, {2, 1}));
         },
         [](HandlerScene& s) {
             s.game->request_garden(1, {2, 1}, "carrot");
         },
         "Sauvegarde impossible : potager inchangé.",
         {}},
        {"rune claim",
         [](HandlerScene& s) {
             const std::array<int64_t, 4> order = TalvaneRunes::order(TalvaneGarden::now());
             // Presses the first three runes beforehand and leaves the player at the fourth. The
             // action under the failing save is then the one press that completes the order and
             // claims the reward.
             for (size_t step = 0; step < 3; ++step) {
                 s.stand(TalvaneRunes::PEDESTALS()[static_cast<size_t>(order[step])]);
                 s.game->request_rune(order[step]);
             }
             s.stand(TalvaneRunes::PEDESTALS()[static_cast<size_t>(order[3])]);
         },
         [](HandlerScene& s) { s.game->request_rune(TalvaneRunes::order(TalvaneGarden::now())[3]); },
         "Sauvegarde impossible : cachette refermée.",
         {}},
        {"crypt entrance", [](HandlerScene& s) { s.stand(TalvaneCrypt::ENTRANCE()); },
         [](HandlerScene& s) { s.game->request_crypt("enter"); }, "Sauvegarde impossible.",
         [](HandlerScene& s) { EXPECT_EQ(s.game->player->position(), TalvaneCrypt::ENTRANCE()); }},
        // Leaving resets the crypt, and that stays although the move is undone.
        {"crypt exit",
         [](HandlerScene& s) {
             // Set so that the reset on leaving can be seen: the check below expects it false
             // again.
             s.game->world->crypt.lever = true;
             s.stand(TalvaneCrypt::center(TalvaneCrypt::EXIT()));
         },
         [](HandlerScene& s) { s.game->request_crypt("leave"); }, "Sauvegarde impossible.",
         [](HandlerScene& s) {
             EXPECT_FALSE(s.game->world->crypt.lever);
             // The player is back at the exit tile, although the lever stays reset.
             EXPECT_EQ(s.game->player->position(), TalvaneCrypt::center(TalvaneCrypt::EXIT()));
         }},
    });
}

// Follows one delivery through the coins, the sound, the vendor's mark and the file on disk. The
// scene is started without --test-mode because the saved record is read back at the end.
TEST(PrototypeGameHandlers, DeliveryThanksClearsTheMarkAndSaves) {
    HandlerScene scene;
    PrototypeGame& game = *scene.game;
    PrototypeProgress& record = *game.progress;
    // Gives the record some past play, with which the vendor's commission is expected to be open
    // after the refresh.
    record.harvested_total = 6;
    record.crafted_total = 4;
    record.mined_total = 3;
    record.smelted_total = 1;
    record.plot.house = PlotHouse{"cabane", {2, 3}};
    const int64_t now = TalvaneGarden::now();
    // The offer depends on the giver and the time and may be missing, so it is asserted before
    // use.
    const std::optional<TalvaneCommission::Offer> offer = TalvaneCommission::offer("vendor", now);
    ASSERT_TRUE(offer);
    // Puts exactly the requested amount in the bag.
    record.items.set(offer->item, offer->amount);
    TalvaneNpc* vendor = game.commission_npc("vendor");
    // The record was edited directly, so the mark over the vendor has to be brought up to date by
    // hand before it is checked.
    game._refresh_commissions();
    EXPECT_TRUE(vendor->commission_open);

    // Set beforehand so that the delivery has something to clear.
    vendor->asked = true;
    scene.stand(vendor->position());
    const int64_t coins = record.coins;
    // Limits the sound and the single update_objective call checked below to the delivery itself.
    scene.forget_answers();
    game.request_deliver("vendor");
    EXPECT_EQ(record.coins, coins + offer->reward);
    EXPECT_EQ(scene.sounds, (std::vector<std::string>{"success"}));
    EXPECT_FALSE(vendor->asked);
    EXPECT_FALSE(vendor->commission_open);
    EXPECT_EQ(scene.hud->count("update_objective"), 1);
    // Loads the file into a fresh record, which proves that the coins reached the disk and not
    // just the memory.
    PrototypeProgress stored;
    ASSERT_TRUE(stored.load_from(game.save_path()));
    EXPECT_EQ(stored.coins, record.coins);
    // An unknown giver has no villager to deliver to.
    EXPECT_EQ(game.commission_npc("nobody"), nullptr);
}

TEST(PrototypeGameHandlers, AnotherPlayersGardenIsPrivateInSoloPlay) {
    HandlerScene scene({"--test-mode"});
    // Stands on the cell itself, so distance cannot be the reason for the refusal. Online the same
    // kind of request is forwarded for the server to judge.
    scene.stand(TalvanePlot::garden_cell_center(2, {0, 0}));
    scene.game->request_garden(2, {0, 0}, "carrot");
    EXPECT_EQ(scene.hud->last_toast(), "Potager privé.");
}

// Sealing pays once per cycle, but closing the breach and moving the player out do not depend on
// the payment.
TEST(PrototypeGameHandlers, SealingABreachWhoseRewardWasTakenStillMovesOut) {
    HandlerScene scene;
    PrototypeGame& game = *scene.game;
    // The cycle number times PERIOD gives the start of the cycle around that moment; WARN + 10
    // then moves ten seconds past the warning.
    const double unix = static_cast<double>(TalvaneBreach::cycle(1'800'000'000.0) * TalvaneBreach::PERIOD +
                                            TalvaneBreach::WARN + 10);
    // The clock has to be set before the request, so that the breach state and the game agree on
    // the current cycle.
    scene.runner.clock().set_unix_time(unix);
    const int64_t cycle = TalvaneBreach::cycle(unix);
    game.world->breach = BreachState{cycle, false};
    ASSERT_EQ(game.world->breach_guards_alive(), 0);
    game.progress->imprints.push_back("revelation");
    // Marks this cycle's reward as already taken, which is why the coins must stay the same below.
    game.progress->breach_claimed = cycle;
    const int64_t coins = game.progress->coins;
    scene.stand(TalvaneBreach::core());
    game.request_crypt("seal");
    EXPECT_TRUE(game.world->breach.sealed);
    EXPECT_EQ(scene.hud->last_toast(), "Révélation : la brèche se referme dans un souffle violet ! "s);
    EXPECT_EQ(game.progress->coins, coins);
    EXPECT_EQ(game.player->position(), TalvaneBreach::outside(cycle));
    PrototypeProgress stored;
    ASSERT_TRUE(stored.load_from(game.save_path()));
    // The position outside is in the file, so the move was made before the record was written.
    EXPECT_EQ(stored.player_position, TalvaneBreach::outside(cycle));
}

TEST(PrototypeGameRunes, PressedInTheClueOrderOpenTheCache) {
    HandlerScene scene({"--test-mode"});
    PrototypeGame& game = *scene.game;
    // Pins the clock before the order is read, since the order changes with the period.
    scene.runner.clock().set_unix_time(1'800'000'000.0);
    const int64_t now = TalvaneGarden::now();
    const std::array<int64_t, 4> order = TalvaneRunes::order(now);
    // Walks to the pedestal before pressing, because a rune out of reach is refused.
    auto press = [&](int64_t index) {
        scene.stand(TalvaneRunes::PEDESTALS()[static_cast<size_t>(index)]);
        game.request_rune(index);
    };
    const int64_t coins = game.progress->coins;
    scene.forget_answers();
    // Three correct presses each report their progress, 1 to 3, and pay nothing; the fourth opens
    // the cache.
    for (size_t step = 0; step < 3; ++step) press(order[step]);
    EXPECT_EQ(scene.hud->toasts, (std::vector<std::string>{TalvaneRunes::feedback(order[0], "progress", 1),
                                                           TalvaneRunes::feedback(order[1], "progress", 2),
                                                           TalvaneRunes::feedback(order[2], "progress", 3)}));
    press(order[3]);
    EXPECT_EQ(scene.sounds, (std::vector<std::string>{"select", "select", "select", "success"}));
    EXPECT_EQ(game.progress->coins, coins + TalvaneRunes::REWARD_COINS);
    // The finished sequence is emptied while the pedestals stay lit, so the light cannot be taken
    // as a sign of a sequence under way.
    EXPECT_TRUE(game.rune_sequence.empty());
    for (TalvaneRunePedestal* pedestal : game.world->rune_pedestals) EXPECT_TRUE(pedestal->lit());

    // A wrong press darkens them all.
    scene.forget_answers();
    press(order[0]);
    // The third rune pressed where the second is due: the sequence is lost and all lights go out.
    press(order[2]);
    EXPECT_EQ(scene.sounds, (std::vector<std::string>{"select", "error"}));
    EXPECT_TRUE(game.rune_sequence.empty());
    for (TalvaneRunePedestal* pedestal : game.world->rune_pedestals) EXPECT_FALSE(pedestal->lit());

    // A sequence begun before a period boundary starts over after it.
    const int64_t next = (TalvaneRunes::period(now) + 1) * TalvaneCommission::PERIOD;
    // One second before the boundary, so this press still belongs to the old period and leaves one
    // rune in the sequence.
    scene.runner.clock().set_unix_time(static_cast<double>(next - 1));
    press(TalvaneRunes::order(next - 1)[0]);
    scene.runner.clock().set_unix_time(static_cast<double>(next));
    press(TalvaneRunes::order(next)[0]);
    // Holds one rune, not two: the press from the old period was dropped before the new one was
    // added.
    EXPECT_EQ(game.rune_sequence, (std::vector<int64_t>{TalvaneRunes::order(next)[0]}));
    EXPECT_EQ(game.rune_period, TalvaneRunes::period(next));
}

// With --test-mode, actions still change the game in memory: the seeds are bought and the player
// enters the crypt. No save file appears.
TEST(PrototypeGameHandlers, SavingOffWritesNothing) {
    HandlerScene scene({"--test-mode"});
    PrototypeGame& game = *scene.game;
    const Vec2 place = game.progress->player_position;
    scene.stand(game.world->market_point);
    game.request_trade("buy", "carrot_seeds", 1);
    EXPECT_EQ(game.progress->items.get("carrot_seeds"), 1);
    scene.stand(TalvaneCrypt::ENTRANCE());
    game.request_crypt("enter");
    EXPECT_EQ(game.player->position(), TalvaneCrypt::center(TalvaneCrypt::ARRIVAL()));
    // The recorded position keeps its old value although the player has moved, since with saving
    // off the move is not written into the record.
    EXPECT_EQ(game.progress->player_position, place);
    EXPECT_FALSE(files::exists(game.save_path()));
}

}  // namespace
