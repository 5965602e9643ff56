/*
 * Checks the item and recipe tables of TalvaneCatalog against fixed sizes, orders, ids and sample
 * values, then feeds the loader damaged records to see what stands in for them. Most tests read
 * the shared tables through the static accessors, which need the installed game data. The last
 * test instead passes build() a reader made by reader_with() and inspects the separate Tables
 * value it returns. Lookups by id give a pointer, null for an unknown id, so the tests assert on
 * it wherever a failed lookup would be dereferenced in a loop.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <fmt/printf.h>

#include "data/talvane_catalog.h"
#include "data/talvane_data_check.h"
#include "engine/core/log.h"
#include "engine/vfs/game_data.h"

namespace {

// Keeps the table's own order, so comparing the result with an id list checks the sequence as well
// as the membership.
template <typename Table>
std::vector<std::string> keys_of(const Table& table) {
    return table.keys();
}

// Copies the views into owned strings, because the equality macros need both sides to be the same
// vector type.
template <std::size_t N>
std::vector<std::string> as_strings(const std::array<std::string_view, N>& ids) {
    return {ids.begin(), ids.end()};
}

TEST(TalvaneCatalog, ItemsAreTheShippedRecordsInBagOrder) {
    const auto& items = TalvaneCatalog::ITEMS();
    EXPECT_EQ(TalvaneCatalog::load_error(), "");
    // An assertion rather than an expectation: the next lines dereference begin() and end() - 1,
    // which is undefined on an empty table.
    ASSERT_EQ(items.size(), 52u);
    EXPECT_EQ(items.begin()->first, "wood");
    EXPECT_EQ((items.end() - 1)->first, "garden_salad");
    // Compares the whole sequence, so two swapped records in the middle are caught although the
    // first and last still match.
    EXPECT_EQ(keys_of(items), as_strings(TalvaneCatalog::ITEM_IDS));
    for (const auto& [id, item] : items) {
        EXPECT_EQ(item.id, id);
        EXPECT_FALSE(item.display_name.empty()) << id;
        EXPECT_GE(item.max_stack, 1) << id;
        EXPECT_TRUE(item.has_icon()) << id;
    }
    EXPECT_EQ(TalvaneCatalog::item("iron_ingot")->display_name, "Lingot de fer");
    EXPECT_EQ(TalvaneCatalog::item("wood")->icon_region, Rect2i(8, 8, 16, 16));
}

TEST(TalvaneCatalog, RecipesAreTheShippedRecordsInPanelOrder) {
    const auto& recipes = TalvaneCatalog::RECIPES();
    ASSERT_EQ(recipes.size(), 22u);
    EXPECT_EQ(keys_of(recipes), as_strings(TalvaneCatalog::RECIPE_IDS));
    for (const auto& [id, recipe] : recipes) {
        EXPECT_EQ(recipe.id, id);
        EXPECT_NE(TalvaneCatalog::item(recipe.output_item), nullptr) << id;
    }
}

// The rules count planks and ingots by these recipes, and the home sawmill and
// furnace can only be built from kits that some recipe makes.
TEST(TalvaneCatalog, RecipesTheRulesDependOn) {
    // Recipe id and output are separate columns because they can differ: "beam_planks" makes
    // "sawmill_kit", while "planks" makes "planks".
    struct Case {
        const char* recipe;
        const char* station;
        const char* output;
        const char* job;
    };
    const Case cases[] = {
        {"planks", "sawmill", "planks", "lumberjack"},
        {"iron_ingot", "furnace", "iron_ingot", "smith"},
        {"beam_planks", "table", "sawmill_kit", "lumberjack"},
        {"bulk_ingots", "table", "furnace_kit", "smith"},
        {"grand_balm", "apothecary", "grand_balm", "apothecary"},
    };
    for (const Case& c : cases) {
        const TalvaneRecipe* recipe = TalvaneCatalog::recipe(c.recipe);
        ASSERT_NE(recipe, nullptr) << c.recipe;
        EXPECT_EQ(recipe->station, c.station) << c.recipe;
        EXPECT_EQ(recipe->output_item, c.output) << c.recipe;
        EXPECT_EQ(recipe->job, c.job) << c.recipe;
    }
}

TEST(TalvaneCatalog, LookupsRefuseIdsOutsideTheCatalog) {
    // Matching is exact: a capital letter or a trailing space is enough to make an id unknown.
    for (const char* id : {"", "coins", "Wood", "wood ", "planks_kit"}) {
        EXPECT_FALSE(TalvaneCatalog::is_item(id)) << id;
        EXPECT_EQ(TalvaneCatalog::item(id), nullptr) << id;
    }
    // "wood" is an item that has no recipe, and "sawmill_kit" is what a recipe makes, not the id
    // of that recipe.
    for (const char* id : {"", "wood", "sawmill_kit", "Planks"}) {
        EXPECT_FALSE(TalvaneCatalog::is_recipe(id)) << id;
        EXPECT_EQ(TalvaneCatalog::recipe(id), nullptr) << id;
    }
    EXPECT_TRUE(TalvaneCatalog::is_item("garden_salad"));
    EXPECT_NE(TalvaneCatalog::recipe("pumpkin_soup"), nullptr);
}

TEST(TalvaneCatalog, StationNames) {
    // The empty, unknown and wrongly capitalised stations share the fallback name "Atelier".
    const std::map<std::string, std::string> cases{
        {"sawmill", "Scierie"}, {"furnace", "Fonderie"}, {"kitchen", "Cuisine"}, {"apothecary", "Apothicaire"},
        {"table", "Établi"},    {"", "Atelier"},         {"forge", "Atelier"},   {"Sawmill", "Atelier"},
    };
    for (const auto& [station, name] : cases) EXPECT_EQ(TalvaneCatalog::station_name(station), name) << station;
}

TEST(TalvaneCatalog, RecipeAllowedAtItsStationAndWoodAndMetalAtTheTable) {
    struct Case {
        const char* recipe_station;
        const char* station;
        bool allowed;
    };
    // The rule runs one way: the table also takes sawmill and furnace recipes, but the sawmill
    // does not take table recipes. Kitchen and apothecary recipes stay at their own station, and
    // "Table" is not "table".
    const Case cases[] = {
        {"sawmill", "sawmill", true},     {"sawmill", "table", true},       {"furnace", "table", true},
        {"table", "table", true},         {"table", "sawmill", false},      {"kitchen", "table", false},
        {"apothecary", "table", false},   {"kitchen", "kitchen", true},     {"sawmill", "furnace", false},
        {"apothecary", "kitchen", false}, {"kitchen", "", false},           {"furnace", "Table", false},
    };
    for (const Case& c : cases) {
        // A recipe with nothing but its station set shows that the answer depends on the two
        // stations and on no other field.
        TalvaneRecipe recipe;
        recipe.station = c.recipe_station;
        EXPECT_EQ(TalvaneCatalog::recipe_allowed(recipe, c.station), c.allowed)
            << c.recipe_station << " at " << c.station;
    }
}

TEST(TalvaneCatalog, UsableItemsHealAsTheirTooltipSays) {
    // Listed in the order of USABLE(), since the vectors are compared element by element; moving
    // an entry in the table means moving it here.
    const std::vector<std::pair<std::string, int64_t>> expected{
        {"roasted_potatoes", 30}, {"healing_balm", 35}, {"grilled_fish", 40}, {"omelette", 45},
        {"carrot_soup", 50},      {"strawberry_tart", 60}, {"grand_balm", 70}, {"french_toast", 80},
        {"honey_cake", 90},       {"strawberry_jam", 55}, {"honey_balm", 60}, {"smoked_fish", 70},
        {"fisher_stew", 100},     {"hunter_balm", 100},   {"feast", 100},      {"bread", 35},
        {"garden_salad", 45},     {"pumpkin_soup", 65},
    };
    const auto& usable = TalvaneCatalog::USABLE();
    EXPECT_EQ(std::vector(usable.begin(), usable.end()), expected);
    for (const auto& [id, health] : usable) {
        const TalvaneItem* item = TalvaneCatalog::item(id);
        ASSERT_NE(item, nullptr) << id;
        // The healing amount lives both in the table and in the French description. For "bread"
        // the text must contain "Rend 35 PV.", so changing one without the other fails here.
        EXPECT_NE(item->description.find(fmt::sprintf("Rend %d PV.", health)), std::string::npos) << id;
    }
    EXPECT_FALSE(usable.contains("wood"));
}

// A reader of the installed records that can hide or replace some of them.
TalvaneCatalog::RecordReader reader_with(std::map<std::string, std::optional<std::string>> overrides) {
    // A path outside the map falls through to the installed game, a nullopt entry acts as a
    // missing file, and a string entry replaces the text. The map is moved into the lambda, so the
    // returned reader owns it and can outlive this call.
    return [overrides = std::move(overrides)](std::string_view path, std::string* error) {
        if (const auto it = overrides.find(std::string(path)); it != overrides.end()) {
            if (!it->second && error) *error = "not found";
            return it->second;
        }
        return GameData::read(path, error);
    };
}

TEST(TalvaneCatalog, BrokenRecordsAreReportedAndStandInWithDefaults) {
    TalvaneCatalog::ITEMS();  // the installed game is mounted by now
    std::vector<std::string> logged;
    // The sink holds a reference to the local vector, so it must be replaced before this test
    // returns. Lines are copied because a string_view does not own its text.
    logging::set_sink([&logged](logging::Level level, std::string_view line) {
        if (level == logging::Level::error) logged.emplace_back(line);
    });
    // Three different failures: a record that cannot be read, one that is valid JSON with a stack
    // size of 0, and one that does not parse.
    const TalvaneCatalog::Tables tables = TalvaneCatalog::build(reader_with({
        {"data/items/wood.json", std::nullopt},
        {"data/items/egg.json", R"({"id": "egg", "display_name": "Œuf", "max_stack": 0, "icon": [8, 72]})"},
        {"data/recipes/planks.json", "{ not json"},
    }));
    logging::set_sink({});

    for (const char* path : {"data/items/wood.json", "data/items/egg.json", "data/recipes/planks.json"}) {
        EXPECT_NE(tables.error.find(path), std::string::npos) << path;
        EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
                                [path](const std::string& line) { return line.find(path) != std::string::npos; }))
            << path;
    }
    // The broken planks record is the recipe; the item of the same name has another path and must
    // not be blamed.
    EXPECT_EQ(tables.error.find("data/items/planks.json"), std::string::npos);

    // Damaged records keep their place in the table, so its size and order match those of a sound
    // load.
    ASSERT_EQ(tables.items.size(), 52u);
    EXPECT_EQ(keys_of(tables.items), as_strings(TalvaneCatalog::ITEM_IDS));
    // The egg record did carry a name and an icon, yet both come out blank: one bad field discards
    // the whole record, and just the id is kept.
    for (const char* id : {"wood", "egg"}) {
        const TalvaneItem& item = *tables.items.find(id);
        EXPECT_EQ(item.id, id);
        EXPECT_EQ(item.display_name, "");
        EXPECT_EQ(item.max_stack, TalvaneItem::DEFAULT_MAX_STACK);
        EXPECT_FALSE(item.has_icon());
    }
    EXPECT_EQ(tables.items.find("planks")->display_name, "Planche");

    ASSERT_EQ(tables.recipes.size(), 22u);
    const TalvaneRecipe& planks = *tables.recipes.find("planks");
    EXPECT_EQ(planks.id, "planks");
    EXPECT_EQ(planks.output_item, "");
    EXPECT_TRUE(planks.ingredients.empty());
    for (std::string_view station : TalvaneCatalog::STATION_IDS)
        EXPECT_FALSE(TalvaneCatalog::recipe_allowed(planks, station)) << station;
}

}  // namespace
