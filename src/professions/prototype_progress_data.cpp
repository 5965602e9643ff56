// The progress record's stored form and its save file. The reader is where
// the plot, chests, home bed, professions, combat, commerce, farm and looks
// meet: each part's own validator judges its key, and nothing reaches the
// record before the whole dictionary has passed.

#include <algorithm>
#include <array>
#include <cmath>
#include <cerrno>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include <fmt/format.h>

#include "actors/player/talvane_looks.h"
#include "combat/talvane_combat.h"
#include "combat/talvane_skills.h"
#include "combat/talvane_soul.h"
#include "combat/talvane_talents.h"
#include "commerce/talvane_board.h"
#include "commerce/talvane_commission.h"
#include "commerce/talvane_shop.h"
#include "data/talvane_catalog.h"
#include "engine/core/files.h"
#include "engine/core/utf8.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_home.h"
#include "housing/talvane_storage.h"
#include "professions/prototype_progress.h"
#include "professions/save_limits.h"
#include "professions/talvane_jobs.h"
#include "world/talvane_breach.h"
#include "world/talvane_crypt.h"
#include "world/talvane_farm.h"
#include "world/talvane_hub.h"
#include "world/talvane_island.h"
#include "engine/core/shown_text.h"

namespace {

// Versions in which keys and layouts arrived; a key is required from its
// version on and takes its initial value before it.
constexpr int64_t FARM_SINCE = 18;
constexpr int64_t JOBS_SINCE = 19;
// Brings no key of its own. It divides the position moves in _settle_position: a save below 20
// goes through migrate_position, while one from 20 up to just below the current version may go
// through migrate_ring_position.
constexpr int64_t ISLANDS_SINCE = 20;  // the current island layout
constexpr int64_t BOARD_SINCE = 22;
// Also the lower bound for the crypt move: a save older than this is not checked against OLD_CRYPT
// when its position is settled.
constexpr int64_t CRYPT_SINCE = 23;  // imprints, crypt reward, talents, discoveries; the crypt moved
constexpr int64_t SOUL_SINCE = 24;
constexpr int64_t CLASS_SINCE = 25;
constexpr int64_t BREACH_SINCE = 26;
// No stored key depends on this number; _settle_position alone uses it, to decide whether a
// position near the earlier arena has to go back to the hub.
constexpr int64_t OLD_ARENA_SINCE = 27;

// The keys a dictionary of a version must hold, with the version that
// brought each; "legacy_overflow", "talents" and "discovered" may be absent.
struct StoredKey {
    std::string_view key;
    int64_t since;
};
// Table order decides which absent key is named first. A save of version 22 needs every entry up
// to "board" but not "imprints", whose since is 23. A new key added here must also be written by
// to_data, or the record's own saves would be refused on the next load.
constexpr StoredKey REQUIRED_KEYS[] = {
    {"items", PrototypeProgress::EPOCH},
    {"harvested_total", PrototypeProgress::EPOCH},
    {"crafted_total", PrototypeProgress::EPOCH},
    {"mined_total", PrototypeProgress::EPOCH},
    {"smelted_total", PrototypeProgress::EPOCH},
    {"position", PrototypeProgress::EPOCH},
    {"plot", PrototypeProgress::EPOCH},
    {"elevation", PrototypeProgress::EPOCH},
    {"elevation_slot", PrototypeProgress::EPOCH},
    {"containers", PrototypeProgress::EPOCH},
    {"storage_revision", PrototypeProgress::EPOCH},
    {"home", PrototypeProgress::EPOCH},
    {"health", PrototypeProgress::EPOCH},
    {"character", PrototypeProgress::EPOCH},
    {"coins", PrototypeProgress::EPOCH},
    {"fish_casts", PrototypeProgress::EPOCH},
    {"fished_total", PrototypeProgress::EPOCH},
    {"commissions", PrototypeProgress::EPOCH},
    {"commissions_total", PrototypeProgress::EPOCH},
    {"ruins_claimed", PrototypeProgress::EPOCH},
    {"farm", FARM_SINCE},
    {"jobs", JOBS_SINCE},
    {"board", BOARD_SINCE},
    {"imprints", CRYPT_SINCE},
    {"crypt_claimed", CRYPT_SINCE},
    {"island_seeded", CRYPT_SINCE},
    {"soul", SOUL_SINCE},
    {"class_id", CLASS_SINCE},
    {"breach_claimed", BREACH_SINCE},
};

// A stored plot always carries these, whatever it holds.
constexpr std::array<std::string_view, 8> PLOT_KEYS{"edges",  "roofs",        "upper_cells",   "upper_edges",
                                                    "stairs", "upper_stairs", "higher_levels", "furniture"};

// Counted in characters by utf8::length, not in bytes. The refusal text in _crypt_era spells the
// 24 out, so both have to change together.
constexpr std::size_t MAX_DISCOVERY_LENGTH = 24;
// Saves of version 27 could stand at the breach arena's earlier place or
// just outside it.
constexpr double OLD_ARENA_MARGIN = 24.0;
// An outdoor position off playable ground is brought this far inside the hub.
constexpr double CLAMP_SIDE = 20.0;
constexpr double CLAMP_TOP = 30.0;
constexpr double CLAMP_BOTTOM = 20.0;

// The crypt's earlier rectangle in world units: its size in tiles times the tile size, placed at
// the old origin. It uses the current SIZE and TILE, so changing either also changes which older
// positions count as inside.
constexpr Rect2 OLD_CRYPT{TalvaneCrypt::OLD_ORIGIN,
                          Vec2{static_cast<double>(TalvaneCrypt::SIZE.x * TalvaneCrypt::TILE),
                               static_cast<double>(TalvaneCrypt::SIZE.y * TalvaneCrypt::TILE)}};

// Gives the usual shape of a refusal. The result is never empty, which matters because the readers
// below take an empty string to mean success.
std::string must_be(std::string_view key, std::string_view rule) {
    return fmt::format("\"{}\" must be {}", key, rule);
}

std::string missing(std::string_view key) {
    return fmt::format("\"{}\" is missing", key);
}

// The whole part of a finite number within [lo, hi]; the range is checked on
// the real, so a huge value never reaches an integer conversion.
std::optional<int64_t> whole_part(const Value* value, int64_t lo, int64_t hi) {
    // A null pointer stands for an absent key and ends like a wrong type or a number out of range,
    // so the caller needs a single check.
    if (!value) return std::nullopt;
    const std::optional<double> real = num::finite(*value);
    if (!real) return std::nullopt;
    // Cutting toward zero comes before the range check, so with lo = -1 a stored -1.9 becomes -1
    // and passes, 7.8 becomes 7, and -2.0 is refused.
    const double part = std::trunc(*real);
    if (part < static_cast<double>(lo) || part > static_cast<double>(hi)) return std::nullopt;
    return static_cast<int64_t>(part);
}

// Adds `amount` to the bag's count, stopping at the counters' cap.
void add_capped(ItemCounts& bag, const std::string& id, int64_t amount) {
    // Returning early keeps entries with a zero count out of the bag, just as _bag does when it
    // reads the stored items.
    if (amount <= 0) return;
    // Whatever lies above the cap is dropped: with a cap of 1000000, a count of 999990 plus 25 is
    // stored as 1000000, and 15 are lost. Without the cap the next load would refuse the count.
    bag.set(id, std::min(bag.get(id, 0) + amount, PrototypeProgress::MAX_COUNT));
}

// The type test has to come first, since get_ref to a string is valid only on a text value. Any
// other type is simply not in the list.
bool is_text_in(const Value& value, std::span<const std::string_view> allowed) {
    if (!value.is_string()) return false;
    const std::string& text = value.get_ref<const std::string&>();
    return std::find(allowed.begin(), allowed.end(), text) != allowed.end();
}

// Stored characters: looks of earlier sets become current ones. Every name
// loses the characters the cleaning came to drop after names were stored;
// only an older save's name is cleaned whole (it now drops direction
// controls), so valid_character judges what the record will hold and a
// current save's name that is not clean stays refused.
void migrate_character(Value& character, bool older) {
    // Anything but an object with exactly these two keys is left as it is, {} included, and
    // valid_character then decides on it. The test also means that the index accesses below find
    // existing keys and insert nothing.
    if (!character.is_object() || character.size() != 2 || !character.contains("name") ||
        !character.contains("look"))
        return;
    Value& look = character["look"];
    // Every legacy look becomes the one default, while a look listed in PIXEL_PLAINS is mapped by
    // TalvaneLooks::migrate. A look in neither list stays, so an unknown one still reaches
    // valid_character and is judged there.
    if (is_text_in(look, PrototypeProgress::LEGACY_LOOKS)) {
        look = std::string(TalvaneLooks::DEFAULT);
    } else if (is_text_in(look, TalvaneLooks::PIXEL_PLAINS)) {
        look = TalvaneLooks::migrate(look);
    }
    Value& name = character["name"];
    if (!name.is_string()) return;
    name = TalvaneLooks::without_late_controls(name.get_ref<const std::string&>());
    if (!older) return;
    std::string cleaned = TalvaneLooks::clean_name(name);
    // The cleaned name is taken only if it differs and is acceptable by itself. If cleaning leaves
    // a name that name_error rejects, the stored one stays and valid_character has the last word.
    if (cleaned != name.get_ref<const std::string&>() && TalvaneLooks::name_error(cleaned).empty())
        name = std::move(cleaned);
}

// Reads one stored dictionary into `out`, a record with initial values.
// Returns the first refusal, or "" when the whole dictionary was read.
class StoredProgress {
public:
    // Both arguments are kept as references and must outlive the reader. The record must be fresh:
    // imprints and discoveries are appended, and a zero item count is skipped rather than written,
    // so earlier contents would mix with the stored ones.
    StoredProgress(const Value& data, PrototypeProgress& out) : _data(data), _out(out) {}

    std::string read() {
        if (!_data.is_object()) return "the data is not an object";
        // The version is settled before anything else, because it decides which keys are required,
        // which are read and which moves apply. A version above the current one is refused rather
        // than read in part.
        const std::optional<int64_t> version = json_whole(_data, "version", 0, num::MAX_INTEGER);
        if (!version || *version < PrototypeProgress::EPOCH || *version > PrototypeProgress::VERSION)
            return must_be("version", fmt::format("a whole number from {} to {}", PrototypeProgress::EPOCH,
                                                  PrototypeProgress::VERSION));
        _version = *version;
        for (const StoredKey& required : REQUIRED_KEYS)
            if (required.since <= _version && !_data.contains(required.key)) return missing(required.key);
        // The order matters: _bag fills the items before _place, which may add refunds from an
        // older plot to them. Run the other way round, the stored counts would overwrite those
        // refunds. The loop stops at the first refusal, leaving the record half filled, which
        // apply_data handles by discarding it.
        for (auto step : {&StoredProgress::_bag, &StoredProgress::_place, &StoredProgress::_character,
                          &StoredProgress::_combat_and_commerce, &StoredProgress::_features}) {
            std::string refusal = (this->*step)();
            if (!refusal.empty()) return refusal;
        }
        // Runs last because it needs the position, the level, the plot with its land, and the
        // _rebuilt mark, all of which the steps above fill in.
        _settle_position();
        // Saves without "jobs" get their experience from the finished record, so this has to wait
        // until the counters have been read. From version 19 on, the stored experience is used
        // instead.
        if (_version < JOBS_SINCE) _out.jobs = TalvaneJobs::from_counters(_out);
        return {};
    }

private:
    const Value* _field(std::string_view key) const { return json_field(_data, key); }

    // The field is written only after the number has passed, and the limit in the message comes
    // from hi, so the check and its text cannot drift apart.
    std::string _counter(std::string_view key, int64_t& field, int64_t hi = PrototypeProgress::MAX_COUNT) {
        const std::optional<int64_t> number = json_whole(_data, key, 0, hi);
        if (!number) return must_be(key, fmt::format("a whole number from 0 to {}", hi));
        field = *number;
        return {};
    }

    std::string _bag() {
        const Value* items = _field("items");
        if (!items || !items->is_object()) return must_be("items", "an object of item counts");
        for (const auto& [id, count] : items->items()) {
            if (!TalvaneCatalog::is_item(id)) return fmt::format("\"items\": {} is not an item", shown_text(id));
            const std::optional<int64_t> number = num::whole(count, 0, PrototypeProgress::MAX_COUNT);
            if (!number) return fmt::format("\"items\": the count of {} is not a whole number from 0 to 1000000", shown_text(id));
            // A stored zero is accepted but makes no entry, so the bag lists only items that are
            // really there.
            if (*number > 0) _out.items.set(id, *number);
        }
        bool overflow_allowed = false;
        if (const Value* flag = _field("legacy_overflow")) {
            if (!flag->is_boolean()) return must_be("legacy_overflow", "a boolean");
            overflow_allowed = flag->get<bool>();
        }
        for (const auto& [key, field] : {std::pair<std::string_view, int64_t*>{"harvested_total", &_out.harvested_total},
                                         {"crafted_total", &_out.crafted_total},
                                         {"mined_total", &_out.mined_total},
                                         {"smelted_total", &_out.smelted_total}}) {
            std::string refusal = _counter(key, *field);
            if (!refusal.empty()) return refusal;
        }
        // The stored flag only permits an overflow; the record's own flag is worked out anew. With
        // 31 slots in use, a save without the flag is refused and one with it loads as
        // overflowing. With 20 slots the flag comes out false whatever was stored.
        const bool overflowing = PrototypeProgress::used_slots(_out.items) > TalvaneCatalog::CAPACITY;
        if (overflowing && !overflow_allowed) return "the bag uses more than 30 slots without \"legacy_overflow\"";
        _out.legacy_overflow = overflowing;
        return {};
    }

    std::string _place() {
        const Value* position = _field("position");
        if (!position || !position->is_array() || position->size() != 2)
            return must_be("position", "an array of two finite numbers");
        const std::optional<double> x = num::finite((*position)[0]);
        const std::optional<double> y = num::finite((*position)[1]);
        if (!x || !y) return must_be("position", "an array of two finite numbers");
        // Any finite pair is taken here, even one far outside the world; _settle_position moves it
        // to a usable place at the end.
        _out.player_position = Vec2{*x, *y};

        const Value* plot = _field("plot");
        if (!plot || !plot->is_object()) return must_be("plot", "an object");
        for (std::string_view key : PLOT_KEYS)
            if (!plot->contains(key)) return fmt::format("\"plot\": \"{}\" is missing", key);
        if (!(*plot)["roofs"].is_object()) return must_be("plot.roofs", "an object");
        std::string plot_refusal;
        // The plot has to be in the record before the chests and the bed are read, as both are
        // judged against _out.plot further down.
        if (!_out.plot.apply_data(*plot, false, &plot_refusal)) return fmt::format("\"plot\": {}", plot_refusal);

        const std::optional<int64_t> level = json_whole(_data, "elevation", 0, TalvanePlot::FLOORS - 1);
        if (!level) return must_be("elevation", "a whole number from 0 to 3");
        const std::optional<int64_t> slot = json_whole(_data, "elevation_slot", -1, TalvanePlot::SLOT_COUNT - 1);
        if (!slot) return must_be("elevation_slot", "a whole number from -1 to 15");
        // Ground level and having no plot slot go together. Level 2 with slot 5 passes, as does
        // level 0 with slot -1, but level 0 with slot 5 and level 2 with slot -1 are both refused.
        // Code that changes one of the two fields has to change the other.
        if ((*level == 0) != (*slot == -1)) return "\"elevation_slot\" must be -1 exactly when \"elevation\" is 0";
        _out.player_level = *level;
        _out.player_plot_slot = *slot;

        const Value* containers = _field("containers");
        if (!containers) return missing("containers");
        const std::string chests = TalvaneStorage::state_error(_out.plot, *containers);
        if (!chests.empty()) return fmt::format("\"containers\": {}", chests);
        std::optional<ChestContainers> read = TalvaneStorage::read_data(_out.plot, *containers);
        if (!read) return "\"containers\" do not match the plot's chests";
        _out.containers = std::move(*read);
        // Uses the wider revision limit instead of the counters' cap.
        std::string refusal = _counter("storage_revision", _out.storage_revision, num::MAX_REVISION);
        if (!refusal.empty()) return refusal;

        const Value* home = _field("home");
        if (!home) return missing("home");
        const std::string bed = TalvaneHome::state_error(_out.plot, *home);
        if (!bed.empty()) return fmt::format("\"home\": {}", bed);
        // An empty object means that no home bed is set, and the record keeps its initial home.
        if (!home->empty()) {
            // Both optionals are dereferenced without a test because state_error has just accepted
            // this object. If that check were moved or loosened, these reads would lose their
            // ground.
            _out.home = TalvaneHome::record(*json_whole(*home, "level", 0, TalvanePlot::FLOORS - 1),
                                            *TalvanePlot::coordinate(*json_text(*home, "cell")));
        }
        // Stripping comes after the chests and the home are loaded, since it empties containers
        // whose chest is gone and checks the home against the plot that remains.
        _strip_older_plot();
        return {};
    }

    // An older plot loses its cell-by-cell layers, its indoor furniture and
    // whatever else the current rules refuse; what they cost comes back to
    // the bag, with the contents of every chest taken away. A home whose bed
    // went is forgotten.
    void _strip_older_plot() {
        if (!_out.plot.has_legacy()) return;
        // Changes the plot in place and returns what the removed parts cost. Everything below
        // therefore looks at the plot as it is after the strip.
        const LegacyStrip strip = _out.plot.strip_legacy();
        for (const auto& [id, count] : strip.refund) add_capped(_out.items, id, count);
        for (const std::string& chest : _out.containers.keys()) {
            const std::optional<ChestPlace> place = TalvanePlot::parse_chest_key(chest);
            const FurnitureLevel* pieces =
                place ? &_out.plot.furniture[static_cast<std::size_t>(place->level)] : nullptr;
            // A chest still standing on its level and cell keeps its contents. One whose key
            // cannot be parsed leaves pieces null and is treated as taken away.
            if (pieces && pieces->contains(TalvaneFurniture::key("chest", place->cell))) continue;
            // The contents go to the bag before the container is erased, as they are read from
            // that same container.
            for (const auto& [id, count] : _out.containers.get(chest)) add_capped(_out.items, id, count);
            _out.containers.erase(chest);
        }
        if (!TalvaneHome::state_error(_out.plot, _out.home).empty()) _out.home = Value::object();
        // Refunds can push the bag past its slots through no fault of the save. Setting the flag
        // records that, and to_data writes it out, so the next load accepts the same bag instead
        // of refusing it.
        if (PrototypeProgress::used_slots(_out.items) > TalvaneCatalog::CAPACITY) _out.legacy_overflow = true;
        _rebuilt = true;
    }

    std::string _character() {
        const Value* stored = _field("character");
        if (!stored) return missing("character");
        Value character = *stored;
        migrate_character(character, _version < PrototypeProgress::VERSION);
        // Judged after the migration, so an older look or name is measured in its converted form.
        // The changes are made to a copy, and the stored dictionary stays as it was.
        if (!TalvaneLooks::valid_character(character))
            return must_be("character", "{} or a cleaned, allowed \"name\" with a known \"look\"");
        _out.character = std::move(character);
        return {};
    }

    std::string _combat_and_commerce() {
        const Value* health = _field("health");
        // Zero is let through by its own test, so a save made at zero health stays readable.
        // apply_data keeps that zero; load_from is what turns it into a living character.
        if (!health || !(TalvaneCombat::valid_health(*health) || num::whole(*health, 0, 0)))
            return must_be("health", "a whole number from 0 to 100");
        _out.health = *num::whole(*health, 0, TalvaneCombat::MAX_HEALTH);

        for (const auto& [key, field, hi] :
             {std::tuple<std::string_view, int64_t*, int64_t>{"coins", &_out.coins, TalvaneShop::MAX_COINS},
              {"fish_casts", &_out.fish_casts, PrototypeProgress::MAX_COUNT},
              {"fished_total", &_out.fished_total, PrototypeProgress::MAX_COUNT}}) {
            std::string refusal = _counter(key, *field, hi);
            if (!refusal.empty()) return refusal;
        }
        const Value* commissions = _field("commissions");
        std::optional<OrderedMap<std::string, int64_t>> deliveries =
            commissions ? TalvaneCommission::commissions_from_value(*commissions) : std::nullopt;
        if (!deliveries) return must_be("commissions", "an object of giver ids to period numbers");
        _out.commissions = std::move(*deliveries);
        std::string refusal = _counter("commissions_total", _out.commissions_total);
        // Read only if the counter before it passed, so the first refusal is the one returned.
        if (refusal.empty()) refusal = _counter("ruins_claimed", _out.ruins_claimed, num::MAX_REVISION);
        return refusal;
    }

    std::string _features() {
        // Each block is skipped for a save older than its key, which leaves the initial value in
        // place even if such a save happens to hold that key.
        if (_version >= FARM_SINCE) {
            const Value* farm = _field("farm");
            std::optional<OrderedMap<std::string, int64_t>> read = farm ? TalvaneFarm::read_data(*farm) : std::nullopt;
            if (!read) return must_be("farm", "an object of farm sources and ranch keys to period numbers");
            _out.farm = std::move(*read);
        }
        if (_version >= JOBS_SINCE) {
            const Value* jobs = _field("jobs");
            std::optional<JobExperience> read = jobs ? TalvaneJobs::read_data(*jobs) : std::nullopt;
            if (!read) return must_be("jobs", "an object of profession ids to experience");
            _out.jobs = std::move(*read);
        }
        if (_version >= BOARD_SINCE) {
            const Value* board = _field("board");
            std::optional<Value> read = board ? TalvaneBoard::record_from_value(*board) : std::nullopt;
            if (!read) return must_be("board", "{} or a help-board record");
            _out.board = std::move(*read);
        }
        if (_version >= CRYPT_SINCE) {
            std::string refusal = _crypt_era();
            if (!refusal.empty()) return refusal;
        }
        if (_version >= SOUL_SINCE) {
            const Value* soul = _field("soul");
            if (!soul || !TalvaneSoul::valid_soul(*soul)) return must_be("soul", "a whole number from 0 to 100");
            _out.soul = *num::whole(*soul, 0, TalvaneSoul::MAX);
        }
        if (_version >= CLASS_SINCE) {
            const Value* class_id = _field("class_id");
            if (!class_id || !TalvaneSkills::valid_class(*class_id)) return must_be("class_id", "a class id");
            _out.class_id = class_id->get<std::string>();
        }
        if (_version >= BREACH_SINCE) {
            // Unlike the counters, this accepts a fraction and keeps its whole part, so 12.5 is
            // read as 12. The lower bound admits -1.
            const std::optional<int64_t> cycle = whole_part(_field("breach_claimed"), -1, num::MAX_REVISION);
            if (!cycle) return must_be("breach_claimed", "a finite number from -1 to 9000000000000");
            _out.breach_claimed = *cycle;
        }
        return {};
    }

    std::string _crypt_era() {
        const Value* imprints = _field("imprints");
        if (!imprints || !imprints->is_array() || imprints->size() > TalvaneCrypt::IMPRINTS.size())
            return must_be("imprints", "an array of at most 2 imprints");
        for (const Value& imprint : *imprints) {
            if (!is_text_in(imprint, TalvaneCrypt::IMPRINTS)) return must_be("imprints", "an array of known imprints");
            _out.imprints.push_back(imprint.get<std::string>());
        }
        const std::optional<int64_t> period = whole_part(_field("crypt_claimed"), -1, num::MAX_REVISION);
        if (!period) return must_be("crypt_claimed", "a finite number from -1 to 9000000000000");
        _out.crypt_claimed = *period;

        // Talents and discoveries may be absent even in a current save, so a null field leaves the
        // list empty. A field that is present must still be valid.
        if (const Value* talents = _field("talents")) {
            std::optional<LearnedTalents> read = TalvaneTalents::read_data(*talents);
            if (!read) return must_be("talents", "an object of class ids to learned talents");
            _out.talents = std::move(*read);
        }
        if (const Value* discovered = _field("discovered")) {
            if (!discovered->is_array() || discovered->size() > PrototypeProgress::MAX_DISCOVERED)
                return must_be("discovered", "an array of at most 16 texts");
            for (const Value& entry : *discovered) {
                // The order of the tests matters: text first, then valid UTF-8, then the length in
                // characters. One colon is required, so "a:b" passes while "ab" and "a:b:c" do
                // not.
                const bool sound = entry.is_string() && utf8::is_valid(entry.get_ref<const std::string&>()) &&
                                   utf8::length(entry.get_ref<const std::string&>()) <= MAX_DISCOVERY_LENGTH &&
                                   std::count(entry.get_ref<const std::string&>().begin(),
                                              entry.get_ref<const std::string&>().end(), ':') == 1;
                if (!sound) return must_be("discovered", "texts of at most 24 characters holding one \":\"");
                _out.discovered.push_back(entry.get<std::string>());
            }
        }
        const std::optional<bool> seeded = json_bool(_data, "island_seeded");
        if (!seeded) return must_be("island_seeded", "a boolean");
        _out.island_seeded = *seeded;
        return {};
    }

    // Moves a position of an older world layout into the current one, then
    // off any place where a character cannot stand.
    void _settle_position() {
        // A reference into the record, so the moves made through it and those made by the
        // functions that take _out act on the same position.
        Vec2& at = _out.player_position;
        if (_version < PrototypeProgress::VERSION) {
            if (_version >= CRYPT_SINCE && OLD_CRYPT.has_point(at)) {
                // Adding the difference of the origins keeps the place within the crypt: a point
                // 40 units right of the old origin ends up 40 units right of the new one.
                at += TalvaneCrypt::ORIGIN - TalvaneCrypt::OLD_ORIGIN;
            } else if (_version >= OLD_ARENA_SINCE && TalvaneBreach::OLD_ARENA.grow(OLD_ARENA_MARGIN).has_point(at)) {
                at = TalvaneHub::RESPAWN();
            } else if (_version >= ISLANDS_SINCE) {
                TalvaneIsland::migrate_ring_position(_out);
            }
        }
        // The strip may have taken away the floor a character stood on, so one who was upstairs
        // goes to the ground at the plot's centre, or to the hub if no plot is owned. A character
        // already on the ground keeps the position.
        if (_rebuilt && _out.player_level > 0) {
            _out.player_level = 0;
            _out.player_plot_slot = -1;
            at = _out.plot.slot >= 0 ? TalvanePlot::center(_out.plot.slot) : TalvaneHub::RESPAWN();
        }
        if (_version < ISLANDS_SINCE) TalvaneIsland::migrate_position(_out);
        TalvaneIsland::migrate_island_position(_out, _version);

        // Looked up only now, after every layout move, because the slot must belong to the final
        // position.
        const int slot = TalvaneIsland::slot_at(at);
        if (TalvaneIsland::is_wild(slot) && !TalvaneIsland::playable(at)) at = TalvaneIsland::dock(slot);
        if (TalvaneBreach::arena_contains(at)) at = TalvaneHub::RESPAWN();
        if (TalvaneCrypt::contains(at)) at = TalvaneCrypt::center(TalvaneCrypt::ARRIVAL());
        // Limited to characters on the ground; one on an upper floor is left alone. The plot's
        // slot and land are passed along so that playable can take the player's own ground into
        // account.
        if (_out.player_plot_slot == -1 && !TalvaneIsland::playable(at, _out.plot.slot, _out.plot.land)) {
            const Rect2& hub = TalvaneHub::BOUNDS;
            // With a hub reaching from x = 0 to 1000, a stored -300 becomes 20 and 1500 becomes
            // 980. std::clamp needs its lower bound not above the upper, so the hub must stay at
            // least 40 wide and 50 high.
            at.x = std::clamp(at.x, hub.position.x + CLAMP_SIDE, hub.end().x - CLAMP_SIDE);
            at.y = std::clamp(at.y, hub.position.y + CLAMP_TOP, hub.end().y - CLAMP_BOTTOM);
        }
    }

    const Value& _data;
    PrototypeProgress& _out;
    int64_t _version = 0;
    bool _rebuilt = false;  // an older plot was converted
};

// Starts from an empty object, so a record without any experience is stored as {} and not as null.
Value jobs_to_value(const JobExperience& jobs) {
    Value out = Value::object();
    for (const auto& [job, points] : jobs) out[job] = points;
    return out;
}

Value commissions_to_value(const OrderedMap<std::string, int64_t>& commissions) {
    Value out = Value::object();
    for (const auto& [giver, period] : commissions) out[giver] = period;
    return out;
}

}  // namespace

std::string PrototypeProgress::SAVE_PATH() {
    return files::user_path(SAVE_FILE);
}

// Writes every key of REQUIRED_KEYS and also the three optional ones. last_error and
// archived_previous describe the running session and are left out.
Value PrototypeProgress::to_data() const {
    Value out = Value::object();
    // The current version is stamped even on a record that came from an older save, so the
    // conversions made while reading are not applied a second time.
    out["version"] = VERSION;
    out["items"] = item_counts_to_value(items);
    out["legacy_overflow"] = legacy_overflow;
    out["harvested_total"] = harvested_total;
    out["crafted_total"] = crafted_total;
    out["mined_total"] = mined_total;
    out["smelted_total"] = smelted_total;
    out["position"] = Value::array({player_position.x, player_position.y});
    out["plot"] = plot.to_data();
    out["elevation"] = player_level;
    out["elevation_slot"] = player_plot_slot;
    out["containers"] = TalvaneStorage::to_data(containers);
    out["storage_revision"] = storage_revision;
    out["home"] = home;
    out["health"] = health;
    out["character"] = character;
    out["coins"] = coins;
    out["fish_casts"] = fish_casts;
    out["fished_total"] = fished_total;
    out["commissions"] = commissions_to_value(commissions);
    out["commissions_total"] = commissions_total;
    out["ruins_claimed"] = ruins_claimed;
    out["farm"] = TalvaneFarm::to_data(farm);
    out["jobs"] = jobs_to_value(jobs);
    out["board"] = board;
    out["imprints"] = imprints;
    out["crypt_claimed"] = crypt_claimed;
    out["talents"] = TalvaneTalents::to_data(talents);
    out["discovered"] = discovered;
    out["island_seeded"] = island_seeded;
    out["soul"] = soul;
    out["class_id"] = class_id;
    out["breach_claimed"] = breach_claimed;
    return out;
}

bool PrototypeProgress::apply_data(const Value& data, std::string* refusal) {
    // Everything is read into a separate record, so a refusal at any point leaves this one exactly
    // as it was.
    PrototypeProgress candidate;
    std::string why = StoredProgress(data, candidate).read();
    if (!why.empty()) {
        if (refusal) *refusal = std::move(why);
        return false;
    }
    // These two do not come from the save, and the assignment below would otherwise reset them.
    // They are carried over only once the reading has succeeded.
    candidate.last_error = std::move(last_error);
    candidate.archived_previous = archived_previous;
    *this = std::move(candidate);
    return true;
}

const std::size_t PrototypeProgress::MAX_SAVE_BYTES = save_limits::MAX_BYTES;

int PrototypeProgress::save_to(const std::string& path) const {
    // The first save of a new player may come before the data folder exists.
    if (path == SAVE_PATH() && !files::is_dir(files::user_data_dir())) {
        // Only the default path gets its folder made here. A failure is returned at once, before
        // the record is turned into text.
        if (const int made = files::make_dirs(files::user_data_dir()); made != 0) return made;
    }
    // A record's text is never empty: an empty one means the serialiser gave
    // up (out of memory), and writing it would replace the save with nothing.
    const std::string text = dump_json(to_data());
    if (text.empty()) return ENOMEM;
    return files::write_atomic(path, text);
}

SaveFileReading PrototypeProgress::read_save_file(const std::string& path) {
    SaveFileReading reading;
    int error = 0;
    const std::optional<std::string> text = files::read_file(path, MAX_SAVE_BYTES, &error);
    if (!text) {
        // Only a file that does not exist counts as missing. Any other failure, such as denied
        // access or too large a file, is a refusal with a reason, so a caller can tell a new
        // player from an unreadable save.
        reading.kind = error == ENOENT ? SaveFileReading::Kind::missing : SaveFileReading::Kind::refused;
        reading.error = error == EFBIG ? fmt::format("larger than {} bytes", MAX_SAVE_BYTES) : files::error_text(error);
        return reading;
    }
    std::optional<Value> parsed = parse_json(*text, save_limits::JSON);
    if (!parsed) {
        reading.kind = SaveFileReading::Kind::refused;
        reading.error = "not a JSON document (broken text, or a number beyond any real)";
        return reading;
    }
    // A document without a usable version counts as readable, not as older. load_from therefore
    // leaves the file where it is and lets apply_data refuse it, instead of archiving it.
    const std::optional<int64_t> version = json_whole(*parsed, "version", 0, num::MAX_INTEGER);
    reading.kind = version && *version < EPOCH ? SaveFileReading::Kind::older : SaveFileReading::Kind::readable;
    reading.data = std::move(*parsed);
    return reading;
}

bool PrototypeProgress::load_from(const std::string& path) {
    const SaveFileReading reading = read_save_file(path);
    switch (reading.kind) {
        case SaveFileReading::Kind::missing:
        case SaveFileReading::Kind::refused:
            return false;
        case SaveFileReading::Kind::older: {
            const std::string archive = path + std::string(ARCHIVE);
            // Only an earlier copy is ever deleted; the old save itself moves.
            if (files::exists(archive)) files::remove_file(archive);
            // If the move fails, the result is false and the flag stays unset. When it works, the
            // result is true although nothing was loaded: the record keeps its present values and
            // archived_previous tells the caller why.
            if (files::rename(path, archive) != 0) return false;
            archived_previous = true;
            return true;
        }
        case SaveFileReading::Kind::readable:
            break;
    }
    if (!apply_data(reading.data)) return false;
    // A character saved at zero health comes back with full health at the hub. Level and slot are
    // reset as a pair, since _place refuses a save in which only one of them says ground.
    if (health <= 0) {
        health = TalvaneCombat::MAX_HEALTH;
        player_level = 0;
        player_plot_slot = -1;
        player_position = TalvaneHub::RESPAWN();
    }
    return true;
}
