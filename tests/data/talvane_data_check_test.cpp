/*
 * Runs TalvaneDataCheck over the installed records, over a broken overlay and over readers that
 * hide or inflate a single file, then compares the problem texts it returns. problems() takes its
 * reader as an argument, so a test replaces one record by wrapping the normal reader in a lambda,
 * while item_problems() judges one record that is already parsed. The tests that go through
 * problems() call ITEMS() first so that the game is mounted. Problem texts from problems() begin
 * with the record's path, and most checks match just that beginning.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/talvane_catalog.h"
#include "data/talvane_data_check.h"
#include "engine/vfs/game_data.h"

#include <fmt/format.h>

namespace {

// Mounting and unmounting both use this one string, so the overlay that is removed is the one that
// was added.
const std::string BROKEN_DIR = std::string(TALVANE_FIXTURES_DIR) + "/data_broken";

TEST(TalvaneDataCheck, ShippedRecordsPass) {
    TalvaneCatalog::ITEMS();  // mounts the installed game when nothing is
    const std::vector<std::string> problems = TalvaneDataCheck::problems(&GameData::read);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// The broken fixture lies over the installed game; each of its records breaks
// some of the rules, and each broken rule must be named with its file.
TEST(TalvaneDataCheck, NamesEveryBrokenConstraint) {
    TalvaneCatalog::ITEMS();  // load the sound tables before the overlay hides them
    ASSERT_EQ(GameData::mount_package(BROKEN_DIR), "");
    const std::vector<std::string> problems = TalvaneDataCheck::problems(&GameData::read);
    // Unmounted straight after the run, before any check, so the overlay cannot hide records from
    // later tests.
    GameData::unmount(BROKEN_DIR);

    // These are beginnings of messages, so the wording after them may change freely. None is the
    // beginning of another, which lets the size comparison at the end rule out extra problems. The
    // icon clash crosses the layers: iron_ore comes from the fixture, while "wood" is still the
    // installed record.
    const std::vector<std::string> expected{
        "data/items/planks.json: \"id\" is \"plank\"",
        "data/items/planks.json: \"display_name\" is empty",
        "data/items/planks.json: \"max_stack\" must be",
        "data/items/planks.json: \"icon\" [104, 296] is reserved",
        "data/items/planks.json: unknown field \"colour\"",
        "data/items/iron_ore.json: \"description\" must be a text",
        "data/items/iron_ore.json: \"max_stack\" must be",
        "data/items/iron_ore.json: \"icon\" [8, 8] is already the icon of \"wood\"",
        "data/items/iron_ingot.json: \"display_name\" starts or ends with a space",
        "data/items/iron_ingot.json: \"icon\" [12, 8] is off the sheet's",
        "data/items/slime_gel.json: \"max_stack\" must be",
        "data/items/slime_gel.json: \"icon\" [248, 8] reaches outside",
        "data/items/egg.json: is not valid JSON",
        "data/recipes/planks.json: \"station\" must be",
        "data/recipes/planks.json: ingredient \"wood\" must count",
        "data/recipes/planks.json: ingredient \"gold\" is not an item",
        "data/recipes/planks.json: \"output_item\" must be",
        "data/recipes/planks.json: \"output_amount\" must be",
        "data/recipes/planks.json: \"job\" must be",
        "data/recipes/planks.json: \"level\" must be",
        "data/recipes/planks.json: \"xp\" must be",
        "data/recipes/bread.json: \"ingredients\" is empty",
        "data/recipes/feast.json: must be a JSON object",
    };
    for (const std::string& want : expected) {
        // Searching backwards from position 0 can match only at position 0, so this tests whether
        // the text starts with `want`.
        const bool found = std::any_of(problems.begin(), problems.end(),
                                       [&want](const std::string& p) { return p.rfind(want, 0) == 0; });
        EXPECT_TRUE(found) << "not named: " << want;
    }
    // Nothing else: the records the fixture leaves alone are still sound.
    EXPECT_EQ(problems.size(), expected.size());
}

TEST(TalvaneDataCheck, MissingRecordIsNamed) {
    TalvaneCatalog::ITEMS();
    const std::vector<std::string> problems =
        TalvaneDataCheck::problems([](std::string_view path, std::string* error) -> std::optional<std::string> {
            // No error text is written here, so the check below stops at "cannot be read" and
            // leaves the rest open.
            if (path == "data/recipes/honey_cake.json") return std::nullopt;
            return GameData::read(path, error);
        });
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind("data/recipes/honey_cake.json: cannot be read", 0), 0u) << problems[0];
}

TEST(TalvaneDataCheck, ControlCharactersOfEveryKindAreNamed) {
    const struct {
        const char* what;
        std::string name;
        std::string description;
        bool refused;
    } cases[] = {
        {"plain text", "Bois", "Bûches.\nCoupées.", false},
        {"a C0 control in the name", "Bo\x1Bis", "Bûches.", true},
        {"a C1 control in the name", "Bo\u0085is", "Bûches.", true},
        {"a C1 control in the description", "Bois", "B\u009Bches.", true},
        {"a line separator in the description", "Bois", "Bûches.\u2028Coupées.", true},
        {"a paragraph separator in the name", "Bois\u2029", "Bûches.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Value record{{"id", "wood"}, {"display_name", c.name}, {"description", c.description},
                           {"max_stack", 50}, {"icon", {8, 8}}};
        const std::vector<std::string> problems = TalvaneDataCheck::item_problems("wood", record);
        // Looks for this one phrase, so other complaints about the record would not change the
        // result.
        const bool named = std::any_of(problems.begin(), problems.end(), [](const std::string& p) {
            return p.find("holds a control character") != std::string::npos;
        });
        EXPECT_EQ(named, c.refused);
    }
}

TEST(TalvaneDataCheck, ARecordPastItsCapIsNotRead) {
    TalvaneCatalog::ITEMS();
    // The game's reader refuses it by its size; any other reader's text is
    // measured before it is parsed.
    const std::string huge = "{\"id\": \"honey_cake\"" + std::string(TalvaneDataCheck::MAX_RECORD_BYTES, ' ') + "}";
    const std::vector<std::string> problems =
        TalvaneDataCheck::problems([&huge](std::string_view path, std::string* error) -> std::optional<std::string> {
            if (path == "data/recipes/honey_cake.json") return huge;
            return TalvaneDataCheck::read_game_record(path, error);
        });
    ASSERT_EQ(problems.size(), 1u);
    // The full message is compared, which shows that the record was refused for its length and not
    // for the fields it lacks.
    EXPECT_EQ(problems[0], fmt::format("data/recipes/honey_cake.json: cannot be read: larger than {} bytes",
                                       TalvaneDataCheck::MAX_RECORD_BYTES));
}

}  // namespace
