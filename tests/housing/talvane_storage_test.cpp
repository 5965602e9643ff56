/*
 * Checks chest storage: who may open a chest, how much a transfer may move, what it changes, and
 * which stored container maps are accepted. One progress record carries the plot, the bag, the
 * containers and a storage revision. preview() and apply() must give the same error for the same
 * request, but preview() leaves the record alone. A request names the revision it was based on,
 * and a mismatch is refused before anything moves. A chest holds 24 slots and the bag 30, and the
 * expected amounts follow from those limits and the stack size.
 */
#include "housing/talvane_storage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "housing/talvane_plot.h"
#include "professions/prototype_progress.h"

namespace {

constexpr int SLOT = 1;
// Every item of the packaged game stacks by 50.
constexpr int64_t STACK = 50;

const std::string STALE = "Le stockage a changé. Réessayez.";
const std::string GONE = "Ce coffre n'existe plus.";
const std::string CHOOSE = "Choisissez une ressource et une quantité de 1 à 240.";
const std::string FULL = "Coffre plein : 24 emplacements.";
const std::string NOTHING =
    "Rien à ranger : coffre plein, ou seulement de la nourriture et des baumes dans le sac.";

// Text that does not parse fails the test but does not stop it: the caller goes on with a default
// Value.
Value json(std::string_view text) {
    std::optional<Value> value = parse_json(text);
    EXPECT_TRUE(value) << text;
    return value.value_or(Value());
}

// A player in their house with a chest on level 1 at (3, 4) and one outdoors
// at (-2, 5), both empty, and a bag that holds planks.
PrototypeProgress player() {
    PrototypeProgress state;
    state.plot.slot = SLOT;
    state.plot.house = PlotHouse{"cabane", {2, 3}};
    // A chest needs this furniture entry and also a container entry keyed by level and cell, even
    // while empty. The two must be changed together, or state_error() refuses the pair.
    state.plot.furniture[1].set("chest:3,4", FurniturePiece{"chest", 0});
    state.plot.furniture[0].set("chest:-2,5", FurniturePiece{"chest", 0});
    // The bench occupies a cell without having storage, so tests can ask for a chest where other
    // furniture stands.
    state.plot.furniture[1].set("bench:6,6", FurniturePiece{"bench", 0});
    state.containers.set("1:3,4", {});
    state.containers.set("0:-2,5", {});
    // Tests count on from this number: one transfer makes it 41, and a request naming any other
    // revision than the current one is refused.
    state.storage_revision = 40;
    state.items.set("planks", 60);
    state.player_level = 1;
    state.player_plot_slot = SLOT;
    return state;
}

// Reach is measured from this middle. Cell (3, 4) gives (3 * 16 + 8, 4 * 16 + 8) = (56, 72) from
// the level's origin.
Vec2 chest_centre(int level, Vec2i cell) {
    return TalvanePlot::level_origin(SLOT, level) + cell.to_vec2() * 16.0 + Vec2(8, 8);
}

TEST(ChestStorage, KeysAndTheirPlaces) {
    EXPECT_EQ(TalvaneStorage::key(1, {3, 4}), "1:3,4");
    // Outdoor cells may lie left of the origin, so the key must keep the minus sign.
    EXPECT_EQ(TalvaneStorage::key(0, {-2, 5}), "0:-2,5");
}

TEST(ChestStorage, AccessNeedsOwnChestSameFloorAndReach) {
    const PrototypeProgress state = player();
    const Vec2 inside = chest_centre(1, {3, 4});
    const Vec2 outdoors = chest_centre(0, {-2, 5});
    // A wall of the older layers between the outdoor chest and a point above it.
    PrototypeProgress walled = state;
    // The wall runs along y 80 and the chest's middle is at y 88. The player in the last case
    // stands at y 68, only 20 px away, so the wall alone is what refuses them.
    walled.plot.edges.set("h:-2,5", LegacyEdge{"wall", false, {}});

    // Reach is strict: 39 px is accepted and 40 refused. Indoors the actor's slot must be the
    // chest's, while outdoors -1 is accepted. The order of the checks shows where two apply: level
    // 2 has no chest, yet the wrong floor is reported, and cell (6, 6) is about 58 px from the
    // point, yet the missing chest is.
    const struct {
        const char* name;
        const PrototypeProgress& state;
        int64_t slot, level;
        Vec2i cell;
        Vec2 point;
        int64_t actor_level, actor_slot;
        std::string error;
    } cases[] = {
        {"in reach", state, SLOT, 1, {3, 4}, inside + Vec2(0, 39), 1, SLOT, ""},
        {"another player's chest",
         state,
         SLOT + 1,
         1,
         {3, 4},
         inside,
         1,
         SLOT,
         "Ce coffre ne vous appartient pas."},
        {"no such level", state, SLOT, 4, {3, 4}, inside, 4, SLOT, "Étage invalide."},
        {"opened from the floor below",
         state,
         SLOT,
         2,
         {3, 4},
         inside,
         1,
         SLOT,
         "Rejoignez le coffre au bon étage."},
        {"from another house",
         state,
         SLOT,
         1,
         {3, 4},
         inside,
         1,
         SLOT + 2,
         "Rejoignez le coffre au bon étage."},
        {"no chest there", state, SLOT, 1, {6, 6}, inside, 1, SLOT, GONE},
        {"40 px away", state, SLOT, 1, {3, 4}, inside + Vec2(0, 40), 1, SLOT, "Approchez-vous du coffre."},
        {"outdoors, from any house slot", state, SLOT, 0, {-2, 5}, outdoors + Vec2(-30, 0), 0, -1, ""},
        {"behind a wall",
         walled,
         SLOT,
         0,
         {-2, 5},
         outdoors + Vec2(0, -20),
         0,
         -1,
         "Un mur ou une porte fermée bloque l'accès au coffre."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TalvaneStorage::access_error(c.state, c.slot, c.level, c.cell, c.point, c.actor_level,
                                               c.actor_slot),
                  c.error)
            << c.name;
}

TEST(ChestStorage, MaximumIsWhatStillFits) {
    PrototypeProgress state = player();
    // More ore than either chest can accept in one go, so the free room or the limit of 240 per
    // transfer decides, not the bag.
    state.items.set("iron_ore", 500);
    state.items.set("wood", 7);
    // 22 full slots of planks and a pile of 4 ore: one empty slot and 46 on the pile.
    state.containers.set("1:3,4", ItemCounts{{"planks", 22 * STACK}, {"iron_ore", 4}});
    PrototypeProgress over_capacity = state;
    // One slot more than a chest may hold. The free room must then count as 0 and not go negative.
    over_capacity.containers.set("1:3,4", ItemCounts{{"planks", 25 * STACK}});
    PrototypeProgress bag_full = state;
    bag_full.items = ItemCounts{{"wood", 30 * STACK - 1}};  // 30 slots, the last short of one
    // Of the 9 wood just 1 fits, filling the last pile to 50. The planks would need a 31st slot,
    // so none of them fit.
    bag_full.containers.set("0:-2,5", ItemCounts{{"wood", 9}, {"planks", 9}});

    // An unknown item, operation or cell gives 0 rather than an error. Storing everything is not
    // an operation here, as it goes through apply_all().
    const struct {
        const char* name;
        const PrototypeProgress& state;
        int level;
        Vec2i cell;
        std::string operation, item;
        int64_t maximum;
    } cases[] = {
        {"room left in the chest", state, 1, {3, 4}, "deposit", "iron_ore", STACK + STACK - 4},
        {"fewer in the bag", state, 1, {3, 4}, "deposit", "wood", 7},
        {"one transfer at most", state, 0, {-2, 5}, "deposit", "iron_ore", 240},
        {"chest already over capacity", over_capacity, 1, {3, 4}, "deposit", "wood", 0},
        {"withdraw all the chest holds", state, 1, {3, 4}, "withdraw", "iron_ore", 4},
        {"withdraw what is not there", state, 1, {3, 4}, "withdraw", "wood", 0},
        {"withdraw onto the bag's last pile", bag_full, 0, {-2, 5}, "withdraw", "wood", 1},
        {"withdraw with no slot left", bag_full, 0, {-2, 5}, "withdraw", "planks", 0},
        {"not an item", state, 1, {3, 4}, "deposit", "gold", 0},
        {"not an operation", state, 1, {3, 4}, "deposit_all", "iron_ore", 0},
        {"no container", state, 1, {6, 6}, "deposit", "iron_ore", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TalvaneStorage::maximum(c.state, c.level, c.cell, c.operation, c.item), c.maximum)
            << c.name;
}

TEST(ChestStorage, RefusedTransfersChangeNothing) {
    PrototypeProgress state = player();
    // One slot of wood and 23 of ore make 24. The wood pile still has room for 45 more wood, but a
    // single plank needs a slot of its own.
    state.containers.set("1:3,4", ItemCounts{{"wood", 5}, {"iron_ore", 23 * STACK}});
    PrototypeProgress bag_full = state;
    // All 30 slots are full piles of planks, so even 1 wood has nowhere to go.
    bag_full.items = ItemCounts{{"planks", 30 * STACK}};
    const PrototypeProgress fresh = player();

    // Amounts are tried just outside both ends of 1 to 240. Asking for 241 wood from a chest that
    // holds 5 reports the range, so that check comes before the stock check. The bag's message
    // names the shortfall: 61 - 60 = 1.
    const struct {
        const char* name;
        const PrototypeProgress& state;
        Vec2i cell;
        std::string operation, item;
        int64_t amount, revision;
        std::string error;
    } cases[] = {
        {"older revision", state, {3, 4}, "deposit", "planks", 10, 39, STALE},
        {"no container", state, {6, 6}, "deposit", "planks", 10, 40, GONE},
        {"unknown operation", state, {3, 4}, "steal", "planks", 10, 40, CHOOSE},
        {"unknown item", state, {3, 4}, "deposit", "gold", 10, 40, CHOOSE},
        {"amount 0", state, {3, 4}, "deposit", "planks", 0, 40, CHOOSE},
        {"amount 241", state, {3, 4}, "withdraw", "wood", 241, 40, CHOOSE},
        {"more than the chest holds",
         state,
         {3, 4},
         "withdraw",
         "wood",
         6,
         40,
         "Le coffre ne contient pas cette quantité."},
        {"a 25th slot", state, {3, 4}, "deposit", "planks", 1, 40, FULL},
        {"more than the bag holds",
         fresh,
         {3, 4},
         "deposit",
         "planks",
         61,
         40,
         "Il manque 1 planche : 61 requis, 60 dans le sac."},
        {"bag full",
         bag_full,
         {3, 4},
         "withdraw",
         "wood",
         1,
         40,
         "Sac plein : transformez des ressources pour libérer de la place."},
    };
    for (const auto& c : cases) {
        const StoragePreview preview =
            TalvaneStorage::preview(c.state, 1, c.cell, c.operation, c.item, c.amount, c.revision);
        EXPECT_EQ(preview.error, c.error) << c.name;
        // A refused preview must list no movement, so a caller that shows both lists cannot
        // present a transfer that will not happen.
        EXPECT_TRUE(preview.take.empty() && preview.give.empty()) << c.name;
        // Several rows refer to the same record, so apply() works on a copy, which is then
        // compared with the untouched original.
        PrototypeProgress after = c.state;
        EXPECT_EQ(TalvaneStorage::apply(after, 1, c.cell, c.operation, c.item, c.amount, c.revision), c.error)
            << c.name;
        EXPECT_TRUE(after == c.state) << c.name;
    }
}

TEST(ChestStorage, DepositAndWithdrawMoveItemsAndRaiseTheRevision) {
    PrototypeProgress state = player();
    const StoragePreview preview = TalvaneStorage::preview(state, 1, {3, 4}, "deposit", "planks", 45, 40);
    // The contents are what the chest would hold afterwards, what is taken leaves the bag, and
    // what is given enters it. A withdrawal fills the last list instead.
    EXPECT_EQ(preview.to_value().dump(),
              R"({"error":"","contents":{"planks":45},"take":{"planks":45},"give":{}})");
    EXPECT_TRUE(state == player());

    // The steps below build on this one, so a failure ends the test here. The bag keeps 60 - 45 =
    // 15.
    ASSERT_EQ(TalvaneStorage::apply(state, 1, {3, 4}, "deposit", "planks", 45, 40), "");
    EXPECT_EQ(state.items, (ItemCounts{{"planks", 15}}));
    EXPECT_EQ(state.containers.get("1:3,4"), (ItemCounts{{"planks", 45}}));
    EXPECT_EQ(state.storage_revision, 41);
    EXPECT_EQ(TalvaneStorage::done_message("deposit", "planks", 45), "45 Planche déposés.");

    // The old revision is now stale; the new one takes the whole pile back
    // and the chest's entry goes.
    EXPECT_EQ(TalvaneStorage::apply(state, 1, {3, 4}, "withdraw", "planks", 45, 40), STALE);
    ASSERT_EQ(TalvaneStorage::apply(state, 1, {3, 4}, "withdraw", "planks", 45, 41), "");
    EXPECT_EQ(state.items, (ItemCounts{{"planks", 60}}));
    EXPECT_TRUE(state.containers.get("1:3,4").empty());
    EXPECT_EQ(state.storage_revision, 42);
    EXPECT_EQ(TalvaneStorage::done_message("withdraw", "planks", 45), "45 Planche retirés.");

    // The counter starts again rather than leave what stored data may hold.
    EXPECT_EQ(TalvaneStorage::next_revision(num::MAX_REVISION - 1), num::MAX_REVISION);
    // Counting past the maximum restarts at 1, not 0.
    EXPECT_EQ(TalvaneStorage::next_revision(num::MAX_REVISION), 1);
}

TEST(ChestStorage, StoreAllSkipsFoodAndSplitsLargeAmounts) {
    PrototypeProgress state = player();
    // Soup and balm stand on either side of the planks, so skipping one item must not end the run.
    // The planks need 10 of the 24 slots.
    state.items = ItemCounts{{"carrot_soup", 3}, {"planks", 500}, {"healing_balm", 2}};
    // The caller's revision is checked against the state before the run. The partial transfers
    // then raise the counter themselves, so one call can advance it by more than 1.
    const StoreAllResult result = TalvaneStorage::apply_all(state, 0, {-2, 5}, 40);
    EXPECT_EQ(result.to_value().dump(), R"({"error":"","moved":500})");
    EXPECT_EQ(state.items, (ItemCounts{{"carrot_soup", 3}, {"healing_balm", 2}}));
    EXPECT_EQ(state.containers.get("0:-2,5"), (ItemCounts{{"planks", 500}}));
    EXPECT_EQ(state.storage_revision, 43);  // 240, 240 and 20
    EXPECT_EQ(TalvaneStorage::done_message("deposit_all", "", result.moved),
              "500 objets rangés dans le coffre.");

    // In catalog order, as much of each as fits: 20 slots of wood leave room
    // for only 4 slots of the ore.
    PrototypeProgress crowded = player();
    // The ore is listed first, yet the wood is stored first, because the catalog sets the order
    // and not the bag.
    crowded.items = ItemCounts{{"iron_ore", 6 * STACK}, {"wood", 20 * STACK}};
    // A partial fit is a success: 1000 wood and 200 ore make 1200 moved, and 100 ore stay in the
    // bag.
    EXPECT_EQ(TalvaneStorage::apply_all(crowded, 1, {3, 4}, 40), (StoreAllResult{"", 24 * STACK}));
    EXPECT_EQ(crowded.items, (ItemCounts{{"iron_ore", 2 * STACK}}));
    EXPECT_EQ(crowded.containers.get("1:3,4"), (ItemCounts{{"wood", 20 * STACK}, {"iron_ore", 4 * STACK}}));
}

TEST(ChestStorage, StoreAllRefusals) {
    PrototypeProgress food_only = player();
    // Bread and balm are never stored by this operation, so an empty chest still leaves nothing to
    // do.
    food_only.items = ItemCounts{{"bread", 4}, {"grand_balm", 1}};
    PrototypeProgress chest_full = player();
    // The bag's 60 planks could be stored, but all 24 slots are taken. The player gets the same
    // message as with a bag of food only.
    chest_full.containers.set("1:3,4", ItemCounts{{"wood", 24 * STACK}});
    const PrototypeProgress fresh = player();

    // Revision 41 is ahead of the record's 40 and is refused as well, so the numbers must be
    // equal; being newer does not help.
    const struct {
        const char* name;
        const PrototypeProgress& state;
        Vec2i cell;
        int64_t revision;
        std::string error;
    } cases[] = {
        {"older revision", fresh, {3, 4}, 41, STALE},
        {"no container", fresh, {6, 6}, 40, GONE},
        {"only food and balms", food_only, {3, 4}, 40, NOTHING},
        {"full chest", chest_full, {3, 4}, 40, NOTHING},
    };
    for (const auto& c : cases) {
        PrototypeProgress after = c.state;
        EXPECT_EQ(TalvaneStorage::apply_all(after, 1, c.cell, c.revision), (StoreAllResult{c.error, 0}))
            << c.name;
        EXPECT_TRUE(after == c.state) << c.name;
    }
}

TEST(ChestStorage, StoredContainersAgainstThePlot) {
    const PrototypeProgress state = player();
    Value too_many = Value::object();
    // One entry above the limit of 400. These keys match no chest either, but the size of the list
    // is reported first.
    for (int i = 0; i < 401; ++i) too_many["0:" + std::to_string(i) + ",0"] = Value::object();

    // The keys must be exactly the plot's chests. Where a key is foreign and a chest is also left
    // without storage, the foreign key is reported. Counts must be whole numbers from 1 to
    // 1000000, given as numbers; 1000001 would overfill the chest too, but the bad count is what
    // gets named. In the last row 1200 wood fill 24 slots and the plank needs a 25th.
    const struct {
        const char* name;
        Value containers;
        std::string error;
    } cases[] = {
        {"sound", json(R"({"1:3,4":{"wood":3.0,"planks":50},"0:-2,5":{}})"), ""},
        {"not a dictionary", json("[]"), "Liste de coffres invalide."},
        {"more than 400", too_many, "Liste de coffres invalide."},
        {"a chest without storage", json(R"({"1:3,4":{}})"), "Chaque coffre doit avoir son propre stockage."},
        {"storage under a wrong key", json(R"({"1:3,4":{},"0:-2,6":{}})"), "Stockage sans coffre associé."},
        {"storage of the bench", json(R"({"1:3,4":{},"1:6,6":{}})"), "Stockage sans coffre associé."},
        {"contents not a dictionary", json(R"({"1:3,4":{},"0:-2,5":[]})"), "Contenu de coffre invalide."},
        {"unknown item", json(R"({"1:3,4":{"gold":1},"0:-2,5":{}})"), "Contenu de coffre invalide."},
        {"count 0", json(R"({"1:3,4":{"wood":0},"0:-2,5":{}})"), "Contenu de coffre invalide."},
        {"count above a million", json(R"({"1:3,4":{"wood":1000001},"0:-2,5":{}})"),
         "Contenu de coffre invalide."},
        {"fractional count", json(R"({"1:3,4":{"wood":1.5},"0:-2,5":{}})"), "Contenu de coffre invalide."},
        {"count as text", json(R"({"1:3,4":{"wood":"3"},"0:-2,5":{}})"), "Contenu de coffre invalide."},
        {"count as flag", json(R"({"1:3,4":{"wood":true},"0:-2,5":{}})"), "Contenu de coffre invalide."},
        {"25 slots", json(R"({"1:3,4":{"wood":1200,"planks":1},"0:-2,5":{}})"), FULL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TalvaneStorage::state_error(state.plot, c.containers), c.error) << c.name;
        // Reading must succeed exactly when no error is reported, so the two functions cannot
        // drift apart.
        EXPECT_EQ(TalvaneStorage::read_data(state.plot, c.containers).has_value(), c.error.empty()) << c.name;
    }

    const std::optional<ChestContainers> read =
        TalvaneStorage::read_data(state.plot, json(R"({"1:3,4":{"wood":3.0},"0:-2,5":{}})"));
    ASSERT_TRUE(read);
    // A count stored as 3.0 is read as a whole number and written back as 3, and the empty chest
    // keeps its entry.
    EXPECT_EQ(TalvaneStorage::to_data(*read).dump(), R"({"1:3,4":{"wood":3},"0:-2,5":{}})");
    EXPECT_EQ(TalvaneStorage::state_error(state.plot, *read), "");

    // The record's own map is judged the same way.
    ChestContainers missing = state.containers;
    // Removing the entry differs from emptying it: an empty chest is valid, a missing one is not.
    missing.erase("0:-2,5");
    EXPECT_EQ(TalvaneStorage::state_error(state.plot, missing),
              "Chaque coffre doit avoir son propre stockage.");
    ChestContainers overfull = state.containers;
    // 1201 wood need 25 slots, since the single piece left over takes a whole one.
    overfull.set("1:3,4", ItemCounts{{"wood", 24 * STACK + 1}});
    EXPECT_EQ(TalvaneStorage::state_error(state.plot, overfull), FULL);
}

TEST(ChestStorage, StacksInCatalogOrderUpToTheCapacity) {
    const std::vector<BagSlot> piles = TalvaneStorage::stacks(ItemCounts{{"planks", 120}, {"wood", 3}});
    // Each item fills piles of 50 and leaves the remainder last: 120 planks become 50, 50 and 20.
    // Wood comes first although it was given second.
    EXPECT_EQ(piles, (std::vector<BagSlot>{{"wood", 3}, {"planks", 50}, {"planks", 50}, {"planks", 20}}));
    // 26 full piles are cut to 24, so this list alone does not show that a chest is overfull.
    EXPECT_EQ(TalvaneStorage::stacks(ItemCounts{{"planks", 26 * STACK}}).size(), 24u);
    // A partly filled pile counts as a whole slot: 1 for the wood and 3 for the planks.
    EXPECT_EQ(TalvaneStorage::used_slots(ItemCounts{{"planks", 120}, {"wood", 3}}), 4);
}

}  // namespace
