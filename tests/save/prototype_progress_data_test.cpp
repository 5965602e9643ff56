/*
 * Checks how a progress record is turned into JSON data and read back, through to_data and
 * apply_data. The tests cover an unchanged round trip, refusal of malformed data without touching
 * the target, the version from which each key counts, and the conversion of older characters,
 * professions, plots and positions. Most start from the data of a valid record, change a few keys
 * or the version, and load the result into a record. Expected values for converted plots are
 * worked out with the plot's own strip_legacy, so those tests check what the loader does with its
 * result.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/player/talvane_looks.h"
#include "data/talvane_catalog.h"
#include "engine/core/json.h"
#include "housing/talvane_home.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_jobs.h"
#include "professions/progress_test_support.h"
#include "save/save_test_records.h"
#include "world/talvane_breach.h"
#include "world/talvane_crypt.h"
#include "world/talvane_hub.h"
#include "world/talvane_island.h"

namespace {

using save_test::built_record;

// NaN is neither below a minimum nor above a maximum, so a range check that looks only for those
// two would let it pass. The refusal cases put it in several number fields for that reason.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Takes its data by value, so the caller's document stays as it was. Only the number changes: the
// other keys keep their current form, which lets a test see what the version alone decides.
Value at_version(Value data, int64_t version) {
    data["version"] = version;
    return data;
}

TEST(ProgressData, RecordBuiltByTheRulesComesBackWholeAndWritesTheSameText) {
    const PrototypeProgress built = built_record();
    const Value data = built.to_data();
    PrototypeProgress copy;
    std::string refusal;
    ASSERT_TRUE(copy.apply_data(data, &refusal)) << refusal;
    EXPECT_TRUE(copy == built) << "differs in: " << record_differences(copy, built);
    // Equal records could still be written differently, so the text is compared as well.
    EXPECT_EQ(dump_json(copy.to_data()), dump_json(data));
    // A written dictionary is a copy: later play does not reach it.
    copy.items.set("wood", 99);
    copy.talents.set("healer", {});
    EXPECT_EQ(dump_json(built.to_data()), dump_json(data));
}

// A load is all or nothing: when apply_data returns false, the target must be as it was and the
// refusal text must say something.
TEST(ProgressData, RefusedFormChangesNothing) {
    const Value good = built_record().to_data();
    using Change = std::function<void(Value&)>;
    struct Case {
        const char* what;
        Change change;
    };
    // Each case damages one aspect of a record that otherwise loads, so the refusal can be put
    // down to that damage. Some rules tie two parts together: the containers must match the plot's
    // chests both ways, with none extra and none missing, and the home must lie on a bed. The
    // 1e300 cases matter because a double that large does not fit in an int64_t, and converting it
    // before the range check is undefined in C++.
    const std::vector<Case> cases = {
        {"not an object", [](Value& d) { d = Value::array({1, 2}); }},
        {"no version", [](Value& d) { d.erase("version"); }},
        {"version 29", [](Value& d) { d["version"] = 29; }},
        {"version 17.5", [](Value& d) { d["version"] = 17.5; }},
        {"version as text", [](Value& d) { d["version"] = "28"; }},
        {"version 16 given to apply_data", [](Value& d) { d["version"] = 16; }},
        {"version 1e300", [](Value& d) { d["version"] = 1e300; }},
        {"item outside the catalog", [](Value& d) { d["items"]["gold_bar"] = 1; }},
        {"negative count", [](Value& d) { d["items"]["wood"] = -1; }},
        {"fractional count", [](Value& d) { d["items"]["wood"] = 2.5; }},
        {"count 1e300", [](Value& d) { d["items"]["wood"] = 1e300; }},
        {"count NaN", [](Value& d) { d["items"]["wood"] = NaN; }},
        {"items as a list", [](Value& d) { d["items"] = Value::array(); }},
        {"legacy_overflow as text", [](Value& d) { d["legacy_overflow"] = "true"; }},
        {"counter above the cap", [](Value& d) { d["harvested_total"] = 1'000'001; }},
        {"counter as boolean", [](Value& d) { d["mined_total"] = true; }},
        {"counter NaN", [](Value& d) { d["smelted_total"] = NaN; }},
        {"counter missing", [](Value& d) { d.erase("crafted_total"); }},
        {"position of three numbers", [](Value& d) { d["position"] = Value::array({1.0, 2.0, 3.0}); }},
        {"position with a text", [](Value& d) { d["position"] = Value::array({1.0, "2"}); }},
        {"position NaN", [](Value& d) { d["position"] = Value::array({NaN, 2.0}); }},
        {"plot without furniture", [](Value& d) { d["plot"].erase("furniture"); }},
        {"plot without higher levels", [](Value& d) { d["plot"].erase("higher_levels"); }},
        {"plot roofs as a list", [](Value& d) { d["plot"]["roofs"] = Value::array(); }},
        {"plot the plot rules refuse", [](Value& d) { d["plot"]["slot"] = 99; }},
        {"elevation 4", [](Value& d) { d["elevation"] = 4; }},
        {"elevation 2 outdoors", [](Value& d) { d["elevation"] = 2; d["elevation_slot"] = -1; }},
        {"elevation 0 in a house", [](Value& d) { d["elevation"] = 0; d["elevation_slot"] = 3; }},
        {"slot 16", [](Value& d) { d["elevation_slot"] = 16; }},
        {"chest the plot lacks", [](Value& d) { d["containers"]["2:5,5"] = Value::object(); }},
        {"chest of the plot dropped", [](Value& d) { d["containers"].erase("0:6,6"); }},
        {"storage revision -1", [](Value& d) { d["storage_revision"] = -1; }},
        {"home on no bed", [](Value& d) { d["home"] = TalvaneHome::record(1, {5, 5}); }},
        {"home level 1.5", [](Value& d) { d["home"]["level"] = 1.5; }},
        {"health 101", [](Value& d) { d["health"] = 101; }},
        {"health -1", [](Value& d) { d["health"] = -1; }},
        {"name too short", [](Value& d) { d["character"]["name"] = "M"; }},
        {"name as a number", [](Value& d) { d["character"]["name"] = 12; }},
        {"unknown look", [](Value& d) { d["character"]["look"] = "chapeau"; }},
        {"coins above the purse", [](Value& d) { d["coins"] = 1'000'000; }},
        {"unknown giver", [](Value& d) { d["commissions"]["baker"] = 1; }},
        {"ruins period 1e300", [](Value& d) { d["ruins_claimed"] = 1e300; }},
        {"farm key of no source", [](Value& d) { d["farm"]["goat"] = 1; }},
        {"unknown profession", [](Value& d) { d["jobs"]["pirate"] = 10; }},
        {"board without claimed", [](Value& d) { d["board"].erase("claimed"); }},
        {"unknown imprint", [](Value& d) { d["imprints"] = Value::array({"vision"}); }},
        {"three imprints", [](Value& d) { d["imprints"] = Value::array({"traction", "revelation", "traction"}); }},
        {"crypt reward -2", [](Value& d) { d["crypt_claimed"] = -2; }},
        {"crypt reward 1e300", [](Value& d) { d["crypt_claimed"] = 1e300; }},
        {"crypt reward NaN", [](Value& d) { d["crypt_claimed"] = NaN; }},
        {"crypt reward as text", [](Value& d) { d["crypt_claimed"] = "3"; }},
        {"talent of another tree", [](Value& d) { d["talents"]["warrior"] = Value::array({"m_nova"}); }},
        {"discovery with two colons", [](Value& d) { d["discovered"] = Value::array({"16:1:2"}); }},
        {"discovery of 25 characters", [](Value& d) { d["discovered"] = Value::array({std::string(23, '1') + ":2"}); }},
        {"17 discoveries", [](Value& d) { d["discovered"] = Value(std::vector<std::string>(17, "16:1")); }},
        {"island_seeded missing", [](Value& d) { d.erase("island_seeded"); }},
        {"soul 101", [](Value& d) { d["soul"] = 101; }},
        {"unknown class", [](Value& d) { d["class_id"] = "pirate"; }},
        {"breach reward 1e300", [](Value& d) { d["breach_claimed"] = 1e300; }},
        {"breach reward -1e300", [](Value& d) { d["breach_claimed"] = -1e300; }},
        {"breach reward as boolean", [](Value& d) { d["breach_claimed"] = false; }},
    };
    // The target differs from the data everywhere, so any field written
    // before the refusal would show.
    const PrototypeProgress before = lived_in_record();
    for (const Case& c : cases) {
        Value data = good;
        c.change(data);
        // Copied after the change, so that the last check of the loop can tell whether apply_data
        // altered the data it was given.
        const Value given = data;
        // A fresh target for each case keeps one case's damage from showing up in the next.
        PrototypeProgress target = before;
        std::string refusal;
        EXPECT_FALSE(target.apply_data(data, &refusal)) << c.what;
        EXPECT_FALSE(refusal.empty()) << c.what;
        EXPECT_TRUE(target == before) << c.what << " changed: " << record_differences(target, before);
        // Compared as text because NaN does not equal itself, so a comparison by value could fail
        // on the NaN cases even when nothing had changed.
        EXPECT_EQ(dump_json(data), dump_json(given)) << c.what;
    }
}

// A key added in some version must be present from that version on. In older data it may be
// absent, and if it is there anyway its value is passed over. A new saved key needs its own row
// here.
TEST(ProgressData, KeysAreRequiredFromTheirVersionAndIgnoredBefore) {
    const PrototypeProgress built = built_record();
    const PrototypeProgress initial;
    struct Case {
        const char* key;
        int64_t since;  // 17: every version
        // Tells whether a record still has the starting value for this key. It is null for keys
        // required since 17, as there is no older version to try, and for jobs, which older saves
        // work out from their counters instead of starting afresh.
        std::function<bool(const PrototypeProgress&)> initial_value;
    };
    const std::vector<Case> cases = {
        {"items", 17, nullptr},
        {"harvested_total", 17, nullptr},
        {"crafted_total", 17, nullptr},
        {"mined_total", 17, nullptr},
        {"smelted_total", 17, nullptr},
        {"position", 17, nullptr},
        {"plot", 17, nullptr},
        {"elevation", 17, nullptr},
        {"elevation_slot", 17, nullptr},
        {"containers", 17, nullptr},
        {"storage_revision", 17, nullptr},
        {"home", 17, nullptr},
        {"health", 17, nullptr},
        {"character", 17, nullptr},
        {"coins", 17, nullptr},
        {"fish_casts", 17, nullptr},
        {"fished_total", 17, nullptr},
        {"commissions", 17, nullptr},
        {"commissions_total", 17, nullptr},
        {"ruins_claimed", 17, nullptr},
        {"farm", 18, [&](const PrototypeProgress& p) { return p.farm == initial.farm; }},
        {"jobs", 19, nullptr},
        {"board", 22, [&](const PrototypeProgress& p) { return p.board == initial.board; }},
        {"imprints", 23, [&](const PrototypeProgress& p) { return p.imprints == initial.imprints; }},
        {"crypt_claimed", 23, [&](const PrototypeProgress& p) { return p.crypt_claimed == initial.crypt_claimed; }},
        {"island_seeded", 23, [&](const PrototypeProgress& p) { return p.island_seeded == initial.island_seeded; }},
        {"soul", 24, [&](const PrototypeProgress& p) { return p.soul == initial.soul; }},
        {"class_id", 25, [&](const PrototypeProgress& p) { return p.class_id == initial.class_id; }},
        {"breach_claimed", 26, [&](const PrototypeProgress& p) { return p.breach_claimed == initial.breach_claimed; }},
    };
    for (const Case& c : cases) {
        Value without = built.to_data();
        without.erase(c.key);
        // Both ends are tried: the first version that requires the key and the current one. For
        // farm that means 18 and 28.
        for (int64_t version : {c.since, PrototypeProgress::VERSION}) {
            PrototypeProgress p;
            EXPECT_FALSE(p.apply_data(at_version(without, version))) << c.key << " missing at " << version;
        }
        if (!c.initial_value) continue;
        // The version before: absent is fine, and a stored value is not read.
        PrototypeProgress older;
        ASSERT_TRUE(older.apply_data(at_version(without, c.since - 1))) << c.key;
        PrototypeProgress stored;
        // Here the key is present with the built record's value, under a version too old for it.
        // This shows something only if built_record gives the key a value other than the starting
        // one, so keep the two different.
        ASSERT_TRUE(stored.apply_data(at_version(built.to_data(), c.since - 1))) << c.key;
        EXPECT_TRUE(c.initial_value(older) && c.initial_value(stored)) << c.key << " read before " << c.since;
    }

    // Optional keys: talents and discoveries appear with 23, the overflow
    // flag may always be left out.
    Value optional = built.to_data();
    for (const char* key : {"talents", "discovered", "legacy_overflow"}) optional.erase(key);
    PrototypeProgress p;
    ASSERT_TRUE(p.apply_data(optional));
    EXPECT_TRUE(p.talents.empty() && p.discovered.empty() && !p.legacy_overflow);
    // This time the keys are in the data, but version 22 is one short of the version that reads
    // them.
    ASSERT_TRUE(p.apply_data(at_version(built.to_data(), 22)));
    EXPECT_TRUE(p.talents.empty() && p.discovered.empty());
}

// JSON does not tell 75 from 75.0 by type, so a real with no fraction is taken as a whole number.
// A fraction is refused in most whole fields, as the version 17.5 and home level 1.5 cases above
// show; crypt_claimed drops it instead.
TEST(ProgressData, WholeNumbersMayArriveAsRealsAndAreKeptWhole) {
    Value data = built_record().to_data();
    data["version"] = 28.0;
    data["coins"] = 75.0;
    data["elevation"] = 1.0;
    data["home"]["level"] = 1.0;
    data["crypt_claimed"] = 12.75;  // only its whole part counts
    data["breach_claimed"] = -1.0;
    PrototypeProgress p;
    ASSERT_TRUE(p.apply_data(data));
    EXPECT_EQ(p.coins, 75);
    EXPECT_EQ(p.player_level, 1);
    EXPECT_EQ(p.crypt_claimed, 12);
    EXPECT_EQ(p.breach_claimed, -1);
    // Compared as text, which shows whether the level was kept as 1 or as 1.0. The home is stored
    // as data rather than as typed fields, so the real could otherwise survive into the next save.
    EXPECT_EQ(dump_json(p.home), dump_json(TalvaneHome::record(1, {0, 0})));
}

TEST(ProgressData, ElevationGoesWithItsHouseSlot) {
    // Outdoors is level 0 with slot -1 and nothing else; a house level is
    // 1 to 3 in one of the 16 slots. Rooms lie off the outdoor ground, so
    // an accepted pair keeps the stored position.
    struct Case {
        // Held as Value rather than as a number so that the table can also give a text, a boolean
        // or a null.
        Value level;
        Value slot;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {0, -1, true},    {1, 0, true},     {3, 15, true},     {2.0, 7.0, true},
        {0, 0, false},    {1, -1, false},   {3, 16, false},    {4, 1, false},
        {-1, -1, false},  {1, -2, false},   {1.5, 1, false},   {1, 0.5, false},
        {"1", 1, false},  {1, true, false}, {Value(), -1, false},
    };
    // The centre of one room serves for all the indoor cases, whatever slot they name, because an
    // accepted indoor position is kept as stored.
    const Vec2 room = TalvanePlot::interior_rect(plot_test::SLOT, 1).center();
    for (const Case& c : cases) {
        Value data = PrototypeProgress{}.to_data();
        data["elevation"] = c.level;
        data["elevation_slot"] = c.slot;
        const bool outdoors = c.slot == -1;
        // Outdoor cases keep the new record's own position, since a room's place would be moved
        // when read as outdoors.
        if (!outdoors) data["position"] = Value::array({room.x, room.y});
        PrototypeProgress p;
        ASSERT_EQ(p.apply_data(data), c.accepted) << c.level.dump() << ", " << c.slot.dump();
        // Beyond this point both values are numbers. The rows with a text, a boolean or a null are
        // all refused, so the conversions to double below do not meet them.
        if (!c.accepted) continue;
        EXPECT_EQ(p.player_level, c.level.get<double>()) << c.level.dump();
        EXPECT_EQ(p.player_plot_slot, c.slot.get<double>()) << c.slot.dump();
        if (!outdoors) {
            EXPECT_EQ(p.player_position, room) << c.level.dump() << ", " << c.slot.dump();
        }
    }
}

// A bag that needs more slots than it has is accepted only with legacy_overflow set, and the flag
// lasts only as long as the excess does.
TEST(ProgressData, BagBeyondItsSlotsNeedsTheOverflowFlag) {
    Value data = PrototypeProgress{}.to_data();
    Value big = Value::object();
    int slots = 0;
    for (std::string_view id : TalvaneCatalog::ITEM_IDS) {
        // The counter is compared before it is raised, so the loop lets through the values 0 to
        // CAPACITY. That is CAPACITY + 1 items, and with one full stack of each the bag needs
        // exactly one slot too many.
        if (slots++ > TalvaneCatalog::CAPACITY) break;
        big[std::string(id)] = stack_of(id);
    }
    data["items"] = big;
    PrototypeProgress p;
    EXPECT_FALSE(p.apply_data(data));
    data["legacy_overflow"] = true;
    ASSERT_TRUE(p.apply_data(data));
    EXPECT_TRUE(p.legacy_overflow);

    // The data still says legacy_overflow is true, but three pieces of wood fit, so the load
    // clears the flag instead of copying it.
    data["items"] = Value{{"wood", 3}, {"planks", 0}};
    ASSERT_TRUE(p.apply_data(data));
    EXPECT_FALSE(p.legacy_overflow);
    EXPECT_EQ(p.items, (ItemCounts{{"wood", 3}}));  // entries at 0 are dropped
}

// Former look ids are replaced at any version, while names are treated by age: an older save's
// name is repaired, and a current one must already follow the rules apart from the characters
// dropped since.
TEST(ProgressData, OlderCharactersAreMigrated) {
    struct Case {
        int64_t version;
        Value character;
        bool accepted;
        // Read only when the case is accepted, so the refused rows leave it empty.
        Value expected;
    };
    constexpr int64_t CURRENT = PrototypeProgress::VERSION;
    constexpr int64_t OLDER = PrototypeProgress::VERSION - 1;
    const std::string rtl = "\u202E";  // a direction control the name rules now drop
    const std::string nel = "\u0085";  // a C1 control, dropped later still
    // PIXEL_PLAINS and ORDER are matched by index, so reordering one without the other would
    // change players' looks. In the long name, the two spaces become one and the result is cut to
    // 16 characters: "Lou " and 12 of the 30 letters. Cleaning does not excuse what is left:
    // without its C1 control "Lou  na" still has a double space, and a single "L" is still too
    // short. An unknown key such as "hat" is refused, while an empty character is kept empty.
    const std::vector<Case> cases = {
        {CURRENT, {{"name", "Lou"}, {"look", "gilet_cuir"}}, true, {{"name", "Lou"}, {"look", "court_brun"}}},
        {CURRENT,
         {{"name", "Lou"}, {"look", std::string(TalvaneLooks::PIXEL_PLAINS[3])}},
         true,
         {{"name", "Lou"}, {"look", std::string(TalvaneLooks::ORDER[3])}}},
        // Only an older save's name is cleaned whole...
        {OLDER, {{"name", "Lou" + rtl + "na"}, {"look", "court_brun"}}, true, {{"name", "Louna"}, {"look", "court_brun"}}},
        {OLDER, {{"name", "Lou  " + std::string(30, 'a')}, {"look", "court_brun"}}, true,
         {{"name", "Lou " + std::string(12, 'a')}, {"look", "court_brun"}}},
        {CURRENT, {{"name", "Lou" + rtl + "na"}, {"look", "court_brun"}}, false, {}},
        {CURRENT, {{"name", "Lou  na"}, {"look", "court_brun"}}, false, {}},
        // ...while the characters dropped since leave every name, and what
        // remains is judged as it is.
        {CURRENT, {{"name", "Lou" + nel + "na\u2028"}, {"look", "court_brun"}}, true,
         {{"name", "Louna"}, {"look", "court_brun"}}},
        {OLDER, {{"name", "Lou" + nel + "na"}, {"look", "court_brun"}}, true, {{"name", "Louna"}, {"look", "court_brun"}}},
        {CURRENT, {{"name", "Lou " + nel + " na"}, {"look", "court_brun"}}, false, {}},
        {OLDER, {{"name", rtl + "L"}, {"look", "court_brun"}}, false, {}},
        {CURRENT, {{"name", "Lou"}, {"look", "gilet_cuir"}, {"hat", 1}}, false, {}},
        {CURRENT, Value::object(), true, Value::object()},
    };
    for (const Case& c : cases) {
        Value data = PrototypeProgress{}.to_data();
        data["version"] = c.version;
        data["character"] = c.character;
        PrototypeProgress p;
        ASSERT_EQ(p.apply_data(data), c.accepted) << c.version << " " << c.character.dump();
        if (c.accepted) {
            EXPECT_EQ(p.character, c.expected) << c.character.dump();
        }
    }
}

TEST(ProgressData, ProfessionsOfOlderSavesComeFromTheCounters) {
    Value data = PrototypeProgress{}.to_data();
    // Version 18 is the last one before jobs is required. With the key erased, the counters are
    // the only source left.
    data["version"] = 18;
    data.erase("jobs");
    data["harvested_total"] = 6;
    data["crafted_total"] = 4;
    data["fished_total"] = 2;
    PrototypeProgress p;
    ASSERT_TRUE(p.apply_data(data));
    // Counts of 6, 4 and 2 give 14 to the lumberjack and 16 to the fisher. The comparison covers
    // the whole map, so a profession that gained nothing must not appear, even at 0.
    EXPECT_EQ(p.jobs, (JobExperience{{"lumberjack", 14}, {"fisher", 16}}));
}

// Older cell-by-cell plot on slot 1: a 3 x 4 floor with stairs at (2, 5) up to
// a 3 x 3 floor holding a bed and a chest; outdoors a chest at (6, 6).
TalvanePlot older_plot() {
    TalvanePlot plot;
    plot.slot = plot_test::SLOT;
    // The lower floor covers y from 2 to 5 and the upper one only 2 to 4, so there is no upper
    // floor over the stairs in row 5.
    for (int x = 2; x <= 4; ++x) {
        for (int y = 2; y <= 5; ++y) plot.cells.set(TalvanePlot::key({x, y}), {});
        for (int y = 2; y <= 4; ++y) plot.upper_cells.set(TalvanePlot::key({x, y}), {});
    }
    plot.stairs.set("2,5", {0});
    // The tests below name these cells again in their container keys and home record, such as
    // "1:2,2" for this level's chest. Moving a piece here means changing them there, or the load
    // is refused for a chest or bed that does not match.
    plot_test::put(plot, 1, "bed", {3, 2});
    plot_test::put(plot, 1, "chest", {2, 2});
    plot_test::put(plot, 0, "chest", {6, 6});
    return plot;
}

// Loading an older plot takes away its floors and the furniture on them. The materials and the
// contents of the lost chest go to the bag, a home on a lost bed is cleared, and a player who
// stood upstairs is put outdoors.
TEST(ProgressData, OlderPlotIsStrippedWithItsRefund) {
    PrototypeProgress saved;
    saved.plot = older_plot();
    // The plot must be valid under the older rules first; otherwise a failed load further down
    // would say nothing about the conversion.
    ASSERT_EQ(saved.plot.legacy_validation_error(), "");
    saved.items.set("carrot", 2);
    saved.containers.set("1:2,2", {{"carrot", 5}, {"wood", 1}});
    saved.containers.set("0:6,6", {{"egg", 3}});
    saved.home = TalvaneHome::record(1, {3, 2});
    saved.player_level = 1;
    saved.player_plot_slot = plot_test::SLOT;
    saved.player_position = TalvanePlot::interior_rect(plot_test::SLOT, 1).center();

    // Stripping a copy gives both the plot to expect and the refund, while saved.plot stays older
    // for the load itself.
    TalvanePlot stripped = saved.plot;
    const LegacyStrip strip = stripped.strip_legacy();
    ASSERT_FALSE(strip.refund.empty());
    ItemCounts expected_bag{{"carrot", 2}};
    // Each amount is added to what the bag already holds, because the refund may contain the same
    // items as the bag or the chest. The carrots come to 2 from the bag, 5 from the chest and
    // whatever the refund has.
    for (const auto& [id, count] : strip.refund) expected_bag.set(id, expected_bag.get(id, 0) + count);
    expected_bag.set("carrot", expected_bag.get("carrot", 0) + 5);
    expected_bag.set("wood", expected_bag.get("wood", 0) + 1);

    PrototypeProgress p;
    ASSERT_TRUE(p.apply_data(saved.to_data()));
    EXPECT_TRUE(p.plot == stripped);
    EXPECT_EQ(p.items, expected_bag);
    // The outdoor chest is not part of the older building, so it stays with its container; only
    // the upper chest's entry goes.
    EXPECT_EQ(p.containers.keys(), std::vector<std::string>{"0:6,6"});
    EXPECT_TRUE(p.home.empty());
    EXPECT_EQ(p.player_level, 0);
    EXPECT_EQ(p.player_plot_slot, -1);
    // The stored room no longer exists, so the player goes to the middle of their own plot instead
    // of being left at a point off the outdoor ground.
    EXPECT_EQ(p.player_position, TalvanePlot::center(plot_test::SLOT));
}

TEST(ProgressData, BagFilledByTheStripStaysReadable) {
    // What an older plot gives back may push a full bag past its slots or a
    // count past the cap; either way the next load must take the record.
    PrototypeProgress full;
    full.plot = older_plot();
    full.containers.set("1:2,2", {{"carrot", 5}});
    // An empty chest still needs its entry, as a plot chest without a container makes the load
    // fail.
    full.containers.set("0:6,6", {});
    int slots = 0;
    for (std::string_view id : TalvaneCatalog::ITEM_IDS) {
        // Carrots are left out so that the five coming back from the chest find no pile to join
        // and need a slot the full bag does not have.
        if (id == "carrot" || slots == TalvaneCatalog::CAPACITY) continue;
        full.items.set(std::string(id), stack_of(id));
        ++slots;
    }
    ASSERT_EQ(full.used_slots(), TalvaneCatalog::CAPACITY);

    PrototypeProgress capped = full;
    // The chest's 5 carrots on top of MAX_COUNT - 2 would go 3 past the cap. The count stops at
    // the cap, and the rest is lost rather than leaving a record that the next load refuses.
    capped.items = {{"carrot", PrototypeProgress::MAX_COUNT - 2}};
    // So many carrots need far more slots than the bag has, so without the flag this record would
    // be refused before its plot was converted.
    capped.legacy_overflow = true;

    PrototypeProgress p;
    ASSERT_TRUE(p.apply_data(full.to_data()));
    EXPECT_TRUE(p.legacy_overflow);
    PrototypeProgress again;
    // The second load reads what the first one wrote. It passes only if the overflow flag was set
    // along with the extra items.
    EXPECT_TRUE(again.apply_data(p.to_data()));

    ASSERT_TRUE(p.apply_data(capped.to_data()));
    EXPECT_EQ(p.quantity("carrot"), PrototypeProgress::MAX_COUNT);
    EXPECT_TRUE(again.apply_data(p.to_data()));
}

// A point of the wild island's ground well away from its dock, so that
// keeping it and sending it to the dock cannot look alike.
Vec2 wild_ground(int slot) {
    // Tries points 16 px apart, column by column, and takes the first that is playable and more
    // than 64 px from the dock.
    const Rect2 island = TalvaneIsland::rect(slot);
    for (double x = island.position.x; x < island.end().x; x += 16)
        for (double y = island.position.y; y < island.end().y; y += 16)
            if (TalvaneIsland::playable(Vec2(x, y)) && (Vec2(x, y) - TalvaneIsland::dock(slot)).length() > 64)
                return Vec2(x, y);
    // Reached when no point of the grid qualifies. The test checks that the point it got lies on a
    // wild island before using it.
    return Vec2::no_point();
}

// A stored position is moved for one of two reasons: the place has since moved, which depends on
// the save's version, or the player may not reappear there, as in the crypt, the breach arena or
// the sea.
TEST(ProgressData, PositionsAreMovedIntoTheCurrentWorld) {
    const Vec2 respawn = TalvaneHub::RESPAWN();
    const Vec2 crypt_arrival = TalvaneCrypt::center(TalvaneCrypt::ARRIVAL());
    const Vec2 in_old_crypt = TalvaneCrypt::OLD_ORIGIN + Vec2(40, 40);
    const Rect2 old_arena = TalvaneBreach::OLD_ARENA;
    const Vec2 beside_old_arena = old_arena.position + Vec2(-10, 50);  // in the 24 px margin
    const Rect2 wild_cell = TalvaneIsland::cell_rect(16);
    const Vec2 wild_sea = wild_cell.position + Vec2(10, 10);
    const Vec2 wild_land = wild_ground(16);
    const Vec2 old_row_plot = TalvaneIsland::OLD_PLOTS_ORIGIN + TalvaneIsland::OLD_PLOT_OFFSET + Vec2(40, 40);
    // The same offset within a plot as the old-row point above, so the expected move is purely
    // from the old row's origin to that of slot 0.
    const Vec2 current_plot = TalvaneIsland::plot_origin(0) + TalvaneIsland::OLD_PLOT_OFFSET + Vec2(40, 40);
    const Vec2 room = TalvanePlot::interior_rect(plot_test::SLOT, 1).center();
    ASSERT_FALSE(TalvaneIsland::playable(wild_sea));
    ASSERT_TRUE(TalvaneIsland::is_wild(TalvaneIsland::slot_at(wild_land)));
    // The crypt's old place now lies in the sea of a player island.
    const int island_by_old_crypt = TalvaneIsland::slot_at(in_old_crypt);
    // Without these checks, a change to the map could put the old crypt on land or away from any
    // player island, and the cases expecting that island's dock would fail for a reason unrelated
    // to loading.
    ASSERT_TRUE(island_by_old_crypt >= 0 && island_by_old_crypt < TalvaneIsland::COUNT);
    ASSERT_FALSE(TalvaneIsland::playable(in_old_crypt));
    ASSERT_TRUE(TalvaneIsland::playable(current_plot));
    // Rooms lie off the outdoor ground: only the outdoor clamp could move one.
    ASSERT_FALSE(TalvaneIsland::playable(room));
    struct Case {
        const char* what;
        int64_t version;
        Vec2 stored;
        Vec2 expected;
        // Level 0 with slot -1 is the outdoors, so only the indoor case has to give them.
        int64_t level = 0;
        int64_t slot = -1;
    };
    // Each relocation holds for a span of versions, tried inside and on both sides. The old
    // crypt's place counts at 23 but not at 22 or 28, the old arena's at 27 but not at 26 or 28.
    // Edges are tried too: the crypt is 544 px wide, so 543.5 is inside and 544 is not, and the
    // arena's 24 px margin takes in 10 and 23 but not 25. Off the ground, each coordinate is
    // clamped alone: x to 20 or 940, y to 30 or 620. So (-5000, 9000) becomes (20, 620), and (480,
    // -40) keeps its x.
    const std::vector<Case> cases = {
        {"hub ground stays", 28, respawn + Vec2(30, 0), respawn + Vec2(30, 0)},
        {"in the crypt", 28, TalvaneCrypt::center(TalvaneCrypt::ARRIVAL() + Vec2i(3, 0)), crypt_arrival},
        {"in the breach arena", 28, TalvaneBreach::ARENA.center(), respawn},
        {"old crypt place, version 23", 23, in_old_crypt, crypt_arrival},
        {"old crypt's last pixel, version 23", 23, TalvaneCrypt::OLD_ORIGIN + Vec2(543.5, 351.5), crypt_arrival},
        {"just right of the old crypt, version 23: off the ground", 23, TalvaneCrypt::OLD_ORIGIN + Vec2(544, 100),
         Vec2(940, 164)},
        {"old crypt place, version 22: the crypt had not moved", 22, in_old_crypt,
         TalvaneIsland::dock(island_by_old_crypt)},
        {"old crypt place, version 28: the sea by an island", 28, in_old_crypt, TalvaneIsland::dock(island_by_old_crypt)},
        {"old arena margin, version 27", 27, beside_old_arena, respawn},
        {"old arena's far margin, version 27", 27, old_arena.end() + Vec2(23, 23), respawn},
        {"past the old arena's margin, version 27", 27, old_arena.position + Vec2(-25, 50), Vec2(940, 620)},
        {"old arena margin, version 26: the arena had not moved", 26, beside_old_arena, Vec2(940, 620)},
        {"old arena margin, version 28: off the ground", 28, beside_old_arena, Vec2(940, 620)},
        {"wild island's sea", 28, wild_sea, TalvaneIsland::dock(16)},
        {"wild island's ground stays", 28, wild_land, wild_land},
        {"own island's ground stays", 28, current_plot, current_plot},
        {"far off the map", 28, Vec2(-5000, 9000), Vec2(20, 620)},
        {"above the hub", 28, Vec2(480, -40), Vec2(480, 30)},
        {"in a room, indoors: not clamped", 28, room, room, 1, plot_test::SLOT},
        {"a room's place, outdoors: clamped", 28, room, Vec2(940, room.y)},
        {"plot rows of version 19", 19, old_row_plot, current_plot},
    };
    for (const Case& c : cases) {
        // Starting from a new record leaves the plot and home at their defaults, so the position,
        // version and elevation pair are the only things that differ between cases.
        Value data = PrototypeProgress{}.to_data();
        data["version"] = c.version;
        data["position"] = Value::array({c.stored.x, c.stored.y});
        data["elevation"] = c.level;
        data["elevation_slot"] = c.slot;
        PrototypeProgress p;
        ASSERT_TRUE(p.apply_data(data)) << c.what;
        EXPECT_EQ(p.player_position, c.expected) << c.what << ": got " << p.player_position.x << ", "
                                                 << p.player_position.y;
    }
}

}  // namespace
