/*
 * Checks gathering and crafting on a PrototypeProgress by comparing whole records rather than
 * single fields. A test prepares a record, often lived_in_record(), copies it, and then either
 * applies the expected changes to the copy or demands that only last_error differs. The copy has
 * to be taken after the preparation and before the call, so that an unplanned change to a compared
 * field fails the test and is printed through record_differences. craft_error answers why a craft
 * would be refused without touching the record, and craft has to report that same reason.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "professions/progress_test_support.h"
#include "professions/prototype_progress.h"

namespace {

// Compared character for character; gather and craft_error both answer with it when the result has
// no slot to go to.
const std::string FULL = "Sac plein : transformez des ressources pour libérer de la place.";

// A bag of exactly 30 full stacks of wood.
ItemCounts full_of_wood() {
    // No slot is free and no pile is short of its limit, so neither a new item nor one more wood
    // can enter.
    return {{"wood", TalvaneCatalog::CAPACITY * stack_of("wood")}};
}

TEST(PrototypeProgress, GatherGivesTheYieldCountsAndTrains) {
    const struct {
        const char* name;
        const char* item;
        std::function<void(PrototypeProgress&)> before;
        std::function<void(PrototypeProgress&)> expect;  // applied to a copy of the record before
    } cases[] = {
        {"wood", "wood", [](PrototypeProgress&) {},
         [](PrototypeProgress& p) {
             // The lived-in record starts with 7 wood and 60 lumberjack xp, so one gather is worth
             // 3 wood and 5 xp here.
             p.items.set("wood", 10);
             p.harvested_total += 3;
             p.jobs.set("lumberjack", 65);
         }},
        {"wood just below the perk", "wood", [](PrototypeProgress& p) { p.jobs.set("lumberjack", 249); },
         [](PrototypeProgress& p) {
             // The perk is judged on the xp held before the gather: 249 + 5 = 254 passes the
             // threshold of 250, yet the yield is still 3.
             p.items.set("wood", 10);
             p.harvested_total += 3;
             p.jobs.set("lumberjack", 254);
         }},
        {"wood with the lumberjack perk", "wood", [](PrototypeProgress& p) { p.jobs.set("lumberjack", 250); },
         [](PrototypeProgress& p) {
             p.items.set("wood", 11);
             p.harvested_total += 3;  // strikes, not units
             p.jobs.set("lumberjack", 255);
         }},
        {"ore ignores the lumberjack perk", "iron_ore", [](PrototypeProgress& p) { p.jobs.set("lumberjack", 250); },
         [](PrototypeProgress& p) {
             p.items.set("iron_ore", 5);
             p.mined_total += 3;
             p.jobs.set("smith", 5);
         }},
        {"counter stops at its bound", "wood", [](PrototypeProgress& p) { p.harvested_total = 999'999; },
         [](PrototypeProgress& p) {
             p.items.set("wood", 10);
             // 999,999 + 3 is cut at 1,000,000, while the wood and the xp are granted in full.
             p.harvested_total = 1'000'000;
             p.jobs.set("lumberjack", 65);
         }},
    };
    for (const auto& c : cases) {
        PrototypeProgress p = lived_in_record();
        c.before(p);
        PrototypeProgress expected = p;
        c.expect(expected);
        // A success also has to leave last_error empty, so a message from an earlier refusal
        // cannot survive it.
        expected.last_error = "";
        EXPECT_TRUE(p.gather(c.item)) << c.name;
        EXPECT_TRUE(p == expected) << c.name << ": " << record_differences(p, expected);
    }
}

TEST(PrototypeProgress, RefusedGatherChangesNothingButTheError) {
    PrototypeProgress p = lived_in_record();
    PrototypeProgress before = p;
    EXPECT_FALSE(p.gather("planks"));
    expect_refused_unchanged(p, before, "Ressource inconnue.");

    // The bag is swapped before the new snapshot is taken, so the swap itself does not count as a
    // change.
    p.items = full_of_wood();
    before = p;
    EXPECT_FALSE(p.gather("iron_ore"));
    expect_refused_unchanged(p, before, FULL);
}

TEST(PrototypeProgress, CraftErrorRefusesInOrder) {
    // Several rows break more than one condition to fix which message wins: recipe, batch count,
    // station, level, ingredients, then room. The first row has an unknown recipe and 21 batches,
    // and only the recipe is named. The craft table passes the station check for planks, a sawmill
    // recipe. In the last row, taking 1 wood out of a full pile frees no slot, so the plank has
    // nowhere to go.
    const struct {
        const char* recipe;
        int64_t batches;
        const char* station;
        ItemCounts bag;
        int64_t lumberjack_xp;
        std::string error;
    } cases[] = {
        {"diamond_sword", 21, "kitchen", {}, 0, "Recette inconnue."},
        {"planks", 21, "kitchen", {}, 0, "Choisissez entre 1 et 20 fabrications."},
        {"planks", 0, "sawmill", {{"wood", 5}}, 0, "Choisissez entre 1 et 20 fabrications."},
        {"planks", 1, "kitchen", {{"wood", 5}}, 0, "Cette recette nécessite : Scierie."},
        {"beam_planks", 1, "sawmill", {}, 0, "Cette recette nécessite : Établi."},
        {"beam_planks", 1, "table", {}, 129, "Bûcheron niveau 3 requis (actuellement 2)."},
        {"beam_planks", 1, "table", {}, 130, "Il manque 16 planche : 16 requis, 0 dans le sac."},
        {"planks", 1, "table", {}, 0, "Il manque 1 bois : 1 requis, 0 dans le sac."},
        {"planks", 20, "sawmill", {{"wood", 19}}, 0, "Il manque 1 bois : 20 requis, 19 dans le sac."},
        {"planks", 20, "sawmill", {{"wood", 20}}, 0, ""},
        {"planks", 1, "sawmill", full_of_wood(), 0, FULL},
    };
    for (const auto& c : cases) {
        PrototypeProgress p;
        p.items = c.bag;
        // Zero xp is expressed by leaving the entry out, as in a new record.
        if (c.lumberjack_xp > 0) p.jobs.set("lumberjack", c.lumberjack_xp);
        const PrototypeProgress before = p;
        EXPECT_EQ(p.craft_error(c.recipe, c.batches, c.station), c.error) << c.recipe << " " << c.batches;
        EXPECT_TRUE(p == before) << "craft_error changed " << record_differences(p, before);
    }
}

TEST(PrototypeProgress, CraftMakesTheBatchesAndTrains) {
    const struct {
        const char* name;
        const char* recipe;
        int64_t batches;
        const char* station;
        std::function<void(PrototypeProgress&)> before;
        std::function<void(PrototypeProgress&)> expect;
    } cases[] = {
        {"planks", "planks", 3, "sawmill", [](PrototypeProgress&) {},
         [](PrototypeProgress& p) {
             // Three batches take 3 of the 7 wood and pay 1 xp apiece: 60 + 3 = 63.
             p.items.set("wood", 4);
             p.items.set("planks", 3);
             p.crafted_total += 3;
             p.jobs.set("lumberjack", 63);
         }},
        {"ingots at the craft table", "iron_ingot", 1, "table", [](PrototypeProgress&) {},
         [](PrototypeProgress& p) {
             p.items.set("wood", 6);
             // The ingot uses up the ore held, and an item that runs out must lose its entry
             // instead of staying at 0.
             p.items.erase("iron_ore");
             p.items.set("iron_ingot", 1);
             p.smelted_total += 1;
             p.jobs.set("smith", 6);
         }},
        {"planks counter stops at its bound", "planks", 2, "sawmill",
         [](PrototypeProgress& p) { p.crafted_total = 999'999; },
         [](PrototypeProgress& p) {
             p.items.set("wood", 5);
             p.items.set("planks", 2);
             // Only the counter is bounded: both planks are still made and still pay 2 xp.
             p.crafted_total = 1'000'000;
             p.jobs.set("lumberjack", 62);
         }},
        {"a kit counts neither planks nor ingots", "beam_planks", 1, "table",
         [](PrototypeProgress& p) {
             // These are exactly the amounts one kit takes, so the three entries vanish
             // afterwards. 130 xp is the lowest value that reaches the required level 3, and the
             // kit adds 20.
             p.items.set("planks", 16);
             p.items.set("iron_ingot", 2);
             p.items.set("wood", 8);
             p.jobs.set("lumberjack", 130);
         },
         [](PrototypeProgress& p) {
             p.items.erase("planks");
             p.items.erase("iron_ingot");
             p.items.erase("wood");
             p.items.set("sawmill_kit", 1);
             p.jobs.set("lumberjack", 150);
         }},
    };
    for (const auto& c : cases) {
        PrototypeProgress p = lived_in_record();
        c.before(p);
        PrototypeProgress expected = p;
        c.expect(expected);
        expected.last_error = "";
        EXPECT_TRUE(p.craft(c.recipe, c.batches, c.station)) << c.name << ": " << p.last_error;
        EXPECT_TRUE(p == expected) << c.name << ": " << record_differences(p, expected);
    }
}

TEST(PrototypeProgress, RefusedCraftChangesNothingButTheError) {
    const struct {
        const char* recipe;
        int64_t batches;
        const char* station;
    } refused[] = {
        {"nothing", 1, "sawmill"},
        {"planks", 8, "sawmill"},  // 7 wood held
        {"planks", 1, "furnace"},
        {"smoked_fish", 1, "kitchen"},
    };
    for (const auto& c : refused) {
        PrototypeProgress p = lived_in_record();
        const PrototypeProgress before = p;
        EXPECT_FALSE(p.craft(c.recipe, c.batches, c.station)) << c.recipe;
        // The reason is asked of the untouched copy, which ties craft to craft_error without
        // repeating the message texts here.
        EXPECT_EQ(p.last_error, before.craft_error(c.recipe, c.batches, c.station));
        expect_refused_unchanged(p, before, p.last_error);
    }
}

// Fixes the default arguments of craft: planks, one batch, sawmill. The expected bag lists the
// plank alone, with no entry left for the spent wood.
TEST(PrototypeProgress, CraftDefaultsToOnePlankAtTheSawmill) {
    PrototypeProgress p;
    p.items.set("wood", 1);
    EXPECT_TRUE(p.craft());
    EXPECT_EQ(p.items, (ItemCounts{{"planks", 1}}));
}

}  // namespace
