/*
 * Covers the talent trees: points earned from hunter experience, learning and resetting, the
 * effect on skill rows, and the check on saved talents. A progress record holds one list of talent
 * ids per class, and just the current class's list counts. learn_error() explains a refusal,
 * apply_talent() carries out a choice, and spec() builds the skill row a cast should use from the
 * table row plus learned talents. The expected rows start from the same table, so a change to an
 * untouched column does not break them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/talvane_talents.h"
#include "professions/prototype_progress.h"

namespace {

// Hunter experience at which a level starts.
constexpr int64_t LEVEL_2 = 50;
// The first experience with six points, enough to learn two complete branches of three.
constexpr int64_t LEVEL_7 = 950;

// Experience 0 leaves the job unset, as for a player who has not hunted yet. Talents are placed in
// the record unchecked, which lets tests build lists that could not be learned.
PrototypeProgress hunter(int64_t xp, const char* class_id = "warrior", LearnedTalents talents = {}) {
    PrototypeProgress state;
    if (xp > 0) state.jobs.set("hunter", xp);
    state.class_id = class_id;
    state.talents = std::move(talents);
    return state;
}

TEST(TalvaneTalents, PointsAreTheHunterLevelLessOneUpToSix) {
    struct Case {
        int64_t xp;
        int64_t points;
    };
    // 49 and 50 lie on either side of the first point. From 950 on the answer stays at 6, however
    // much experience is added.
    const Case cases[] = {{0, 0}, {49, 0}, {LEVEL_2, 1}, {649, 4}, {LEVEL_7, 6}, {1800, 6}, {2400, 6}, {1000000, 6}};
    for (const Case& c : cases) EXPECT_EQ(TalvaneTalents::points(hunter(c.xp)), c.points) << c.xp;
}

TEST(TalvaneTalents, LearnErrorGivesTheFirstRefusalThatApplies) {
    struct Case {
        int64_t xp;
        std::vector<std::string> known;
        const char* id;
        std::string error;
    };
    const std::string no_point = "Plus de point de talent : montez le métier de chasseur de monstres.";
    // Two orders are fixed here. With no point left, w_sweep reports the missing point and not the
    // missing rank before it. Points already spent count: at 50 experience with w_heavy known, the
    // single point is gone. For w_fury with w_heavy known, the message names w_sweep, the rank
    // directly before it. "reset" is a command of apply_talent(), not a talent id.
    const Case cases[] = {
        {0, {}, "w_heavy", no_point},
        {0, {}, "w_sweep", no_point},
        {LEVEL_2, {}, "w_sweep", "Apprenez d'abord « Coup appuyé »."},
        {LEVEL_7, {"w_heavy"}, "w_fury", "Apprenez d'abord « Large balayage »."},
        {LEVEL_2, {}, "w_heavy", ""},
        {LEVEL_2, {"w_heavy"}, "w_sweep", no_point},
        {LEVEL_7, {"w_heavy"}, "w_heavy", "Talent déjà appris."},
        {LEVEL_7, {}, "m_spark", "Talent inconnu pour cette classe."},
        {LEVEL_7, {}, "reset", "Talent inconnu pour cette classe."},
        {LEVEL_7, {"w_heavy", "w_sweep"}, "w_fury", ""},
    };
    for (const Case& c : cases) {
        const PrototypeProgress state = hunter(c.xp, "warrior", {{"warrior", c.known}});
        EXPECT_EQ(TalvaneTalents::learn_error(state, c.id), c.error) << c.id << " at " << c.xp;
    }
}

TEST(TalvaneTalents, ApplyingLearnsInCombatButTakesBackOnlyOutOfIt) {
    PrototypeProgress state = hunter(LEVEL_7);
    // Combat is checked before the empty list, so this is the message even with nothing to take
    // back.
    EXPECT_EQ(TalvaneTalents::apply_talent(state, "reset", true),
              (RuleResult{false, "Réinitialisez vos talents hors combat."}));
    EXPECT_EQ(TalvaneTalents::apply_talent(state, "reset", false), (RuleResult{false, "Aucun talent à reprendre."}));

    EXPECT_EQ(TalvaneTalents::apply_talent(state, "w_cry", true), (RuleResult{true, "Talent appris : Cri tenace."}));
    EXPECT_EQ(TalvaneTalents::apply_talent(state, "w_steady", false), (RuleResult{true, "Talent appris : Souffle."}));
    // Ids are kept in the order they were learned.
    EXPECT_EQ(TalvaneTalents::learned(state), (std::vector<std::string>{"w_cry", "w_steady"}));

    // A snapshot, to show that neither the refused talent nor the refused reset changes the
    // record.
    const PrototypeProgress before = state;
    EXPECT_EQ(TalvaneTalents::apply_talent(state, "w_cry", false), (RuleResult{false, "Talent déjà appris."}));
    EXPECT_EQ(TalvaneTalents::apply_talent(state, "reset", true).changed, false);
    EXPECT_TRUE(state == before);

    state.talents.set("mage", {"m_chill"});
    EXPECT_EQ(TalvaneTalents::apply_talent(state, "reset", false),
              (RuleResult{true, "Talents repris : vos points sont de nouveau libres."}));
    // The warrior entry is gone, not left behind as an empty list, or this comparison would fail.
    EXPECT_EQ(state.talents, (LearnedTalents{{"mage", {"m_chill"}}})) << "only the current class is taken back";
}

TEST(TalvaneTalents, EachClassHasItsOwnPointsAndTalentsReturnWithTheClass) {
    PrototypeProgress state = hunter(LEVEL_7, "warrior",
                                     {{"warrior", {"w_heavy", "w_sweep", "w_fury", "w_cry", "w_rush", "w_reach"}}});
    // w_cry, the rank before w_steady, is known, so the refusal comes from having spent the six
    // points.
    EXPECT_NE(TalvaneTalents::learn_error(state, "w_steady"), "");
    EXPECT_EQ(TalvaneTalents::spec(state, "heavy_strike")->damage, 30);

    state.class_id = "mage";
    // Points are counted against the current class's list, so the six warrior talents take nothing
    // from the mage.
    EXPECT_EQ(TalvaneTalents::learn_error(state, "m_spark"), "");
    EXPECT_TRUE(TalvaneTalents::learned(state).empty());
    // Naming a class reads its list even while another class is active.
    EXPECT_EQ(TalvaneTalents::learned(state, "warrior").size(), 6u);
    // As a mage the warrior's talents are set aside.
    EXPECT_EQ(TalvaneTalents::spec(state, "heavy_strike")->damage, 22);

    state.class_id = "warrior";
    EXPECT_EQ(TalvaneTalents::spec(state, "heavy_strike")->damage, 30);
}

TEST(TalvaneTalents, SpecAppliesTheLearnedTalentsToTheSkillRow) {
    struct Case {
        const char* class_id;
        std::vector<std::string> known;
        const char* skill;
        SkillRow expected;  // changes applied to the table's row below
        const char* why;
    };
    const auto row = [](const char* id) { return *TalvaneSkills::skill(id); };
    // Takes a copy of the table row, changes it and returns it, so the table itself stays
    // untouched for the rows that follow.
    const auto with = [&row](const char* id, auto change) {
        SkillRow r = row(id);
        change(r);
        return r;
    };
    // Damage percentages add up before rounding to the nearest whole number. w_heavy alone gives
    // 22 x 1.25 = 27.5, hence 28, and with a further 10 percent 22 x 1.35 = 29.7, hence 30.
    // Bonuses also have to leave absent effects absent, which is why rows without damage or shield
    // expect the plain table row.
    const Case cases[] = {
        {"warrior", {"w_heavy"}, "heavy_strike", with("heavy_strike", [](SkillRow& r) { r.damage = 28; }),
         "27.5 rounds up"},
        {"warrior", {"w_heavy", "w_sweep", "w_fury"}, "heavy_strike",
         with("heavy_strike", [](SkillRow& r) { r.damage = 30; }), "22 x 1.35 = 29.7"},
        {"warrior", {"w_rush", "w_reach", "w_impact"}, "charge", with("charge", [](SkillRow& r) {
             // 9 x 0.7 = 6.3 s and 72 x 1.3 = 93.6 px. These are written as products and compared
             // as doubles with a few units of rounding allowed.
             r.cooldown = 9.0 * 0.7;
             r.range = 72.0 * 130 / 100;
             r.damage = 19;
         }),
         "cooldown, reach and damage together"},
        {"warrior", {"w_heavy", "w_sweep", "w_fury", "w_cry", "w_steady", "w_wall"}, "whirlwind",
         with("whirlwind", [](SkillRow& r) {
             // Range grows by a quarter, 42 x 1.25 = 52.5, and keeps its fraction, while damage is
             // rounded.
             r.cost = 20;
             r.range = 52.5;
             r.damage = 15;
         }),
         "cost, reach and the every-skill damage"},
        {"mage", {"m_barrier", "m_focus"}, "spark", with("spark", [](SkillRow& r) { r.cost = 6; }), "cost 10 - 4"},
        {"archer", {"a_quick", "a_light"}, "quick_shot", with("quick_shot", [](SkillRow& r) {
             r.cost = 5;
             r.damage = 12;
         }),
         "9 x 1.3 = 11.7"},
        {"warrior", {"w_cry"}, "war_cry", with("war_cry", [](SkillRow& r) { r.guard = 10.0; }), "guard 6 + 4"},
        {"warrior", {"w_heavy", "w_sweep", "w_fury"}, "war_cry", row("war_cry"),
         "an every-skill damage talent leaves a skill without damage alone"},
        {"warrior", {"w_cry", "w_steady"}, "war_cry", with("war_cry", [](SkillRow& r) {
             // Two talents change two columns of one row: guard gains 4 s, and the cooldown falls
             // to 20 x 0.7 = 14 s.
             r.guard = 10.0;
             r.cooldown = 14.0;
         }),
         "20 s less 30 %"},
        {"mage", {"m_chill"}, "frost_bolt", with("frost_bolt", [](SkillRow& r) { r.slow = 5.0; }), "slow 3 + 2"},
        {"mage", {"m_barrier"}, "arcane_barrier", with("arcane_barrier", [](SkillRow& r) { r.shield = 45; }),
         "shield 30 + 15"},
        {"mage", {"m_barrier"}, "nova", row("nova"), "a shield talent leaves a skill without shield alone"},
        {"healer", {"h_heal"}, "heal", with("heal", [](SkillRow& r) { r.heal = 36; }), "36.4 rounds down"},
        {"archer", {"a_aim", "a_far"}, "quick_shot", with("quick_shot", [](SkillRow& r) { r.range = 192.0; }),
         "a talent naming two skills changes the first"},
        {"archer", {"a_aim", "a_far"}, "charged_shot", with("charged_shot", [](SkillRow& r) {
             // Range and damage both change here, while quick_shot above gains range from the same
             // two talents and no damage.
             r.range = 240.0;
             r.damage = 34;
         }),
         "and the second (26 x 1.3 = 33.8)"},
        {"archer", {"a_aim", "a_far"}, "snare", row("snare"), "but no other"},
        {"archer", {"a_trap", "a_wide", "a_roll"}, "roll", with("roll", [](SkillRow& r) { r.cooldown = 3.0; }),
         "the deepest single cut"},
        {"archer", {"a_trap", "a_wide"}, "snare", with("snare", [](SkillRow& r) {
             // 48 x 1.3 = 62.4 px. Expecting a rounded 62 would fail.
             r.range = 48.0 * 130 / 100;
             r.slow = 6.0;
         }),
         "a wider, longer snare"},
        {"mage", {"w_heavy"}, "heavy_strike", row("heavy_strike"), "a stray id of another tree does nothing"},
    };
    for (const Case& c : cases) {
        // The list is filed under the row's own class. That is how w_heavy can sit in a mage's
        // list, where it has to be ignored.
        const PrototypeProgress state = hunter(LEVEL_7, c.class_id, {{c.class_id, c.known}});
        const std::optional<SkillRow> got = TalvaneTalents::spec(state, c.skill);
        // Stops here when there is no row, because the lines below read through the optional.
        ASSERT_TRUE(got) << c.why;
        EXPECT_EQ(got->cost, c.expected.cost) << c.why;
        EXPECT_DOUBLE_EQ(got->cooldown, c.expected.cooldown) << c.why;
        EXPECT_EQ(got->damage, c.expected.damage) << c.why;
        EXPECT_EQ(got->heal, c.expected.heal) << c.why;
        EXPECT_EQ(got->shield, c.expected.shield) << c.why;
        EXPECT_EQ(got->guard, c.expected.guard) << c.why;
        EXPECT_EQ(got->slow, c.expected.slow) << c.why;
        // Some skills have no range, so both sides must agree that there is one before the values
        // are compared.
        ASSERT_EQ(got->range.has_value(), c.expected.range.has_value()) << c.why;
        if (got->range) {
            EXPECT_DOUBLE_EQ(*got->range, *c.expected.range) << c.why;
        }
        EXPECT_EQ(got->label, c.expected.label) << c.why;
    }
    // An unknown skill has no row to change, so the result is empty.
    EXPECT_FALSE(TalvaneTalents::spec(hunter(0), "fireball"));
}

TEST(TalvaneTalents, CooldownsNeverFallBelowThirtyPercent) {
    // No tree cuts one skill that deep; a record repeating a talent (which
    // the save check refuses) shows the floor.
    const PrototypeProgress state = hunter(LEVEL_7, "warrior", {{"warrior", {"w_steady", "w_steady", "w_steady"}}});
    // Three cuts of 30 percent add up to 90 and would leave 2 s. The floor holds the cooldown at
    // 20 x 0.3 = 6 s.
    EXPECT_DOUBLE_EQ(TalvaneTalents::spec(state, "war_cry")->cooldown, 20.0 * 0.3);
}

TEST(TalvaneTalents, TheSaveCheckRefusesAnythingThatCouldNotHaveBeenLearned) {
    struct Case {
        const char* json;
        bool valid;
        const char* why;
    };
    // The rules are a known class, a list of text ids from that class's tree, no repeats, at most
    // six, and the lower ranks present. Order within the list is free. Hunter experience plays no
    // part, because the check sees nothing but the talent data.
    const Case cases[] = {
        {R"({})", true, "nothing learned"},
        {R"({"mage": ["m_chill", "m_frost"]})", true, "a branch in order"},
        {R"({"mage": ["m_frost", "m_chill"]})", true, "the lower rank anywhere in the list"},
        {R"({"healer": []})", true, "an empty list"},
        {R"({"warrior": ["w_heavy", "w_sweep", "w_fury", "w_cry", "w_steady", "w_wall"], "mage": ["m_spark"],
             "archer": ["a_aim"], "healer": ["h_heal"]})",
         true, "every class"},
        {R"({"warrior": ["w_sweep"]})", false, "rank 2 without rank 1"},
        {R"({"warrior": ["w_heavy", "w_sweep", "w_fury", "w_cry", "w_steady", "w_wall", "w_rush"]})", false,
         "seven ids"},
        {R"({"warrior": ["m_spark"]})", false, "a talent of another tree"},
        {R"({"warrior": [], "mage": [], "archer": [], "healer": [], "paladin": []})", false, "a fifth class"},
        {R"({"paladin": []})", false, "a class that does not exist"},
        {R"({"warrior": ["w_heavy", "w_heavy"]})", false, "the same talent twice"},
        {R"({"warrior": ["w_heavy", 3]})", false, "an entry that is not text"},
        {R"({"warrior": "w_heavy"})", false, "a list that is not a list"},
        {R"(["warrior"])", false, "not a table"},
        {R"(null)", false, "nothing at all"},
    };
    for (const Case& c : cases) {
        const std::optional<Value> value = parse_json(c.json);
        // JSON null still parses to a value, so the last row gets past this line and is refused by
        // valid().
        ASSERT_TRUE(value) << c.json;
        EXPECT_EQ(TalvaneTalents::valid(*value), c.valid) << c.why;
        const std::optional<LearnedTalents> read = TalvaneTalents::read_data(*value);
        // read_data() has to accept exactly what valid() accepts; otherwise a save could pass the
        // check and then fail to load.
        EXPECT_EQ(read.has_value(), c.valid) << c.why;
        if (read) {
            // Writing back gives the same data, including an empty list, which is kept and not
            // dropped.
            EXPECT_EQ(TalvaneTalents::to_data(*read), *value) << c.why;
        }
    }
}

TEST(TalvaneTalents, FindTellsBranchAndRank) {
    const std::optional<TalvaneTalents::Place> place = TalvaneTalents::find("healer", "h_bloom");
    ASSERT_TRUE(place);
    EXPECT_EQ(place->talent->label, "Floraison");
    EXPECT_EQ(place->branch->label, "Cercle");
    EXPECT_EQ(place->rank, 1);
    // The id exists, but not in the mage tree: the lookup stays inside the class it is given.
    EXPECT_FALSE(TalvaneTalents::find("mage", "h_bloom"));
    EXPECT_FALSE(TalvaneTalents::find("paladin", "h_bloom"));
}

}  // namespace
