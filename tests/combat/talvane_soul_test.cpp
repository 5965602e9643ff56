/*
 * Checks how the soul falls on a knock-out, how the ritual restores it and which saved values are
 * accepted. defeat() and ritual() both change the progress record they are given, so the tests
 * look at the record as well as the message. Soul drives the health maximum: 100 while any soul is
 * left, 50 at zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/talvane_soul.h"
#include "professions/prototype_progress.h"
#include "world/talvane_ruins.h"

namespace {

TEST(TalvaneSoul, AKnockOutCostsSoulAndRefillsHealthToTheNewMaximum) {
    struct Case {
        int64_t soul;
        int64_t soul_after;
        int64_t health_after;
        std::string message;
    };
    // Shared by the rows that end at soul 0, whatever the soul was before.
    const std::string broken =
        "Mis à terre ! Votre Âme est brisée : PV maximum 50 jusqu'au rituel à la stèle du cimetière (une pierre "
        "runique).";
    // A knock-out costs 10 soul and stops at 0, so 4 becomes 0, not -6. The row from 11 to 1 shows
    // that the maximum does not shrink gradually: one point of soul still gives 100 health.
    const Case cases[] = {
        {100, 90, 100, "Mis à terre ! Vous vous réveillez sur la place, sans rien perdre d'autre. Âme 90 / 100."},
        {11, 1, 100, "Mis à terre ! Vous vous réveillez sur la place, sans rien perdre d'autre. Âme 1 / 100."},
        {10, 0, 50, broken},
        {4, 0, 50, broken},
        {0, 0, 50, broken},
    };
    for (const Case& c : cases) {
        PrototypeProgress state;
        state.soul = c.soul;
        state.health = 0;
        // Some goods and an odd sum of coins, so that a loss of either would show.
        state.items.set("wood", 3);
        state.coins = 77;
        EXPECT_EQ(TalvaneSoul::defeat(state), c.message) << c.soul;
        EXPECT_EQ(state.soul, c.soul_after) << c.soul;
        EXPECT_EQ(state.health, c.health_after) << c.soul;
        EXPECT_EQ(TalvaneSoul::max_health(state), c.health_after) << c.soul;
        // Nothing else is lost.
        EXPECT_EQ(state.items, (ItemCounts{{"wood", 3}}));
        EXPECT_EQ(state.coins, 77);
    }
}

TEST(TalvaneSoul, TheRitualMendsTheSoulAtTheSteleForOneRuneStone) {
    const Vec2 stele = TalvaneRuins::STELE();
    struct Case {
        Vec2 at;
        int64_t soul;
        int64_t stones;
        bool changed;
        int64_t soul_after;
        std::string message;
    };
    // Checked in the order distance, whole soul, stone. The limit of 40 px is inclusive: (24, 32)
    // is exactly 40 away. A ritual adds 30, capped at 100, so 80 ends at 100 while 60 ends at 90.
    // Rising from 0 has a message of its own.
    const Case cases[] = {
        {stele + Vec2{40.5, 0}, 0, 1, false, 0, "Approchez-vous de la stèle du cimetière."},
        {stele + Vec2{24, 32}, 100, 0, false, 100, "Votre Âme est entière."},
        {stele, 50, 0, false, 50,
         "Le rituel demande une pierre runique (squelettes des îles sauvages, coffre de la crypte)."},
        {stele + Vec2{0, -40}, 80, 2, true, 100, "La stèle s'illumine. Âme 100 / 100."},
        {stele, 0, 1, true, 30, "Votre Âme se ressoude ! Âme 30 / 100."},
        {stele, 60, 1, true, 90, "La stèle s'illumine. Âme 90 / 100."},
    };
    for (const Case& c : cases) {
        PrototypeProgress state;
        state.soul = c.soul;
        // With no stones the item is left out entirely, the ordinary state of a player who has
        // none.
        if (c.stones > 0) state.items.set("rune_stone", c.stones);
        EXPECT_EQ(TalvaneSoul::ritual(state, c.at), (RuleResult{c.changed, c.message}));
        EXPECT_EQ(state.soul, c.soul_after) << c.message;
        // One stone goes on success and none on a refusal, so a full soul costs nothing.
        EXPECT_EQ(state.quantity("rune_stone"), c.stones - (c.changed ? 1 : 0)) << c.message;
    }
}

TEST(TalvaneSoul, SavedSoulIsAWholeNumberUpToAHundred) {
    struct Case {
        Value value;
        bool valid;
    };
    // 100.0 passes since a whole number may be saved as a real. Text and booleans are refused even
    // where they would convert.
    const Case cases[] = {{0, true},     {100, true},    {100.0, true}, {101, false},
                          {-1, false},   {50.5, false},  {"50", false}, {true, false}};
    for (const Case& c : cases) EXPECT_EQ(TalvaneSoul::valid_soul(c.value), c.valid) << c.value.dump();
}

}  // namespace
