/*
 * Checks the vegetable garden, where growth is computed from the seconds between sowing and now
 * and not ticked along. TalvaneGarden::now() reads the process-wide clock, which the fixture
 * replaces with a fake and the scenario test gets from its headless runner. apply() both sows and
 * harvests, depending on whether the cell is planted: success edits the given record and raises
 * the plot's revision, a refusal returns an error text and leaves the record alone. Stored gardens
 * go through read_data(), which takes them whole or refuses them whole.
 */
#include "housing/talvane_garden.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/json.h"
#include "engine/scene/headless_runner.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_jobs.h"

namespace {

// Unix seconds. Expected times are written as offsets from it.
constexpr int64_t SOWN_AT = 1'700'000'000;

Value json(std::string_view text) {
    std::optional<Value> value = parse_json(text);
    // Text that does not parse fails the test but still yields an empty Value, so the test can go
    // on.
    EXPECT_TRUE(value) << text;
    return value.value_or(Value());
}

// The garden reads the process clock; each test sets it where it needs it.
class Garden : public ::testing::Test {
protected:
    void SetUp() override { Clock::install(&_clock); }
    // The installed clock is a member of the fixture. It must be taken out before the fixture is
    // destroyed, or the process would keep a dangling pointer.
    void TearDown() override { Clock::install(nullptr); }

    // A double holds whole seconds of this size exactly, so the cast loses nothing.
    void at(int64_t unix_seconds) { _clock.set_unix_time(static_cast<double>(unix_seconds)); }

    static PrototypeProgress player() {
        // A slot other than -1 gives the player a plot. Revision 7 is the baseline: one successful
        // action makes it 8, a refusal leaves it at 7.
        PrototypeProgress state;
        state.plot.slot = 2;
        state.plot.revision = 7;
        return state;
    }

    FakeClock _clock{static_cast<double>(SOWN_AT)};
};

TEST(GardenInAScenario, ThreeMinutesOfHeadlessFramesRipenACarrotSownAtTheStart) {
    SceneTree tree;
    // A plain TEST without the fixture, because the runner brings its own clock and two installed
    // clocks would compete.
    HeadlessRunner runner(tree, FakeClock(static_cast<double>(SOWN_AT)));
    EXPECT_EQ(TalvaneGarden::now(), tree.clock().unix_seconds()) << "the rule and the tree read one clock";
    const GardenPlanting carrot{"carrot", TalvaneGarden::now()};
    // now() cuts 179.5 to 179, and 179 × 4 / 180 is 3.98, still stage 3.
    runner.run_for(179.5, 60.0);
    EXPECT_EQ(TalvaneGarden::stage(carrot, TalvaneGarden::now()), 3);
    runner.run_for(0.5, 60.0);
    // The frame times must add up to the full 180 s: a clock a hair short would be cut to 179 and
    // leave the carrot unripe.
    EXPECT_EQ(TalvaneGarden::now(), SOWN_AT + 180);
    EXPECT_EQ(TalvaneGarden::stage(carrot, TalvaneGarden::now()), 4);
}

TEST_F(Garden, NowDropsTheFractionOfTheInstalledClock) {
    // Rounding to nearest would give 124.
    _clock.set_unix_time(1'700'000'123.9);
    EXPECT_EQ(TalvaneGarden::now(), 1'700'000'123);
}

TEST_F(Garden, GrowthStagesPromptsAndFramesFollowTheClock) {
    const GardenPlanting carrot{"carrot", SOWN_AT};
    // A carrot takes 180 s, so a stage lasts 45 s and both stage and percentage are cut down: 44 s
    // is 24.4 %, shown as 24, and 179 s is 99.4 %, shown as 99. Time before sowing counts as zero,
    // and long after ripeness the stage stays at 4.
    const struct {
        int64_t elapsed;
        int stage;
        std::string prompt;
    } cases[] = {
        {-10, 0, "Carottes : 0 %"},  // clock set back
        {0, 0, "Carottes : 0 %"},          {44, 0, "Carottes : 24 %"},
        {45, 1, "Carottes : 25 %"},        {90, 2, "Carottes : 50 %"},
        {135, 3, "Carottes : 75 %"},       {179, 3, "Carottes : 99 %"},
        {180, 4, "Récolter les carottes"}, {100'000, 4, "Récolter les carottes"},
    };
    for (const auto& c : cases) {
        at(SOWN_AT + c.elapsed);
        const int64_t time = TalvaneGarden::now();
        EXPECT_EQ(TalvaneGarden::stage(carrot, time), c.stage) << c.elapsed;
        EXPECT_EQ(TalvaneGarden::ripe(carrot, time), c.stage == 4) << c.elapsed;
        EXPECT_EQ(TalvaneGarden::prompt(&carrot, time, true), c.prompt) << c.elapsed;
        // The prompt can also be asked with the stored form of the planting and must read the
        // same.
        EXPECT_EQ(TalvaneGarden::prompt(TalvaneGarden::entry_to_value(carrot), time, true), c.prompt)
            << c.elapsed;
        // Stages lie side by side in 16 px frames, and the crop chooses the row: the carrot has
        // the top one, the potato below the next.
        EXPECT_EQ(TalvaneGarden::frame(carrot, time), Rect2i({16 * c.stage, 0}, {16, 16})) << c.elapsed;
    }

    at(SOWN_AT + 240);
    // The carrot is ripe by now, yet with the last argument false the prompt tells nothing about
    // it.
    EXPECT_EQ(TalvaneGarden::prompt(&carrot, TalvaneGarden::now(), false), "Potager privé");
    EXPECT_EQ(TalvaneGarden::prompt(nullptr, TalvaneGarden::now(), true), "Semer au potager");
    // An empty object stands for an unplanted cell, just as a null pointer does.
    EXPECT_EQ(TalvaneGarden::prompt(Value::object(), TalvaneGarden::now(), true), "Semer au potager");
    const GardenPlanting potatoes{"potato", SOWN_AT};
    EXPECT_EQ(TalvaneGarden::prompt(&potatoes, TalvaneGarden::now(), true), "Récolter les pommes de terre");
    EXPECT_EQ(TalvaneGarden::frame(potatoes, TalvaneGarden::now()), Rect2i({64, 16}, {16, 16}));
}

TEST_F(Garden, RefusalsLeaveTheRecordAsItWas) {
    PrototypeProgress with_seeds = player();
    with_seeds.items.set("carrot_seeds", 2);
    PrototypeProgress seedless = player();
    // Some wood, so that the bag is not empty and the missing seeds are the reason for the
    // refusal.
    seedless.items.set("wood", 5);
    // Copied from the record with seeds, so the missing slot is the one thing wrong with it.
    PrototypeProgress no_plot = with_seeds;
    no_plot.plot.slot = -1;
    PrototypeProgress growing = player();
    growing.plot.garden.set("4,1", GardenPlanting{"carrot", SOWN_AT});

    // The strip is 10 by 3 cells, x 0 to 9 and y 0 to 2. An empty crop leaves the choice to the
    // rule, but a named crop is binding: asking for potato is refused even though carrot seeds are
    // in the bag. A name cut short must stay unknown and not turn into a real crop.
    const struct {
        const char* name;
        PrototypeProgress state;
        Vec2i cell;
        int64_t elapsed;
        std::string crop;
        std::string error;
    } cases[] = {
        {"no plot", no_plot, {0, 0}, 0, "", "Aucune parcelle attribuée."},
        {"right of the strip", with_seeds, {10, 0}, 0, "", "Choisissez une case du potager."},
        {"below the strip", with_seeds, {0, 3}, 0, "", "Choisissez une case du potager."},
        {"left of the strip", with_seeds, {-1, 1}, 0, "", "Choisissez une case du potager."},
        {"no seeds at all",
         seedless,
         {0, 0},
         0,
         "",
         "Il vous faut des graines : les arbres donnent des graines de carotte, la marchande en vend "
         "d'autres."},
        {"unknown crop", with_seeds, {0, 0}, 0, "tomato", "Culture inconnue."},
        {"crop name cut by the server",
         with_seeds,
         {0, 0},
         0,
         TalvaneGarden::received_crop("carrotcarrotcarrot"),
         "Culture inconnue."},
        {"seed not in the bag",
         with_seeds,
         {0, 0},
         0,
         "potato",
         "Vous n'avez pas de plants de pomme de terre."},
        {"a second before ripeness", growing, {4, 1}, 179, "", "Carottes : 99 % : pas encore mûres."},
        {"clock set back", growing, {4, 1}, -60, "", "Carottes : 0 % : pas encore mûres."},
    };
    for (const auto& c : cases) {
        at(SOWN_AT + c.elapsed);
        // apply() works on a copy, so the untouched case can be compared afterwards.
        PrototypeProgress state = c.state;
        const GardenResult result = TalvaneGarden::apply(state, c.cell, TalvaneGarden::now(), c.crop);
        EXPECT_EQ(result.error, c.error) << c.name;
        // A refusal carries no message entry, not even an empty one.
        EXPECT_EQ(result.to_value(), Value({{"error", c.error}})) << c.name;
        EXPECT_TRUE(state == c.state) << c.name;
    }
}

TEST_F(Garden, SowingSpendsOneSeedAndRaisesTheRevision) {
    PrototypeProgress state = player();
    state.items.set("wheat_seeds", 3);
    state.items.set("strawberry_seeds", 1);
    state.last_error = "earlier";
    // Wheat was put in the bag first, so this order comes from the crops and not from the bag.
    EXPECT_EQ(TalvaneGarden::available(state), (std::vector<std::string>{"strawberry", "wheat"}));
    EXPECT_EQ(TalvaneGarden::menu_label("wheat"), "Semer : Blé (2 min)");

    // The whole record is predicted and compared, so a change to any other compared field would
    // fail too: one seed less, the planting, the next revision and the old error cleared.
    PrototypeProgress expected = state;
    expected.items.set("wheat_seeds", 2);
    expected.plot.garden.set("9,2", GardenPlanting{"wheat", SOWN_AT});
    expected.plot.revision = 8;
    expected.last_error = "";
    const GardenResult sown = TalvaneGarden::apply(state, {9, 2}, TalvaneGarden::now(), "wheat");
    EXPECT_EQ(sown.to_value(), Value({{"error", ""}, {"message", "Blé semées. Récolte dans 2 minutes."}}));
    EXPECT_TRUE(state == expected);

    // Without a crop named, the first crop of the order whose seed is held;
    // the last seed goes and its entry leaves the bag.
    const GardenResult chosen = TalvaneGarden::apply(state, {0, 0}, TalvaneGarden::now());
    EXPECT_EQ(chosen.message, "Fraises semées. Récolte dans 6 minutes.");
    EXPECT_EQ(state.plot.garden.get("0,0").crop, "strawberry");
    // A count of zero must not stay behind as an entry.
    EXPECT_FALSE(state.items.contains("strawberry_seeds"));
    EXPECT_EQ(state.plot.revision, 9);
}

TEST_F(Garden, HarvestGivesProduceSeedAndFarmerExperience) {
    // Level 3, reached here with 130 experience, adds one carrot but no extra seed or experience.
    // A pumpkin gives no seed back and is worth 14 experience against the carrot's 5.
    const struct {
        const char* name;
        int64_t farmer_xp;
        std::string crop;
        ItemCounts gain;
        int64_t xp_after;
        std::string message;
    } cases[] = {
        {"carrot", 0, "carrot", {{"carrot", 2}, {"carrot_seeds", 1}}, 5, "+2 carotte, +1 graine."},
        {"carrot at farmer level 3",
         130,
         "carrot",
         {{"carrot", 3}, {"carrot_seeds", 1}},
         135,
         "+3 carotte, +1 graine."},
        {"pumpkin", 10, "pumpkin", {{"pumpkin", 2}}, 24, "+2 potiron."},
    };
    for (const auto& c : cases) {
        PrototypeProgress state = player();
        // Zero leaves the job out of the record, so the first harvest has to create it.
        if (c.farmer_xp > 0) state.jobs.set("farmer", c.farmer_xp);
        state.plot.garden.set("3,0", GardenPlanting{c.crop, SOWN_AT});
        // The first second at which the crop is ripe.
        at(SOWN_AT + TalvaneGarden::crop(c.crop)->grow);
        const GardenResult result = TalvaneGarden::apply(state, {3, 0}, TalvaneGarden::now());
        EXPECT_EQ(result, (GardenResult{"", c.message})) << c.name;
        // The bag started empty, so it must hold exactly the gain.
        EXPECT_EQ(state.items, c.gain) << c.name;
        EXPECT_TRUE(state.plot.garden.empty()) << c.name;
        EXPECT_EQ(state.plot.revision, 8) << c.name;
        EXPECT_EQ(TalvaneJobs::xp(state, "farmer"), c.xp_after) << c.name;
    }
}

TEST_F(Garden, FullBagKeepsTheRipeCrop) {
    PrototypeProgress state = player();
    state.items.set("wood", 30 * 50);  // every slot full
    state.plot.garden.set("3,0", GardenPlanting{"carrot", SOWN_AT});
    const PrototypeProgress before = state;
    // Long past ripeness, so the full bag is the only thing in the way.
    at(SOWN_AT + 600);
    const GardenResult result = TalvaneGarden::apply(state, {3, 0}, TalvaneGarden::now());
    EXPECT_EQ(result.error, "Sac plein : transformez des ressources pour libérer de la place.");
    // Nothing is added in part and the crop stays in the ground, to be harvested once there is
    // room.
    EXPECT_TRUE(state == before);
}

TEST(GardenData, StoredGardensReadWholeOrNotAtAll) {
    // 1.7e9 is a whole number and passes as one. The unknown field is accepted on reading and gone
    // when written back.
    const Value sound = json(R"({"0,0":{"crop":"carrot","planted":1700000000},
                                         "9,2":{"crop":"pumpkin","planted":1.7e9,"extra":true}})");
    const auto garden = TalvaneGarden::read_data(sound);
    ASSERT_TRUE(garden);
    EXPECT_EQ(garden->keys(), (std::vector<std::string>{"0,0", "9,2"}));
    EXPECT_EQ(garden->get("9,2"), (GardenPlanting{"pumpkin", 1'700'000'000}));
    EXPECT_EQ(
        TalvaneGarden::to_data(*garden).dump(),
        R"({"0,0":{"crop":"carrot","planted":1700000000},"9,2":{"crop":"pumpkin","planted":1700000000}})");

    Value crowded = Value::object();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 10; ++x) crowded[std::to_string(x) + "," + std::to_string(y)] = sound["0,0"];
    // All 30 cells planted is the largest garden the strip allows.
    EXPECT_TRUE(TalvaneGarden::read_data(crowded));

    // Cells must lie on the strip and be spelled in one way, so "00,1" fails. The planting time
    // must be a whole, non-negative number within range: text and booleans are not converted. In
    // the last entry one bad cell is enough to refuse the sound one beside it.
    const Value refused[] = {
        Value::array(),
        json(R"({"0,3":{"crop":"carrot","planted":1}})"),
        json(R"({"00,1":{"crop":"carrot","planted":1}})"),
        json(R"({"1,1,1":{"crop":"carrot","planted":1}})"),
        json(R"({"1,1":{"crop":"tomato","planted":1}})"),
        json(R"({"1,1":{"crop":"carrot"}})"),
        json(R"({"1,1":{"crop":"carrot","planted":-1}})"),
        json(R"({"1,1":{"crop":"carrot","planted":1.5}})"),
        json(R"({"1,1":{"crop":"carrot","planted":"5"}})"),
        json(R"({"1,1":{"crop":"carrot","planted":true}})"),
        json(R"({"1,1":{"crop":"carrot","planted":9000000000001}})"),
        json(R"({"0,0":{"crop":"carrot","planted":1},"1,1":[]})"),
    };
    for (const Value& value : refused) EXPECT_FALSE(TalvaneGarden::read_data(value)) << value.dump();
}

}  // namespace
