// The server's housing handlers: building and switches (also on a
// neighbour's plot), batches, stairs and doors, the home bed, and chest
// transfers with their own rate order and smaller receipt.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "housing/talvane_furniture.h"
#include "housing/talvane_home.h"
#include "housing/talvane_houses.h"
#include "housing/talvane_housing.h"
#include "housing/talvane_plot.h"
#include "housing/talvane_stairs.h"
#include "housing/talvane_storage.h"
#include "multiplayer/gameplay_village.h"
#include "world/prototype_world.h"

namespace {

// Cut down to 32 bits, 2^40 becomes 0, which is a plausible slot, level or number of turns. A
// handler that narrowed the value before checking its range would accept it, and the rows using it
// would get another answer.
constexpr int64_t HUGE_ID = int64_t{1} << 40;
const Vec2i CHEST{3, 4};
const Vec2i BED{6, 2};
const Vec2i TORCH{-2, 5};

// Cells are 16 pixels wide, so adding 8 reaches the middle. The torch at (-2, 5) lies at (-24, 88)
// from its level's origin, and the chest at (3, 4) at (56, 72).
Vec2 cell_centre(int slot, int level, Vec2i cell) {
    return TalvanePlot::level_origin(slot, level) + cell.to_vec2() * 16.0 + Vec2{8, 8};
}
Value cell_of(Vec2i cell) { return Value::array({cell.x, cell.y}); }

// Ana's and Bea's plots get a cabin of two floors: a chest and a bed in the
// room below, stacked stairs on both floors, and a lamp outdoors.
struct Hamlet : GameplayVillage {
    Hamlet() {
        for (const int id : {ana, bea}) {
            PrototypeProgress& record = progress(id);
            // A reference, not a copy: the edits below go straight into the account's live record,
            // without any command, and leave the plot's revision number alone.
            TalvanePlot& plot = record.plot;
            plot.house = PlotHouse{"cabane", {2, 3}};
            plot.floors = 2;
            plot.furniture[1].set("chest:3,4", FurniturePiece{"chest", 0});
            plot.furniture[1].set("bed:6,2", FurniturePiece{"bed", 0});
            plot.furniture[1].set("stairs:5,4", FurniturePiece{"stairs", 0});
            plot.furniture[2].set("stairs:5,4", FurniturePiece{"stairs", 0});
            plot.furniture[0].set("torch:-2,5", FurniturePiece{"torch", 0});
            // The chest needs an entry in the containers as well as a piece of furniture on the
            // plot; it starts empty.
            record.containers.set(TalvaneStorage::key(1, CHEST), {});
            record.items.set("planks", 30);
            // Hands the edited plot to the world's housing. Tests that change furniture which must
            // block movement call this again after the edit.
            net().game->world->housing->configure(plot);
        }
        // Slots are given out at admission, so they are read back from the records rather than
        // assumed. The loop below then looks for the lowest slot that has no plot record, for the
        // rows about an unknown plot.
        own = static_cast<int>(progress(ana).plot.slot);
        other = static_cast<int>(progress(bea).plot.slot);
        while (net().plot_records.count(empty) != 0) ++empty;
    }
    int64_t revision(int id) { return progress(id).plot.revision; }
    // A build command is operation, slot, cell, item, turns, revision, level. The revision is the
    // one the sender believes current, and the server refuses the command when the plot has moved
    // on.
    Value lamp(int slot, int64_t rev, int64_t level = 0) {
        return Value::array({"toggle_light", slot, cell_of(TORCH), "torch", 0, rev, level});
    }
    // A chest command is slot, level, cell, operation, item, amount, revision; the request id is
    // put in front when it is sent. The revision here is the record's storage_revision, which is
    // counted apart from the plot's revision.
    Value store(int64_t slot, int64_t level, Vec2i cell, const std::string& op, const std::string& item, int64_t amount,
                int64_t rev) {
        return Value::array({slot, level, cell_of(cell), op, item, amount, rev});
    }
    // Chest answers come in storage receipts.
    std::string store_answer(int64_t request_id) {
        // The placeholder makes a missing answer show up as a readable mismatch. When an id was
        // answered more than once, the last receipt wins.
        std::string answer = "<none>";
        for (const Value& receipt : peer(ana).of("_storage_receipt")) {
            if (receipt[0] == request_id) answer = receipt[1].get<std::string>();
        }
        return answer;
    }
    // Sends as Ana with a fresh id from the shared counter, because a repeated id would bring back
    // the cached answer instead of running the transfer. The default of 21 steps is 0.35 s.
    std::string ask_store(const Value& args, int steps = 21) {
        const int64_t request_id = ++ids[ana];
        Value sent = args;
        sent.insert(sent.begin(), request_id);
        peer(ana).send("_storage_command", sent);
        server.pump(steps);
        return store_answer(request_id);
    }
    // Takes the first of the standing places the home rule offers beside the bed, so the bed must
    // have at least one.
    Vec2 bedside(int slot) {
        const TalvanePlot& plot = net().plot_records.at(slot).progress->plot;
        return TalvaneHome::bedside(plot, TalvaneHome::record(1, BED)).at(0);
    }
    // Sixteen pixels below the chest's centre, on level 1 and inside the given slot's house: well
    // within the reach of 39 that the rows below probe.
    void at_chest(int id, int slot) { stand(id, cell_centre(slot, 1, CHEST) + Vec2{0, 16}, 1, slot); }

    int own = 0;
    int other = 0;
    int empty = 0;
};

// One command and its expected answer. The arguments are plain values, computed while the table is
// being built and therefore before the first setup runs, so a revision quoted in a row is the one
// from before the whole table.
struct Row {
    const char* name;
    std::function<void()> setup;
    const char* call;
    Value args;
    std::string answer;
    // Marks a row that must be sent while the gesture of the row before it is still running.
    bool quick = false;
};

// Rows run in order on one village and build on each other: without a setup, a row keeps the
// position and the records the previous one left. Inserting or moving a row can therefore change
// the answers after it.
void run_rows(GameplayVillage& village, int id, const std::vector<Row>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        if (row.setup) row.setup();
        // The wait belongs to the row before a quick one: 2 steps leave its gesture running, while
        // 21 let it finish. That is why the loop looks one row ahead.
        const bool next_quick = i + 1 < rows.size() && rows[i + 1].quick;
        EXPECT_EQ(village.ask(id, row.call, row.args, next_quick ? 2 : 21), row.answer);
    }
}

TEST(TalvaneNetworkHousing, BuildingAndBatchesRefuseInOrder) {
    Hamlet h;
    const int ana = h.ana;
    // Despite the name this is a point, the centre of the torch's cell. The rows stand at offsets
    // from it to test the reach.
    const Vec2 lamp = cell_centre(h.own, 0, TORCH);
    const auto place = [&](int64_t slot, int64_t level = 0) {
        return Value::array({"place", slot, cell_of({4, 8}), "fence", 0, h.revision(ana), level});
    };
    const auto batch = [&](const std::string& op, int64_t slot, Value entries, int64_t level = 0) {
        return Value::array({op, slot, std::move(entries), "fence", h.revision(ana), level});
    };
    Value many = Value::array();
    // The 65 entries are all different cells, the last one being (4, 3), so the selection is
    // refused for its length and not for repeats.
    for (int i = 0; i < 65; ++i) many.push_back(Value::array({i % 20, i / 20, 0}));
    const Value one = Value::array({Value::array({4, 8, 0})});
    // Each row is built to fail at one check, and some also show which check runs first. The lamp
    // switched at exactly 39 pixels raises the plot's revision, yet the later rows still quote the
    // old one. They are answered about the gesture, the wall, the selection or the distance, so
    // those checks come before the revision. Only the row that quotes one less while in reach is
    // told that the plot has changed.
    run_rows(h, ana,
             {
                 {"a slot without a plot", [&] { h.stand(ana, lamp + Vec2{0, 20}); }, "_build_command",
                  place(h.empty), "Parcelle inconnue."},
                 {"slot 2^40", nullptr, "_build_command", place(HUGE_ID), "Parcelle inconnue."},
                 {"building on Bea's plot", nullptr, "_build_command", place(h.other),
                  "Cette parcelle ne vous appartient pas."},
                 {"a lamp of another floor", nullptr, "_build_command", h.lamp(h.own, h.revision(ana), 1),
                  "Rejoignez l'objet au bon étage."},
                 {"a lamp at level 2^40", nullptr, "_build_command", h.lamp(h.own, h.revision(ana), HUGE_ID),
                  "Rejoignez l'objet au bon étage."},
                 {"far from the plot", [&] { h.stand(ana, {9000, 9000}); }, "_build_command", place(h.own),
                  "Approchez-vous de la parcelle."},
                 {"a door out of reach", [&] { h.stand(ana, lamp + Vec2{0, 20}); }, "_build_command",
                  Value::array({"toggle", h.own, cell_of({12, 12}), "", 0, h.revision(ana), 0}),
                  "Approchez-vous de la porte."},
                 {"a door of turns 2^40", nullptr, "_build_command",
                  Value::array({"toggle", h.own, cell_of({-2, 6}), "", HUGE_ID, h.revision(ana), 0}),
                  "Approchez-vous de la porte."},
                 {"one pixel beyond the lamp", [&] { h.stand(ana, lamp + Vec2{0, 40}); }, "_build_command",
                  h.lamp(h.own, h.revision(ana)), "Approchez-vous de la lampe."},
                 {"a stale revision", [&] { h.stand(ana, lamp + Vec2{0, 39}); }, "_build_command",
                  h.lamp(h.own, h.revision(ana) - 1), "La parcelle a changé. Réessayez."},
                 {"exactly 39", nullptr, "_build_command", h.lamp(h.own, h.revision(ana)), "Modification validée."},
                 {"inside the gesture", nullptr, "_build_command", h.lamp(h.own, h.revision(ana)),
                  "Attendez la fin du geste.", true},
                 {"behind a wall",
                  [&] {
                      // The wall is set on the top edge of the lamp's cell. That cell spans 80 to
                      // 96 from the level's origin, and Ana moves to 68 with the lamp at 88, so
                      // the edge at 80 lies between them. She is only 20 pixels away, which rules
                      // out distance as the reason.
                      h.progress(ana).plot.edges.set("h:-2,5", LegacyEdge{"wall", false, {}});
                      h.stand(ana, lamp + Vec2{0, -20});
                  },
                  "_build_command", h.lamp(h.own, h.revision(ana)), "Un mur ou une porte fermée bloque l'interaction."},

                 {"65 entries", [&] { h.stand(ana, lamp + Vec2{0, 20}); }, "_build_batch_command",
                  batch("place", h.own, many), "Sélection invalide."},
                 {"an entry of two numbers", nullptr, "_build_batch_command",
                  batch("place", h.own, Value::array({Value::array({4, 8})})), "Sélection invalide."},
                 {"turns 4", nullptr, "_build_batch_command",
                  batch("place", h.own, Value::array({Value::array({4, 8, 4})})), "Sélection invalide."},
                 {"an unknown operation", nullptr, "_build_batch_command", batch("explode", h.own, one),
                  "Opération groupée inconnue."},
                 {"level 4", nullptr, "_build_batch_command", batch("place", h.own, one, 4),
                  "Opération groupée inconnue."},
                 {"level -1", nullptr, "_build_batch_command", batch("place", h.own, one, -1),
                  "Opération groupée inconnue."},
                 {"a slot without a plot", nullptr, "_build_batch_command", batch("place", h.empty, one),
                  "Parcelle inconnue."},
                 {"Bea's plot", nullptr, "_build_batch_command", batch("place", h.other, one),
                  "Cette parcelle ne vous appartient pas."},
                 {"far from the plot", [&] { h.stand(ana, {9000, 9000}); }, "_build_batch_command",
                  batch("place", h.own, one), "Approchez-vous de la parcelle."},
             });
}

// A lamp switched on a neighbour's plot changes and saves the neighbour's
// record; the requester's own progress stays as it was.
TEST(TalvaneNetworkHousing, ALampOnANeighboursPlotWritesTheNeighboursFile) {
    Hamlet h;
    const Value ana_before = h.progress(h.ana).to_data();
    const int64_t revision = h.revision(h.bea);
    // The full reach of 39 pixels again, this time sideways and on a plot that is not hers.
    // Placing there is refused, but switching a lamp is open to visitors.
    h.stand(h.ana, cell_centre(h.other, 0, TORCH) + Vec2{39, 0});
    // Earlier plot messages stay in the peer's list, so the test counts from here and expects
    // exact increases.
    const std::size_t plots = h.peer(h.bea).of("_plot_state").size();
    EXPECT_EQ(h.ask(h.ana, "_build_command", h.lamp(h.other, revision)), "Modification validée.");
    EXPECT_EQ(h.revision(h.bea), revision + 1);
    PrototypeProgress stored;
    // Loading the file into a separate record proves the change was written to disk and not only
    // made in memory.
    ASSERT_TRUE(stored.load_from(h.path(h.bea)));
    EXPECT_EQ(stored.plot.revision, revision + 1);
    EXPECT_EQ(h.progress(h.ana).to_data(), ana_before);
    // The owner learns it from the published plot alone.
    ASSERT_EQ(h.peer(h.bea).of("_plot_state").size(), plots + 1);
    EXPECT_EQ(h.peer(h.bea).of("_plot_state").back()[0], h.progress(h.bea).plot.to_data());
    EXPECT_TRUE(h.peer(h.bea).of("_receipt").empty());

    // The same switch quoting the old revision is refused, and nothing is published.
    EXPECT_EQ(h.ask(h.ana, "_build_command", h.lamp(h.other, revision)), "La parcelle a changé. Réessayez.");
    EXPECT_EQ(h.peer(h.bea).of("_plot_state").size(), plots + 1);

    // When the neighbour's file cannot be written, the neighbour's record is
    // put back and the rolled-back plot still goes out.
    h.fail_saves(h.bea);
    // Taken after the first switch, so the record must return to revision + 1, not to the value
    // the test began with.
    const Value bea_before = h.progress(h.bea).to_data();
    EXPECT_EQ(h.ask(h.ana, "_build_command", h.lamp(h.other, revision + 1)),
              "Sauvegarde serveur impossible : modification annulée.");
    EXPECT_EQ(h.progress(h.bea).to_data(), bea_before);
    ASSERT_EQ(h.peer(h.bea).of("_plot_state").size(), plots + 2);
    // The failed switch would have made this revision + 2. Publishing the restored plot leaves the
    // clients with the number the server really holds, so their next command is not refused as
    // stale.
    EXPECT_EQ(h.peer(h.bea).of("_plot_state").back()[0]["revision"], revision + 1);
}

TEST(TalvaneNetworkHousing, StairsDoorsAndTheHomeBed) {
    Hamlet h;
    const int ana = h.ana;
    const Vec2 door = TalvaneHouses::outside_door(h.own, *h.progress(ana).plot.house);
    // The middle of the lower edge of the stairs' cell: cell (5, 4) spans 80 to 96 across and 64
    // to 80 down, which gives (88, 80).
    const Vec2 upper_landing = TalvanePlot::level_origin(h.own, 2) + Vec2{88, 80};
    // The last value is the floor the sender believes she is on, 0 being outdoors. The server
    // compares it with the actor's real floor before moving her.
    const auto climb = [&](int64_t slot, int64_t expected) {
        return Value::array({slot, cell_of({0, 0}), expected});
    };
    // Binding needs a slot, a level, a cell and a revision. Returning uses the stored home
    // instead, so those rows pass -1 and an empty cell.
    const auto home = [&](const std::string& op, int64_t slot, int64_t level, Vec2i cell, int64_t revision) {
        return Value::array({op, slot, level, cell_of(cell), revision});
    };
    // The position carries over, so the climbs form one walk: in by the door, out again, up the
    // stairs, into the neighbour's house. Answers name the floor reached, and the number runs one
    // behind the level: the stairs on level 1 lead to "Étage 1" and those on level 2 to "Étage 2".
    // The return in combat is tried while Ana still has no home, and the answer is about combat,
    // so that check comes first.
    run_rows(h, ana,
             {
                 {"a slot without a plot", [&] { h.stand(ana, door); }, "_climb_command", climb(h.empty, 0),
                  "Logement inconnu."},
                 {"slot 2^40", nullptr, "_climb_command", climb(HUGE_ID, 0), "Logement inconnu."},
                 {"a floor that is not hers", nullptr, "_climb_command", climb(h.own, 1),
                  "Votre position a changé. Réessayez."},
                 // A bed across the inside door blocks the landing; nobody moves.
                 {"a blocked landing",
                  [&] {
                      // The bed is put into the record and the housing is configured again, so
                      // that the landing inside the door is really occupied when the climb is
                      // checked.
                      h.progress(ana).plot.furniture[1].set("bed:4,7", FurniturePiece{"bed", 0});
                      h.net().game->world->housing->configure(h.progress(ana).plot);
                  },
                  "_climb_command", climb(h.own, 0), "Le palier est bloqué."},
                 {"in by the door",
                  [&] {
                      // The rows compare only answers, so the position left by the blocked climb
                      // is checked here, before the bed is taken away for the next try.
                      EXPECT_EQ(h.actor(ana).position(), door);
                      h.progress(ana).plot.furniture[1].erase("bed:4,7");
                      h.net().game->world->housing->configure(h.progress(ana).plot);
                  },
                  "_climb_command", climb(h.own, 0), "Maison"},
                 {"inside the gesture", nullptr, "_climb_command", climb(h.own, 1), "Attendez la fin du geste.",
                  true},
                 {"out by the door", nullptr, "_climb_command", climb(h.own, 1), "Dehors"},
                 {"up the stairs",
                  [&] { h.stand(ana, TalvaneStairs::stair_point(h.progress(ana).plot, 1), 1, h.own); },
                  "_climb_command", climb(h.own, 1), "Étage 1"},
                 // Into the neighbour's house too: anyone may visit.
                 {"into Bea's house",
                  [&] { h.stand(ana, TalvaneHouses::outside_door(h.other, *h.progress(h.bea).plot.house)); },
                  "_climb_command", climb(h.other, 0), "Maison"},
                 // Stacked stairs on level 2: without a hint the stair rule goes up, with 1 it goes down.
                 {"stacked stairs, no hint", [&] { h.stand(ana, upper_landing, 2, h.own); }, "_climb_command",
                  climb(h.own, 2), "Étage 2"},
                 {"stacked stairs toward 1", [&] { h.stand(ana, upper_landing, 2, h.own); }, "_climb_command",
                  Value::array({h.own, cell_of({0, 0}), 2, 2, 1}), "Maison"},

                 {"an unknown home operation", nullptr, "_home_command", home("sleep", -1, 0, {0, 0}, -1),
                  "Action de foyer inconnue."},
                 {"a 4 KiB operation", nullptr, "_home_command", home(std::string(4096, 'b'), -1, 0, {0, 0}, -1),
                  "Action de foyer inconnue."},
                 {"return with no home", nullptr, "_home_command", home("return", -1, 0, {0, 0}, -1),
                  "Choisissez votre foyer avec E près d'un lit de votre maison."},
                 {"return in combat", [&] { h.account(ana).combat_until = h.net().elapsed + 10; }, "_home_command",
                  home("return", -1, 0, {0, 0}, -1),
                  "Impossible de rentrer au foyer en plein combat. Éloignez-vous des monstres."},
                 {"Bea's bed",
                  [&] {
                      // Ends the combat set by the previous row; otherwise the return at the end
                      // of the table would be refused.
                      h.account(ana).combat_until = 0;
                      h.stand(ana, h.bedside(h.other), 1, h.other);
                  },
                  "_home_command", home("bind", h.other, 1, BED, h.revision(h.bea)), "Ce lit ne vous appartient pas."},
                 {"a stale revision", [&] { h.stand(ana, h.bedside(h.own), 1, h.own); },
                  "_home_command", home("bind", h.own, 1, BED, h.revision(ana) - 1),
                  "La parcelle a changé. Réessayez."},
                 {"bound", nullptr, "_home_command", home("bind", h.own, 1, BED, h.revision(ana)),
                  "Foyer enregistré. Menu → Retour au foyer."},
                 {"home from afar", [&] { h.stand(ana, {700, 700}); }, "_home_command",
                  home("return", -1, 0, {0, 0}, -1), "Bienvenue chez vous !"},
             });
    // The return started outdoors at (700, 700), so a floor of 1 and her own slot can only come
    // from the trip home.
    EXPECT_EQ(h.actor(ana).floor_index, 1);
    EXPECT_EQ(h.actor(ana).housing_slot, h.own);
    PrototypeProgress stored;
    ASSERT_TRUE(stored.load_from(h.path(ana)));
    // The home is stored as a level and a cell, in the same form that was used to find the
    // bedside.
    EXPECT_EQ(stored.home, TalvaneHome::record(1, BED));
    EXPECT_EQ(stored.player_level, 1);
}

TEST(TalvaneNetworkHousing, AFailedSaveKeepsThePlayerWhereItStood) {
    Hamlet h;
    const int ana = h.ana;
    const Vec2 door = TalvaneHouses::outside_door(h.own, *h.progress(ana).plot.house);
    h.stand(ana, door);
    // The failure stays in force for the rest of the test, so the climb, the bed and the chest
    // each meet a save that cannot be written.
    h.fail_saves(ana);
    // Taken once Ana stands at the door, so that the comparison covers only what the climb itself
    // changed.
    const Value before = h.progress(ana).to_data();
    EXPECT_EQ(h.ask(ana, "_climb_command", Value::array({h.own, cell_of({0, 0}), 0})),
              "Sauvegarde serveur impossible : changement d'étage annulé.");
    EXPECT_EQ(h.actor(ana).position(), door);
    EXPECT_EQ(h.actor(ana).floor_index, 0);
    EXPECT_EQ(h.progress(ana).to_data(), before);

    h.stand(ana, h.bedside(h.own), 1, h.own);
    // Every value in this command is valid, which leaves the save as the only possible cause of
    // the refusal.
    const Value bind = Value::array({"bind", h.own, 1, cell_of(BED), h.revision(ana)});
    EXPECT_EQ(h.ask(ana, "_home_command", bind), "Sauvegarde serveur impossible : action de foyer annulée.");
    EXPECT_TRUE(h.progress(ana).home.empty());

    h.at_chest(ana, h.own);
    const int64_t storage = h.progress(ana).storage_revision;
    EXPECT_EQ(h.ask_store(h.store(h.own, 1, CHEST, "deposit", "planks", 5, storage)),
              "Sauvegarde serveur impossible : transfert annulé.");
    EXPECT_EQ(h.progress(ana).items.get("planks"), 30);
    // The storage revision has to go back together with the planks; if it stayed raised, the
    // client's next transfer would quote a stale number.
    EXPECT_EQ(h.progress(ana).storage_revision, storage);
}

TEST(TalvaneNetworkHousing, ChestTransfersRefuseInOrder) {
    Hamlet h;
    const int ana = h.ana;
    // Read again at each call, unlike the plot revisions in the tables above, which are fixed when
    // the table is built.
    const auto rev = [&] { return h.progress(ana).storage_revision; };
    // The arguments are functions here, so each is computed after its row's setup and quotes the
    // current storage revision. The outdoor row stands on the exact coordinates of the chest but
    // on the wrong floor, so closeness alone does not open it. A wrong amount, item or operation
    // shares one answer, and the INT64_MAX withdrawal gets it although the chest is empty, so the
    // amount is checked before the stock.
    const struct {
        const char* name;
        std::function<void()> setup;
        std::function<Value()> args;
        std::string answer;
    } rows[] = {
        {"Bea's chest", [&] { h.at_chest(ana, h.other); },
         [&] { return h.store(h.other, 1, CHEST, "deposit", "planks", 1, rev()); }, "Ce coffre ne vous appartient pas."},
        {"slot 2^40", nullptr, [&] { return h.store(HUGE_ID, 1, CHEST, "deposit", "planks", 1, rev()); },
         "Ce coffre ne vous appartient pas."},
        {"level 2^40", [&] { h.at_chest(ana, h.own); },
         [&] { return h.store(h.own, HUGE_ID, CHEST, "deposit", "planks", 1, rev()); }, "Étage invalide."},
        {"from outdoors", [&] { h.stand(ana, cell_centre(h.own, 1, CHEST)); },
         [&] { return h.store(h.own, 1, CHEST, "deposit", "planks", 1, rev()); }, "Rejoignez le coffre au bon étage."},
        {"no chest there", [&] { h.at_chest(ana, h.own); },
         [&] { return h.store(h.own, 1, {9, 9}, "deposit", "planks", 1, rev()); }, "Ce coffre n'existe plus."},
        {"one pixel beyond 39",
         [&] { h.stand(ana, cell_centre(h.own, 1, CHEST) + Vec2{0, 40}, 1, h.own); },
         [&] { return h.store(h.own, 1, CHEST, "deposit", "planks", 1, rev()); }, "Approchez-vous du coffre."},
        {"a stale revision", [&] { h.at_chest(ana, h.own); },
         [&] { return h.store(h.own, 1, CHEST, "deposit", "planks", 1, rev() - 1); },
         "Le stockage a changé. Réessayez."},
        {"amount 0", nullptr, [&] { return h.store(h.own, 1, CHEST, "deposit", "planks", 0, rev()); }, "Choisissez une ressource et une quantité de 1 à 240."},
        {"amount -1", nullptr, [&] { return h.store(h.own, 1, CHEST, "deposit", "planks", -1, rev()); }, "Choisissez une ressource et une quantité de 1 à 240."},
        {"amount INT64_MAX", nullptr, [&] { return h.store(h.own, 1, CHEST, "withdraw", "planks", INT64_MAX, rev()); },
         "Choisissez une ressource et une quantité de 1 à 240."},
        {"an unknown item", nullptr, [&] { return h.store(h.own, 1, CHEST, "deposit", std::string(4096, 'i'), 1, rev()); },
         "Choisissez une ressource et une quantité de 1 à 240."},
        {"an unknown operation", nullptr, [&] { return h.store(h.own, 1, CHEST, "steal", "planks", 1, rev()); },
         "Choisissez une ressource et une quantité de 1 à 240."},
        {"only food to store",
         [&] {
             // Empties the bag first, because the planks from the fixture would otherwise be
             // stored. What is left, bread and a balm, is what deposit_all passes over.
             h.progress(ana).items.clear();
             h.progress(ana).items.set("bread", 3);
             h.progress(ana).items.set("healing_balm", 1);
         },
         [&] { return h.store(h.own, 1, CHEST, "deposit_all", "", 0, rev()); },
         "Rien à ranger : coffre plein, ou seulement de la nourriture et des baumes dans le sac."},
        {"deposited", [&] { h.progress(ana).items.set("planks", 30); }, [&] { return h.store(h.own, 1, CHEST, "deposit", "planks", 5, rev()); },
         "5 Planche déposés."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.setup) row.setup();
        EXPECT_EQ(h.ask_store(row.args()), row.answer);
    }
    // Only the last row moved something: 30 planks put back by its setup, less 5.
    EXPECT_EQ(h.progress(ana).items.get("planks"), 25);
    // Chest answers never come as full receipts.
    EXPECT_TRUE(h.peer(ana).of("_receipt").empty());
    const Value payload = h.peer(ana).of("_storage_receipt").back()[2];
    EXPECT_EQ(payload, TalvaneNetwork::storage_payload(h.progress(ana)));
    // Six keys, not the whole record: this is what keeps a storage receipt smaller than a full
    // one.
    EXPECT_EQ(payload.size(), 6u);
}

// Every new id inside the window is answered: the thirteenth of a second is
// told to wait, and that answer is cached like any other.
TEST(TalvaneNetworkHousing, TheThirteenthTransferOfASecondIsToldToWait) {
    Hamlet h;
    h.at_chest(h.ana, h.own);
    const int64_t revision = h.progress(h.ana).storage_revision;
    for (int64_t id = 1; id <= 13; ++id) {
        // Each accepted transfer raises the storage revision by one, so the commands quote the
        // numbers ahead: id 1 the current one, id 12 that plus 11. Id 13 quotes plus 12, which is
        // right after twelve transfers, so its refusal is due to the rate and nothing else.
        Value args = h.store(h.own, 1, CHEST, "deposit", "planks", 1, revision + id - 1);
        args.insert(args.begin(), id);
        h.peer(h.ana).send("_storage_command", args);
    }
    h.server.pump(2);
    EXPECT_EQ(h.store_answer(12), "1 Planche déposés.");
    EXPECT_EQ(h.store_answer(13), "Trop de transferts. Attendez un instant.");
    // Twelve of the 30 planks have left the bag; the thirteenth command took none.
    EXPECT_EQ(h.progress(h.ana).items.get("planks"), 18);
    // Long after, the same id brings the same answer back and moves nothing.
    h.server.pump(120);
    // The revision is still current and two seconds have passed, so as a new request this would
    // succeed and leave 17 planks. Only the remembered id explains the old answer.
    Value again = h.store(h.own, 1, CHEST, "deposit", "planks", 1, revision + 12);
    again.insert(again.begin(), 13);
    h.peer(h.ana).send("_storage_command", again);
    h.server.pump(2);
    const auto receipts = h.peer(h.ana).of("_storage_receipt");
    // Thirteen first answers and the repeated one: a replay sends a receipt again instead of
    // staying silent.
    ASSERT_EQ(receipts.size(), 14u);
    EXPECT_EQ(receipts.back()[0], 13);
    EXPECT_EQ(receipts.back()[1], "Trop de transferts. Attendez un instant.");
    EXPECT_EQ(h.progress(h.ana).items.get("planks"), 18);
}

// A batch runs on the own plot: one that applies nothing saves and sends
// nothing; one whose save fails is taken back and its plot still goes out.
TEST(TalvaneNetworkHousing, ABatchSavesAndPublishesOnlyWhatItApplied) {
    Hamlet h;
    const int ana = h.ana;
    // Thirty pixels below the bench at (1, 8), so the distance does not get in the way of the
    // removals.
    h.stand(ana, cell_centre(h.own, 0, {1, 8}) + Vec2{0, 30});
    // Lists the same cell twice and reads the revision at each call, so every batch quotes the
    // current one even after an earlier batch was taken back.
    const auto remove = [&](Vec2i cell) {
        return Value::array({"remove", h.own, Value::array({Value::array({cell.x, cell.y, 0}), Value::array({cell.x, cell.y, 0})}),
                             "unfurnish", h.revision(ana), 0});
    };
    const std::string file = h.file(ana);
    const std::size_t plots = h.peer(h.bea).of("_plot_state").size();
    // Nothing stands at (20, 20), so both entries fail and the batch has no change to keep.
    const std::string nothing = h.ask(ana, "_build_batch_command", remove({20, 20}));
    // The refusal the batch rule kept is the answer.
    EXPECT_EQ(nothing, "Aucun meuble à retirer ici.");
    EXPECT_EQ(h.file(ana), file);
    EXPECT_EQ(h.peer(h.bea).of("_plot_state").size(), plots);

    const int64_t revision = h.revision(ana);
    h.fail_saves(ana);
    EXPECT_EQ(h.ask(ana, "_build_batch_command", remove({1, 8})),
              "Sauvegarde serveur impossible : modifications annulées.");
    EXPECT_EQ(h.revision(ana), revision);
    // The bench must be back in the record after the failed save; the retry below needs it to have
    // something to remove.
    EXPECT_NE(h.progress(ana).plot.furniture[0].find("bench:1,8"), nullptr);
    ASSERT_EQ(h.peer(h.bea).of("_plot_state").size(), plots + 1);
    EXPECT_EQ(h.peer(h.bea).of("_plot_state").back()[0], h.progress(ana).plot.to_data());

    // The repeated entry counts once.
    h.mend_saves(ana);
    // The second entry finds the bench already gone. It neither adds to the count nor spoils the
    // batch.
    EXPECT_EQ(h.ask(ana, "_build_batch_command", remove({1, 8})), "1 élément(s) retiré(s).");
    // The revision rises once for the batch, not once for each entry.
    EXPECT_EQ(h.revision(ana), revision + 1);
    EXPECT_EQ(h.progress(ana).plot.furniture[0].find("bench:1,8"), nullptr);
    PrototypeProgress stored;
    ASSERT_TRUE(stored.load_from(h.path(ana)));
    EXPECT_EQ(stored.plot.revision, revision + 1);
}

// On a listen server the host's chest answer comes back by direct call.
TEST(TalvaneNetworkHousing, TheHostsChestAnswerArrivesAtOnce) {
    SessionScene scene({});
    PrototypeGame& game = *scene.start();
    ASSERT_EQ(scene.session->start_server(DedicatedServer::PORT, "Hôte", "", false), 0);
    TalvaneNetwork& session = *scene.session;
    // The host plays under id 1, and its account is found like that of a client.
    PrototypeProgress& account = *session.accounts.find(1)->progress;
    const int slot = static_cast<int>(account.plot.slot);
    // The seeded plot's chest stands outdoors.
    const auto chest = TalvaneFurniture::anchor("chest:9,7");
    ASSERT_TRUE(chest.has_value());
    account.items.set("wood", 6);
    // Puts the host outdoors and in no house, to match the level 0 of the request below.
    game.player->set_elevation(0, -1);
    game.player->set_position(cell_centre(slot, 0, *chest) + Vec2{0, 16});
    scene.hud->chest = true;
    const int64_t revision = account.storage_revision;
    // A positive id means the request went out. Nothing is pumped before the next check, so the
    // answer must already be there when this call returns.
    EXPECT_GT(session.request_storage(slot, 0, *chest, "deposit", "wood", 4, revision), 0);
    EXPECT_EQ(scene.hud->last_finished(), "4 Bois déposés.");
    // The wood was put into the account's record and is read here through the game's own progress:
    // 6 less 4.
    EXPECT_EQ(game.progress->items.get("wood", 0), 2);
    EXPECT_EQ(game.progress->storage_revision, revision + 1);
}

// The requesting side takes from a storage receipt only the six keys, each
// when present and of the right kind, and applies the merge whole or not at
// all; the message shows either way.
TEST(TalvaneNetworkHousing, AStorageReceiptMergesOnlyWhatFits) {
    SessionScene scene({});
    PrototypeGame& game = *scene.start();
    game.progress->items.set("wood", 4);
    game.progress->coins = 77;
    const Value local = game.progress->to_data();
    PrototypeProgress server;
    // Starts as a copy of the local record, so the values changed below are the only ones that can
    // tell the two sides apart.
    ASSERT_TRUE(server.apply_data(local));
    server.items.set("wood", 9);
    server.storage_revision = local["storage_revision"].get<int64_t>() + 5;
    server.player_level = 1;
    server.player_plot_slot = 3;
    // Not among the payload's keys: the local 77 coins must survive each of the rows.
    server.coins = 5;
    const Value full = TalvaneNetwork::storage_payload(server);
    // Builds the full payload with one key replaced, or added when the payload has no such key.
    const auto with = [&](const char* key, Value value) {
        Value payload = full;
        payload[key] = std::move(value);
        return payload;
    };
    Value missing = full;
    missing.erase("items");
    // The wood and the merge are expected separately. With the bag missing or of the wrong kind,
    // that key is skipped: the wood stays at 4 while the revision still moves up by 5. A bag with
    // -3 wood is of the right kind but is refused by the record, so the revision and the slot stay
    // local too.
    const struct {
        const char* name;
        Value payload;
        int64_t wood;
        bool merged;
    } rows[] = {
        {"the six keys", full, 9, true},
        {"the bag missing", missing, 4, true},
        {"a bag that is not a dictionary", with("items", 5), 4, true},
        {"an extra key", with("coins", 999), 9, true},
        {"a bag the record refuses", with("items", Value{{"wood", -3}}), 4, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Puts the local state back before each row; otherwise the 9 wood merged by the first
        // would still be there in the second.
        ASSERT_TRUE(game.progress->apply_data(local));
        scene.session->_storage_receipt_local(7, "3 Bois déposés.", row.payload);
        EXPECT_EQ(game.progress->items.get("wood"), row.wood);
        EXPECT_EQ(game.progress->coins, 77);
        EXPECT_EQ(game.progress->storage_revision, row.merged ? server.storage_revision : local["storage_revision"].get<int64_t>());
        // In the saved data player_plot_slot goes under the key "elevation_slot", so the unmerged
        // value is looked up by that name.
        EXPECT_EQ(game.progress->player_plot_slot, row.merged ? 3 : local["elevation_slot"].get<int64_t>());
        EXPECT_EQ(scene.hud->last_toast(), "3 Bois déposés.");
    }
}

}  // namespace
