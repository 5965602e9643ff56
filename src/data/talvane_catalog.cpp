/*
 * Builds the item and recipe tables from packaged JSON and answers questions about ids, stations
 * and healing values. Building walks the fixed id lists, has each record read and checked, and
 * converts the ones that pass; a failed record becomes a placeholder and its reasons join the
 * error text. The shared tables are built once, on the first call that needs them, and stay
 * unchanged afterwards. Membership tests look at the id lists alone, which lets the record checks
 * call them while the tables are still being built.
 */
#include "data/talvane_catalog.h"

#include <algorithm>
#include <vector>

#include "data/talvane_data_check.h"
#include "engine/core/log.h"
#include "engine/vfs/game_data.h"

namespace {

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& ids, std::string_view id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// Must not go through ITEMS(): recipe checks call this during the build of the shared tables, and
// that would re-enter the initialisation of the static in shared_tables.
bool TalvaneCatalog::is_item(std::string_view id) { return listed(ITEM_IDS, id); }
bool TalvaneCatalog::is_recipe(std::string_view id) { return listed(RECIPE_IDS, id); }
bool TalvaneCatalog::is_station(std::string_view station) { return listed(STATION_IDS, station); }

const OrderedMap<std::string, int64_t>& TalvaneCatalog::USABLE() {
    static const OrderedMap<std::string, int64_t> table{
        {"roasted_potatoes", 30}, {"healing_balm", 35}, {"grilled_fish", 40}, {"omelette", 45},
        {"carrot_soup", 50},      {"strawberry_tart", 60}, {"grand_balm", 70}, {"french_toast", 80},
        {"honey_cake", 90},       {"strawberry_jam", 55}, {"honey_balm", 60}, {"smoked_fish", 70},
        {"fisher_stew", 100},     {"hunter_balm", 100},   {"feast", 100},      {"bread", 35},
        {"garden_salad", 45},     {"pumpkin_soup", 65},
    };
    return table;
}

std::string TalvaneCatalog::station_name(std::string_view station) {
    if (station == "sawmill") return "Scierie";
    if (station == "furnace") return "Fonderie";
    if (station == "kitchen") return "Cuisine";
    if (station == "apothecary") return "Apothicaire";
    if (station == "table") return "Établi";
    return "Atelier";
}

// The substitution runs one way: the table accepts a sawmill recipe, but the sawmill refuses a
// table recipe, and the table refuses kitchen and apothecary ones.
bool TalvaneCatalog::recipe_allowed(const TalvaneRecipe& recipe, std::string_view station) {
    if (recipe.station == station) return true;
    return station == "table" && (recipe.station == "sawmill" || recipe.station == "furnace");
}

namespace {

// Writes one line per problem, with a newline between lines and none at the end. A record with
// three problems adds three lines.
void log_problems(std::string& error, const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
        logging::error("catalog: " + problem);
        if (!error.empty()) error += '\n';
        error += problem;
    }
}

// The record at `path` when it reads, parses and passes `check`; otherwise
// nothing, with every reason logged and added to `error`.
template <typename Check>
std::optional<Value> sound_record(const TalvaneCatalog::RecordReader& read, const std::string& path, Check check,
                                  std::string& error) {
    std::vector<std::string> problems;
    std::optional<Value> record = TalvaneDataCheck::read_record(read, path, problems);
    // Overwriting the list loses nothing, because read_record adds a problem only when it returns
    // no record.
    if (record) problems = check(*record);
    if (!problems.empty()) {
        log_problems(error, problems);
        return std::nullopt;
    }
    return record;
}

// Only called on records the data check passed, so every field present has
// its right type and range.
TalvaneItem item_from(std::string_view id, const Value& record) {
    TalvaneItem item;
    item.id = std::string(id);
    item.display_name = json_text(record, "display_name").value_or("");
    item.description = json_text(record, "description").value_or("");
    // An omitted max_stack passes the check as an optional field and takes its default here.
    item.max_stack = json_whole(record, "max_stack", 1, num::MAX_INTEGER).value_or(TalvaneItem::DEFAULT_MAX_STACK);
    // Indexed without a guard: check_icon has already established an array of two whole numbers
    // that lies on the sheet.
    const Value& icon = record["icon"];
    const Vec2i corner{static_cast<int>(num::whole(icon[0], 0, TalvaneItem::SHEET_SIZE.x).value_or(0)),
                       static_cast<int>(num::whole(icon[1], 0, TalvaneItem::SHEET_SIZE.y).value_or(0))};
    item.icon_region = TalvaneItem::icon_at(corner);
    return item;
}

// What stands in the table for a record that failed: its id and defaults.
template <typename Record>
Record placeholder(std::string_view id) {
    Record record;
    record.id = std::string(id);
    return record;
}

TalvaneRecipe recipe_from(std::string_view id, const Value& record) {
    TalvaneRecipe recipe;
    recipe.id = std::string(id);
    recipe.display_name = json_text(record, "display_name").value_or("");
    recipe.station = json_text(record, "station").value_or("");
    recipe.ingredients = item_counts_from_value(record["ingredients"]).value_or(ItemCounts{});
    recipe.output_item = json_text(record, "output_item").value_or("");
    recipe.output_amount = json_whole(record, "output_amount", 1, num::MAX_INTEGER).value_or(1);
    recipe.job = json_text(record, "job").value_or("");
    // The bounds repeat those in recipe_problems. If only the check were widened, a level of 12
    // would pass it and silently become 1 here.
    recipe.level = json_whole(record, "level", 1, 10).value_or(1);
    recipe.xp = json_whole(record, "xp", 0, num::MAX_INTEGER).value_or(0);
    return recipe;
}

const TalvaneCatalog::Tables& shared_tables() {
    // A function-local static is initialised once, even when several threads arrive together; the
    // others wait for the build to finish.
    static const TalvaneCatalog::Tables tables = [] {
        // A program or test that reads the catalog before mounting anything
        // still gets the installed game rather than a table of blanks.
        if (GameData::mounts().empty()) {
            const std::string error = GameData::mount_base();
            // A failed mount does not stop the build. Records that then cannot be read end up as
            // placeholders, with the reasons in load_error().
            if (!error.empty()) logging::error("catalog: no game data mounted: " + error);
        }
        return TalvaneCatalog::build(&TalvaneDataCheck::read_game_record);
    }();
    return tables;
}

}  // namespace

TalvaneCatalog::Tables TalvaneCatalog::build(const RecordReader& read) {
    Tables tables;
    for (std::string_view id : ITEM_IDS) {
        const std::optional<Value> record = sound_record(
            read, TalvaneDataCheck::item_path(id),
            [id](const Value& value) { return TalvaneDataCheck::item_problems(id, value); }, tables.error);
        // The id is set whether or not its record passed, which keeps the table complete and in
        // ITEM_IDS order.
        tables.items.set(std::string(id), record ? item_from(id, *record) : placeholder<TalvaneItem>(id));
    }
    for (std::string_view id : RECIPE_IDS) {
        const std::optional<Value> record = sound_record(
            read, TalvaneDataCheck::recipe_path(id),
            [id](const Value& value) { return TalvaneDataCheck::recipe_problems(id, value); }, tables.error);
        tables.recipes.set(std::string(id), record ? recipe_from(id, *record) : placeholder<TalvaneRecipe>(id));
    }
    return tables;
}

const OrderedMap<std::string, TalvaneItem>& TalvaneCatalog::ITEMS() { return shared_tables().items; }
const OrderedMap<std::string, TalvaneRecipe>& TalvaneCatalog::RECIPES() { return shared_tables().recipes; }
const std::string& TalvaneCatalog::load_error() { return shared_tables().error; }

const TalvaneItem* TalvaneCatalog::item(std::string_view id) {
    // Testing the id first means an unknown one gets its null pointer without causing the tables
    // to load.
    return is_item(id) ? ITEMS().find(id) : nullptr;
}

const TalvaneRecipe* TalvaneCatalog::recipe(std::string_view id) {
    return is_recipe(id) ? RECIPES().find(id) : nullptr;
}
