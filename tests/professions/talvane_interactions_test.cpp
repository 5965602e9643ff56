/*
 * Runs player actions on world nodes through TalvaneInteractions and checks three things together:
 * the record, the node and the returned message with its tool. A tree or an ore vein takes three
 * strikes and pays on the last, a station crafts the named recipe, and a chest pays coins and one
 * kind of item, then stays empty. The changed flag speaks of the record and not of the node, so it
 * is false for the first two strikes although hits has grown. A refusal must leave the node usable
 * and the bag as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/det.h"
#include "professions/progress_test_support.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_interactions.h"
#include "professions/talvane_jobs.h"
#include "world/prototype_resource.h"
#include "world/talvane_wild.h"

namespace {

using Kind = PrototypeResource::Kind;

// Must match the record's own text for a full bag exactly, as the interactions hand it on to the
// player.
const std::string FULL = "Sac plein : transformez des ressources pour libérer de la place.";

// A bag whose slots are all taken but `free`, by full piles of planks.
void fill_bag(PrototypeProgress& state, int64_t free) {
    // set replaces the pile count, so a second call on the same record resizes the filling instead
    // of adding to it. The 30 has to stay equal to the number of slots in a bag; with free = 1
    // there are 29 piles of planks.
    state.items.set("planks", (30 - free) * stack_of("planks"));
}

void expect_unchanged(const PrototypeProgress& after, const PrototypeProgress& before, const std::string& what) {
    EXPECT_TRUE(after == before) << what << " changed: " << record_differences(after, before);
}

// LEVELS[3] is the xp at which level 4 starts, since index 0 belongs to level 1. The perk adds one
// wood to a tree but nothing to ore. With a single free slot the wood takes it, and the seed is
// dropped from both the bag and the message without failing the strike.
TEST(TalvaneInteractions, ThreeStrikesGiveTheYieldAndATreeAlsoASeed) {
    const struct {
        const char* what;
        Kind kind;
        std::function<void(PrototypeProgress&)> setup;
        const char* count_word;
        const char* tool;
        const char* yield;
        ItemCounts gained;
    } cases[] = {
        {"tree", Kind::TREE, [](PrototypeProgress&) {}, "Coupe", "axe", "+3 Bois, +1 graine",
         ItemCounts{{"wood", 3}, {"carrot_seeds", 1}}},
        {"lumberjack level 4", Kind::TREE,
         [](PrototypeProgress& p) { p.jobs.set("lumberjack", TalvaneJobs::LEVELS[3]); }, "Coupe", "axe",
         "+4 Bois, +1 graine", ItemCounts{{"wood", 4}, {"carrot_seeds", 1}}},
        {"no room for the seed", Kind::TREE, [](PrototypeProgress& p) { fill_bag(p, 1); }, "Coupe", "axe", "+3 Bois",
         ItemCounts{{"wood", 3}}},
        {"ore", Kind::ORE, [](PrototypeProgress&) {}, "Minage", "pickaxe", "+3 Minerai de fer",
         ItemCounts{{"iron_ore", 3}}},
        {"ore at lumberjack level 4", Kind::ORE,
         [](PrototypeProgress& p) { p.jobs.set("lumberjack", TalvaneJobs::LEVELS[3]); }, "Minage", "pickaxe",
         "+3 Minerai de fer", ItemCounts{{"iron_ore", 3}}},
    };
    for (const auto& c : cases) {
        PrototypeProgress state;
        c.setup(state);
        PrototypeResource node;
        node.kind = c.kind;
        // The first two strikes only count on the node. The snapshot is renewed for each of them,
        // so a change to the record is caught at the strike that made it.
        for (int strike = 1; strike <= 2; ++strike) {
            const PrototypeProgress before = state;
            const InteractionResult result = TalvaneInteractions::execute(state, node);
            EXPECT_FALSE(result.changed) << c.what;
            EXPECT_EQ(result.message, std::string(c.count_word) + "  ·  " + std::to_string(strike) + " / 3") << c.what;
            EXPECT_EQ(result.tool, c.tool) << c.what;
            EXPECT_EQ(node.hits, strike) << c.what;
            expect_unchanged(state, before, c.what);
        }
        const PrototypeProgress before = state;
        const InteractionResult felled = TalvaneInteractions::execute(state, node);
        EXPECT_TRUE(felled.changed) << c.what;
        EXPECT_EQ(felled.message, c.yield) << c.what;
        EXPECT_EQ(felled.tool, c.tool) << c.what;
        EXPECT_FALSE(node.available()) << c.what;
        ItemCounts expected = before.items;
        // The gain is added to what the bag held before the last strike, so planks from fill_bag
        // have to survive too. Only the items are compared here.
        for (const auto& [item, amount] : c.gained) expected.set(item, before.quantity(item) + amount);
        EXPECT_EQ(state.items, expected) << c.what;
    }
}

// The room is checked before the first strike, not when the yield is due, so three strikes are not
// wasted on a full bag. The empty tool and the hit count of 0 show that no blow landed, and the
// record keeps even its last_error.
TEST(TalvaneInteractions, AFullBagStopsTheStrikeBeforeItLands) {
    for (Kind kind : {Kind::TREE, Kind::ORE}) {
        PrototypeProgress state;
        fill_bag(state, 0);
        PrototypeResource node;
        node.kind = kind;
        const PrototypeProgress before = state;
        const InteractionResult result = TalvaneInteractions::execute(state, node);
        EXPECT_FALSE(result.changed);
        EXPECT_EQ(result.message, FULL);
        EXPECT_EQ(result.tool, "");
        EXPECT_EQ(node.hits, 0);
        expect_unchanged(state, before, "full bag");
    }
}

TEST(TalvaneInteractions, StationsCraftTheirRecipesAndOtherNodesRefuseRecipes) {
    PrototypeProgress state;
    state.items.set("wood", 2);
    PrototypeResource sawmill;
    sawmill.kind = Kind::WORKBENCH;
    // A WORKBENCH node acts as the "sawmill" station, and the last argument is the number of
    // batches: 2 wood become 2 planks.
    const InteractionResult made = TalvaneInteractions::execute(state, sawmill, "planks", 2);
    EXPECT_TRUE(made.changed);
    EXPECT_EQ(made.message, "+2 Planche");
    EXPECT_EQ(made.tool, "");
    EXPECT_EQ(state.quantity("planks"), 2);
    EXPECT_EQ(state.quantity("wood"), 0);

    // The table is built after the craft above, so state holds no wood and the first craft_error
    // reports the missing ingredient. The second names the wrong station instead, since that is
    // checked earlier. A recipe sent to a tree, a chest or a sign is refused outright, without
    // striking or opening the node.
    const struct {
        Kind kind;
        const char* recipe;
        std::string message;
    } refusals[] = {
        {Kind::WORKBENCH, "", "Choisissez une recette dans l'atelier."},
        {Kind::WORKBENCH, "planks", state.craft_error("planks", 1, "sawmill")},
        {Kind::KITCHEN, "planks", state.craft_error("planks", 1, "kitchen")},
        {Kind::TREE, "planks", "Cet objet n'est pas un atelier."},
        {Kind::CHEST, "planks", "Cet objet n'est pas un atelier."},
        {Kind::SIGN, "planks", "Cet objet n'est pas un atelier."},
        {Kind::SIGN, "",
         "Talvane  ·  Scierie à l'ouest de la place · Fonderie à l'est · Filons dans la mine du sud-est, par les rails "
         "· Port au sud-est : votre île et l'exploration des îles sauvages (gobelins, coffres)."},
    };
    for (const auto& r : refusals) {
        // craft_error returns an empty text when a craft is possible, which would mean the row no
        // longer describes a refusal.
        ASSERT_FALSE(r.message.empty());
        PrototypeResource node;
        node.kind = r.kind;
        // Each row works on its own copy, and only the items are compared with the original,
        // because a refused craft may write last_error.
        PrototypeProgress attempt = state;
        const InteractionResult result = TalvaneInteractions::execute(attempt, node, r.recipe);
        EXPECT_FALSE(result.changed) << r.message;
        EXPECT_EQ(result.message, r.message);
        EXPECT_EQ(result.tool, "");
        EXPECT_EQ(node.hits, 0);
        EXPECT_TRUE(node.available());
        EXPECT_EQ(attempt.items, state.items) << r.message;
    }
}

TEST(TalvaneInteractions, AChestGivesItsLootWithCoinsCutAtTheFullPurse) {
    const struct {
        int64_t coins;
        bool capped;
    } purses[] = {{20, false}, {999'990, true}, {999'999, true}};
    // A purse holds at most 999,999 coins. From 999,990 only 9 are added, and from 999,999 none,
    // yet the chest still opens and gives its item. The capped rows count on a loot of at least 9
    // coins from this seed.
    for (const auto& purse : purses) {
        PrototypeProgress state;
        state.coins = purse.coins;
        PrototypeResource chest;
        chest.kind = Kind::CHEST;
        det::Rng generator(42);
        // Two generators with the same seed draw the same numbers, so replay foretells the loot
        // that open_chest takes from the other one.
        det::Rng replay(42);
        const ChestLoot loot = TalvaneWild::chest_loot(replay);
        const int64_t given = purse.capped ? 999'999 - purse.coins : loot.coins;

        const InteractionResult result = TalvaneInteractions::open_chest(state, chest, &generator);
        EXPECT_TRUE(result.changed);
        EXPECT_EQ(result.message, "Trésor ! +" + std::to_string(given) + " pièces, +" + std::to_string(loot.amount) +
                                      " " + TalvaneCatalog::item(loot.item)->display_name);
        EXPECT_EQ(result.tool, "");
        EXPECT_EQ(state.coins, purse.coins + given);
        EXPECT_EQ(state.quantity(loot.item), loot.amount);
        EXPECT_FALSE(chest.available());

        const PrototypeProgress before = state;
        // The chest stays in the world after opening, so a second try must give a message and no
        // second loot.
        const InteractionResult again = TalvaneInteractions::execute(state, chest);
        EXPECT_FALSE(again.changed);
        EXPECT_EQ(again.message, "Ce coffre a déjà été vidé.");
        expect_unchanged(state, before, "emptied chest");
    }
}

TEST(TalvaneInteractions, AChestWhoseLootDoesNotFitStaysFull) {
    PrototypeProgress state;
    fill_bag(state, 0);
    PrototypeResource chest;
    chest.kind = Kind::CHEST;
    int signals = 0;
    // Listeners should hear only of a real opening: no signal for the refusal, exactly one
    // afterwards.
    chest.state_changed.connect([&signals] { ++signals; });

    const PrototypeProgress before = state;
    const InteractionResult refused = TalvaneInteractions::execute(state, chest);
    EXPECT_FALSE(refused.changed);
    EXPECT_EQ(refused.message, FULL);
    expect_unchanged(state, before, "full bag");
    EXPECT_TRUE(chest.available());
    EXPECT_EQ(signals, 0);

    // One free slot is enough because the loot holds a single kind of item.
    fill_bag(state, 1);
    const InteractionResult opened = TalvaneInteractions::execute(state, chest);
    EXPECT_TRUE(opened.changed);
    // No generator is passed, so the amounts are not known here; rfind with position 0 checks only
    // how the message begins.
    EXPECT_EQ(opened.message.rfind("Trésor ! +", 0), 0u) << opened.message;
    EXPECT_FALSE(chest.available());
    EXPECT_EQ(signals, 1);
}

}  // namespace
