/*
 * Pins down the combat rules for class skills: which skill a slot holds, when a cast is refused,
 * whom it reaches, and how healing, guards, shields, class changes and energy work out. The rules
 * are static functions over plain progress records, so most tests are tables of inputs and
 * expected results run through one loop. Targeting takes a caster position, a direction and a
 * candidate list, and gives back those reached. French messages are compared in full, so rewording
 * one means changing its row here.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "combat/talvane_enemy.h"
#include "combat/talvane_skills.h"
#include "professions/prototype_progress.h"

namespace {

// Stands for a broken number in the input. Comparisons with it are false, so the way a rule
// phrases its test decides what happens.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Away from zero, so that a rule which forgets to subtract the caster's position fails.
const Vec2 ORIGIN{400, 300};

// Enemies standing at offsets from ORIGIN, owned by the fixture.
class Pack {
public:
    TalvaneEnemy* at(Vec2 offset) {
        // Held through unique_ptr so that the raw pointers in list stay valid when the vector
        // grows and moves its elements.
        _owned.push_back(std::make_unique<TalvaneEnemy>());
        _owned.back()->set_position(ORIGIN + offset);
        list.push_back(_owned.back().get());
        return list.back();
    }
    // Non-owning, in the order of the at() calls. The pointers are good for as long as the Pack
    // lives.
    std::vector<TalvaneEnemy*> list;

private:
    std::vector<std::unique_ptr<TalvaneEnemy>> _owned;
};

TEST(TalvaneSkills, SlotsFollowThePlayersClassWithWarriorForAnUnknownOne) {
    struct Case {
        const char* class_id;
        int64_t slot;
        std::string skill;
    };
    // Slots 0 to 3 hold skills here, and -1 and 4 give an empty name instead of an error. An
    // unknown or empty class is read as warrior, so slot 3 of "" is war_cry.
    const Case cases[] = {
        {"mage", 3, "arcane_barrier"}, {"mage", 0, "spark"},      {"mage", 4, ""},       {"mage", -1, ""},
        {"healer", 2, "healing_circle"}, {"paladin", 0, "heavy_strike"}, {"", 3, "war_cry"},
    };
    for (const Case& c : cases) {
        PrototypeProgress state;
        state.class_id = c.class_id;
        EXPECT_EQ(TalvaneSkills::skill_at(state, c.slot), c.skill) << c.class_id << " " << c.slot;
    }
    // The fallback is in the reading: class_of answers warrior for a record that says something
    // else.
    PrototypeProgress stray;
    stray.class_id = "paladin";
    EXPECT_EQ(TalvaneSkills::class_of(stray), "warrior");
    EXPECT_EQ(TalvaneSkills::owner("snare"), "archer");
    EXPECT_EQ(TalvaneSkills::owner("kick"), "");
}

TEST(TalvaneSkills, CastErrorGivesTheFirstRefusalThatApplies) {
    struct Case {
        const char* skill;
        int64_t level;
        double energy;
        double ready_in;
        bool down;
        // -1 means the cost in the skill table; 0 or more replaces it, as a talent does.
        int64_t cost;
        std::string error;
    };
    // The first rows break several rules at once to fix the order: unknown skill, knocked out,
    // wrong floor, cooldown, energy. Remaining seconds round up, so 2.1 shows as 3 and 0.01 as 1,
    // and a negative ready_in counts as ready. Energy equal to the cost is enough: 15 passes where
    // 14.9 does not. An energy that is not a number must be refused, so the check has to ask
    // whether there is enough, not whether there is too little.
    const Case cases[] = {
        {"fireball", 1, 0, 5, true, -1, "Compétence inconnue."},
        {"heavy_strike", 1, 0, 5, true, -1, "Vous êtes à terre."},
        {"heavy_strike", 2, 0, 5, false, -1, "Les compétences se lancent au rez-de-chaussée."},
        {"heavy_strike", 0, 0, 2.1, false, -1, "Frappe lourde : encore 3 s."},
        {"nova", 0, 100, 0.01, false, -1, "Nova : encore 1 s."},
        {"heavy_strike", 0, 15, 0.0, false, -1, ""},
        {"heavy_strike", 0, 14.9, 0.0, false, -1, "Pas assez d'énergie."},
        {"whirlwind", 0, 20, 0.0, false, -1, "Pas assez d'énergie."},
        {"whirlwind", 0, 20, -0.5, false, 20, ""},
        {"spark", 0, 0, 0.0, false, 0, ""},
        {"spark", 0, NaN, 0.0, false, -1, "Pas assez d'énergie."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TalvaneSkills::cast_error(c.skill, c.level, c.energy, c.ready_in, c.down, c.cost), c.error)
            << c.skill << " energy " << c.energy << " ready in " << c.ready_in;
}

TEST(TalvaneSkills, EachShapeReachesItsOwnArea) {
    struct Case {
        const char* skill;
        Vec2 direction;
        Vec2 offset;
        bool reached;
        const char* why;
    };
    // Rows sit in pairs on either side of a limit. The enemy at (8, 30) is about 31 px away,
    // inside the cone's 34, so its angle of roughly 75 degrees is what rules it out. (-30, 30) is
    // 42.4 px away, just past the 42 of whirlwind. Snare's circle is centred 40 ahead with radius
    // 48, so it ends at 88, and (-10, 0) lies 50 from its centre. Charge accepts up to 9 + 6 = 15
    // px across.
    const Case cases[] = {
        {"heavy_strike", {1, 0}, {-3, 0}, true, "a cone reaches 3 px behind"},
        {"heavy_strike", {1, 0}, {-6, 0}, false, "but not 6 px behind"},
        {"heavy_strike", {1, 0}, {34, 0}, true, "a cone's reach is included"},
        {"heavy_strike", {1, 0}, {8, 30}, false, "outside the cone's angle"},
        {"whirlwind", {1, 0}, {0, -42}, true, "a circle around the caster"},
        {"whirlwind", {1, 0}, {-30, 30}, false, "past a circle's radius"},
        {"snare", {1, 0}, {80, 0}, true, "40 ahead plus a radius of 48"},
        {"snare", {1, 0}, {88, 0}, true, "the far edge of the moved circle"},
        {"snare", {1, 0}, {-10, 0}, false, "behind a circle moved ahead"},
        {"charge", {1, 0}, {-4, 0}, true, "a line starts 4 px behind"},
        {"charge", {1, 0}, {-5, 0}, false, "not 5 px behind"},
        {"charge", {1, 0}, {72, 15}, true, "half the width plus 6 across, at the end"},
        {"charge", {1, 0}, {40, -15.5}, false, "farther across"},
        {"charge", {1, 0}, {72.5, 0}, false, "past the line's end"},
        {"charge", {0, 0}, {0, 60}, true, "no direction: straight down"},
        {"charge", {0.05, 0}, {50, 0}, false, "a direction shorter than 0.1 aims down"},
        {"charge", {0.1, 0}, {50, 0}, true, "0.1 long is a direction"},
        {"charge", {NaN, 1}, {0, 60}, true, "a direction that is not a number aims down"},
        {"war_cry", {1, 0}, {0, 0}, false, "a skill on oneself reaches no enemy"},
        {"fireball", {1, 0}, {0, 0}, false, "an unknown skill reaches nothing"},
    };
    for (const Case& c : cases) {
        // A new pack for each row, so the count can only be 0 or 1.
        Pack pack;
        pack.at(c.offset);
        EXPECT_EQ(TalvaneSkills::targets(c.skill, ORIGIN, c.direction, pack.list).size(), c.reached ? 1u : 0u)
            << c.why;
    }
}

TEST(TalvaneSkills, FirstShotsKeepOnlyTheNearestWhileOthersPierceTheRow) {
    // Added out of distance order on purpose: the nearest is second in the list, so taking the
    // first match would fail.
    Pack pack;
    TalvaneEnemy* far = pack.at({150, 3});
    TalvaneEnemy* near = pack.at({40, -2});
    TalvaneEnemy* middle = pack.at({90, 12});
    EXPECT_EQ(TalvaneSkills::targets("spark", ORIGIN, {1, 0}, pack.list), (std::vector<TalvaneEnemy*>{near}));
    // A piercing shot returns its targets in list order, not by distance.
    EXPECT_EQ(TalvaneSkills::targets("charged_shot", ORIGIN, {1, 0}, pack.list),
              (std::vector<TalvaneEnemy*>{far, near, middle}));
    // A dead enemy in front is skipped, so the next one takes the spark.
    ASSERT_TRUE(near->take_damage(1000, std::string("local")));
    EXPECT_EQ(TalvaneSkills::targets("spark", ORIGIN, {1, 0}, pack.list), (std::vector<TalvaneEnemy*>{middle}));

    // A talent-changed row takes the place of the table's.
    SkillRow wider = *TalvaneSkills::skill("whirlwind");
    wider.range = 52.5;
    Pack ring;
    ring.at({50, 0});
    // The enemy stands at 50 px, outside the table's 42 but inside the changed 52.5.
    EXPECT_TRUE(TalvaneSkills::targets("whirlwind", ORIGIN, {1, 0}, ring.list).empty());
    EXPECT_EQ(TalvaneSkills::targets("whirlwind", ORIGIN, {1, 0}, ring.list, &wider).size(), 1u);
}

TEST(TalvaneSkills, HealsGoToTheMostHurtPlayerInRangeOrToEveryoneInRange) {
    PrototypeProgress caster;
    PrototypeProgress hurt;
    hurt.health = 40;
    // Least health is not the measure; health missing below the player's own maximum is.
    PrototypeProgress broken;  // 45 of 50: only 5 below its maximum
    broken.soul = 0;
    broken.health = 45;
    PrototypeProgress far;
    far.health = 1;
    // The reach of heal is 90 px, so the player at 91 is left out despite having 1 health. The
    // entry without a progress record must be skipped, even though it stands on the caster.
    const std::vector<TalvaneSkills::Candidate> players{
        {std::string("local"), &caster, ORIGIN},
        {int64_t{3}, &broken, ORIGIN + Vec2{30, 0}},
        {int64_t{4}, &hurt, ORIGIN + Vec2{0, 90}},
        {int64_t{5}, &far, ORIGIN + Vec2{0, 91}},
        {int64_t{6}, nullptr, ORIGIN},
    };
    // hurt lacks 60 health and broken lacks 5, so hurt is chosen. Comparing against a flat 100
    // would count 55 for broken.
    std::vector<TalvaneSkills::Candidate> chosen = TalvaneSkills::allies("heal", ORIGIN, players);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].progress, &hurt);
    EXPECT_EQ(TalvaneSkills::heal(hurt, 28), 28);
    EXPECT_EQ(hurt.health, 68);

    chosen = TalvaneSkills::allies("healing_circle", ORIGIN, players);
    // The area heal has no regard for who is hurt most and keeps list order. The player at 90 px
    // is now out of range.
    ASSERT_EQ(chosen.size(), 2u) << "72 px: the caster and the broken soul";
    EXPECT_EQ(chosen[0].progress, &caster);
    EXPECT_EQ(chosen[1].progress, &broken);

    EXPECT_TRUE(TalvaneSkills::allies("war_cry", ORIGIN, players).empty());
    // With nobody in range the result is empty, so a caller has to check before taking the first
    // entry.
    EXPECT_TRUE(TalvaneSkills::allies("heal", ORIGIN + Vec2{500, 0}, players).empty());
    // Equally hurt players: the first of them.
    PrototypeProgress twin = caster;
    const std::vector<TalvaneSkills::Candidate> twins{{int64_t{7}, &twin, ORIGIN}, {int64_t{8}, &caster, ORIGIN}};
    EXPECT_EQ(TalvaneSkills::allies("light_shield", ORIGIN, twins)[0].progress, &twin);
}

TEST(TalvaneSkills, HealingStopsAtTheSoulLimitedMaximumAndNeverTakesHealth) {
    struct Case {
        int64_t soul;
        int64_t health;
        int64_t amount;
        int64_t gained;
    };
    // The maximum is 100 with a full soul and 50 with none, so 49 gains 1. Health already above
    // the maximum, as 60 over 50, gains nothing but is not cut down. Zero and negative amounts
    // change nothing.
    const Case cases[] = {
        {100, 40, 28, 28}, {100, 90, 28, 10}, {0, 49, 28, 1},  {0, 50, 28, 0},
        {0, 60, 28, 0},    {100, 40, 0, 0},   {100, 40, -5, 0},
    };
    for (const Case& c : cases) {
        PrototypeProgress state;
        state.soul = c.soul;
        state.health = c.health;
        EXPECT_EQ(TalvaneSkills::heal(state, c.amount), c.gained) << c.health << " + " << c.amount;
        EXPECT_EQ(state.health, c.health + c.gained);
    }
}

TEST(TalvaneSkills, GuardHalvesAndShieldSoaksTheBlow) {
    struct Case {
        SkillBuffs buffs;
        int64_t amount;
        int64_t left;
        int64_t shield_after;
        const char* why;
    };
    const double now = 50.0;
    // The fields are guard end, shield points and shield end. Guard comes first: 15 halves to 7.5
    // and rounds up to 8, then a shield of 5 leaves 3. The other order would give (15 - 5) / 2 =
    // 5. An end time equal to now has already passed, and an expired shield keeps its 30 points
    // because absorb() does not touch it.
    const Case cases[] = {
        {{now + 1, 0, std::nullopt}, 15, 8, 0, "guard: half, rounded up"},
        {{std::nullopt, 30, now + 2}, 22, 0, 8, "the shield takes it all"},
        {{now + 1, 5, now + 2}, 15, 3, 0, "guard first, then the shield empties"},
        {{std::nullopt, 30, now - 0.1}, 22, 22, 30, "a shield past its time"},
        {{now, 30, now}, 22, 22, 30, "both ending now no longer count"},
        {{}, 15, 15, 0, "no buffs"},
        {{now + 1, 10, now + 1}, 0, 0, 10, "nothing to soak"},
    };
    for (const Case& c : cases) {
        // A copy, since absorb() spends the shield in the record it is given.
        SkillBuffs buffs = c.buffs;
        EXPECT_EQ(TalvaneSkills::absorb(buffs, c.amount, now), c.left) << c.why;
        EXPECT_EQ(buffs.shield, c.shield_after) << c.why;
    }
}

TEST(TalvaneSkills, ChoosingAClassNeedsAKnownClassAndNoFight) {
    struct Case {
        const char* class_id;
        bool in_combat;
        RuleResult result;
        std::string class_after;
    };
    // The class is checked before the fight, so an unknown class gives the same message in and out
    // of combat. A refusal leaves the old class in place.
    const Case cases[] = {
        {"paladin", false, {false, "Classe inconnue."}, "mage"},
        {"paladin", true, {false, "Classe inconnue."}, "mage"},
        {"healer", true, {false, "Changez de classe hors combat."}, "mage"},
        {"healer", false, {true, "Vous suivez désormais la voie du soigneur."}, "healer"},
        {"warrior", false, {true, "Vous suivez désormais la voie du guerrier."}, "warrior"},
    };
    for (const Case& c : cases) {
        PrototypeProgress state;
        state.class_id = "mage";
        EXPECT_EQ(TalvaneSkills::choose_class(state, c.class_id, c.in_combat), c.result) << c.class_id;
        EXPECT_EQ(state.class_id, c.class_after);
    }
    EXPECT_TRUE(TalvaneSkills::valid_class(Value("archer")));
    // Class ids are case-sensitive, and a value that is not text is refused rather than converted.
    EXPECT_FALSE(TalvaneSkills::valid_class(Value("Archer")));
    EXPECT_FALSE(TalvaneSkills::valid_class(Value(2)));
}

TEST(TalvaneSkills, EnergyRefillsAtTwelveASecondUpToTheTop) {
    EXPECT_DOUBLE_EQ(TalvaneSkills::regen_energy(50.0, 0.5), 56.0);
    // 95 + 12 would be 107, so the result is capped at 100.
    EXPECT_DOUBLE_EQ(TalvaneSkills::regen_energy(95.0, 1.0), 100.0);
    // A time step that is not a number leaves the energy alone, which keeps one bad frame from
    // spoiling it for good.
    EXPECT_DOUBLE_EQ(TalvaneSkills::regen_energy(20.0, NaN), 20.0);
}

}  // namespace
