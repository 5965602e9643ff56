/*
 * Checks how a batch of building entries is parsed, applied to an owner's plot and turned into the
 * French answer shown to the player. JSON lists become BatchEntry values of cell, rotation and
 * level; apply_batch works through them and returns counts of applied and refused entries with one
 * error text. The tests start from owner(), a plot at revision 7, and several compare it with a
 * copy taken before the call. Plans are also called directly, to pin their price and the order of
 * their refusals.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building_test_state.h"
#include "housing/talvane_blueprint.h"
#include "housing/talvane_building.h"
#include "professions/talvane_jobs.h"

namespace {

using building_test::owner;
using building_test::standing_in;
using plot_test::put;

// Room and plan requests end in this refusal once their other checks pass; plans put "Plan
// impossible ici : " in front of it.
const std::string CELL_BY_CELL = "La construction case par case est remplacée par les maisons toutes faites.";

Value json(const std::string& text) { return parse_json(text).value(); }

BatchResult result(int64_t applied, int64_t refused, std::string error) {
    BatchResult out;
    out.applied = applied;
    out.refused = refused;
    out.error = std::move(error);
    return out;
}

TEST(BuildingBatches, EntriesAreCleanedWholeOrNotAtAll) {
    std::string sixty_four = "[";
    // i % 20 gives 20 distinct cells among 64 entries, so the size check at the end covers the
    // length limit and the removal of repeats together.
    for (int i = 0; i < 64; ++i) sixty_four += (i ? "," : "") + std::string("[") + std::to_string(i % 20) + ",0,0]";
    // Copied before the closing bracket goes on, so both lists share their first 64 entries. The
    // 65th brings the distinct cells to just 21, yet the list is refused: the limit counts entries
    // as sent, repeats included.
    const std::string sixty_five = sixty_four + ",[0,1,0]]";
    sixty_four += "]";

    struct Case {
        std::string name;
        std::string entries;
        std::vector<BatchEntry> expected;
    };
    // An entry is x, y, rotation and an optional level, stored as -1 when left out. So [1, 1, 0]
    // and [1, 1, 0, 0] are different entries, while a written -1 is refused. Cells (-6, -5) and
    // (21, 22) are accepted, next to the refused x of -7 and y of 23. An empty result means a
    // refusal as well as an empty list.
    const std::vector<Case> cases = {
        {"three and four values", "[[1, 2, 3], [-6, -5, 0, 2]]", {{{1, 2}, 3, -1}, {{-6, -5}, 0, 2}}},
        {"whole reals", "[[21.0, 22, 1.0]]", {{{21, 22}, 1, -1}}},
        {"exact repeats dropped, first kept", "[[1, 1, 0], [2, 2, 0], [1, 1, 0], [1, 1, 0, 0], [1, 1, 1]]",
         {{{1, 1}, 0, -1}, {{2, 2}, 0, -1}, {{1, 1}, 0, 0}, {{1, 1}, 1, -1}}},
        {"not a list", R"({"x": 1})", {}},
        {"no entries", "[]", {}},
        {"65 entries", sixty_five, {}},
        {"two values", "[[1, 1]]", {}},
        {"five values", "[[1, 1, 0, 0, 0]]", {}},
        {"a fraction", "[[1.5, 1, 0]]", {}},
        {"a boolean", "[[1, true, 0]]", {}},
        {"a text", R"([[1, "1", 0]])", {}},
        {"too large", "[[1e300, 1, 0]]", {}},
        {"left of the yard", "[[-7, 0, 0]]", {}},
        {"below the yard", "[[0, 23, 0]]", {}},
        {"four turns", "[[1, 1, 4]]", {}},
        {"level 4", "[[1, 1, 0, 4]]", {}},
        {"level -1 written out", "[[1, 1, 0, -1]]", {}},
        {"one bad entry spoils all", "[[1, 1, 0], [1, 1]]", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(TalvaneBuilding::batch_entries(json(c.entries)), c.expected) << c.name;
    EXPECT_EQ(TalvaneBuilding::batch_entries(json(sixty_four)).size(), 20u);
}

TEST(BuildingBatches, EachAppliedEntryIsCommittedWithItsOwnRevision) {
    PrototypeProgress state = owner();
    const PrototypeProgress before = state;
    // The second bench would sit on a player; the last one turns the first
    // in its own place, which a new piece cannot take.
    const std::vector<BatchEntry> entries = {{{6, 6}, 0, -1}, {{6, 8}, 0, -1}, {{6, 4}, 0, -1}, {{6, 6}, 1, -1}};
    // The revision is quoted once for the whole batch: the first bench moves the plot from 7 to 8
    // and a later one is still accepted. An unturned bench is two cells wide, so the one at (6, 8)
    // reaches the player in (7, 8).
    const BatchResult done = TalvaneBuilding::apply_batch(state, "place", entries, "bench", state.plot.revision,
                                                          {standing_in(0, {7, 8})});
    // The last pass refuses both: the answer keeps its last refusal.
    EXPECT_EQ(done, result(2, 2, "Il y a déjà ce meuble ici."));
    EXPECT_EQ(state.plot.revision, before.plot.revision + 2);
    EXPECT_EQ(state.plot.furniture[0].keys(), (std::vector<std::string>{"bench:6,6", "bench:6,4"}));
    EXPECT_EQ(state.quantity("planks"), before.quantity("planks") - 8);
    EXPECT_EQ(TalvaneJobs::xp(state, "builder"), 16);
    EXPECT_EQ(TalvaneBuilding::batch_message(done, "place"),
              "2 élément(s) posé(s), 2 refusé(s) : Il y a déjà ce meuble ici.");
}

TEST(BuildingBatches, EntriesTakeTheirOwnLevelAndItsPlayers) {
    PrototypeProgress state = owner();
    // Cell (6, 6) is used on levels 1 and 0, which do not block each other. The last entry's -1
    // falls back to the level passed to apply_batch, here 0.
    const std::vector<BatchEntry> entries = {{{6, 6}, 0, 1}, {{2, 6}, 0, 1}, {{6, 6}, 0, -1}};
    // The player on level 1 stops the bench at (2, 6) there, although the plain list of players
    // passed below is empty.
    const FloorPositions all{{1, {standing_in(1, {2, 6})}}};
    const BatchResult done =
        TalvaneBuilding::apply_batch(state, "place", entries, "bench", state.plot.revision, {}, 0, {}, all);
    EXPECT_EQ(done, result(2, 1, "Un joueur occupe l'emplacement du meuble."));
    EXPECT_TRUE(state.plot.furniture[1].contains("bench:6,6"));
    EXPECT_TRUE(state.plot.furniture[0].contains("bench:6,6"));
}

TEST(BuildingBatches, ATerrainStrokeIsAppliedOverSeveralPasses) {
    // From the open sea toward the island along row 12 of the tiles: tile 27
    // lies outside the island's waters, tile 25 only joins through tile 24.
    PrototypeProgress state = owner();
    const PrototypeProgress before = state;
    // Entries are plot cells, while the land map uses island tiles, 6 further right and 5 further
    // down: cell (18, 7) is tile 24,12. The first pass can take only the last entry, tile 24; a
    // later pass then takes tile 25, and tile 27 stays refused.
    const std::vector<BatchEntry> stroke = {{{21, 7}, 0, -1}, {{19, 7}, 0, -1}, {{18, 7}, 0, -1}};
    const BatchResult done = TalvaneBuilding::apply_batch(state, "terrain", stroke, "land", state.plot.revision, {});
    EXPECT_EQ(done, result(2, 1, "Restez dans les eaux de votre île."));
    EXPECT_EQ(state.plot.land, (PlotLand{{"24,12", "land"}, {"25,12", "land"}}));
    EXPECT_EQ(state.plot.revision, before.plot.revision + 2);
    EXPECT_EQ(state.quantity("wood"), before.quantity("wood") - 8);
    EXPECT_EQ(TalvaneBuilding::batch_message(done, "terrain"),
              "2 élément(s) modifié(s), 1 refusé(s) : Restez dans les eaux de votre île.");
}

TEST(BuildingBatches, RefusedBatchesChangeNothing) {
    const std::vector<BatchEntry> one = {{{1, 1}, 0, -1}};
    const std::vector<BatchEntry> three = {{{1, 1}, 0, -1}, {{2, 2}, 0, -1}, {{3, 3}, 0, -1}};
    const std::vector<BatchEntry> thin = {{{1, 1}, 0, -1}, {{1, 4}, 0, -1}};
    const std::vector<BatchEntry> off_plot = {{{-1, 1}, 0, -1}};
    // A room from (1, 1) to (2, 3) measures 2 by 3 cells, so its two corners count as 6 refusals.
    BatchResult room_result = result(0, 6, CELL_BY_CELL);
    room_result.floors = 0;
    room_result.walls = 0;
    BatchResult plan_result = result(0, 0, "Plan impossible ici : " + CELL_BY_CELL);
    plan_result.with_door = false;

    struct Case {
        std::string name;
        std::string operation;
        std::vector<BatchEntry> entries;
        std::string piece;
        std::optional<int64_t> quoted;  // the plot's revision when not set
        std::string expected_error;
        int64_t expected_refused;
    };
    // The stale row quotes revision 6 against the plot's 7. The lone corner at (-1, 1) is told
    // that it is off the plot before its size matters. Refused plans count 0 entries, unlike the
    // other operations.
    const std::vector<Case> cases = {
        {"stale revision", "place", three, "bench", 6, "La parcelle a changé. Réessayez.", 3},
        {"unknown operation", "move", three, "bench", {}, "Opération groupée inconnue.", 3},
        {"every entry refused", "remove", three, "unfurnish", {}, "Aucun meuble à retirer ici.", 3},
        {"a room with three corners", "room", three, "wall", {}, "Tracez la pièce d'un coin à l'autre.", 3},
        {"a room one cell wide", "room", thin, "wall", {}, "Une pièce mesure au moins 2 × 2 cases.", 2},
        {"a room off the plot", "room", off_plot, "wall", {}, "Choisissez une case dans la parcelle.", 1},
        {"a room cell by cell", "room", {{{1, 1}, 0, -1}, {{2, 3}, 0, -1}}, "wall", {}, CELL_BY_CELL, 6},
        {"walls around nothing", "enclose", one, "wall", {}, "Posez d'abord des sols à ce niveau.", 1},
        {"a plan with two anchors", "blueprint", thin, "cabane", {}, "Plan inconnu.", 0},
        {"an unknown plan", "blueprint", one, "chateau", {}, "Plan inconnu.", 0},
        {"a plan off the plot", "blueprint", {{{7, 1}, 0, -1}}, "cabane", {}, "Le plan dépasse de la parcelle.", 0},
        {"a plan over furniture", "blueprint", {{{5, 5}, 0, -1}}, "cabane", {}, "Un meuble gêne à cet endroit.", 0},
        {"a plan on a free spot", "blueprint", {{{0, 5}, 0, -1}}, "cabane", {}, plan_result.error, 0},
    };
    for (const Case& c : cases) {
        PrototypeProgress state = owner();
        // The plant is in the way of the plan anchored at (5, 5) but not of the one at (0, 5). It
        // goes in before the copy, so the comparison also shows that it stays.
        put(state.plot, 0, "plant", {7, 7});
        const PrototypeProgress before = state;
        const BatchResult done = TalvaneBuilding::apply_batch(state, c.operation, c.entries, c.piece,
                                                              c.quoted.value_or(state.plot.revision), {});
        EXPECT_EQ(done.applied, 0) << c.name;
        EXPECT_EQ(done.refused, c.expected_refused) << c.name;
        EXPECT_EQ(done.error, c.expected_error) << c.name;
        EXPECT_EQ(state, before) << c.name;
        const Value keys = done.to_value();
        // The keys of the answer depend on the operation and not on success: a refused plan still
        // reports with_door, and a refused room still reports walls.
        EXPECT_EQ(keys.contains("with_door"), c.operation == "blueprint") << c.name;
        EXPECT_EQ(keys.contains("walls"), c.operation == "room" || c.operation == "enclose") << c.name;
    }

    PrototypeProgress state = owner();
    EXPECT_EQ(TalvaneBuilding::apply_batch(state, "room", {{{1, 1}, 0, -1}, {{2, 3}, 0, -1}}, "wall",
                                           state.plot.revision, {}),
              room_result);
    EXPECT_EQ(TalvaneBuilding::apply_batch(state, "blueprint", {{{4, 5}, 0, -1}}, "cabane", state.plot.revision, {}),
              plan_result);
    EXPECT_EQ(room_result.to_value(), json(R"({"applied": 0, "refused": 6, "error": ")" + CELL_BY_CELL +
                                           R"(", "floors": 0, "walls": 0})"));
}

TEST(BuildingBatches, PlansArePricedAndRefusedByTheBag) {
    struct Case {
        std::string plan;
        int64_t ingots_held;
        ItemCounts expected;
    };
    // An ingot in the bag adds itself and 2 planks to the price: cabane goes from 62 planks to 64.
    // etage can use a second one, going from 181 planks to 183. An unknown plan has an empty
    // price.
    const std::vector<Case> cases = {
        {"cabane", 0, {{"planks", 62}}},
        {"cabane", 1, {{"planks", 64}, {"iron_ingot", 1}}},
        {"maison", 0, {{"planks", 102}}},
        {"maison", 1, {{"planks", 104}, {"iron_ingot", 1}}},
        {"grande", 0, {{"planks", 150}}},
        {"grande", 1, {{"planks", 152}, {"iron_ingot", 1}}},
        {"etage", 1, {{"planks", 181}, {"iron_ingot", 1}}},
        {"etage", 2, {{"planks", 183}, {"iron_ingot", 2}}},
        {"chateau", 5, {}},
    };
    for (const Case& c : cases) {
        PrototypeProgress state;
        if (c.ingots_held > 0) state.items.set("iron_ingot", c.ingots_held);
        EXPECT_EQ(TalvaneBlueprint::price(state, c.plan), c.expected) << c.plan << " " << c.ingots_held;
    }

    PrototypeProgress poor = owner();
    // Without ingots cabane costs 62 planks, so 10 in the bag leave 52 missing. With 70 the bag
    // check passes and the next refusal appears.
    poor.items = {{"planks", 10}};
    const BatchResult refused = TalvaneBlueprint::apply(poor, "cabane", {4, 5}, poor.plot.revision, {});
    EXPECT_EQ(refused.error, "Il manque 52 planche : 62 requis, 10 dans le sac.");
    EXPECT_EQ(TalvaneBlueprint::message("cabane", refused), refused.error);
    poor.items = {{"planks", 70}};
    EXPECT_EQ(TalvaneBlueprint::apply(poor, "cabane", {4, 5}, poor.plot.revision, {}).error,
              "Plan impossible ici : " + CELL_BY_CELL);
    // The bag is still full enough here, and a revision ahead of the plot is reported before the
    // rule on ready-made houses.
    EXPECT_EQ(TalvaneBlueprint::apply(poor, "cabane", {4, 5}, poor.plot.revision + 1, {}).error,
              "La parcelle a changé. Réessayez.");
}

TEST(BuildingBatches, Answers) {
    struct Case {
        BatchResult result;
        std::string operation;
        std::string expected;
    };
    // With nothing applied the error stands alone, or a fixed sentence when there is none.
    // Otherwise the count comes first, with a verb chosen by operation, and the refusals follow
    // only when there are some.
    const std::vector<Case> cases = {
        {result(0, 0, ""), "place", "Aucun élément modifié."},
        {result(0, 3, "Aucun meuble à retirer ici."), "remove", "Aucun meuble à retirer ici."},
        {result(3, 0, ""), "remove", "3 élément(s) retiré(s)."},
        {result(1, 0, ""), "terrain", "1 élément(s) modifié(s)."},
        {result(2, 0, ""), "place", "2 élément(s) posé(s)."},
        {result(2, 1, "Terrain inconnu."), "terrain", "2 élément(s) modifié(s), 1 refusé(s) : Terrain inconnu."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TalvaneBuilding::batch_message(c.result, c.operation), c.expected) << c.expected;

    EXPECT_EQ(TalvaneBuilding::walls_message(result(0, 4, CELL_BY_CELL), "room"), CELL_BY_CELL);
    EXPECT_EQ(TalvaneBuilding::walls_message(result(0, 1, "Posez d'abord des sols à ce niveau."), "enclose"),
              "Posez d'abord des sols à ce niveau.");
}

}  // namespace
