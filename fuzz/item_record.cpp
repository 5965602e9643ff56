// Item and recipe records come with the packaged game and with update
// packages. The first byte picks the record's id (items, then recipes), the
// rest is its file. A record the checks pass stands in the catalog as it
// reads; one they refuse stands as its placeholder; and the same record
// written out again and re-read gives the same entry.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/talvane_catalog.h"
#include "data/talvane_data_check.h"
#include "data/talvane_item.h"
#include "engine/core/json.h"
#include "fuzz_support.h"

namespace {

// Builds the catalog from a reader that serves a single file, the input, and compares the entry
// under the picked id with the verdict of TalvaneDataCheck on the same text. That verdict chooses
// the path: with any problem listed the entry must equal a placeholder, with none its limits are
// tested and the record is dumped, built again and compared. Items and recipes go through matching
// branches, each with its own comparison.
constexpr std::size_t ITEMS = TalvaneCatalog::ITEM_IDS.size();
constexpr std::size_t IDS = ITEMS + TalvaneCatalog::RECIPE_IDS.size();

// The lambda holds its own copies of both strings, so the reader outlives temporaries such as the
// dump_json result passed in below. Any path but the given one answers "not found", which leaves
// the other records without a file.
TalvaneCatalog::RecordReader serving(const std::string& path, const std::string& text) {
    return [path, text](std::string_view asked, std::string* error) -> std::optional<std::string> {
        if (asked == path) return text;
        if (error) *error = "not found";
        return std::nullopt;
    };
}

// Compares field by field, so a field added to TalvaneItem goes unchecked until it is listed here;
// same_recipe works the same way.
bool same_item(const TalvaneItem& a, const TalvaneItem& b) {
    return a.id == b.id && a.display_name == b.display_name && a.description == b.description &&
           a.max_stack == b.max_stack && a.icon_region == b.icon_region;
}

bool same_recipe(const TalvaneRecipe& a, const TalvaneRecipe& b) {
    return a.id == b.id && a.display_name == b.display_name && a.station == b.station &&
           a.ingredients == b.ingredients && a.output_item == b.output_item && a.output_amount == b.output_amount &&
           a.job == b.job && a.level == b.level && a.xp == b.xp;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Items take 0 to ITEMS - 1 and recipes the rest. With 10 items and 5 recipes, a first byte of
    // 27 gives 12, the recipe at index 2.
    const std::size_t pick = data[0] % IDS;
    const bool item = pick < ITEMS;
    const std::string id(item ? TalvaneCatalog::ITEM_IDS[pick] : TalvaneCatalog::RECIPE_IDS[pick - ITEMS]);
    const std::string path = item ? TalvaneDataCheck::item_path(id) : TalvaneDataCheck::recipe_path(id);
    // The early return on size 0 keeps size - 1 from wrapping; a single byte gives an empty file.
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::vector<std::string> problems;
    const std::optional<Value> record = TalvaneDataCheck::read_record(serving(path, text), path, problems);
    // The content checks replace the list only when a record was read; otherwise the problems from
    // reading stand. The *record uses below rely on an empty list meaning that there is a record.
    if (record) problems = item ? TalvaneDataCheck::item_problems(id, *record) : TalvaneDataCheck::recipe_problems(id, *record);
    (void)TalvaneDataCheck::problems(serving(path, text));
    const TalvaneCatalog::Tables tables = TalvaneCatalog::build(serving(path, text));

    if (item) {
        const TalvaneItem& entry = tables.items.get(id);
        fuzz::expect(entry.id == id, "an item stands under its id");
        if (!problems.empty()) {
            fuzz::expect(same_item(entry, TalvaneItem{id, "", "", TalvaneItem::DEFAULT_MAX_STACK, {}}),
                         "a refused item stands as its placeholder", text);
            return 0;
        }
        fuzz::expect(entry.max_stack >= 1, "a sound item stacks at least one", text);
        const Rect2i sheet{{0, 0}, TalvaneItem::SHEET_SIZE};
        // The sheet bound applies only to an item that has an icon.
        fuzz::expect(!entry.has_icon() || sheet.encloses(entry.icon_region), "a sound item's icon lies on the sheet", text);
        const TalvaneCatalog::Tables again = TalvaneCatalog::build(serving(path, dump_json(*record)));
        fuzz::expect(same_item(again.items.get(id), entry), "an item written out reads back the same", text);
    } else {
        const TalvaneRecipe& entry = tables.recipes.get(id);
        fuzz::expect(entry.id == id, "a recipe stands under its id");
        if (!problems.empty()) {
            // Only the id is set; every other field must match a default-constructed recipe.
            TalvaneRecipe placeholder;
            placeholder.id = id;
            fuzz::expect(same_recipe(entry, placeholder), "a refused recipe stands as its placeholder", text);
            return 0;
        }
        fuzz::expect(entry.output_amount >= 1, "a sound recipe makes at least one", text);
        const TalvaneCatalog::Tables again = TalvaneCatalog::build(serving(path, dump_json(*record)));
        fuzz::expect(same_recipe(again.recipes.get(id), entry), "a recipe written out reads back the same", text);
    }
    return 0;
}
