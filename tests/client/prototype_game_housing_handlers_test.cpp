// The player's actions on the own plot: chests, building, the workbench, stairs, the home bed.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/prototype_game.h"
#include "data/talvane_catalog.h"
#include "handler_scene.h"
#include "housing/talvane_home.h"
#include "housing/talvane_houses.h"
#include "housing/talvane_housing.h"
#include "housing/talvane_plot.h"
#include "housing/talvane_storage.h"
#include "world/prototype_world.h"

namespace {

// Calls the game's request methods directly on a furnished plot and checks what comes back.
// furnish builds the shared starting state, stand places the player where the rule under test
// applies, and one request follows. Results are read in three places: the HUD's recorded messages,
// the progress record in memory, and the save file loaded into a fresh PrototypeProgress. Accepted
// actions change the record and are on disk as soon as the request returns, while refused ones
// leave position, revision or file as they were. The last test makes the same kinds of request
// with a save that fails and expects the earlier state back.
constexpr int SLOT = 1;
const Vec2i CHEST{3, 4};
const Vec2i BED{6, 2};
const Vec2i TORCH{-2, 5};

// Cells are 16 units wide, so the added 8 gives the middle. CHEST {3, 4} lands at (56, 72) from
// the level's origin; negative cells work too, TORCH {-2, 5} giving (-24, 88).
Vec2 cell_centre(int level, Vec2i cell) {
    return TalvanePlot::level_origin(SLOT, level) + cell.to_vec2() * 16.0 + Vec2{8, 8};
}

// The own plot of slot 1 with a cabin of two floors: a chest and a bed in
// the room below, stacked stairs on both floors, and a lamp outdoors.
void furnish(HandlerScene& scene) {
    PrototypeProgress& record = *scene.game->progress;
    TalvanePlot& plot = record.plot;
    plot.house = PlotHouse{"cabane", {2, 3}};
    plot.floors = 2;
    // The index into furniture is the level: 0 is outdoors, 1 the room below, 2 the floor above.
    // The key repeats the kind and the cell as "kind:x,y", so it has to agree with the piece and
    // with constants such as CHEST and BED.
    plot.furniture[1].set("chest:3,4", FurniturePiece{"chest", 0});
    plot.furniture[1].set("bed:6,2", FurniturePiece{"bed", 0});
    plot.furniture[1].set("stairs:5,4", FurniturePiece{"stairs", 0});
    plot.furniture[2].set("stairs:5,4", FurniturePiece{"stairs", 0});
    plot.furniture[0].set("torch:-2,5", FurniturePiece{"torch", 0});
    // The chest starts with an empty container of its own, stored under a key made from level and
    // cell. The contents live in the record's containers, apart from the furniture piece.
    record.containers.set(TalvaneStorage::key(1, CHEST), {});
    record.items.set("planks", 30);
    scene.game->world->housing->own_slot = SLOT;
    // Comes last so that the housing view receives the finished plot. A test that changes the plot
    // afterwards and needs the view to know, as the blocked landing does, has to call configure
    // again.
    scene.game->world->housing->configure(plot);
}

// A storage request names no chest. The open panel's chest_at supplies slot, level and cell, so
// the flag, the address and a player standing one cell below the chest are set together.
void open_chest(HandlerScene& scene) {
    scene.hud->chest = true;
    scene.hud->chest_at = {SLOT, 1, CHEST};
    scene.stand(cell_centre(1, CHEST) + Vec2{0, 16}, 1, SLOT);
}

TEST(PrototypeGameStorage, ChestTransfersWhileThePanelShows) {
    HandlerScene scene;
    furnish(scene);
    PrototypeGame& game = *scene.game;
    open_chest(scene);
    scene.hud->chest = false;
    // Empties the recorded HUD calls, so the check below sees only what the request with the
    // hidden panel causes: no message at all, and all 30 planks still in the bag.
    scene.forget_answers();
    game.request_storage("deposit", "planks", 5);
    EXPECT_TRUE(scene.hud->calls.empty());
    EXPECT_EQ(game.progress->items.get("planks"), 30);

    scene.hud->chest = true;
    const int64_t revision = game.progress->storage_revision;
    game.request_storage("deposit", "planks", 5);
    game.request_storage("withdraw", "planks", 2);
    // One step per transfer, whatever the amount. The bag goes 30 - 5 + 2 = 27, which leaves 3
    // planks in the chest, the number looked up in the saved file further down.
    EXPECT_EQ(game.progress->storage_revision, revision + 2);
    EXPECT_EQ(game.progress->items.get("planks"), 27);
    EXPECT_EQ(scene.hud->finished,
              (std::vector<std::string>{TalvaneStorage::done_message("deposit", "planks", 5),
                                        TalvaneStorage::done_message("withdraw", "planks", 2)}));
    // Saved with the place the player stands in.
    PrototypeProgress stored;
    // Loading into a separate record proves that the transfers reached the disk; the game's own
    // record would show them even without a save.
    ASSERT_TRUE(stored.load_from(game.save_path()));
    EXPECT_EQ(stored.containers.find(TalvaneStorage::key(1, CHEST))->get("planks"), 3);
    EXPECT_EQ(stored.player_level, 1);
    EXPECT_EQ(stored.player_plot_slot, SLOT);
    EXPECT_EQ(stored.player_position, game.player->saved_position());
}

TEST(PrototypeGameStorage, StoringOnlyFoodWritesNothing) {
    HandlerScene scene;
    furnish(scene);
    PrototypeGame& game = *scene.game;
    // Saves first so that there is a file to compare with. The bag is changed after this, so a
    // save made by the refused request would show up as different file contents.
    game._save();
    open_chest(scene);
    // Removes the planks that furnish put in the bag. With them left, "deposit_all" would have
    // something to store and the refusal would not be reached.
    game.progress->items.clear();
    game.progress->items.set("bread", 3);
    game.progress->items.set("healing_balm", 1);
    const std::string on_disk = scene.saved_file();
    game.request_storage("deposit_all", "", 0);
    EXPECT_EQ(scene.hud->last_finished(),
              "Rien à ranger : coffre plein, ou seulement de la nourriture et des baumes dans le sac.");
    EXPECT_EQ(scene.saved_file(), on_disk);
}

// Some rows break several rules at once, and the single answer shows which check comes first. The
// lamp is never out of reach in the floor row, and the wall row stands only 20 units away, so
// distance cannot be what refuses them.
TEST(PrototypeGameBuild, ChecksInTheirOrder) {
    HandlerScene scene;
    furnish(scene);
    PrototypeGame& game = *scene.game;
    const Vec2 lamp = cell_centre(0, TORCH);
    const struct {
        const char* name;
        int64_t slot;
        Vec2 stand;
        int level;
        // The level the request claims for the lamp, separate from the level the player stands on.
        // The lamp is really on level 0; the floor row claims 1 while the player stays on 0.
        int64_t lamp_level;
        std::string answer;
        bool walled = false;
    } rows[] = {
        // Another slot is refused before anything else, even far and upstairs.
        {"another slot", SLOT + 1, {9000, 9000}, 1, 0, "Cette parcelle ne vous appartient pas."},
        {"far from the plot", SLOT, {9000, 9000}, 0, 0, "Approchez-vous de votre parcelle."},
        {"lamp on another floor", SLOT, lamp + Vec2{0, 20}, 0, 1, "Rejoignez l'objet au bon étage."},
        {"exactly in reach", SLOT, lamp + Vec2{0, 39}, 0, 0, "Modification validée."},
        {"just beyond reach", SLOT, lamp + Vec2{0, 39.5}, 0, 0, "Approchez-vous de l'objet."},
        // A wall of the older layers along the lamp's top edge.
        {"behind the wall", SLOT, lamp + Vec2{0, -20}, 0, 0,
         "Un mur ou une porte fermée bloque l'interaction.", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        scene.forget_answers();
        scene.stand(row.stand, row.level, row.level > 0 ? SLOT : -1);
        // The wall stays in the plot once set, so the walled row has to be the last. The lamp's
        // cell spans y 80 to 96 and its top edge lies at 80, between the player at 68 and the
        // lamp's centre at 88.
        if (row.walled) game.progress->plot.edges.set("h:-2,5", LegacyEdge{"wall", false, {}});
        // Read again for each row, because the accepted toggle raises the revision by one. A value
        // taken before the loop would be out of date for the rows after it.
        const int64_t revision = game.progress->plot.revision;
        game.request_build("toggle_light", row.slot, TORCH, "torch", 0, revision, row.lamp_level);
        EXPECT_EQ(scene.hud->last_toast(), row.answer);
        EXPECT_EQ(game.progress->plot.revision, revision + (row.answer == "Modification validée." ? 1 : 0));
    }
}

TEST(PrototypeGameBuild, BatchOfMalformedEntriesSavesNothing) {
    HandlerScene scene;
    furnish(scene);
    PrototypeGame& game = *scene.game;
    game._save();
    scene.stand(cell_centre(0, {4, 8}));
    const std::string on_disk = scene.saved_file();
    // The only entry has a string where a coordinate belongs. The slot and the revision are right,
    // so the answer concerns the selection itself.
    game.request_build_batch("place", SLOT, Value::array({Value::array({"x", 1, 0})}), "chest",
                             game.progress->plot.revision);
    EXPECT_EQ(scene.hud->last_toast(), "Sélection invalide.");
    EXPECT_EQ(scene.saved_file(), on_disk);
}

// Good and bad entries in one batch are judged separately: the valid chest is placed and the other
// is counted as refused, without undoing the first.
TEST(PrototypeGameBuild, BatchPartlyRefusedStillSaves) {
    HandlerScene scene;
    furnish(scene);
    PrototypeGame& game = *scene.game;
    game.progress->items.set("iron_ingot", 10);
    // This puts the player at y 176 from the plot's origin, 24 below the centre of cell {4, 9} at
    // y 152. That is within the reach of 39 accepted in the lamp test.
    scene.stand(cell_centre(0, {4, 8}) + Vec2{0, 40});
    const int64_t revision = game.progress->plot.revision;
    // The second chest would stand on the house.
    game.request_build_batch("place", SLOT, Value::array({Value::array({4, 9, 0}), Value::array({2, 3, 0})}),
                             "chest", revision);
    // rfind with position 0 tests for a prefix. The reason after the colon is left open, and the
    // whole toast is printed if the counts do not match.
    EXPECT_EQ(scene.hud->last_toast().rfind("1 élément(s) posé(s), 1 refusé(s) : ", 0), 0u)
        << scene.hud->last_toast();
    // The batch counts as one change to the plot, so the revision rises by one and not by the
    // number of entries.
    EXPECT_EQ(game.progress->plot.revision, revision + 1);
    PrototypeProgress stored;
    ASSERT_TRUE(stored.load_from(game.save_path()));
    EXPECT_EQ(stored.plot.revision, revision + 1);
    // Looks in the housing view and not in the record, to show that the placed chest was passed on
    // to what the world displays.
    EXPECT_NE(game.world->housing->plot(SLOT)->furniture[0].find("chest:4,9"), nullptr);
}

TEST(PrototypeGameCraft, HomeWorkbenchCraftsOnceTheGestureEnds) {
    HandlerScene scene;
    furnish(scene);
    PrototypeGame& game = *scene.game;
    // The starting plot's workbench.
    ASSERT_TRUE(game.progress->plot.furniture[0].contains("craft_table:6,8"));
    // The craft request carries only the station, the recipe and the amount. Which workbench is
    // meant comes from this context, whose cell must match the "craft_table:6,8" piece checked
    // above.
    game.table_context =
        Value{{"slot", SLOT}, {"level", 0}, {"cell", Value::array({6, 8})}, {"kind", "craft_table"}};
    game.progress->items.set("wood", 10);
    scene.stand(cell_centre(0, {6, 8}) + Vec2{8, 16});
    // A cooldown still running would refuse the craft, as the second request below shows.
    game.interaction_cooldown = 0.0;
    const int64_t planks = game.progress->items.get("planks");
    scene.forget_answers();
    game.request_craft(PrototypeGame::TABLE_STATION, "planks", 2);
    // Measured against the count before the craft, because furnish already put 30 planks in the
    // bag. The yield is not fixed here, only that it is above zero and matches the message.
    const int64_t made = game.progress->items.get("planks") - planks;
    EXPECT_GT(made, 0);
    EXPECT_EQ(scene.hud->last_finished(),
              fmt::format("+{} {}", made, TalvaneCatalog::item("planks")->display_name));
    EXPECT_DOUBLE_EQ(game.interaction_cooldown, 0.32);
    PrototypeProgress stored;
    ASSERT_TRUE(stored.load_from(game.save_path()));
    EXPECT_EQ(stored.items.get("planks"), planks + made);

    // No frame runs between the two requests, so the cooldown of 0.32 is still whole and the
    // second craft is turned away.
    game.request_craft(PrototypeGame::TABLE_STATION, "planks", 1);
    EXPECT_EQ(scene.hud->last_finished(), "Attendez la fin du geste.");
    // Online the workbench's context travels with the request.
    scene.session->mode = FakeSession::Mode::client;
    // The same request is now passed to the session although the cooldown has not run down. The
    // prefix check covers the start of the sent data, where the slot from table_context stands.
    game.request_craft(PrototypeGame::TABLE_STATION, "planks", 1);
    EXPECT_EQ(scene.session->calls.back().rfind("request_table_craft:{\"slot\":1,", 0), 0u)
        << scene.session->calls.back();
}

TEST(PrototypeGameClimb, BlockedLandingMovesNobody) {
    HandlerScene scene;
    furnish(scene);
    PrototypeGame& game = *scene.game;
    // A bed across the inside door.
    const Vec2 landing = TalvaneHouses::inside_door(SLOT);
    game.progress->plot.furniture[1].set("bed:4,7", FurniturePiece{"bed", 0});
    game.world->housing->configure(game.progress->plot);
    // Guards the test's own premise: if the bed did not cover the landing, the climb would succeed
    // and the checks below would fail for a misleading reason.
    ASSERT_TRUE(game.world->housing->blocked(landing, 1, SLOT));
    const Vec2 door = TalvaneHouses::outside_door(SLOT, *game.progress->plot.house);
    scene.stand(door);
    game.request_climb(SLOT, {0, 0}, 0);
    EXPECT_EQ(scene.hud->last_toast(), "Le palier est bloqué.");
    EXPECT_EQ(game.player->position(), door);
    EXPECT_EQ(game.player->floor_index, 0);
}

// Without a chosen destination (-1) the climb from level 2 leads up to 3, the same as asking for
// 3, while 1 leads down. Upper levels are announced one lower than their number, so level 3 reads
// "Étage 2", and level 1 is "Maison".
TEST(PrototypeGameClimb, StackedStairsGoWhereTheStairLeads) {
    HandlerScene scene({"--test-mode"});
    furnish(scene);
    PrototypeGame& game = *scene.game;
    // The stairs in cell {5, 4} cover x 80 to 96 and y 64 to 80, so (88, 80) is the middle of
    // their lower edge.
    const Vec2 upper_landing = TalvanePlot::level_origin(SLOT, 2) + Vec2{88, 80};
    const struct {
        int64_t destination;
        int level;
        std::string toast;
    } rows[] = {{-1, 3, "Étage 2"}, {3, 3, "Étage 2"}, {1, 1, "Maison"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.destination);
        // Each climb moves the player, so every row starts again from the upper landing.
        scene.stand(upper_landing, 2, SLOT);
        game.request_climb(SLOT, {0, 0}, 2, 2, row.destination);
        EXPECT_EQ(game.player->floor_index, row.level);
        EXPECT_EQ(scene.hud->last_toast(), row.toast);
    }
    // With saving off the record keeps the place it had.
    EXPECT_EQ(game.progress->player_level, 0);
    EXPECT_FALSE(files::exists(game.save_path()));
}

TEST(PrototypeGameHome, BindThenReturnOutsideCombat) {
    HandlerScene scene;
    furnish(scene);
    PrototypeGame& game = *scene.game;
    // Yields the points beside the bed where a player can stand. It must not be empty, since
    // front() is used next.
    const std::vector<Vec2> bedside = TalvaneHome::bedside(game.progress->plot, TalvaneHome::record(1, BED));
    ASSERT_FALSE(bedside.empty());
    scene.stand(bedside.front(), 1, SLOT);
    game.request_home("bind", SLOT, 1, BED, game.progress->plot.revision);
    EXPECT_EQ(scene.hud->last_toast(), "Foyer enregistré. Menu → Retour au foyer.");
    EXPECT_EQ(game.progress->home, TalvaneHome::record(1, BED));

    const Vec2 away{300, 300};
    scene.stand(away);
    game.combat_time = 2.0;
    // Drops the binding's messages, so that the hide_menu count starts at zero. From here to the
    // end it is not reset, and the later checks expect the running totals 0, 1, 1 and 2.
    scene.forget_answers();
    game.request_home("return");
    EXPECT_EQ(scene.hud->last_toast(),
              "Impossible de rentrer au foyer en plein combat. Éloignez-vous des monstres.");
    EXPECT_EQ(game.player->position(), away);
    EXPECT_EQ(scene.hud->count("hide_menu"), 0);

    game.combat_time = 0.0;
    game.request_home("return");
    EXPECT_EQ(scene.hud->last_toast(), "Bienvenue chez vous !");
    EXPECT_EQ(game.player->floor_index, 1);
    EXPECT_EQ(game.player->housing_slot, SLOT);
    EXPECT_EQ(scene.hud->count("hide_menu"), 1);
    PrototypeProgress stored;
    ASSERT_TRUE(stored.load_from(game.save_path()));
    EXPECT_EQ(stored.player_level, 1);
    EXPECT_EQ(stored.player_position, game.player->position());

    // Online the menu closes as soon as the request is sent, never when not.
    scene.session->mode = FakeSession::Mode::client;
    // A negative result stands for a request that was not sent, so the menu stays open; the 4
    // below counts as sent and closes it.
    scene.session->request_result = -1;
    game.request_home("return");
    EXPECT_EQ(scene.hud->count("hide_menu"), 1);
    scene.session->request_result = 4;
    game.request_home("return");
    EXPECT_EQ(scene.hud->count("hide_menu"), 2);
}

// Rows hold a name, the set-up, the action, the message expected when saving fails, and an extra
// check or {} for none. furnish is handed over as a function, so that the plot can be prepared
// before a row's own set-up.
TEST(PrototypeGameHousingHandlers, FailedSavesRollTheRecordBack) {
    const Vec2 lamp = cell_centre(0, TORCH);
    expect_rollbacks(
        {
            {"chest",
             [](HandlerScene& s) { open_chest(s); },
             [](HandlerScene& s) { s.game->request_storage("deposit", "planks", 4); },
             "Sauvegarde impossible : transfert annulé.",
             {}},
            // The view is drawn again from the restored plot.
            {"lamp",
             [lamp](HandlerScene& s) {
                 s.stand(lamp + Vec2{0, 20});
             },
             [](HandlerScene& s) {
                 s.game->request_build("toggle_light", SLOT, TORCH, "torch", 0,
                                       s.game->progress->plot.revision);
             },
             "Sauvegarde impossible : construction annulée.",
             [](HandlerScene& s) {
                 // Comparing the full data of both plots catches a lamp left toggled in the view
                 // after the record was put back.
                 EXPECT_EQ(s.game->world->housing->plot(SLOT)->to_data(), s.game->progress->plot.to_data());
             }},
            // The climb had moved the player: it moves back.
            {"climb",
             [](HandlerScene& s) {
                 s.stand(TalvaneHouses::outside_door(SLOT, *s.game->progress->plot.house));
             },
             [](HandlerScene& s) {
                 s.game->request_climb(SLOT, {0, 0}, 0);
             },
             "Sauvegarde impossible : changement d'étage annulé.",
             [](HandlerScene& s) {
                 EXPECT_EQ(s.game->player->position(),
                           TalvaneHouses::outside_door(SLOT, *s.game->progress->plot.house));
                 EXPECT_EQ(s.game->player->floor_index, 0);
                 // Outdoors the player belongs to no housing slot, which is -1. Position, floor
                 // and slot all have to return together, or the player would stand at the door
                 // while still counted as inside.
                 EXPECT_EQ(s.game->player->housing_slot, -1);
             }},
            {"home",
             [](HandlerScene& s) {
                 s.stand(TalvaneHome::bedside(s.game->progress->plot, TalvaneHome::record(1, BED)).front(), 1,
                         SLOT);
             },
             [](HandlerScene& s) {
                 s.game->request_home("bind", SLOT, 1, BED, s.game->progress->plot.revision);
             },
             "Sauvegarde impossible : action de foyer annulée.",
             {}},
        },
        furnish);
}

}  // namespace
