/*
 * Exercises the building operations of TalvaneBuilding, mostly through tables of rows. A row
 * starts from a fresh owner() record, lets its setup change that record and goes to run, which
 * asks preview for a verdict and a candidate, makes the same call to apply and compares the two.
 * Players enter only as world positions given in the row. The last three tests call preview,
 * in_range and strip_legacy directly, for prices, distances and refunds that run does not compare.
 * Level 0 is the yard, level 1 the ground floor of the house, and 2 and up the floors above it.
 */
#include "housing/talvane_building.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building_test_state.h"
#include "housing/talvane_home.h"
#include "housing/talvane_houses.h"
#include "professions/talvane_jobs.h"
#include "world/talvane_island.h"

namespace {

using building_test::owner;
using building_test::put_chest;
using building_test::SLOT;
using building_test::standing_in;
using plot_test::put;

// Errors are compared as whole strings, so changing the wording of a refusal in the building code
// also means changing it here or in the rows below.
const std::string CELL_BY_CELL = "La construction case par case est remplacée par les maisons toutes faites.";
const std::string PIECE_OCCUPIED = "Un joueur occupe l'emplacement du meuble.";

int64_t builder_xp(const PrototypeProgress& state) { return TalvaneJobs::xp(state, "builder"); }

// The key is the kind and the anchor cell, such as "bench:6,6"; a piece covering several cells is
// found only under its anchor. The result is null when the level holds no such key. The level
// indexes the furniture directly, without a bounds check, so it must be one the plot has.
const FurniturePiece* piece_at(const PrototypeProgress& state, int level, const std::string& key) {
    return state.plot.furniture[static_cast<std::size_t>(level)].find(key);
}

// Rows are filled by position, so the order of the fields is part of every table. A row that needs
// a late field such as `then` must first write out all those before it, which is what the runs of
// {} do; for `quoted`, {} means not set.
struct Case {
    std::string name;
    std::function<void(PrototypeProgress&)> setup;
    std::string operation;
    Vec2i cell;
    // What this holds depends on the operation: a kind for furniture, "house:" and a model for a
    // house, or for a move the key of the piece to pick up, with `cell` as its destination.
    std::string piece;
    // An empty string means the operation must succeed; anything else is the exact refusal.
    std::string expected;
    int64_t rotation = 0;
    int64_t level = 0;
    // Players on the level being built on. Those elsewhere go in `upper` or, sorted by level, in
    // `all`; removing a house or stairs looks at these, since the people affected are not on the
    // level of the operation.
    std::vector<Vec2> positions = {};
    std::vector<Vec2> upper = {};
    FloorPositions all = {};
    std::optional<int64_t> quoted = {};  // the plot's revision when not set
    // What an allowed operation did, given the record before and after.
    std::function<void(const PrototypeProgress&, const PrototypeProgress&)> then = {};
};

// run calls setup without testing it, so a row with no preparation needs this empty function; a
// default std::function would throw when called.
const auto nothing = [](PrototypeProgress&) {};

// Each case through preview, then apply: the same verdict; a refusal leaves
// the record exactly as it was, a success commits the preview's candidate
// with one more revision.
void run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        PrototypeProgress state = owner();
        c.setup(state);
        // Copied after setup, so the comparisons below see only what preview and apply did, not
        // the row's own preparation.
        const PrototypeProgress before = state;
        // Read once and given to both calls. That works because preview must leave the record
        // alone, so the revision it was quoted is still current when apply runs.
        const int64_t quoted = c.quoted.value_or(state.plot.revision);
        const BuildPreview preview = TalvaneBuilding::preview(state, c.operation, c.cell, c.piece, c.rotation, quoted,
                                                              c.positions, c.level, c.upper, c.all);
        EXPECT_EQ(preview.error, c.expected) << c.name << " (preview)";
        EXPECT_EQ(state, before) << c.name << ": the preview changed the record";
        const std::string error = TalvaneBuilding::apply(state, c.operation, c.cell, c.piece, c.rotation, quoted,
                                                         c.positions, c.level, c.upper, c.all);
        EXPECT_EQ(error, c.expected) << c.name;
        // The branch follows what apply really returned, not what the row expected. A row that
        // succeeds against expectation still has its commit checked, and one refused against
        // expectation is checked for an untouched record and skips `then`.
        if (!error.empty()) {
            EXPECT_EQ(state, before) << c.name << ": a refusal changed the record";
            continue;
        }
        TalvanePlot expected_plot = preview.plot;
        // The candidate keeps the old revision, as the preview test below confirms, so it must be
        // raised by one before it can equal the committed plot. Any other difference between the
        // two is a failure.
        expected_plot.revision = before.plot.revision + 1;
        EXPECT_EQ(state.plot, expected_plot) << c.name;
        EXPECT_EQ(state.home, preview.home) << c.name;
        EXPECT_EQ(state.containers, preview.containers) << c.name;
        // Items, experience and storage_revision are not compared with the preview above; a row
        // that cares about them checks them here.
        if (c.then) c.then(before, state);
    }
}

TEST(BuildingOperations, CommonChecksComeFirstInOrder) {
    // The slot row also quotes revision 3, yet its error must be about the slot. Level 4 is
    // refused because the house has a ground floor and at most two floors above it, making 3 the
    // highest level. Cells are bounded by place: column 22 is off the island, while indoors column
    // 14 is already outside the largest room.
    run({
        {"level 4", nothing, "place", {0, 0}, "bench", "Étage invalide.", 0, 4},
        {"no slot before a stale revision", [](PrototypeProgress& s) { s.plot.slot = -1; }, "place", {0, 0}, "bench",
         "Aucune parcelle attribuée.", 0, 0, {}, {}, {}, 3},
        {"stale revision", nothing, "place", {0, 0}, "bench", "La parcelle a changé. Réessayez.", 0, 0, {}, {}, {}, 6},
        {"a floor cell", nothing, "place", {0, 0}, "floor", CELL_BY_CELL},
        {"a wall", nothing, "place", {0, 0}, "wall", CELL_BY_CELL},
        {"a door", nothing, "place", {0, 0}, "door", CELL_BY_CELL},
        {"a roof", nothing, "place", {0, 0}, "roof", CELL_BY_CELL},
        {"removing a roof", nothing, "remove", {0, 0}, "roof", CELL_BY_CELL},
        {"opening a door", nothing, "toggle", {0, 0}, "door", CELL_BY_CELL},
        {"a door switch on another piece", nothing, "toggle", {0, 0}, "bench", "Il n'y a pas de porte ici."},
        {"a house indoors", nothing, "place", {0, 0}, "house:cabane", "La maison se pose dehors, sur votre île.", 0, 1},
        {"outside the yard", nothing, "place", {22, 0}, "bench", "Posez le mobilier sur votre île."},
        {"outside the largest room", nothing, "place", {14, 0}, "bench", "Posez le mobilier dans la maison.", 0, 1},
        {"five quarter turns", nothing, "place", {0, 0}, "bench", "Rotation invalide.", 4},
        {"an unknown operation", nothing, "paint", {0, 0}, "bench", "Action de construction inconnue."},
        {"the plot's own rules", nothing, "place", {3, 11}, "bench", "Gardez le potager libre de mobilier."},
        {"an empty bag", [](PrototypeProgress& s) { s.items.clear(); }, "place", {6, 6}, "bench",
         "Il manque 4 planche : 4 requis, 0 dans le sac."},
        {"chests out of step with the plot", [](PrototypeProgress& s) { s.containers.set("0:1,1", {}); }, "place",
         {6, 6}, "bench", "Chaque coffre doit avoir son propre stockage."},
    });
}

TEST(BuildingOperations, PlacingFurniture) {
    // A bench at 6,6 covers 7,6 when unturned and 6,7 after one quarter turn, so the two blocking
    // players stand on different cells. The touching player is at x = 6 * 16 - 4 = 92, four units
    // left of the bench's edge at 96, and does not block it. A rug may be laid under a player.
    run({
        {"a bench", nothing, "place", {6, 6}, "bench", "", 0, 0, {}, {}, {}, {},
         [](const PrototypeProgress& b, const PrototypeProgress& a) {
             // A failed ASSERT returns from this lambda only: the dereference below is not
             // reached, and run goes on with the next row.
             ASSERT_NE(piece_at(a, 0, "bench:6,6"), nullptr);
             EXPECT_EQ(*piece_at(a, 0, "bench:6,6"), (FurniturePiece{"bench", 0, true}));
             EXPECT_EQ(a.quantity("planks"), b.quantity("planks") - 4);
             // Experience is twice the number of items spent: 4 planks give 8.
             EXPECT_EQ(builder_xp(a), 8);
         }},
        {"the same piece twice", [](PrototypeProgress& s) { put(s.plot, 0, "bench", {6, 6}); }, "place", {6, 6},
         "bench", "Il y a déjà ce meuble ici."},
        {"house is no furniture", nothing, "place", {6, 6}, "house", "Élément inconnu."},
        {"the removal tool is no furniture", nothing, "place", {6, 6}, "unfurnish", "Élément inconnu."},
        {"a chair before builder level 2", nothing, "place", {6, 6}, "chair",
         "Bâtisseur niveau 2 requis (actuellement 1)."},
        {"a chair at builder level 2", [](PrototypeProgress& s) { s.jobs.set("builder", 50); }, "place", {6, 6},
         "chair", ""},
        {"a player on the spot", nothing, "place", {6, 6}, "bench", PIECE_OCCUPIED, 0, 0,
         {standing_in(0, {7, 6})}},
        {"a player on the turned spot", nothing, "place", {6, 6}, "bench", PIECE_OCCUPIED, 1, 0,
         {standing_in(0, {6, 7})}},
        {"feet only touching the piece", nothing, "place", {6, 6}, "bench", "", 0, 0,
         {TalvanePlot::origin(SLOT) + Vec2{6 * 16.0 - 4.0, 6 * 16.0 + 8.0}}},
        {"a rug under a player", nothing, "place", {6, 6}, "rug", "", 0, 0, {standing_in(0, {6, 6})}},
        {"a player upstairs is no obstacle outdoors", nothing, "place", {6, 6}, "bench", "", 0, 0, {},
         {standing_in(1, {6, 6})}},
        {"a torch, lit", nothing, "place", {6, 6}, "torch", "", 0, 0, {}, {}, {}, {},
         [](const PrototypeProgress&, const PrototypeProgress& a) {
             ASSERT_NE(piece_at(a, 0, "torch:6,6"), nullptr);
             EXPECT_TRUE(piece_at(a, 0, "torch:6,6")->lit);
         }},
        {"a chest and its storage", nothing, "place", {6, 6}, "chest", "", 0, 1, {}, {}, {}, {},
         [](const PrototypeProgress& b, const PrototypeProgress& a) {
             // The fallback is deliberately not empty. If the chest had been placed without
             // storage, get would return one wood and the comparison would fail, so a missing
             // entry cannot pass for an empty one.
             EXPECT_EQ(a.containers.get("1:6,6", {{"wood", 1}}), ItemCounts{});
             EXPECT_EQ(a.storage_revision, b.storage_revision + 1);
         }},
        {"stairs are furniture", [](PrototypeProgress& s) { s.plot.floors = 1; }, "place", {1, 1}, "stairs", "", 0, 1},
        {"animals stay outdoors", nothing, "place", {1, 1}, "cow", "Animaux, arbres et rochers restent dehors.", 0, 1},
    });
}

TEST(BuildingOperations, TheHouse) {
    // This only unlocks the floor; the person standing on it comes from the row's `all`, under
    // level 2.
    const auto someone_upstairs = [](PrototypeProgress& s) { s.plot.floors = 1; };
    // With a house placed at 6,2, a player at 7,3 is on its footprint and blocks it, while one at
    // 7,4, just below, does not.
    run({
        {"an unknown model", nothing, "place", {6, 2}, "house:chateau", "Modèle de maison inconnu."},
        {"the standing model elsewhere moves it for nothing", nothing, "place", {6, 2}, "house:cabane", "", 0, 0, {},
         {}, {}, {},
         [](const PrototypeProgress& b, const PrototypeProgress& a) {
             EXPECT_EQ(a.plot.house, (PlotHouse{"cabane", {6, 2}}));
             // Placing the model that already stands is a move, so neither a price nor a refund
             // touches the bag.
             EXPECT_EQ(a.items, b.items);
             EXPECT_EQ(builder_xp(a), 0);
         }},
        {"another model is paid, the old one refunded", nothing, "place", {6, 2}, "house:maison_verte", "", 0, 0, {},
         {}, {}, {},
         [](const PrototypeProgress& b, const PrototypeProgress& a) {
             EXPECT_EQ(a.plot.house, (PlotHouse{"maison_verte", {6, 2}}));
             // The new house costs 24 planks and the old one gives back 12, so the bag loses 12 in
             // the end.
             EXPECT_EQ(a.quantity("planks"), b.quantity("planks") - 24 + 12);
             EXPECT_EQ(a.quantity("iron_ingot"), b.quantity("iron_ingot") - 2);
             // Experience follows the net number of items: 24 planks and 2 ingots make 26, less
             // the 12 refunded leaves 14, doubled to 28.
             EXPECT_EQ(builder_xp(a), 2 * (26 - 12));
         }},
        {"a first house on a bare plot", [](PrototypeProgress& s) { s.plot.house.reset(); }, "place", {6, 2},
         "house:cabane", "", 0, 0, {}, {}, {}, {},
         [](const PrototypeProgress& b, const PrototypeProgress& a) {
             EXPECT_EQ(a.quantity("planks"), b.quantity("planks") - 12);
         }},
        {"a player on the footprint", nothing, "place", {6, 2}, "house:cabane",
         "Un joueur occupe l'emplacement de la maison.", 0, 0, {standing_in(0, {7, 3})}},
        {"a player on the door cell below it", nothing, "place", {6, 2}, "house:cabane", "", 0, 0,
         {standing_in(0, {7, 4})}},
        {"removing it refunds it and keeps the upgrades",
         [](PrototypeProgress& s) {
             s.plot.extension = 1;
             s.plot.floors = 2;
             // Furniture in the yard does not count as the house's own, so this bench does not
             // stop the removal. The plant on level 1 in a later row does.
             put(s.plot, 0, "bench", {6, 6});
         },
         "remove", {2, 2}, "house", "", 0, 0, {}, {}, {}, {},
         [](const PrototypeProgress& b, const PrototypeProgress& a) {
             EXPECT_FALSE(a.plot.house);
             EXPECT_EQ(a.plot.extension, 1);
             EXPECT_EQ(a.plot.floors, 2);
             EXPECT_EQ(a.quantity("planks"), b.quantity("planks") + 12);
         }},
        {"no house to remove", [](PrototypeProgress& s) { s.plot.house.reset(); }, "remove", {2, 2}, "house",
         "Aucune maison à retirer."},
        {"a furnished house", [](PrototypeProgress& s) { put(s.plot, 1, "plant", {0, 0}); }, "remove", {2, 2}, "house",
         "Videz d'abord la maison de son mobilier."},
        {"someone on the ground floor", nothing, "remove", {2, 2}, "house",
         "Quelqu'un se trouve encore dans la maison.", 0, 0, {}, {standing_in(1, {4, 8})}},
        {"someone upstairs", someone_upstairs, "remove", {2, 2}, "house", "Quelqu'un se trouve encore dans la maison.",
         0, 0, {}, {}, {{0, {}}, {1, {}}, {2, {standing_in(2, {4, 4})}}}},
        {"everyone outdoors", nothing, "remove", {2, 2}, "house", "", 0, 0, {standing_in(0, {5, 5})}, {},
         {{0, {standing_in(0, {5, 5})}}, {1, {}}}},
        {"removing anything else", nothing, "remove", {2, 2}, "bench", "Aucun élément à retirer."},
    });
}

TEST(BuildingOperations, RemovingFurniture) {
    // The stairs stand on level 1 and lead to level 2, so it is people and furniture on level 2
    // that keep them from being removed.
    const auto stairs_up = [](PrototypeProgress& s) {
        s.plot.floors = 1;
        put(s.plot, 1, "stairs", {1, 1});
    };
    run({
        {"nothing there", nothing, "remove", {6, 6}, "unfurnish", "Aucun meuble à retirer ici."},
        {"a bench over a rug goes first",
         [](PrototypeProgress& s) {
             // Both pieces cover the clicked cell 7,7 although neither is anchored there. Removal
             // searches by covered cell, and when two pieces overlap it must take the bench and
             // leave the rug.
             put(s.plot, 0, "rug", {6, 6});
             put(s.plot, 0, "bench", {6, 7});
         },
         "remove", {7, 7}, "unfurnish", "", 0, 0, {}, {}, {}, {},
         [](const PrototypeProgress& b, const PrototypeProgress& a) {
             EXPECT_EQ(piece_at(a, 0, "bench:6,7"), nullptr);
             EXPECT_NE(piece_at(a, 0, "rug:6,6"), nullptr);
             EXPECT_EQ(a.quantity("planks"), b.quantity("planks") + 4);
         }},
        {"a refund lowers builder experience, not below 0",
         [](PrototypeProgress& s) {
             put(s.plot, 0, "bench", {6, 6});
             // Giving back the bench's 4 planks takes away 8 experience, which would leave 5 - 8 =
             // -3; the result must stop at 0.
             s.jobs.set("builder", 5);
         },
         "remove", {6, 6}, "unfurnish", "", 0, 0, {}, {}, {}, {},
         [](const PrototypeProgress&, const PrototypeProgress& a) { EXPECT_EQ(builder_xp(a), 0); }},
        {"a chest that holds something", [](PrototypeProgress& s) { put_chest(s, 1, {6, 6}, {{"wood", 3}}); },
         "remove", {6, 6}, "unfurnish", "Videz le coffre avant de le retirer.", 0, 1},
        {"an empty chest and its storage", [](PrototypeProgress& s) { put_chest(s, 1, {6, 6}); }, "remove", {6, 6},
         "unfurnish", "", 0, 1, {}, {}, {}, {},
         [](const PrototypeProgress& b, const PrototypeProgress& a) {
             EXPECT_TRUE(a.containers.empty());
             EXPECT_EQ(a.storage_revision, b.storage_revision + 1);
         }},
        {"the home bed empties the home",
         [](PrototypeProgress& s) {
             put(s.plot, 1, "bed", {0, 0});
             // The home refers to the bed by level and anchor cell. The row clicks 1,2, another
             // cell the bed covers, and the home must then become an empty object instead of
             // pointing at a bed that is gone.
             s.home = TalvaneHome::record(1, {0, 0});
         },
         "remove", {1, 2}, "unfurnish", "", 0, 1, {}, {}, {}, {},
         [](const PrototypeProgress&, const PrototypeProgress& a) { EXPECT_EQ(a.home, Value::object()); }},
        {"stairs while someone is above", stairs_up, "remove", {1, 1}, "unfurnish",
         "Quelqu'un se trouve encore à l'étage.", 0, 1, {}, {}, FloorPositions{{2, {standing_in(2, {5, 5})}}}},
        {"stairs with nobody above", stairs_up, "remove", {1, 2}, "unfurnish", "", 0, 1, {standing_in(1, {5, 5})}, {},
         FloorPositions{{1, {standing_in(1, {5, 5})}}, {2, {}}}, {},
         [](const PrototypeProgress& b, const PrototypeProgress& a) {
             EXPECT_EQ(a.quantity("planks"), b.quantity("planks") + 12);
             EXPECT_EQ(a.quantity("iron_ingot"), b.quantity("iron_ingot") + 1);
         }},
        {"stairs still leading to a furnished floor",
         [stairs_up](PrototypeProgress& s) {
             stairs_up(s);
             put(s.plot, 2, "plant", {5, 5});
         },
         "remove", {1, 1}, "unfurnish", "Videz d'abord l'étage : l'escalier y mène.", 0, 1},
    });
}

TEST(BuildingOperations, MovingAndSwitching) {
    // A bed and a home that names it, the pair that a move has to keep in step.
    const auto home_bed = [](PrototypeProgress& s) {
        put(s.plot, 1, "bed", {0, 0});
        s.home = TalvaneHome::record(1, {0, 0});
    };
    run({
        {"a piece that is gone", nothing, "move", {6, 6}, "bench:1,1", "Ce meuble n'est plus là."},
        {"onto a piece of its kind",
         [](PrototypeProgress& s) {
             put(s.plot, 0, "bench", {6, 6});
             // Two benches on one cell would share the key "bench:6,8", so this move has to be
             // refused or one of them would be lost.
             put(s.plot, 0, "bench", {6, 8});
         },
         "move", {6, 8}, "bench:6,6", "Il y a déjà ce meuble ici."},
        {"onto a player", [](PrototypeProgress& s) { put(s.plot, 0, "bench", {6, 6}); }, "move", {6, 8}, "bench:6,6",
         PIECE_OCCUPIED, 0, 0, {standing_in(0, {6, 8})}},
        {"keeps every field, costs nothing",
         [](PrototypeProgress& s) { s.plot.furniture[0].set("torch:6,6", FurniturePiece{"torch", 0, false}); },
         "move", {6, 8}, "torch:6,6", "", 2, 0, {}, {}, {}, {},
         [](const PrototypeProgress& b, const PrototypeProgress& a) {
             EXPECT_EQ(piece_at(a, 0, "torch:6,6"), nullptr);
             ASSERT_NE(piece_at(a, 0, "torch:6,8"), nullptr);
             EXPECT_EQ(*piece_at(a, 0, "torch:6,8"), (FurniturePiece{"torch", 2, false}));
             EXPECT_EQ(a.items, b.items);
             EXPECT_EQ(builder_xp(a), 0);
         }},
        {"a chest carries its contents", [](PrototypeProgress& s) { put_chest(s, 1, {6, 6}, {{"wood", 3}}); }, "move",
         {2, 2}, "chest:6,6", "", 0, 1, {}, {}, {}, {},
         [](const PrototypeProgress& b, const PrototypeProgress& a) {
             // Storage is keyed by level and anchor cell, so moving the chest must rename its
             // entry from "1:6,6" to "1:2,2" with the 3 wood still inside.
             EXPECT_EQ(a.containers, (ChestContainers{{"1:2,2", {{"wood", 3}}}}));
             EXPECT_EQ(a.storage_revision, b.storage_revision + 1);
         }},
        {"a chest turned in place keeps its storage",
         [](PrototypeProgress& s) {
             // The chest to be turned goes in first, so finding it last afterwards shows that it
             // was taken out and added again. Its storage key does not change, which is why
             // storage_revision stays the same.
             put_chest(s, 1, {6, 6}, {{"wood", 3}});
             put_chest(s, 1, {2, 2});
         },
         "move", {6, 6}, "chest:6,6", "", 1, 1, {}, {}, {}, {},
         [](const PrototypeProgress& b, const PrototypeProgress& a) {
             EXPECT_EQ(a.containers, b.containers);
             EXPECT_EQ(a.storage_revision, b.storage_revision);
             EXPECT_EQ(piece_at(a, 1, "chest:6,6")->rotation, 1);
             // Turned is moved: the piece goes to the end of its level.
             EXPECT_EQ(a.plot.furniture[1].keys(), (std::vector<std::string>{"chest:2,2", "chest:6,6"}));
         }},
        {"the home follows its bed", home_bed, "move", {6, 0}, "bed:0,0", "", 0, 1, {}, {}, {}, {},
         [](const PrototypeProgress&, const PrototypeProgress& a) {
             EXPECT_EQ(a.home, TalvaneHome::record(1, {6, 0}));
         }},
        {"a home stored with a real level follows too",
         [home_bed](PrototypeProgress& s) {
             home_bed(s);
             // The level is held here as the real number 1.0, so matching the home to its bed must
             // go by value and not by the type the number is stored as.
             s.home["level"] = 1.0;
         },
         "move", {6, 0}, "bed:0,0", "", 0, 1, {}, {}, {}, {},
         [](const PrototypeProgress&, const PrototypeProgress& a) {
             EXPECT_EQ(a.home, TalvaneHome::record(1, {6, 0}));
         }},
        {"another bed leaves the home alone",
         [home_bed](PrototypeProgress& s) {
             home_bed(s);
             put(s.plot, 1, "bed", {6, 0});
         },
         "move", {6, 4}, "bed:6,0", "", 0, 1, {}, {}, {}, {},
         [](const PrototypeProgress& b, const PrototypeProgress& a) { EXPECT_EQ(a.home, b.home); }},
        {"no lamp there", nothing, "toggle_light", {6, 6}, "torch", "Il n'y a pas de lampe ici."},
        {"a lamp put out", [](PrototypeProgress& s) { put(s.plot, 1, "torch", {6, 6}); }, "toggle_light", {6, 6},
         "torch", "", 0, 1, {standing_in(1, {6, 6})}, {}, {}, {},
         [](const PrototypeProgress& b, const PrototypeProgress& a) {
             // Switching the light is free and, unlike placing a piece, is not blocked by the
             // player standing on the torch's cell.
             EXPECT_FALSE(piece_at(a, 1, "torch:6,6")->lit);
             EXPECT_EQ(a.items, b.items);
         }},
    });
}

TEST(BuildingOperations, LandAndUpgrades) {
    // Plot cell (18, 7) lies on island tile (24, 12): sea beside the grass.
    const Vec2 on_tile = TalvaneIsland::rect(SLOT).position + Vec2{24 * 16.0 + 8.0, 12 * 16.0 + 8.0};
    // Added land is keyed by island tile, while the operation takes a plot cell; the two differ by
    // (6, 5), so cell 18,7 is stored as "24,12". Cell 19,7 is tile 25,12, which is cut off as long
    // as 24,12 is still sea.
    const auto added = [](PrototypeProgress& s) { s.plot.land.set("24,12", "bridge"); };
    // An upgrade works on the house as a whole, so its rows pass 0,0 as the cell. Extension and
    // floors both stop at 2.
    run({
        {"indoors", nothing, "terrain", {18, 7}, "land", "La terre et les ponts se posent dehors.", 0, 1},
        {"land on the sea", nothing, "terrain", {18, 7}, "land", "", 0, 0, {on_tile}, {}, {}, {},
         [](const PrototypeProgress& b, const PrototypeProgress& a) {
             EXPECT_EQ(a.plot.land, (PlotLand{{"24,12", "land"}}));
             EXPECT_EQ(a.quantity("wood"), b.quantity("wood") - 4);
             EXPECT_EQ(builder_xp(a), 8);
         }},
        {"a bridge on the sea", nothing, "terrain", {18, 7}, "bridge", "", 0, 0, {}, {}, {}, {},
         [](const PrototypeProgress& b, const PrototypeProgress& a) {
             EXPECT_EQ(a.plot.land, (PlotLand{{"24,12", "bridge"}}));
             EXPECT_EQ(a.quantity("planks"), b.quantity("planks") - 3);
         }},
        {"a bridge on a cliff", nothing, "terrain", {17, 12}, "bridge", "Le pont se pose sur l'eau."},
        {"a tile already added", added, "terrain", {18, 7}, "land", "Il y a déjà de la terre ou un pont ici."},
        {"land cut off from the island", nothing, "terrain", {19, 7}, "land", "Reliez la terre ou le pont à votre île."},
        {"an unknown kind", nothing, "terrain", {18, 7}, "lava", "Terrain inconnu."},
        {"clearing nothing", nothing, "terrain", {18, 7}, "clear",
         "Rien à retirer ici (seule la terre ou un pont posés se retirent)."},
        {"clearing a bridge", added, "terrain", {18, 7}, "clear", "", 0, 0, {}, {}, {}, {},
         [](const PrototypeProgress& b, const PrototypeProgress& a) {
             EXPECT_TRUE(a.plot.land.empty());
             EXPECT_EQ(a.quantity("planks"), b.quantity("planks") + 3);
         }},
        {"clearing under a player", added, "terrain", {18, 7}, "clear", "Un joueur se tient sur cette case.", 0, 0,
         {on_tile}},
        {"an upgrade without a house", [](PrototypeProgress& s) { s.plot.house.reset(); }, "upgrade", {0, 0},
         "extension", "Construisez d'abord une maison."},
        {"the first extension", nothing, "upgrade", {0, 0}, "extension", "", 0, 0, {}, {}, {}, {},
         [](const PrototypeProgress& b, const PrototypeProgress& a) {
             EXPECT_EQ(a.plot.extension, 1);
             EXPECT_EQ(a.quantity("planks"), b.quantity("planks") - 40);
             EXPECT_EQ(a.quantity("iron_ingot"), b.quantity("iron_ingot") - 8);
         }},
        {"the second floor", [](PrototypeProgress& s) { s.plot.floors = 1; }, "upgrade", {0, 0}, "floor", "", 0, 0, {},
         {}, {}, {},
         [](const PrototypeProgress& b, const PrototypeProgress& a) {
             EXPECT_EQ(a.plot.floors, 2);
             EXPECT_EQ(a.quantity("planks"), b.quantity("planks") - 100);
         }},
        {"the room at its largest", [](PrototypeProgress& s) { s.plot.extension = 2; }, "upgrade", {0, 0},
         "extension", "La pièce est déjà à sa taille maximale."},
        {"every floor unlocked", [](PrototypeProgress& s) { s.plot.floors = 2; }, "upgrade", {0, 0}, "floor",
         "Tous les étages sont déjà débloqués."},
        {"an unknown upgrade", nothing, "upgrade", {0, 0}, "roof", "Agrandissement inconnu."},
    });
}

TEST(BuildingOperations, PreviewShowsTheCandidateAndItsPrice) {
    const PrototypeProgress state = owner();
    const BuildPreview swap =
        TalvaneBuilding::preview(state, "place", {6, 2}, "house:maison_verte", 0, state.plot.revision, {});
    EXPECT_EQ(swap.error, "");
    EXPECT_EQ(swap.cost, TalvaneHouses::cost("maison_verte"));
    // Cost and refund are reported separately and in full, not as the difference that apply takes
    // from the bag.
    EXPECT_EQ(swap.refund, TalvaneHouses::cost("cabane"));
    EXPECT_EQ(swap.plot.house, (PlotHouse{"maison_verte", {6, 2}}));
    EXPECT_EQ(swap.plot.revision, state.plot.revision);
    const Value data = swap.to_value();
    EXPECT_EQ(data["plot"]["house"], parse_json(R"({"model": "maison_verte", "cell": "6,2"})").value());
    EXPECT_EQ(data["cost"], item_counts_to_value(TalvaneHouses::cost("maison_verte")));

    // A refused preview still carries the price worked out before the refusal.
    PrototypeProgress poor = owner();
    poor.items.clear();
    const BuildPreview refused = TalvaneBuilding::preview(poor, "place", {6, 6}, "bench", 0, poor.plot.revision, {});
    EXPECT_NE(refused.error, "");
    // The price stays filled in although the bag is empty, so a caller can show what is missing
    // along with the refusal.
    EXPECT_EQ(refused.cost, (ItemCounts{{"planks", 4}}));
}

TEST(BuildingOperations, ReachFromOutdoorsAndFromInside) {
    const Vec2 centre = TalvanePlot::center(SLOT);
    // Indoors, reach is measured from the room of the given level, not from the centre of the plot
    // as it is outdoors.
    const Rect2 room = TalvanePlot::interior_rect(SLOT, 2);
    struct Case {
        std::string name;
        Vec2 point;
        int64_t level;
        int64_t actor_slot;
        bool expected;
    };
    // Both limits are inclusive: 300 units from the centre is in reach and 300.01 is not, and the
    // margin of 24 round the room holds even at its corner. Indoors the actor must also be in this
    // plot's house, so the same point fails for SLOT + 1; outdoors an actor slot of -1 is
    // accepted.
    const std::vector<Case> cases = {
        {"at the centre", centre, 0, -1, true},
        {"at the full reach", centre + Vec2{300.0, 0.0}, 0, -1, true},
        {"just past it", centre + Vec2{300.01, 0.0}, 0, -1, false},
        {"inside the room", room.center(), 2, SLOT, true},
        {"in the margin round the room", room.position - Vec2{24.0, 24.0}, 2, SLOT, true},
        {"past the margin", room.position - Vec2{24.01, 0.0}, 2, SLOT, false},
        {"in another player's house", room.center(), 2, SLOT + 1, false},
        {"nowhere", Vec2::no_point(), 0, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TalvaneBuilding::in_range(c.point, SLOT, c.level, c.actor_slot), c.expected) << c.name;
}

TEST(BuildingOperations, OlderPricesAreWhatConvertingRefunds) {
    TalvanePlot plot = plot_test::housed();
    plot.cells.set("1,1", {});
    // The wall and the door use different edges, "h" and "v", because a second entry under the
    // same key would replace the first and one price would drop out of the refund.
    plot.edges.set("h:1,1", LegacyEdge{"wall", false, {}});
    plot.edges.set("v:1,1", LegacyEdge{"door", false, {}});
    plot.stairs.set("1,1", {});
    plot.roofs.set("1,1", {});
    ItemCounts expected;
    // One of each old piece was set above. Pieces may share a material, so the counts are added up
    // by item before comparing.
    for (const char* piece : {"floor", "wall", "door", "stair", "roof"})
        for (const auto& [id, count] : TalvaneBuilding::COSTS().get(piece)) expected.set(id, expected.get(id, 0) + count);
    const ItemCounts refund = plot.strip_legacy().refund;
    for (const auto& [id, count] : expected) EXPECT_EQ(refund.get(id, 0), count) << id;
    // The loop looks only at expected items; equal sizes also rule out a refund of something none
    // of these pieces cost.
    EXPECT_EQ(refund.size(), expected.size());
}

}  // namespace
