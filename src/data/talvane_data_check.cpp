/*
 * Reads catalog records and describes in plain text what is wrong with them. The catalog's build
 * uses the reading and the per-record checks one record at a time, and replaces a record that has
 * any problem. The full pass, problems, runs the same checks over the whole catalog and adds those
 * that need several records at once: icons used twice and the professions' unlock lists. Checks
 * append to a shared list and mostly carry on after a failure, so one run can show several faults
 * of the same record.
 */
#include "data/talvane_data_check.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "engine/core/utf8.h"
#include "engine/vfs/game_data.h"
#include "housing/talvane_furniture.h"
#include "professions/talvane_jobs.h"
#include "engine/core/shown_text.h"

namespace {

// These lists decide which keys a record may carry. A new field has to be added here as well as to
// item_from or recipe_from, otherwise records using it are reported and the catalog puts
// placeholders in their place.
constexpr std::array<std::string_view, 5> ITEM_FIELDS{"id", "display_name", "description", "max_stack", "icon"};
constexpr std::array<std::string_view, 9> RECIPE_FIELDS{
    "id", "display_name", "station", "ingredients", "output_item", "output_amount", "job", "level", "xp",
};

template <std::size_t N>
bool known_field(const std::array<std::string_view, N>& fields, std::string_view key) {
    return std::find(fields.begin(), fields.end(), key) != fields.end();
}

// Collects problems of one record, each prefixed with its path.
class Report {
public:
    // Keeps a reference to the list, so the list must outlive the report; the path is stored as a
    // copy of its own.
    Report(std::string path, std::vector<std::string>& out) : _path(std::move(path)), _out(out) {}
    void add(std::string_view what) { _out.push_back(fmt::format("{}: {}", _path, what)); }

private:
    std::string _path;
    std::vector<std::string>& _out;
};

// Tabs count as control characters too, since 0x09 is below 0x20; the newline is the one
// exception, and only on request.
bool has_control_character(std::string_view text, bool allow_newline) {
    for (char32_t c : utf8::decode(text)) {
        if (allow_newline && c == U'\n') continue;
        // C1 controls and the line and paragraph separators act as C0 ones do.
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029) return true;
    }
    return false;
}

void check_id(Report& report, const Value& record, std::string_view id) {
    const std::optional<std::string> stored = json_text(record, "id");
    if (!stored)
        report.add("\"id\" must be a text");
    else if (*stored != id)
        report.add(fmt::format("\"id\" is {} but the record is stored as \"{}\"", shown_text(*stored), id));
}

void check_display_name(Report& report, const Value& record) {
    const std::optional<std::string> name = json_text(record, "display_name");
    if (!name) {
        report.add("\"display_name\" must be a text");
        return;
    }
    // Measured after trimming, so a name made of three spaces counts as empty. It is also reported
    // below for its outer spaces.
    const std::size_t length = utf8::length(utf8::trim(*name));
    if (length == 0) report.add("\"display_name\" is empty");
    if (length > TalvaneDataCheck::MAX_NAME_LENGTH)
        report.add(fmt::format("\"display_name\" is longer than {} characters", TalvaneDataCheck::MAX_NAME_LENGTH));
    if (*name != utf8::trim(*name)) report.add("\"display_name\" starts or ends with a space");
    if (has_control_character(*name, false)) report.add("\"display_name\" holds a control character");
}

void check_unknown_fields(Report& report, const Value& record, bool item) {
    for (const auto& [key, value] : record.items()) {
        const bool known = item ? known_field(ITEM_FIELDS, key) : known_field(RECIPE_FIELDS, key);
        if (!known) report.add(fmt::format("unknown field {}", shown_text(key)));
    }
}

// A whole field that may be left out (it then takes its default).
void check_optional_whole(Report& report, const Value& record, std::string_view key, int64_t lo, int64_t hi) {
    const Value* value = json_field(record, key);
    if (value && !num::whole(*value, lo, hi))
        report.add(fmt::format("\"{}\" must be a whole number from {} to {}", key, lo, hi));
}

// The icon's top-left corner when the field is two whole numbers.
std::optional<Vec2i> icon_corner(const Value& record) {
    const Value* icon = json_field(record, "icon");
    if (!icon || !icon->is_array() || icon->size() != 2) return std::nullopt;
    // The range admits negative numbers so that a corner such as [-1, 0] is reported as lying
    // outside the sheet and not as malformed. It also keeps both values small enough for the casts
    // to int.
    const auto x = num::whole((*icon)[0], -num::MAX_INTEGER, num::MAX_INTEGER);
    const auto y = num::whole((*icon)[1], -num::MAX_INTEGER, num::MAX_INTEGER);
    if (!x || !y) return std::nullopt;
    return Vec2i{static_cast<int>(*x), static_cast<int>(*y)};
}

void check_icon(Report& report, const Value& record) {
    if (!json_field(record, "icon")) {
        report.add("\"icon\" is missing");
        return;
    }
    const std::optional<Vec2i> corner = icon_corner(record);
    if (!corner) {
        report.add("\"icon\" must be [x, y], two whole pixel numbers");
        return;
    }
    const Rect2i sheet{Vec2i{0, 0}, TalvaneItem::SHEET_SIZE};
    // Tests the whole icon square, not just its corner: a corner on the sheet's last pixel column
    // is refused because the rest of the icon would stick out.
    if (!sheet.encloses(TalvaneItem::icon_at(*corner)))
        report.add(fmt::format("\"icon\" [{}, {}] reaches outside the {} x {} item sheet", corner->x, corner->y,
                               TalvaneItem::SHEET_SIZE.x, TalvaneItem::SHEET_SIZE.y));
    const int origin = TalvaneItem::GRID_ORIGIN, size = TalvaneItem::ICON_SIZE;
    // The comparisons with the origin are needed beside the remainders: a corner exactly one icon
    // size to the left of the origin leaves a remainder of 0 and would otherwise count as on the
    // grid.
    if (corner->x < origin || corner->y < origin || (corner->x - origin) % size != 0 ||
        (corner->y - origin) % size != 0)
        report.add(fmt::format("\"icon\" [{}, {}] is off the sheet's {} px grid starting at ({}, {})", corner->x,
                               corner->y, size, origin, origin));
    // Compares exact corners, which is enough for icons on the grid, as those cannot partly
    // overlap a reserved cell.
    for (const Vec2i& reserved : TalvaneItem::RESERVED_ICONS)
        if (*corner == reserved)
            report.add(fmt::format("\"icon\" [{}, {}] is reserved for the HUD", corner->x, corner->y));
}

void check_ingredients(Report& report, const Value& record) {
    const Value* ingredients = json_field(record, "ingredients");
    if (!ingredients || !ingredients->is_object()) {
        report.add("\"ingredients\" must be an object of item counts");
        return;
    }
    if (ingredients->empty()) report.add("\"ingredients\" is empty");
    // Goes through all entries and tests id and count separately, so one entry can give two lines.
    // item_counts_from_value applies the same limits but stops at the first bad entry.
    for (const auto& [id, count] : ingredients->items()) {
        if (!TalvaneCatalog::is_item(id)) report.add(fmt::format("ingredient {} is not an item", shown_text(id)));
        if (!num::whole(count, 1, num::MAX_INTEGER))
            report.add(fmt::format("ingredient {} must count a whole number from 1 to {}", shown_text(id), num::MAX_INTEGER));
    }
}

// Every profession's unlock list, as the level-up texts will show it, built
// from the records being checked: levels 2 to 10, a name after each prefix,
// no entry twice; and furniture may only ask for a real profession.
void check_unlocks(const TalvaneCatalog::Tables& tables, std::vector<std::string>& out) {
    // An empty job means the piece asks for no profession, so only a filled one is tested.
    for (const auto& [kind, piece] : TalvaneFurniture::ITEMS())
        if (!piece.job.empty() && !TalvaneJobs::valid(piece.job))
            out.push_back(fmt::format("furniture \"{}\": \"job\" \"{}\" is not a profession", kind, piece.job));
    for (std::string_view job : TalvaneJobs::ORDER) {
        Report report(fmt::format("professions/{}", job), out);
        const std::vector<TalvaneJobs::Unlock> unlocks = TalvaneJobs::unlocks(job, tables.recipes, tables.items);
        for (std::size_t i = 0; i < unlocks.size(); ++i) {
            const TalvaneJobs::Unlock& unlock = unlocks[i];
            // Level 1 is refused because these entries feed the level-up texts, and the first
            // level a player can rise to is 2.
            if (unlock.level < 2 || unlock.level > TalvaneJobs::MAX_LEVEL)
                report.add(fmt::format("unlock \"{}\" at level {} is outside 2 to {}", unlock.text, unlock.level,
                                       TalvaneJobs::MAX_LEVEL));
            // The name is what follows the three-character separator: "Recette : Pain" gives
            // "Pain", while a text that ends right after the separator, or lacks it, is reported
            // as nameless.
            const std::size_t colon = unlock.text.find(" : ");
            if (colon == std::string::npos || utf8::trim(unlock.text.substr(colon + 3)).empty())
                report.add(fmt::format("unlock at level {} has no name: \"{}\"", unlock.level, unlock.text));
            // Compares neighbours only, so a repeat is noticed when the equal entries stand next
            // to each other in the list.
            if (i > 0 && unlock == unlocks[i - 1])
                report.add(fmt::format("unlock \"{}\" is listed twice at level {}", unlock.text, unlock.level));
        }
    }
}

}  // namespace

std::string TalvaneDataCheck::item_path(std::string_view id) {
    return fmt::format("{}{}.json", TalvaneCatalog::ITEM_FOLDER, id);
}

std::string TalvaneDataCheck::recipe_path(std::string_view id) {
    return fmt::format("{}{}.json", TalvaneCatalog::RECIPE_FOLDER, id);
}

std::optional<Value> TalvaneDataCheck::read_record(const TalvaneCatalog::RecordReader& read, const std::string& path,
                                                   std::vector<std::string>& out) {
    std::string error;
    const std::optional<std::string> text = read(path, &error);
    if (!text) {
        // The reader's own text usually starts with the path already.
        if (error.rfind(path + ": ", 0) == 0) error.erase(0, path.size() + 2);
        // For data/items/egg.json, a reader's "data/items/egg.json: not found" becomes
        // "data/items/egg.json: cannot be read: not found", with the path named once. A reader
        // that gives no reason leaves just "cannot be read".
        out.push_back(fmt::format("{}: cannot be read{}", path, error.empty() ? "" : ": " + error));
        return std::nullopt;
    }
    // Applies to any reader, including one that sets no limit of its own, and comes before parsing
    // so that an oversized text is not parsed.
    if (text->size() > MAX_RECORD_BYTES) {
        out.push_back(fmt::format("{}: cannot be read: larger than {} bytes", path, MAX_RECORD_BYTES));
        return std::nullopt;
    }
    std::optional<Value> record = parse_json(*text);
    if (!record) out.push_back(fmt::format("{}: is not valid JSON", path));
    return record;
}

std::optional<std::string> TalvaneDataCheck::read_game_record(std::string_view path, std::string* error) {
    // Hands the size limit to the read itself. The signature matches RecordReader, so the catalog
    // can pass this function directly to build.
    return GameData::read_at_most(path, MAX_RECORD_BYTES, error);
}

std::vector<std::string> TalvaneDataCheck::item_problems(std::string_view id, const Value& record) {
    std::vector<std::string> out;
    Report report(item_path(id), out);
    // The field checks below look up keys and walk the record's items, which makes sense only for
    // an object, so anything else ends here with a single problem.
    if (!record.is_object()) {
        report.add("must be a JSON object");
        return out;
    }
    check_unknown_fields(report, record, true);
    check_id(report, record, id);
    check_display_name(report, record);
    // A description may be left out, but one that is present must be a text. Unlike the display
    // name, it may contain newlines.
    if (const Value* description = json_field(record, "description")) {
        if (!description->is_string()) {
            report.add("\"description\" must be a text");
        } else {
            const std::string text = description->get<std::string>();
            if (utf8::length(text) > MAX_DESCRIPTION_LENGTH)
                report.add(fmt::format("\"description\" is longer than {} characters", MAX_DESCRIPTION_LENGTH));
            if (has_control_character(text, true)) report.add("\"description\" holds a control character");
        }
    }
    check_optional_whole(report, record, "max_stack", 1, num::MAX_INTEGER);
    check_icon(report, record);
    return out;
}

std::vector<std::string> TalvaneDataCheck::recipe_problems(std::string_view id, const Value& record) {
    std::vector<std::string> out;
    Report report(recipe_path(id), out);
    if (!record.is_object()) {
        report.add("must be a JSON object");
        return out;
    }
    check_unknown_fields(report, record, false);
    check_id(report, record, id);
    check_display_name(report, record);

    const std::optional<std::string> station = json_text(record, "station");
    // The station is required, and the ids in the message are written out by hand, so they have to
    // follow STATION_IDS when that list changes.
    if (!station || !TalvaneCatalog::is_station(*station))
        report.add("\"station\" must be one of sawmill, furnace, kitchen, apothecary, table");

    check_ingredients(report, record);

    const std::optional<std::string> output = json_text(record, "output_item");
    if (!output || !TalvaneCatalog::is_item(*output)) report.add("\"output_item\" must be an item id");
    check_optional_whole(report, record, "output_amount", 1, num::MAX_INTEGER);

    if (const Value* job = json_field(record, "job")) {
        // The type test comes first because get<std::string>() on a value of another type would
        // throw. An empty job is accepted and means no profession.
        if (!job->is_string() || (!job->get<std::string>().empty() && !TalvaneJobs::valid(job->get<std::string>())))
            report.add("\"job\" must be empty or a profession id");
    }
    // The same bounds are used by recipe_from when it reads the field; change both together.
    check_optional_whole(report, record, "level", 1, 10);
    check_optional_whole(report, record, "xp", 0, num::MAX_INTEGER);
    return out;
}

std::vector<std::string> TalvaneDataCheck::problems(const TalvaneCatalog::RecordReader& read) {
    std::vector<std::string> out;
    // Remembers which item first used each corner. It lives across the whole item loop because a
    // clash involves two records.
    std::map<Vec2i, std::string> icon_owner;
    for (std::string_view id : TalvaneCatalog::ITEM_IDS) {
        const std::string path = item_path(id);
        const std::optional<Value> record = read_record(read, path, out);
        if (!record) continue;
        for (std::string& problem : item_problems(id, *record)) out.push_back(std::move(problem));
        if (const std::optional<Vec2i> corner = icon_corner(*record)) {
            // emplace leaves an existing entry alone, so the earlier item in ITEM_IDS keeps the
            // corner and the later one is reported. If wood and chick shared a corner, the line
            // would be under chick's path and name "wood".
            const auto [owner, fresh] = icon_owner.emplace(*corner, std::string(id));
            if (!fresh)
                out.push_back(fmt::format("{}: \"icon\" [{}, {}] is already the icon of \"{}\"", path, corner->x,
                                          corner->y, owner->second));
        }
    }
    for (std::string_view id : TalvaneCatalog::RECIPE_IDS) {
        const std::optional<Value> record = read_record(read, recipe_path(id), out);
        if (!record) continue;
        for (std::string& problem : recipe_problems(id, *record)) out.push_back(std::move(problem));
    }
    // Build reads the records a second time through the same reader, so the reader must be able to
    // serve each path again. The error text of these tables is not used, since the loops above
    // have already collected the problems of the records.
    check_unlocks(TalvaneCatalog::build(read), out);
    return out;
}
