/*
 * Runs the rules for animals, hives, trees and rocks on a player's island, acting on a progress
 * record and comparing messages, items and experience. RanchTest cases share the farm fixture's
 * maps and an island that SetUp furnishes by hand. Time is passed in as seconds, so a test crosses
 * cycles by adding to DAWN. Refused acts go through the fixture's act, which compares the whole
 * record before and after. The last test uses the packaged maps instead and checks that a seeded
 * island can be saved and loaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commerce/talvane_commission.h"
#include "engine/core/log.h"
#include "engine/vfs/game_data.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_plot.h"
#include "housing/talvane_storage.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_jobs.h"
#include "world/talvane_farm.h"
#include "world/talvane_ranch.h"
#include "world/talvane_world_context.h"

namespace {

// The start of a 1440 s period, which also starts a 300 s and a 480 s cycle.
constexpr int64_t DAWN = 1440 * 1'180'000;

// Uses the game's own key functions, so place and act name a piece alike, as in pet:chicken:1,1.
// Malformed sources must be written by hand.
std::string pet(std::string_view kind, Vec2i cell) {
    return TalvaneRanch::source_for(TalvaneFurniture::key(kind, cell));
}

// The farm fixture's maps over the packaged game, and a player whose island
// holds one of every producer.
class RanchTest : public ::testing::Test {
protected:
    // The package is mounted before the reset, so that maps read from here on come from the
    // fixture and not from what an earlier test left in the context.
    void SetUp() override {
        ASSERT_EQ(GameData::mount_package(fixture), "");
        TalvaneWorldContext::current().reset();
        // The sink points at this fixture object, so TearDown must take it out before the object
        // is destroyed.
        logging::set_sink([this](logging::Level level, std::string_view line) {
            if (level == logging::Level::warning) warnings.emplace_back(line);
        });
        state.plot.slot = 1;
        place("chicken", {1, 1});
        place("cow", {3, 1}, 1);
        place("beehive", {7, 1});
        place("tree", {0, 3});
        place("ore_rock", {5, 5});
        place("trough", {7, 6});
    }
    void TearDown() override {
        logging::set_sink({});
        GameData::unmount(fixture);
        TalvaneWorldContext::current().reset();
    }

    // Writes straight into the furniture list with no placement check; callers must pick cells
    // that don't overlap.
    void place(std::string_view kind, Vec2i cell, int rotation = 0) {
        state.plot.furniture[0].set(TalvaneFurniture::key(kind, cell), FurniturePiece{std::string(kind), rotation});
    }
    // Acts and checks that a refusal left the record exactly as it was.
    RuleResult act(std::string_view source, int64_t now) {
        const PrototypeProgress before = state;
        RuleResult result = TalvaneRanch::act(state, source, now);
        if (!result.changed) {
            EXPECT_TRUE(state == before) << "refused, yet changed: " << result.message;
        }
        return result;
    }

    const std::string fixture = std::string(TALVANE_FIXTURES_DIR) + "/farm";
    PrototypeProgress state;
    std::vector<std::string> warnings;
};

// Takes each animal through a full period: hungry, refused for lack of grain, fed, collected,
// spent, hungry again. The refusal must come first, since an act on a fed animal collects.
TEST_F(RanchTest, AnimalsAreFedThenCollectedOncePerCycle) {
    struct Case {
        const char* kind;
        Vec2i cell;
        const char* hungry;
        const char* too_few;
        const char* fed;
        const char* verb;
        const char* gained;
        const char* spent;
    };
    // The spent prompts are read 5 s into the period: 1435 s remain, or 23.9 minutes, rounded up
    // to 24.
    const Case cases[] = {
        {"chicken", {1, 1}, "Nourrir la poule (1 grain)",
         "Il faut 1 grain pour nourrir la poule : Liora en vend au marché.",
         "La poule a mangé de bon appétit. Revenez la voir pour les œufs.", "Ramasser les œufs", "+2 Œuf",
         "Poule repue (24 min)"},
        {"cow", {3, 1}, "Nourrir la vache (2 grains)",
         "Il faut 2 grains pour nourrir la vache : Liora en vend au marché.",
         "La vache a mangé de bon appétit. Revenez la voir pour le lait.", "Traire la vache", "+1 Bouteille de lait",
         "Vache repue (24 min)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string source = pet(c.kind, c.cell);
        const int64_t feed = TalvaneRanch::ANIMALS().find(c.kind)->feed;
        EXPECT_TRUE(TalvaneFarm::ready(state, source, DAWN)) << "a hungry animal is an offer";
        EXPECT_EQ(TalvaneRanch::prompt(state, source, DAWN), c.hungry);

        // One grain short. For the chicken that is 0, so its entry is removed altogether; the cow
        // keeps 1 of the 2 it needs.
        state.items.set(TalvaneRanch::FEED, feed - 1);
        if (feed == 1) state.items.erase(TalvaneRanch::FEED);
        EXPECT_EQ(act(source, DAWN).message, c.too_few);

        state.items.set(TalvaneRanch::FEED, feed);
        const int64_t vet = TalvaneJobs::xp(state, "veterinarian");
        EXPECT_EQ(act(source, DAWN), (RuleResult{true, c.fed}));
        EXPECT_EQ(state.quantity(TalvaneRanch::FEED), 0);
        EXPECT_EQ(TalvaneJobs::xp(state, "veterinarian"), vet + 6 * feed);
        EXPECT_EQ(state.quantity(TalvaneRanch::ANIMALS().find(c.kind)->product), 0) << "feeding never collects";
        EXPECT_EQ(TalvaneRanch::prompt(state, source, DAWN), c.verb);

        const int64_t breeder = TalvaneJobs::xp(state, "breeder");
        EXPECT_EQ(act(source, DAWN + 5), (RuleResult{true, c.gained}));
        EXPECT_EQ(TalvaneJobs::xp(state, "breeder"), breeder + 8);
        EXPECT_FALSE(TalvaneFarm::ready(state, source, DAWN + 5));
        EXPECT_EQ(TalvaneRanch::prompt(state, source, DAWN + 5), c.spent);
        EXPECT_EQ(act(source, DAWN + 1439).message, "Déjà récolté. Revenez dans 1 min.");

        EXPECT_EQ(TalvaneRanch::prompt(state, source, DAWN + 1440), c.hungry) << "hungry again next period";
    }
}

// Cycles count from the epoch, not from the moment of collecting. DAWN starts one for all three
// kinds, so DAWN + 299 is the last second of the tree's cycle and DAWN + 300 opens the next.
TEST_F(RanchTest, ProducersRenewOnTheirOwnCycles) {
    struct Case {
        const char* kind;
        Vec2i cell;
        int64_t cycle;
        const char* gained;
        const char* spent;  // one second before the next cycle
        const char* job;
        int64_t xp;
    };
    const Case cases[] = {
        {"tree", {0, 3}, 300, "+3 Bois", "Souche (1 min)", "lumberjack", 5},
        {"ore_rock", {5, 5}, 480, "+3 Minerai de fer", "Rocher épuisé (1 min)", "smith", 5},
        {"beehive", {7, 1}, 1440, "+1 Pot de miel", "Ruche vide (1 min)", "breeder", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string source = pet(c.kind, c.cell);
        EXPECT_TRUE(TalvaneRanch::fed(state, source, DAWN)) << "needs no feed";
        const int64_t before = TalvaneJobs::xp(state, c.job);
        EXPECT_EQ(act(source, DAWN), (RuleResult{true, c.gained}));
        EXPECT_EQ(TalvaneJobs::xp(state, c.job), before + c.xp);
        EXPECT_EQ(TalvaneRanch::prompt(state, source, DAWN + c.cycle - 1), c.spent);
        EXPECT_TRUE(TalvaneRanch::collected(state, source, DAWN + c.cycle - 1));
        EXPECT_FALSE(TalvaneRanch::collected(state, source, DAWN + c.cycle));
        EXPECT_TRUE(act(source, DAWN + c.cycle).changed);
    }
    EXPECT_EQ(TalvaneRanch::minutes_left("tree", DAWN + 1), 5);
    // Second -1 lies in the cycle from -480 to -1, so the division must round down; cutting
    // towards zero would give 0.
    EXPECT_EQ(TalvaneRanch::cycle("ore_rock", -1), -1) << "cycles count down through the epoch too";
    EXPECT_EQ(TalvaneRanch::minutes_left("ore_rock", -1), 1);
    EXPECT_EQ(TalvaneRanch::cycle("trough", 2880), 2) << "no producer: the 1440 s period";
}

// LEVELS[2] is the experience for level 3 and LEVELS[3] that for level 4. At those levels eggs go
// from 2 to 3 and wood from 3 to 4.
TEST_F(RanchTest, ProfessionsAddToTheYield) {
    state.jobs.set("veterinarian", TalvaneJobs::LEVELS[2]);
    state.jobs.set("lumberjack", TalvaneJobs::LEVELS[3]);
    state.items.set(TalvaneRanch::FEED, 1);
    const std::string chicken = pet("chicken", {1, 1});
    ASSERT_TRUE(act(chicken, DAWN).changed);
    EXPECT_EQ(act(chicken, DAWN).message, "+3 Œuf") << "veterinarian level 3";
    EXPECT_EQ(act(pet("tree", {0, 3}), DAWN).message, "+4 Bois") << "lumberjack level 4";
    EXPECT_EQ(act(pet("beehive", {7, 1}), DAWN).message, "+1 Pot de miel") << "no perk for a hive";
}

TEST_F(RanchTest, RefusalsChangeNothing) {
    EXPECT_EQ(act(pet("chicken", {9, 9}), DAWN).message, "Cet animal n'est plus là.");
    EXPECT_EQ(TalvaneRanch::prompt(state, pet("chicken", {9, 9}), DAWN), "Animal disparu");
    EXPECT_EQ(act(pet("trough", {7, 6}), DAWN).message, "Cet animal n'est plus là.") << "a trough is no producer";
    // A chicken does stand on (1, 1), so the leading zero alone gets this source refused.
    EXPECT_EQ(act("pet:chicken:01,1", DAWN).message, "Cet animal n'est plus là.") << "not a canonical key";

    // A bag with no free slot takes no wood.
    while (state.used_slots() < 30) state.items.set("carrot_seeds", state.quantity("carrot_seeds") + 20);
    EXPECT_EQ(act(pet("tree", {0, 3}), DAWN).message, "Votre sac est plein.");

    // The furniture is copied but the plot slot keeps its default, so the missing plot is what
    // hides the tree.
    PrototypeProgress homeless;
    homeless.plot.furniture[0] = state.plot.furniture[0];
    EXPECT_FALSE(TalvaneRanch::exists(homeless, pet("tree", {0, 3}))) << "no plot, no producers";
}

// Cells are 16 px wide. The chicken on (1, 1) is centred at 16 + 8 = 24 both ways; the turned cow
// covers (3, 1) and (3, 2), so its centre is x 48 + 8 = 56, y 16 + 16 = 32.
TEST_F(RanchTest, PointsAreFootprintCentres) {
    const Vec2 origin = TalvanePlot::origin(1);
    const Vec2 chicken = origin + Vec2{24, 24};
    const Vec2 cow = origin + Vec2{56, 32};  // turned: 1 x 2 cells
    EXPECT_EQ(TalvaneRanch::point(state, pet("chicken", {1, 1})), chicken);
    EXPECT_EQ(TalvaneRanch::point(state, pet("cow", {3, 1})), cow);
    EXPECT_TRUE(TalvaneRanch::point(state, pet("cow", {4, 4})).is_no_point());
    EXPECT_EQ(TalvaneFarm::point(pet("chicken", {1, 1}), &state), chicken);
    EXPECT_TRUE(TalvaneFarm::point(pet("chicken", {1, 1})).is_no_point()) << "no progress to look in";
}

TEST_F(RanchTest, RecordsOfRemovedPiecesGoAtTheNextFeedingOrCollecting) {
    // Just enough grain: 1 for the chicken, then 2 for the cow.
    state.items.set(TalvaneRanch::FEED, 3);
    const std::string chicken = pet("chicken", {1, 1});
    ASSERT_TRUE(act(chicken, DAWN).changed);
    ASSERT_TRUE(act(chicken, DAWN).changed);
    state.farm.set("eggs", 7);
    state.plot.furniture[0].erase(TalvaneFurniture::key("chicken", {1, 1}));
    EXPECT_TRUE(state.farm.contains(chicken)) << "nothing is pruned by picking up alone";

    // Feeding the cow sweeps out the chicken's records. The cow's new one stays, and so does eggs,
    // which is not a ranch key.
    ASSERT_TRUE(act(pet("cow", {3, 1}), DAWN).changed);
    EXPECT_EQ(state.farm.keys(), (std::vector<std::string>{"eggs", "fed:cow:3,1"}));

    state.plot.slot = -1;
    TalvaneRanch::prune(state);
    EXPECT_EQ(state.farm.keys(), (std::vector<std::string>{"eggs"})) << "without a plot every ranch record goes";
}

// Keys are judged on their text alone: a pet or fed prefix, a producer kind, then one cell.
// Columns -6 and 21 pass while -7 and 22 do not. Spellings such as 01 or -0 are refused, so one
// cell can't have two records.
TEST_F(RanchTest, StoredKeysNameAProducerOnAGroundFloorCell) {
    struct Case {
        const char* key;
        bool valid;
    };
    const Case cases[] = {
        {"fed:chicken:3,4", true},     {"pet:ore_rock:-6,-5", true},  {"pet:cow:21,22", true},
        {"pet:trough:1,1", false},     {"pet:chicken:1,1,2", false},  {"pet:chicken:1,1:2", false},
        {"pet:chicken:22,1", false},   {"pet:chicken:-7,1", false},   {"pet:chicken:01,1", false},
        {"pet:chicken:-0,1", false},   {"pet:chicken", false},        {"pet:chicken:", false},
        {"pet::1,1", false},           {"bed:chicken:1,1", false},    {"eggs", false},
        {"PET:chicken:1,1", false},    {"pet:chicken: 1,1", false},   {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(TalvaneRanch::valid_key(c.key), c.valid) << c.key;
}

TEST_F(RanchTest, ANewIslandGetsTheStarterPiecesItAcceptsOnce) {
    PrototypeProgress fresh;
    fresh.plot.slot = 1;
    // A stray kind that reached the list some other way is skipped, not placed.
    TalvaneRanch::STARTER();
    // The STARTER() call has to come first: SetUp reset the context, and maps.island is
    // dereferenced here.
    TalvaneWorldContext::current().maps.island->starter.emplace_back("dragon", Vec2i{6, 6});

    ASSERT_TRUE(TalvaneRanch::seed_island(fresh));
    EXPECT_TRUE(fresh.island_seeded);
    // The bench lies on the cow and the chest on the garden: both refused.
    EXPECT_EQ(fresh.plot.furniture[0].keys(), (std::vector<std::string>{"chicken:1,1", "cow:3,1", "tree:0,3"}));
    EXPECT_EQ(fresh.plot.validation_error(), "");
    // Three pieces were left out, the dragon, the bench and the chest, yet there is a single
    // warning.
    EXPECT_EQ(warnings.size(), 1u);

    const PrototypeProgress seeded = fresh;
    EXPECT_FALSE(TalvaneRanch::seed_island(fresh));
    EXPECT_TRUE(fresh == seeded) << "a second call adds nothing";

    PrototypeProgress homeless;
    EXPECT_FALSE(TalvaneRanch::seed_island(homeless));
    EXPECT_FALSE(homeless.island_seeded) << "waits for a plot";

    // The tree already in place is kept and not doubled. keys() follows insertion order, so it
    // stands first.
    PrototypeProgress partly;
    partly.plot.slot = 1;
    partly.plot.furniture[0].set("tree:0,3", FurniturePiece{"tree", 0});
    ASSERT_TRUE(TalvaneRanch::seed_island(partly));
    EXPECT_EQ(partly.plot.furniture[0].keys(), (std::vector<std::string>{"tree:0,3", "chicken:1,1", "cow:3,1"}));
}


// The packaged model island starts players with a chest: seeding must give it
// its (empty) contents, or the seeded record could never be loaded again.
TEST(RanchStarter, ASeededIslandSavesAndLoadsAgain) {
    // A plain TEST without the farm package; the reset drops maps that earlier tests loaded.
    TalvaneWorldContext::current().reset();
    PrototypeProgress fresh;
    fresh.plot.slot = 1;
    ASSERT_TRUE(TalvaneRanch::seed_island(fresh));

    bool has_chest = false;
    for (const auto& [key, piece] : fresh.plot.furniture[0]) {
        if (piece.kind != "chest") continue;
        has_chest = true;
        const std::optional<Vec2i> cell = TalvaneFurniture::anchor(key);
        ASSERT_TRUE(cell.has_value());
        // Contents are stored apart from the piece, under a key made from floor 0 and the chest's
        // cell.
        const ItemCounts* contents = fresh.containers.find(TalvaneStorage::key(0, *cell));
        ASSERT_NE(contents, nullptr) << key;
        EXPECT_TRUE(contents->empty());
    }
    // Without a chest the loop would pass having checked nothing.
    ASSERT_TRUE(has_chest) << "the packaged starter pieces hold a chest";

    // The containers are compared after loading too, so the chest's empty entry has to survive the
    // round trip and not be dropped as blank.
    PrototypeProgress loaded;
    std::string refusal;
    EXPECT_TRUE(loaded.apply_data(fresh.to_data(), &refusal)) << refusal;
    EXPECT_EQ(loaded.containers, fresh.containers);
    TalvaneWorldContext::current().reset();
}

}  // namespace
