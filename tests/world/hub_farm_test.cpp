/*
 * Checks the hub's farm: which sources the map's markers create, what collecting from them gives,
 * how the record of past collections is stored, and which nodes and animals are built from the
 * same map. A collection goes through the player's progress record, which holds the bag, the job
 * experience and, for each source, the period it was last taken in; a source is ready again once
 * the current period differs. Ids of ranch animals go through the same calls and are passed on to
 * the ranch rules.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/static_body_2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite_2d.h"
#include "engine/vfs/game_data.h"
#include "housing/talvane_furniture.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_jobs.h"
#include "world/talvane_bee.h"
#include "world/talvane_critter.h"
#include "world/talvane_farm.h"
#include "world/talvane_ranch.h"
#include "world/talvane_world_context.h"

namespace {

// A multiple of 1440, the period length in seconds, so this is the first second of a period and
// offsets from it read as seconds into that period.
constexpr int64_t PERIOD_START = 1440 * 1'180'001;

// Text that does not parse becomes a string value, which is not a valid farm record.
Value json(const char* text) {
    return parse_json(text).value_or(Value("unreadable test text"));
}

// The farm fixture's hub: the nest at (610, 300), cows at (640, 360) and
// (700, 360), hives at (560, 280) and (580, 280).
class FarmTest : public ::testing::Test {
protected:
    // The fixture package is mounted over the base game before the world context is reset, so the
    // maps are taken from the fixture. TearDown unmounts before it resets, so that no fixture map
    // stays behind for later tests.
    void SetUp() override {
        ASSERT_EQ(GameData::mount_package(fixture), "");
        TalvaneWorldContext::current().reset();
    }
    void TearDown() override {
        GameData::unmount(fixture);
        TalvaneWorldContext::current().reset();
    }

    // Collects through the real rule and adds a check to every call: a refusal must leave the
    // whole progress record as it was, including bag, experience and farm entries.
    RuleResult collect(std::string_view id, int64_t now) {
        const PrototypeProgress before = state;
        RuleResult result = TalvaneFarm::collect(state, id, now);
        if (!result.changed) {
            EXPECT_TRUE(state == before) << "refused, yet changed: " << result.message;
        }
        return result;
    }

    const std::string fixture = std::string(TALVANE_FIXTURES_DIR) + "/farm";
    PrototypeProgress state;
};

TEST_F(FarmTest, SourcesPlacesAndReachesComeFromTheHubMap) {
    EXPECT_EQ(TalvaneFarm::SOURCES(), (std::vector<std::string>{"eggs", "cow0", "cow1", "hive0", "hive1"}));
    struct Case {
        const char* id;
        Vec2 point;
        double reach;
    };
    // An id without a marker has no point but still gets a reach: ids starting with "hive" get 26
    // and other unknown ones 42. "cow01" is not another spelling of "cow1", so each source has a
    // single id.
    const Case cases[] = {
        {"eggs", {610, 300}, 26},  {"cow0", {640, 360}, 42},        {"cow1", {700, 360}, 42},
        {"hive0", {560, 280}, 26}, {"hive1", {580, 280}, 26},       {"cow2", Vec2::no_point(), 42},
        {"hive2", Vec2::no_point(), 26}, {"nest", Vec2::no_point(), 42}, {"cow01", Vec2::no_point(), 42},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TalvaneFarm::point(c.id, &state), c.point) << c.id;
        EXPECT_EQ(TalvaneFarm::reach(c.id), c.reach) << c.id;
    }
    EXPECT_EQ(TalvaneFarm::reach("pet:cow:1,1"), TalvaneRanch::REACH);
}

TEST_F(FarmTest, EachSourceGivesOncePerPeriod) {
    struct Case {
        const char* id;
        const char* item;
        int64_t count;
        int64_t xp;
        const char* ready;
        const char* gained;
        const char* spent;
        const char* refusal;
    };
    const Case cases[] = {
        {"eggs", "egg", 3, 8, "Ramasser les œufs", "+3 œufs frais", "Nid vide (24 min)",
         "Le nid est vide. Les poules pondront dans 24 min."},
        {"cow1", "milk", 1, 8, "Traire la vache", "+1 bouteille de lait", "Vache déjà traite (24 min)",
         "Cette vache a déjà été traite. Revenez dans 24 min."},
        {"hive0", "honey", 1, 10, "Récolter le miel",
         "+1 rayon de miel. Les abeilles bourdonnent, mais vous laissent faire.", "Ruche vide (24 min)",
         "Les abeilles n'ont pas encore refait leur miel. Revenez dans 24 min."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(TalvaneFarm::ready(state, c.id, PERIOD_START));
        EXPECT_EQ(TalvaneFarm::prompt(state, c.id, PERIOD_START), c.ready);
        // All the cases share one record and one job, so the experience is measured from its value
        // before this collection.
        const int64_t breeder = TalvaneJobs::xp(state, "breeder");
        EXPECT_EQ(collect(c.id, PERIOD_START), (RuleResult{true, c.gained}));
        EXPECT_EQ(state.quantity(c.item), c.count);
        EXPECT_EQ(TalvaneJobs::xp(state, "breeder"), breeder + c.xp);
        EXPECT_EQ(state.farm.get(c.id, -1), TalvaneFarm::period(PERIOD_START));

        // 30 seconds into the period 1410 remain, which is 23.5 minutes; the wait is rounded up,
        // so the texts say 24.
        EXPECT_FALSE(TalvaneFarm::ready(state, c.id, PERIOD_START + 30));
        EXPECT_EQ(TalvaneFarm::prompt(state, c.id, PERIOD_START + 30), c.spent);
        EXPECT_EQ(collect(c.id, PERIOD_START + 30).message, c.refusal);
    }
    EXPECT_TRUE(TalvaneFarm::ready(state, "cow0", PERIOD_START)) << "each cow is a source of its own";
}

TEST_F(FarmTest, ASourceTakenInThePeriodsLastSecondIsReadyOneSecondLater) {
    // One second is left, which rounds up to 1 minute. Readiness depends on the period number and
    // not on the time since the last collection, so the next second already allows another 3 eggs.
    const int64_t last_second = PERIOD_START + 1439;
    ASSERT_TRUE(collect("eggs", last_second).changed);
    EXPECT_EQ(TalvaneFarm::prompt(state, "eggs", last_second), "Nid vide (1 min)");
    EXPECT_TRUE(TalvaneFarm::ready(state, "eggs", last_second + 1));
    EXPECT_TRUE(collect("eggs", last_second + 1).changed);
    EXPECT_EQ(state.quantity("egg"), 6);

    // Before the epoch the periods count down through zero.
    PrototypeProgress early;
    ASSERT_TRUE(TalvaneFarm::collect(early, "hive1", -1).changed);
    // Division that cuts toward zero would put second -1 into period 0, and the source would then
    // look spent at second 0. Rounding down gives period -1.
    EXPECT_EQ(early.farm.get("hive1", 0), -1);
    EXPECT_TRUE(TalvaneFarm::ready(early, "hive1", 0));
}

TEST_F(FarmTest, RefusedCollectionsRecordNothing) {
    EXPECT_EQ(collect("cow2", PERIOD_START).message, "Rien à récolter ici.") << "one past the cow markers";
    EXPECT_EQ(collect("chicken", PERIOD_START).message, "Rien à récolter ici.");
    EXPECT_FALSE(TalvaneFarm::ready(state, "cow2", PERIOD_START));
    EXPECT_EQ(TalvaneFarm::prompt(state, "cow2", PERIOD_START), "");

    while (state.used_slots() < 30) state.items.set("carrot_seeds", state.quantity("carrot_seeds") + 20);
    EXPECT_EQ(collect("eggs", PERIOD_START).message, "Votre sac est plein.");
    // A refused reward must not use up the period, or the player would lose the eggs for want of
    // space.
    EXPECT_FALSE(state.farm.contains("eggs"));
}

TEST_F(FarmTest, ABreederOfLevelThreeFindsAFourthEgg) {
    // The level thresholds are indexed from zero, so entry 2 is the experience at which level
    // three begins.
    state.jobs.set("breeder", TalvaneJobs::LEVELS[2]);
    EXPECT_EQ(collect("eggs", PERIOD_START), (RuleResult{true, "+4 œufs frais"}));
    EXPECT_EQ(state.quantity("egg"), 4);
}

TEST_F(FarmTest, RanchSourcesArePassedOn) {
    state.plot.slot = 2;
    state.plot.furniture[0].set("chicken:2,2", FurniturePiece{"chicken", 0});
    const std::string chicken = TalvaneRanch::source_for("chicken:2,2");
    // The bag has no grain yet: the prompt and the ready state tell that the animal can be fed,
    // not that the player has the means.
    EXPECT_EQ(TalvaneFarm::prompt(state, chicken, PERIOD_START), "Nourrir la poule (1 grain)");
    EXPECT_TRUE(TalvaneFarm::ready(state, chicken, PERIOD_START));
    state.items.set("animal_feed", 1);
    // One id covers two steps within a period. The first collection feeds the animal, the second
    // takes its eggs, and only then is the source spent.
    EXPECT_TRUE(collect(chicken, PERIOD_START).changed);
    EXPECT_TRUE(TalvaneFarm::ready(state, chicken, PERIOD_START)) << "fed, not yet collected";
    EXPECT_EQ(collect(chicken, PERIOD_START).message, "+2 Œuf");
    EXPECT_FALSE(TalvaneFarm::ready(state, chicken, PERIOD_START)) << "fed and collected";
    EXPECT_FALSE(TalvaneFarm::ready(state, "pet:chicken:3,3", PERIOD_START)) << "no such animal";
    EXPECT_EQ(collect("pet:chicken:3,3", PERIOD_START).message, "Cet animal n'est plus là.");
}

TEST_F(FarmTest, StoredRecordsAreReadWholeOrNotAtAll) {
    // Numbers must be whole and lie between 0 and 9e12, both ends included. A whole number written
    // as a real, such as 1180000.0, is accepted and written back as an integer. The keys keep
    // their order.
    const Value good = json(R"({"eggs": 5, "hive1": 1180000.0, "pet:cow:3,1": 0, "fed:chicken:-6,22": 9e12})");
    const auto read = TalvaneFarm::read_data(good);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->keys(), (std::vector<std::string>{"eggs", "hive1", "pet:cow:3,1", "fed:chicken:-6,22"}));
    EXPECT_EQ(read->get("hive1"), 1180000);
    EXPECT_EQ(TalvaneFarm::to_data(*read), json(R"({"eggs": 5, "hive1": 1180000, "pet:cow:3,1": 0,
                                                            "fed:chicken:-6,22": 9000000000000})"));

    // One bad entry refuses the whole record: the last case has a valid "eggs" beside an unknown
    // hive. Booleans, numeric strings and null are not converted to numbers.
    const char* refused[] = {
        R"([])",
        R"("eggs")",
        R"({"cow2": 1})",
        R"({"pet:trough:1,1": 1})",
        R"({"eggs": true})",
        R"({"eggs": "5"})",
        R"({"eggs": 5.5})",
        R"({"eggs": -1})",
        R"({"eggs": 9000000000001})",
        R"({"eggs": null})",
        R"({"eggs": 1, "hive9": 2})",
    };
    for (const char* text : refused) EXPECT_FALSE(TalvaneFarm::valid_data(json(text))) << text;

    Value crowded = Value::object();
    // The remainder and quotient by 20 give each index its own cell, so no key repeats and the
    // entry count is exact. The second loop changes the prefix to "fed" and brings the count from
    // 81 to 85.
    for (int i = 0; i < 81; ++i) crowded["pet:chicken:" + std::to_string(i % 20) + "," + std::to_string(i / 20)] = 1;
    EXPECT_TRUE(TalvaneFarm::valid_data(crowded)) << "81 entries fit beside 5 hub sources";
    for (int i = 81; i < 85; ++i) crowded["fed:chicken:" + std::to_string(i % 20) + "," + std::to_string(i / 20)] = 1;
    EXPECT_TRUE(TalvaneFarm::valid_data(crowded)) << "85: the limit";
    // This key is valid by itself, so only the number of entries can cause the refusal.
    crowded["eggs"] = 1;
    EXPECT_FALSE(TalvaneFarm::valid_data(crowded)) << "86 entries";
}

TEST_F(FarmTest, BuildPlacesTheNestAndSolidHivesWithBees) {
    SceneTree tree;
    Node* actors = tree.root()->add_child(std::make_unique<Node2D>("Acteurs"));
    // The nest comes first in the returned list and the hives follow in marker order, so hive i is
    // at index i + 1.
    const FarmNodes built = TalvaneFarm::build(*actors);
    ASSERT_EQ(built.nodes.size(), 3u);
    ASSERT_NE(built.nest, nullptr);
    EXPECT_EQ(built.nodes[0], built.nest);
    EXPECT_EQ(built.nest->name(), "Nid");
    EXPECT_EQ(built.nest->position(), Vec2(610, 300));
    EXPECT_EQ(built.nest->offset(), Vec2(0, -6));

    for (std::size_t i = 0; i < 2; ++i) {
        auto* hive = dynamic_cast<StaticBody2D*>(built.nodes[i + 1]);
        ASSERT_NE(hive, nullptr);
        EXPECT_EQ(hive->name(), "Ruche_" + std::to_string(i));
        EXPECT_EQ(hive->position(), Vec2(560 + 20.0 * i, 280));
        EXPECT_EQ(hive->collision_layer(), 1u);
        // Layer 1 with an empty mask makes the hive an obstacle for bodies that look at layer 1,
        // while it looks for none itself.
        EXPECT_EQ(hive->collision_mask(), 0u);
        const auto shapes = hive->collision_shapes();
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0]->position(), Vec2(0, -4));
        const auto bees = hive->children_of_type<TalvaneBee>();
        ASSERT_EQ(bees.size(), 2u);
        // Bees are numbered across hives, so the four phases are 0, 2.1, 4.2 and 6.3 and no two
        // bees start alike. The expected value repeats the multiplication because the comparison
        // is exact.
        EXPECT_EQ(bees[0]->phase, 2.1 * static_cast<double>(2 * i));
        EXPECT_EQ(bees[1]->phase, 2.1 * static_cast<double>(2 * i + 1));
    }

    // The reference is taken while the nest is still in the tree; after the removal it reads as
    // empty, and show_nest must accept that.
    NodeRef<Sprite2D> nest = built.nest->ref_as<Sprite2D>();
    actors->remove_child(built.nest);
    TalvaneFarm::show_nest(nest, false);  // gone: nothing to show
    EXPECT_FALSE(nest);
}

TEST_F(FarmTest, TheHubAnimalsAreTheFarmCowsThenTheMarkers) {
    // Farm cows come first, with seeds 7 and 24. Markers start at 41 and go up by 13 for each
    // animal kept, so the skipped cow leaves no gap between 41 and 54. The order matters because
    // the lists are compared element by element.
    const std::vector<CritterSpawn> expected{
        {"cow", {640, 360}, 12, 7},
        {"cow", {700, 360}, 12, 24},
        {"duck", {300, 400}, 10, 41},
        // The "cow" marker 2.8 px from the first farm cow is that cow: skipped,
        // and the seed does not move on.
        {"cow", {800, 360}, 16, 54},
        {"bird", {200, 200}, 16, 67},
    };
    EXPECT_EQ(TalvaneCritter::hub_spawns(), expected);
}

}  // namespace
