/*
 * Tests the profession rules that turn stored xp into levels, requirements, unlocks and messages.
 * Xp lives in the record's jobs map, where a missing entry means 0 and level 1; add is the way in
 * and keeps values within 1,000,000. Levels are derived from xp by thresholds and are not stored,
 * and the unlock lists and texts build on that level. Two further routes fill the map, and both
 * are checked for the same bounds: from_counters rebuilds it from a record's totals, and read_data
 * takes it from saved JSON.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "professions/prototype_progress.h"
#include "professions/talvane_jobs.h"

namespace {

PrototypeProgress with_xp(std::string_view job, int64_t xp) {
    PrototypeProgress p;
    // Zero and negative xp leave the entry out, so those cases test how an absent profession is
    // read.
    if (xp > 0) p.jobs.set(std::string(job), xp);
    return p;
}

// Thresholds belong to the higher level: 49 xp is level 1, 50 is level 2. Level 10 starts at 2400
// and is the last, so more xp changes nothing, and negative xp counts as level 1.
TEST(TalvaneJobs, LevelStartsAtEachThreshold) {
    const struct {
        int64_t xp;
        int level;
    } cases[] = {
        {-5, 1}, {0, 1}, {49, 1}, {50, 2}, {129, 2}, {130, 3}, {649, 5}, {650, 6},
        {2399, 9}, {2400, 10}, {1'000'000, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TalvaneJobs::level_for(c.xp), c.level) << c.xp;
        EXPECT_EQ(TalvaneJobs::level(with_xp("smith", c.xp), "smith"), c.level) << c.xp;
    }
    EXPECT_EQ(TalvaneJobs::level(PrototypeProgress{}, "not_a_job"), 1);
}

TEST(TalvaneJobs, LabelsAndIds) {
    EXPECT_TRUE(TalvaneJobs::valid("veterinarian"));
    // Ids are valid, displayed names are not. label returns an unknown id unchanged, so a text can
    // still be built from it.
    EXPECT_FALSE(TalvaneJobs::valid("Vétérinaire"));
    EXPECT_FALSE(TalvaneJobs::valid(""));
    EXPECT_EQ(TalvaneJobs::label("hunter"), "Chasseur de monstres");
    EXPECT_EQ(TalvaneJobs::label("wizard"), "wizard");
    EXPECT_EQ(TalvaneJobs::ORDER.front(), "lumberjack");
    EXPECT_EQ(TalvaneJobs::ORDER.back(), "veterinarian");
}

TEST(TalvaneJobs, AddClampsRemovesAndReportsLevelRise) {
    // Stored xp lies between 0 and 1,000,000, so -1 cannot be mistaken for a real value.
    constexpr int64_t ABSENT = -1;
    // add returns the level reached, or 0 when it did not rise: 45 + 10 = 55 passes 50 and returns
    // 2, while 0 + 130 skips a level and returns 3. Xp that falls to 0 or below removes the entry.
    // The two int64_t limits would overflow a plain sum or sign flip, so the amount has to be
    // bounded first. An unknown profession is ignored.
    const struct {
        const char* job;
        int64_t start;
        int64_t amount;
        int returned;
        int64_t stored;  // ABSENT when the entry must be gone
    } cases[] = {
        {"smith", 45, 10, 2, 55},
        {"smith", 60, 5, 0, 65},
        {"smith", 60, -100, 0, ABSENT},
        {"smith", 60, -60, 0, ABSENT},
        {"smith", 0, -5, 0, ABSENT},
        {"smith", 0, 2'000'000, 10, 1'000'000},
        {"smith", 999'990, std::numeric_limits<int64_t>::max(), 0, 1'000'000},
        {"smith", 500, std::numeric_limits<int64_t>::min(), 0, ABSENT},
        {"smith", 0, 130, 3, 130},
        {"smith", 60, 0, 0, 60},
        {"wizard", 0, 10, 0, ABSENT},
    };
    for (const auto& c : cases) {
        PrototypeProgress p = with_xp(c.job, c.start);
        EXPECT_EQ(TalvaneJobs::add(p, c.job, c.amount), c.returned) << c.job << " " << c.start << " " << c.amount;
        if (c.stored == ABSENT)
            EXPECT_FALSE(p.jobs.contains(c.job)) << c.start << " " << c.amount;
        else
            EXPECT_EQ(p.jobs.get(c.job, 0), c.stored) << c.start << " " << c.amount;
    }
}

TEST(TalvaneJobs, AddKeepsOtherProfessionsAndTheirOrder) {
    PrototypeProgress p;
    TalvaneJobs::add(p, "fisher", 10);
    TalvaneJobs::add(p, "smith", 10);
    // The second grant adds to the entry already there, 10 + 5 = 15, and fisher keeps its place
    // ahead of smith.
    TalvaneJobs::add(p, "fisher", 5);
    EXPECT_EQ(p.jobs, (JobExperience{{"fisher", 15}, {"smith", 10}}));
}

TEST(TalvaneJobs, ProgressWithinLevel) {
    const struct {
        int64_t xp;
        int64_t gained;
        int64_t span;
    } cases[] = {{0, 0, 50}, {60, 10, 80}, {2399, 599, 600}, {2400, 0, 0}, {1'000'000, 0, 0}};
    // The pair is the xp since the level began and the xp the level spans: 60 is 10 past 50, and
    // level 2 spans 130 - 50 = 80. At level 10 both are 0, so a caller that divides by the span
    // has to handle that case.
    for (const auto& c : cases) {
        const auto [gained, span] = TalvaneJobs::progress(with_xp("fisher", c.xp), "fisher");
        EXPECT_EQ(gained, c.gained) << c.xp;
        EXPECT_EQ(span, c.span) << c.xp;
    }
}

TEST(TalvaneJobs, RequirementError) {
    // 60 xp is level 2, so only the demand for level 3 fails. An empty profession means no
    // requirement, whatever level is asked.
    const PrototypeProgress smith60 = with_xp("smith", 60);
    EXPECT_EQ(TalvaneJobs::requirement_error(smith60, "smith", 3), "Forgeron niveau 3 requis (actuellement 2).");
    EXPECT_EQ(TalvaneJobs::requirement_error(smith60, "smith", 2), "");
    EXPECT_EQ(TalvaneJobs::requirement_error(smith60, "smith", 1), "");
    EXPECT_EQ(TalvaneJobs::requirement_error(smith60, "smith", -4), "");
    EXPECT_EQ(TalvaneJobs::requirement_error(smith60, "", 9), "");
    EXPECT_EQ(TalvaneJobs::requirement_error(PrototypeProgress{}, "builder", 4),
              "Bâtisseur niveau 4 requis (actuellement 1).");
}

TEST(TalvaneJobs, FromCountersRebuildsOnlyWhatWasEarned) {
    PrototypeProgress old;
    old.harvested_total = 9;
    old.crafted_total = 4;
    old.mined_total = 2;  // not a whole vein: nothing for the smith
    old.fished_total = 2;
    // 9 units of wood are three trees at 5 xp, plus 1 xp for each of 4 planks: 15 + 4 = 19. The
    // total does not tell the species, so a fish counts 8 xp whatever it was.
    EXPECT_EQ(TalvaneJobs::from_counters(old), (JobExperience{{"lumberjack", 19}, {"fisher", 16}}));

    PrototypeProgress rich;
    rich.mined_total = 7;
    rich.smelted_total = 1;
    rich.fished_total = 1'000'000;
    // 7 ore hold two whole veins, 2 × 5 = 10, and the ingot adds 6. A million fish would be worth
    // 8 million xp and are cut at the bound.
    EXPECT_EQ(TalvaneJobs::from_counters(rich), (JobExperience{{"smith", 16}, {"fisher", 1'000'000}}));

    EXPECT_TRUE(TalvaneJobs::from_counters(PrototypeProgress{}).empty());
}

TEST(TalvaneJobs, StoredExperience) {
    // A value must be a whole number from 0 to 1,000,000; 2.0 passes because it is whole, while a
    // boolean or a quoted number does not. One unknown profession rejects the whole object.
    const struct {
        const char* json;
        bool valid;
    } cases[] = {
        {R"({})", true},
        {R"({"smith": 0, "fisher": 12})", true},
        {R"({"smith": 2.0})", true},
        {R"({"smith": 1000000})", true},
        {R"({"smith": 1000001})", false},
        {R"({"smith": -1})", false},
        {R"({"smith": 2.5})", false},
        {R"({"smith": true})", false},
        {R"({"smith": "3"})", false},
        {R"({"smith": null})", false},
        {R"({"wizard": 3})", false},
        {R"([])", false},
        {R"(null)", false},
        {R"(7)", false},
    };
    for (const auto& c : cases) {
        const std::optional<Value> data = parse_json(c.json);
        // The text has to parse, so that a rejection below comes from the xp rules and not from
        // the JSON reader.
        ASSERT_TRUE(data) << c.json;
        EXPECT_EQ(TalvaneJobs::valid_data(*data), c.valid) << c.json;
        // valid_data and read_data have to agree, so that data accepted by the check can also be
        // loaded.
        EXPECT_EQ(TalvaneJobs::read_data(*data).has_value(), c.valid) << c.json;
    }
    const std::optional<JobExperience> read = TalvaneJobs::read_data(*parse_json(R"({"smith": 0, "cook": 40.0})"));
    ASSERT_TRUE(read);
    // A stored 0 is accepted but not kept, which matches how add drops an entry at 0.
    EXPECT_EQ(*read, (JobExperience{{"cook", 40}}));
}

// The last argument is the amount granted when the table does not list the kind: a trout gives its
// own 16, an eel the 6 passed in.
TEST(TalvaneJobs, GrantTablesFallBackForUnlistedKinds) {
    EXPECT_EQ(TalvaneJobs::grant(TalvaneJobs::FISH_XP, "trout", 6), 16);
    EXPECT_EQ(TalvaneJobs::grant(TalvaneJobs::FISH_XP, "eel", 6), 6);
    EXPECT_EQ(TalvaneJobs::grant(TalvaneJobs::CROP_XP, "pumpkin", 5), 14);
    EXPECT_EQ(TalvaneJobs::grant(TalvaneJobs::HUNT_XP, "crypt_lord", 10), 120);
    EXPECT_EQ(TalvaneJobs::grant(TalvaneJobs::HUNT_XP, "dragon", 10), 10);
}

using Unlocks = std::vector<TalvaneJobs::Unlock>;

// Entries from several sources are merged, then sorted by level and, within a level, by text, so
// "Bonus" comes before "Recette". An unknown or empty profession has no unlocks and is no error.
TEST(TalvaneJobs, UnlocksGatherRecipesFurnitureAndPerksByLevelThenText) {
    const struct {
        const char* job;
        Unlocks expected;
    } cases[] = {
        {"veterinarian", {{3, "Bonus : +1 œuf ou lait (animaux nourris)"}}},
        // The perk is listed after the recipe but sorts before it.
        {"breeder", {{3, "Bonus : +1 œuf au nid"}, {3, "Recette : Pain d'épices"}}},
        {"lumberjack", {{3, "Recette : Scierie en kit"}, {4, "Bonus : +1 bois à chaque coupe"}}},
        {"builder", {{2, "Meuble : Chaise"}, {3, "Meuble : Commode"}, {4, "Meuble : Armoire"}}},
        {"wizard", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const Unlocks got = TalvaneJobs::unlocks(c.job);
        EXPECT_EQ(got, c.expected) << c.job;
    }
}

// Unlocks of the same level are joined with a middle dot in their sorted order. A level without
// unlocks ends after the exclamation mark, and an unknown profession appears under its id.
TEST(TalvaneJobs, LevelUpTextNamesWhatTheLevelUnlocks) {
    EXPECT_EQ(TalvaneJobs::level_up_text("veterinarian", 3),
              "Vétérinaire : niveau 3 ! Bonus : +1 œuf ou lait (animaux nourris)");
    EXPECT_EQ(TalvaneJobs::level_up_text("veterinarian", 2), "Vétérinaire : niveau 2 !");
    EXPECT_EQ(TalvaneJobs::level_up_text("breeder", 3),
              "Éleveur : niveau 3 ! Bonus : +1 œuf au nid · Recette : Pain d'épices");
    EXPECT_EQ(TalvaneJobs::level_up_text("wizard", 2), "wizard : niveau 2 !");
}

TEST(TalvaneJobs, NextUnlockIsTheFirstAboveTheCurrentLevel) {
    // Only levels strictly above the current one count. 129 xp is level 2 and still points to
    // level 3; at 130 that level is reached and level 4 is named. At 250 nothing is left above,
    // which gives an empty text.
    const struct {
        int64_t xp;
        const char* expected;
    } cases[] = {
        {0, "Niveau 3 : Recette : Scierie en kit"},
        {129, "Niveau 3 : Recette : Scierie en kit"},
        {130, "Niveau 4 : Bonus : +1 bois à chaque coupe"},
        {250, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TalvaneJobs::next_unlock(with_xp("lumberjack", c.xp), "lumberjack"), c.expected) << c.xp;
    EXPECT_EQ(TalvaneJobs::next_unlock(PrototypeProgress{}, "wizard"), "");
}

}  // namespace
