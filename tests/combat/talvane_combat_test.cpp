/*
 * Checks the combat rules mostly through tables: each row sets up a fresh state, calls one
 * TalvaneCombat function, and compares the result and what changed in the state. The rules covered
 * are aiming, refusals and their order, healing items, loot, saved health, chat cleaning, blows
 * and regeneration. Item names, stack sizes and healing values come from the game's catalogue, so
 * changes to that data can change the expected numbers here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "combat/talvane_combat.h"
#include "combat/talvane_enemy.h"
#include "combat/talvane_skills.h"
#include "combat/talvane_soul.h"
#include "data/talvane_catalog.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_jobs.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
// Away from zero, so that confusing an offset with a world position would show.
const Vec2 ORIGIN{300, 200};

// A bag filled to its 30 slots with something that heals nothing.
PrototypeProgress full_bag() {
    PrototypeProgress state;
    // The stack size is read from the catalogue, so the bag stays exactly full if that size
    // changes.
    const int64_t stack = TalvaneCatalog::item("wood")->max_stack;
    state.items.set("wood", stack * TalvaneCatalog::CAPACITY);
    return state;
}

TEST(TalvaneCombat, DirectionsAreFiniteAndBetweenTheBoundsExcluded) {
    struct Case {
        Vec2 direction;
        bool valid;
    };
    // The length must be above 0.1 and below 1.5, and both bounds are refused. (0.8, 0.8) has a
    // length of about 1.13 and passes. Values that are not finite are refused.
    const Case cases[] = {
        {{0, 0}, false},       {{0, 0.1}, false},    {{2, 0}, false},   {{0, -1.5}, false},
        {{1, 0}, true},        {{0.8, 0.8}, true},   {{0, 0.1001}, true}, {{-1.49, 0}, true},
        {{NaN, 0.5}, false},   {{INF, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TalvaneCombat::valid_direction(c.direction), c.valid) << c.direction.x << ", " << c.direction.y;
}

TEST(TalvaneCombat, ASwingHitsLivingEnemiesInReachAndInFrontInListOrder) {
    struct Placed {
        Vec2 offset;
        bool hit;
        const char* why;
    };
    // The swing goes along +x with a reach of 30. Up to 6 px away the angle does not matter;
    // farther out it does. (14, 14) is 45 degrees off, with a cosine of 0.71, and is hit. (4, 20)
    // is about 20.4 px away, well in reach, but its cosine is only 0.2, so it is missed.
    const Placed placed[] = {
        {{30, 0}, true, "at the reach straight ahead"},
        {{30.5, 0}, false, "just past the reach"},
        {{-5, 0}, true, "5 px behind: too close to miss"},
        {{-6, 0}, true, "6 px behind still counts as too close"},
        {{-7, 0}, false, "7 px behind"},
        {{14, 14}, true, "45 degrees to the side"},
        {{4, 20}, false, "almost square to the swing"},
    };
    std::vector<std::unique_ptr<TalvaneEnemy>> owned;
    std::vector<TalvaneEnemy*> enemies;
    std::vector<TalvaneEnemy*> expected;
    for (const Placed& p : placed) {
        owned.push_back(std::make_unique<TalvaneEnemy>());
        owned.back()->set_position(ORIGIN + p.offset);
        enemies.push_back(owned.back().get());
        // Expected hits are gathered in the order of the list, which is the order the result must
        // keep.
        if (p.hit) expected.push_back(owned.back().get());
    }
    // Dead and dormant enemies are never hit, even point-blank.
    auto dead = std::make_unique<TalvaneEnemy>();
    dead->set_position(ORIGIN + Vec2{3, 0});
    // A living enemy 3 px ahead would be a fair target, so the test stops here if take_damage
    // returns false.
    ASSERT_TRUE(dead->take_damage(1000, std::string("local")));
    auto dormant = std::make_unique<TalvaneEnemy>();
    dormant->configure("abyssal");
    dormant->set_position(ORIGIN);
    dormant->set_dormant(true);
    // The dead enemy sits between two real targets, so skipping it must not disturb the order. The
    // null at the end must be passed over as well.
    enemies.insert(enemies.begin() + 1, dead.get());
    enemies.push_back(dormant.get());
    enemies.push_back(nullptr);

    const std::vector<TalvaneEnemy*> hit = TalvaneCombat::attack_targets(ORIGIN, {1, 0}, enemies);
    ASSERT_EQ(hit.size(), expected.size());
    for (std::size_t i = 0; i < hit.size(); ++i) {
        EXPECT_EQ(hit[i], expected[i]) << i;
    }
    // A refused direction hits nobody, not even the enemies close enough to be hit at any angle.
    EXPECT_TRUE(TalvaneCombat::attack_targets(ORIGIN, {0, 0}, enemies).empty());
    EXPECT_TRUE(TalvaneCombat::attack_targets(ORIGIN, {2, 0}, enemies).empty());
}

TEST(TalvaneCombat, AttackDodgeAndHomeRefusalsComeInTheirOrder) {
    struct Case {
        int64_t level;
        double cooldown;
        bool defeated;
        std::string attack;
        std::string dodge;
    };
    // For an attack, defeat is told first, then being indoors (a level other than 0), then the
    // cooldown: the row with all three gives the defeat text. A dodge looks at the cooldown alone
    // and is allowed indoors. A cooldown that is not a number counts as still running.
    const Case cases[] = {
        {0, 0.0, false, "", ""},
        {0, 0.2, false, "Attendez la fin du geste.", "Reprenez votre souffle."},
        {1, 0.0, false, "Pas de combat à l'intérieur des maisons.", ""},
        {2, 0.3, false, "Pas de combat à l'intérieur des maisons.", "Reprenez votre souffle."},
        {1, 0.3, true, "Vous reprenez vos esprits.", "Reprenez votre souffle."},
        {0, 0.0, true, "Vous reprenez vos esprits.", ""},
        {0, NaN, false, "Attendez la fin du geste.", "Reprenez votre souffle."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TalvaneCombat::attack_error(c.level, c.cooldown, c.defeated), c.attack) << c.level << " " << c.cooldown;
        EXPECT_EQ(TalvaneCombat::dodge_error(c.level, c.cooldown), c.dodge) << c.level << " " << c.cooldown;
    }
    EXPECT_EQ(TalvaneCombat::attack_error(0, 0.0), "");
    EXPECT_EQ(TalvaneCombat::home_error(true),
              "Impossible de rentrer au foyer en plein combat. Éloignez-vous des monstres.");
    EXPECT_EQ(TalvaneCombat::home_error(false), "");
}

TEST(TalvaneCombat, UseErrorGivesTheFirstRefusalThatApplies) {
    struct Case {
        const char* item;
        int64_t held;
        int64_t soul;
        int64_t health;
        double cooldown;
        std::string error;
    };
    // The order is: not usable, none held, health full, still cooling down. The third row meets
    // the last three at once and gets the text about the bag. With a soul of 0 the maximum health
    // is 50, so 50 is full and 49 is not.
    const Case cases[] = {
        {"wood", 5, 100, 10, 0.0, "Cet objet ne s'utilise pas."},
        {"ghost_item", 0, 100, 10, 0.0, "Cet objet ne s'utilise pas."},
        {"healing_balm", 0, 100, 100, 0.5, "Aucun baume de soin dans le sac."},
        {"healing_balm", 1, 0, 50, 0.5, "Vos PV sont déjà au maximum."},
        {"healing_balm", 1, 100, 100, 0.0, "Vos PV sont déjà au maximum."},
        {"healing_balm", 1, 0, 49, 0.5, "Attendez un instant avant d'en reprendre."},
        {"healing_balm", 1, 0, 49, 0.0, ""},
        {"feast", 2, 40, 99, 0.0, ""},
    };
    for (const Case& c : cases) {
        PrototypeProgress state;
        // When none is held the item is not set at all, so the bag has no entry for it.
        if (c.held > 0) state.items.set(c.item, c.held);
        state.soul = c.soul;
        state.health = c.health;
        EXPECT_EQ(TalvaneCombat::use_error(state, c.item, c.cooldown), c.error) << c.item << " " << c.health;
    }
}

TEST(TalvaneCombat, UsingAnItemHealsUpToTheSoulLimitedMaximumAndTellsThePointsGained) {
    struct Case {
        const char* item;
        int64_t soul;
        int64_t health;
        int64_t after;
        std::string message;
    };
    // The balm is worth 35, but the message tells what was really gained. From 49 with a maximum
    // of 50 that is 1; from 88 with a maximum of 100 it is 12. Only from 20 does the whole 35
    // count.
    const Case cases[] = {
        {"healing_balm", 0, 49, 50, "Baume de soin : +1 PV."},
        {"healing_balm", 100, 88, 100, "Baume de soin : +12 PV."},
        {"healing_balm", 100, 20, 55, "Baume de soin : +35 PV."},
        {"honey_cake", 60, 5, 95, "Pain d'épices : +90 PV."},
    };
    for (const Case& c : cases) {
        PrototypeProgress state;
        state.items.set(c.item, 2);
        state.soul = c.soul;
        state.health = c.health;
        EXPECT_EQ(TalvaneCombat::use_item(state, c.item), c.message);
        EXPECT_EQ(state.health, c.after) << c.message;
        // One of the two items is used up, however little it healed.
        EXPECT_EQ(state.quantity(c.item), 1) << c.message;
    }
}

TEST(TalvaneCombat, UsingSomethingThatCannotBeUsedChangesNothing) {
    PrototypeProgress state;
    state.items.set("wood", 3);
    state.health = 40;
    const PrototypeProgress before = state;
    EXPECT_EQ(TalvaneCombat::use_item(state, "wood"), "Cet objet ne s'utilise pas.");
    EXPECT_TRUE(state == before);

    // A usable item the bag lacks: the bag's own refusal, and nothing healed.
    const std::string refusal = TalvaneCombat::use_item(state, "grilled_fish");
    // The bag's refusal is both returned and kept in last_error, so health and items are compared
    // below instead of the whole state.
    EXPECT_EQ(refusal, state.last_error);
    EXPECT_NE(refusal.find("poisson grillé"), std::string::npos) << refusal;
    EXPECT_EQ(state.health, 40);
    EXPECT_EQ(state.items, before.items);
}

TEST(TalvaneCombat, AKillGivesHunterExperienceAndTheKindsLoot) {
    struct Case {
        const char* kind;
        const char* loot;
        int64_t xp;
        std::string message;
    };
    // An unknown kind such as "dragon" is treated as a slime in message, loot and experience.
    const Case cases[] = {
        {"slime", "slime_gel", 10, "Gobelin vaincu ! +1 gelée visqueuse."},
        {"guardian", "golden_resin", 25, "Gobelin doré vaincu ! +1 résine dorée."},
        {"golem", "rune_stone", 40, "Squelette des ruines vaincu ! +1 pierre runique."},
        {"crypt_lord", "rune_stone", 120,
         "Le Seigneur des os s'effondre ! Le coffre de la crypte est à vous. +1 pierre runique."},
        {"abyssal", "abyss_shard", 30, "Ombre de l'Abysse dissipée ! +1 éclat de l'Abysse."},
        {"dragon", "slime_gel", 10, "Gobelin vaincu ! +1 gelée visqueuse."},
    };
    for (const Case& c : cases) {
        PrototypeProgress state;
        // Starting from 5 shows that the experience is added to what the job already has, not
        // written over it.
        state.jobs.set("hunter", 5);
        EXPECT_EQ(TalvaneCombat::grant_loot(state, c.kind), c.message);
        EXPECT_EQ(TalvaneJobs::xp(state, "hunter"), 5 + c.xp) << c.kind;
        EXPECT_EQ(state.items, (ItemCounts{{c.loot, 1}})) << c.kind;
    }
}

TEST(TalvaneCombat, AKillWithAFullBagLosesTheLootButKeepsTheExperience) {
    PrototypeProgress state = full_bag();
    const ItemCounts bag = state.items;
    // The message names the lost item, and the 40 points checked below are the same as for a golem
    // killed with room in the bag.
    EXPECT_EQ(TalvaneCombat::grant_loot(state, "golem"), "Squelette des ruines vaincu ! Sac plein : la pierre runique est perdue.");
    EXPECT_EQ(state.items, bag);
    EXPECT_EQ(TalvaneJobs::xp(state, "hunter"), 40);
}

TEST(TalvaneCombat, SavedHealthIsAWholeNumberFromOneToAHundred) {
    struct Case {
        Value value;
        bool valid;
    };
    // A floating-point 100.0 passes because it is whole. The text "50" and the boolean true are
    // refused, not converted.
    const Case cases[] = {
        {1, true},    {100.0, true}, {57, true},     {0, false},    {101, false},
        {50.5, false}, {"50", false}, {true, false}, {NaN, false}, {Value(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(TalvaneCombat::valid_health(c.value), c.valid) << c.value.dump();
}

TEST(TalvaneCombat, ChatLinesAreCleaned) {
    struct Case {
        std::string line;
        std::string cleaned;
        const char* why;
    };
    const std::string letters(200, 'x');
    // The steps run in a fixed order: trim, drop invisible and control characters, make runs of
    // blanks one, then cut to 120 characters. Nothing is trimmed again afterwards. That is why 119
    // letters, two blanks and a "z" end in a blank: the run becomes one blank, which is the 120th
    // character.
    const Case cases[] = {
        {"  a\u200Bb   c\t", "ab c", "trimmed, zero-width space dropped, blanks collapsed"},
        {" \t\n \x01 ", "", "only blanks and controls"},
        {letters, std::string(120, 'x'), "cut to 120 characters"},
        {std::string(119, 'y') + "  z", std::string(119, 'y') + " ", "a blank left at the cut stays"},
        {"é" + std::string(130, 'e'), "é" + std::string(119, 'e'), "the cut counts characters, not bytes"},
        {"a\u202Eb\u2066c\u2069d\u202Ae", "abcde", "embedding, override and isolate controls dropped"},
        {"x\u2065y\u206Az", "x\u2065y\u206Az", "their neighbours stay"},
        {"a\x7F\uFEFF\u200F\u2010b", "a\u2010b", "delete, byte-order mark and marks dropped; a hyphen kept"},
        {"a\xC3(b\xFF", "a(b", "invalid UTF-8 sequences dropped"},
        {"\u200B hello", " hello", "a mark at the start goes after the trim, so its blank stays"},
        {"Salut   à    tous", "Salut à tous", "runs of blanks made one"},
    };
    for (const Case& c : cases) EXPECT_EQ(TalvaneCombat::clean_chat(c.line), c.cleaned) << c.why;
    // A value that is not text gives an empty line, even an array with a text inside.
    EXPECT_EQ(TalvaneCombat::clean_chat(Value(42)), "");
    EXPECT_EQ(TalvaneCombat::clean_chat(Value::array({"a"})), "");
    EXPECT_EQ(TalvaneCombat::clean_chat(Value("  a  b ")), "a b");
}

TEST(TalvaneCombat, BlowsPassTheBuffsAndStopAtZeroHealth) {
    struct Case {
        int64_t health;
        SkillBuffs buffs;
        int64_t amount;
        bool rolling;
        int64_t lost;
        int64_t shield_after;
        const char* why;
    };
    const double now = 10.0;
    // A guard halves the blow: 15 gives 7.5, and 8 points are lost. A shield of 20 takes all 15
    // and keeps 5. Rolling is looked at before either, so the shield stays at 20. The result is
    // the health really lost, 6 and not 22 for a player who had only 6 left.
    const Case cases[] = {
        {80, {}, 15, false, 15, 0, "a plain blow"},
        {80, {now + 1, 0, std::nullopt}, 15, false, 8, 0, "under a guard"},
        {80, {std::nullopt, 20, now + 1}, 15, false, 0, 5, "the shield takes it whole"},
        {80, {now + 1, 20, now + 1}, 15, true, 0, 20, "a rolling player takes nothing and keeps the shield"},
        {6, {}, 22, false, 6, 0, "health stops at 0"},
    };
    for (const Case& c : cases) {
        PrototypeProgress state;
        state.health = c.health;
        // take_hit lowers the shield in place, so each row works on a copy of its buffs.
        SkillBuffs buffs = c.buffs;
        EXPECT_EQ(TalvaneCombat::take_hit(state, buffs, c.amount, now, c.rolling), c.lost) << c.why;
        EXPECT_EQ(state.health, c.health - c.lost) << c.why;
        EXPECT_EQ(buffs.shield, c.shield_after) << c.why;
    }
}

TEST(TalvaneCombat, RegenerationGivesAPointPerQuarterSecondOutOfCombatUpToTheMaximum) {
    struct Case {
        int64_t soul;
        int64_t health;
        double carried;
        double delta;
        bool in_combat;
        bool down;
        int64_t gained;
        double left;
        const char* why;
    };
    // Each point costs 0.25 s and the rest is carried on. From 98, two points use 0.5 of the 5
    // seconds and 4.5 stay. With a soul of 0, going from 40 to 50 uses 2.5 of 15 and leaves 12.5.
    // A call that begins at the maximum, in combat or down empties the carried time instead.
    const Case cases[] = {
        {100, 40, 0.0, 1.0, false, false, 4, 0.0, "four points a second"},
        {100, 40, 0.125, 0.125, false, false, 1, 0.0, "time gathered over steps"},
        {100, 40, 0.0, 0.125, false, false, 0, 0.125, "not yet a quarter"},
        {100, 98, 0.0, 5.0, false, false, 2, 4.5, "stops at the maximum"},
        {0, 40, 0.0, 15.0, false, false, 10, 12.5, "a broken soul stops at 50"},
        {0, 50, 0.2, 1.0, false, false, 0, 0.0, "at the maximum: gathered time is dropped"},
        {100, 40, 0.2, 1.0, true, false, 0, 0.0, "in combat: gathered time is dropped"},
        {100, 40, 0.2, 1.0, false, true, 0, 0.0, "down: gathered time is dropped"},
        {100, 40, 0.125, NaN, false, false, 0, 0.125, "a step that is not a number adds nothing"},
    };
    for (const Case& c : cases) {
        PrototypeProgress state;
        state.soul = c.soul;
        state.health = c.health;
        // Passed by reference: it brings in the time carried from earlier steps and takes out what
        // is left.
        double accumulator = c.carried;
        EXPECT_EQ(TalvaneCombat::regenerate(state, accumulator, c.delta, c.in_combat, c.down), c.gained) << c.why;
        EXPECT_EQ(state.health, c.health + c.gained) << c.why;
        EXPECT_DOUBLE_EQ(accumulator, c.left) << c.why;
    }
}

TEST(TalvaneCombat, QuickHealPicksTheSmallestItemThatCoversTheMissingHealth) {
    struct Case {
        int64_t soul;
        int64_t health;
        std::vector<const char*> held;
        std::string chosen;
        const char* why;
    };
    // Missing health is 100 minus the current health, whatever the soul allows. At 70, 30 is
    // missing, and the balm's 35 covers it with less waste than the cake's 90. At 10, 90 is
    // missing and only the cake covers it. If nothing held covers the gap, the strongest is taken,
    // and with nothing usable the answer is still "healing_balm".
    const Case cases[] = {
        {100, 70, {"honey_cake", "healing_balm"}, "healing_balm", "35 covers 30"},
        {100, 10, {"honey_cake", "healing_balm"}, "honey_cake", "only 90 covers 90"},
        {100, 10, {"healing_balm"}, "healing_balm", "none covers: the strongest held"},
        {100, 0, {"bread", "roasted_potatoes"}, "bread", "the strongest of two that fall short"},
        {100, 50, {}, "healing_balm", "nothing usable held"},
        {0, 40, {"strawberry_jam", "pumpkin_soup"}, "pumpkin_soup", "missing counts from 100, not 50"},
        {100, 10, {"feast", "fisher_stew"}, "fisher_stew", "equal values keep the table's order"},
        {100, 65, {"bread", "healing_balm"}, "healing_balm", "equal values: the table's first"},
    };
    for (const Case& c : cases) {
        PrototypeProgress state;
        state.soul = c.soul;
        state.health = c.health;
        // Wood is in every bag and heals nothing, so it must never be picked, even when it is all
        // the player has.
        state.items.set("wood", 4);
        for (const char* item : c.held) state.items.set(item, 1);
        EXPECT_EQ(TalvaneCombat::best_balm(state), c.chosen) << c.why;
    }
}

}  // namespace
