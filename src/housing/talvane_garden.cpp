/*
 * Sows and harvests garden cells, works out growth from timestamps, and converts the garden to and
 * from stored values. elapsed() feeds stage() and percent(), and ripe(), prompt() and frame()
 * build on those two. Except in now(), time arrives as a parameter, so passing one reading to
 * several calls gives a picture, a text and a harvest that agree. apply() is the one function here
 * that changes player state: it settles refusals first, then moves the items, edits the planting
 * and advances the revision.
 */
#include "housing/talvane_garden.h"

#include <algorithm>
#include <limits>

#include <fmt/printf.h>

#include "data/talvane_catalog.h"
#include "engine/core/clock.h"
#include "engine/core/utf8.h"
#include "housing/talvane_plot.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_jobs.h"

namespace {

constexpr const char* NO_PLOT = "Aucune parcelle attribuée.";
constexpr const char* NOT_A_GARDEN_CELL = "Choisissez une case du potager.";
constexpr const char* NO_SEEDS =
    "Il vous faut des graines : les arbres donnent des graines de carotte, la marchande en vend d'autres.";
constexpr const char* UNKNOWN_CROP = "Culture inconnue.";
constexpr const char* MISSING_SEED = "Vous n'avez pas de %s.";
constexpr const char* SOWN = "%s semées. Récolte dans %d minutes.";
// Appended to the growing prompt, hence the leading separator: "Carottes : 55 % : pas encore
// mûres."
constexpr const char* NOT_RIPE = " : pas encore mûres.";
constexpr const char* PRIVATE = "Potager privé";
constexpr const char* SOW_HERE = "Semer au potager";
constexpr const char* HARVEST = "Récolter les %s";
constexpr const char* GROWING = "%s : %d %%";
constexpr const char* MENU_LINE = "Semer : %s (%d min)";

// Crops not listed in the farmer's table still teach something.
constexpr int64_t DEFAULT_CROP_XP = 5;
constexpr int FARMER_PERK_LEVEL = 3;

// Seed and produce ids both derive from `id`, so "carrot" gives "carrot_seeds" and "carrot"; the
// item ids must keep this pattern. All crops share one sheet and one set of frame columns and
// differ by `row`.
GardenCrop make_crop(std::string label, std::string_view id, int64_t grow, int64_t yield, int64_t seed_back,
                     int row) {
    GardenCrop crop;
    crop.label = std::move(label);
    crop.seed = std::string(id) + "_seeds";
    crop.produce = std::string(id);
    crop.grow = grow;
    crop.yield = yield;
    crop.seed_back = seed_back;
    crop.row = row;
    crop.sheet = std::string(TalvaneGarden::SHEET);
    crop.frames = TalvaneGarden::FRAMES;
    return crop;
}

std::string lower_item_name(std::string_view id) {
    const TalvaneItem* item = TalvaneCatalog::item(id);
    // An item that is unknown or has no display name falls back to its id, so a message never has
    // a blank in place of the name.
    return utf8::to_lower(item && !item->display_name.empty() ? item->display_name : std::string(id));
}

// Seconds since sowing, 0 for a planted time in the future, without
// overflowing whatever the two times are.
int64_t elapsed(const GardenPlanting& entry, int64_t time) {
    if (time <= entry.planted) return 0;
    // The sign test must come first, as it keeps the sum on its right from overflowing. With
    // planted -1 and time at the maximum, the true difference is one too large, so the maximum is
    // returned.
    if (entry.planted < 0 && time > std::numeric_limits<int64_t>::max() + entry.planted)
        return std::numeric_limits<int64_t>::max();
    return time - entry.planted;
}

}  // namespace

Value GardenResult::to_value() const {
    Value out = Value::object();
    out["error"] = error;
    if (error.empty()) out["message"] = message;
    return out;
}

// Adding a crop takes an entry here and one in ORDER: available() walks ORDER, so a crop missing
// there can be sown by name but is not offered.
const OrderedMap<std::string, GardenCrop>& TalvaneGarden::CROPS() {
    static const OrderedMap<std::string, GardenCrop> crops{
        {"carrot", make_crop("Carottes", "carrot", 180, 2, 1, 0)},
        {"potato", make_crop("Pommes de terre", "potato", 240, 3, 0, 16)},
        {"strawberry", make_crop("Fraises", "strawberry", 360, 2, 0, 80)},
        {"wheat", make_crop("Blé", "wheat", 150, 3, 0, 64)},
        {"cabbage", make_crop("Choux", "cabbage", 240, 2, 0, 48)},
        {"pumpkin", make_crop("Citrouilles", "pumpkin", 420, 2, 0, 32)},
    };
    return crops;
}

const GardenCrop* TalvaneGarden::crop(std::string_view id) {
    return CROPS().find(id);
}

int64_t TalvaneGarden::now() {
    return Clock::current().unix_seconds();
}

int TalvaneGarden::stage(const GardenPlanting& entry, int64_t time) {
    const GardenCrop* grown = crop(entry.crop);
    // An unknown crop stays at stage 0 and so never becomes ripe. The test on `grow` also guards
    // the division below.
    if (!grown || grown->grow <= 0) return 0;
    const int64_t e = elapsed(entry, time);
    // Handled before the multiplication, which then works on a value below `grow` and cannot
    // overflow even when elapsed() returned its maximum.
    if (e >= grown->grow) return STAGES;
    // Whole arithmetic: each quarter of the growing time is one stage.
    return static_cast<int>(e * STAGES / grown->grow);
}

bool TalvaneGarden::ripe(const GardenPlanting& entry, int64_t time) {
    return stage(entry, time) == STAGES;
}

int TalvaneGarden::percent(const GardenPlanting& entry, int64_t time) {
    const GardenCrop* grown = crop(entry.crop);
    if (!grown || grown->grow <= 0) return 0;
    const int64_t e = elapsed(entry, time);
    // A ripe entry also gives 99, so 100 is never reported; ripe() is the test for readiness, not
    // this number.
    if (e >= grown->grow) return 99;
    return static_cast<int>(std::min<int64_t>(e * 100 / grown->grow, 99));
}

std::string TalvaneGarden::prompt(const GardenPlanting* entry, int64_t time, bool owner) {
    // Ownership is settled first, so other players do not learn whether the cell is sown or with
    // what.
    if (!owner) return PRIVATE;
    if (!entry) return SOW_HERE;
    const GardenCrop* grown = crop(entry->crop);
    // A crop that is not in the table is shown by its raw id.
    const std::string label = grown ? grown->label : entry->crop;
    if (ripe(*entry, time)) return fmt::sprintf(HARVEST, utf8::to_lower(label));
    return fmt::sprintf(GROWING, label, percent(*entry, time));
}

std::string TalvaneGarden::prompt(const Value& entry, int64_t time, bool owner) {
    const std::optional<GardenPlanting> planting = read_entry(entry);
    return prompt(planting ? &*planting : nullptr, time, owner);
}

std::vector<std::string> TalvaneGarden::available(const PrototypeProgress& state) {
    std::vector<std::string> out;
    for (std::string_view id : ORDER) {
        const GardenCrop* grown = crop(id);
        if (grown && state.quantity(grown->seed) >= 1) out.emplace_back(id);
    }
    return out;
}

std::string TalvaneGarden::menu_label(std::string_view crop_id) {
    const GardenCrop* grown = crop(crop_id);
    if (!grown) return {};
    // Whole minutes, rounded down: wheat's 150 seconds appear as 2.
    return fmt::sprintf(MENU_LINE, grown->label, grown->grow / 60);
}

// The limit counts code points, not bytes. The "?" is then refused by apply() as an unknown crop,
// whereas an empty name passes through and asks apply() to choose.
std::string TalvaneGarden::received_crop(std::string_view name) {
    return utf8::length(name) > MAX_CROP_NAME ? "?" : std::string(name);
}

Rect2i TalvaneGarden::frame(const GardenPlanting& entry, int64_t time) {
    const GardenCrop* grown = crop(entry.crop);
    const std::array<int, 5>& frames = grown ? grown->frames : FRAMES;
    const int row = grown ? grown->row : 0;
    // stage() returns 0 to 4, matching the five frame columns, so the index stays in bounds. A
    // potato at 130 of its 240 seconds is at stage 2, which gives x 32 on row 16.
    const int x = frames[static_cast<std::size_t>(stage(entry, time))];
    return {Vec2i{x, row}, Vec2i{FRAME_SIZE, FRAME_SIZE}};
}

// The cell's content decides the action: an empty cell is sown, a planted one harvested. `crop_id`
// matters for sowing alone and is ignored at harvest.
GardenResult TalvaneGarden::apply(PrototypeProgress& state, Vec2i cell, int64_t time,
                                  std::string_view crop_id) {
    TalvanePlot& plot = state.plot;
    if (plot.slot < 0) return {NO_PLOT, {}};
    if (!TalvanePlot::valid_garden_cell(cell)) return {NOT_A_GARDEN_CELL, {}};
    const std::string cell_key = TalvanePlot::key(cell);

    const GardenPlanting* sown = plot.garden.find(cell_key);
    if (!sown) {
        std::string chosen(crop_id);
        if (chosen.empty()) {
            const std::vector<std::string> choices = available(state);
            if (choices.empty()) return {NO_SEEDS, {}};
            // available() follows ORDER, so carrots are taken first whenever the bag holds their
            // seeds.
            chosen = choices.front();
        }
        const GardenCrop* grown = crop(chosen);
        if (!grown) return {UNKNOWN_CROP, {}};
        if (state.quantity(grown->seed) < 1)
            return {fmt::sprintf(MISSING_SEED, lower_item_name(grown->seed)), {}};
        // Judged before anything moves, so a refusal leaves even last_error as it was.
        const ItemCounts seed{{grown->seed, 1}};
        std::string refusal = state.transaction_error(seed, {});
        if (!refusal.empty()) return {std::move(refusal), {}};
        state.transact(seed, {});
        // The crop's id and the sowing time are all that is kept; later changes to `grow` in the
        // table therefore affect plantings already in the ground.
        plot.garden.set(cell_key, GardenPlanting{chosen, time});
        plot.advance_revision();
        return {{}, fmt::sprintf(SOWN, grown->label, grown->grow / 60)};
    }

    if (!ripe(*sown, time)) return {prompt(sown, time, true) + NOT_RIPE, {}};
    // Ripe means the crop is known.
    const GardenCrop& grown = *crop(sown->crop);
    // The perk is read before this harvest's experience is added, so a level reached by this
    // harvest counts from the next one.
    const int64_t harvest = grown.yield + (TalvaneJobs::has_perk(state, "farmer", FARMER_PERK_LEVEL) ? 1 : 0);
    ItemCounts gain{{grown.produce, harvest}};
    // Added to what is already in the list rather than set outright, so produce would not be lost
    // if a crop were its own seed. Carrots with the perk give 3 carrots and 1 seed.
    if (grown.seed_back > 0) gain.set(grown.seed, gain.get(grown.seed, 0) + grown.seed_back);
    std::string refusal = state.transaction_error({}, gain);
    // A refused gain leaves the crop in place, still ripe, to be harvested later.
    if (!refusal.empty()) return {std::move(refusal), {}};
    state.transact({}, gain);
    plot.garden.erase(cell_key);
    plot.advance_revision();
    TalvaneJobs::add(state, "farmer",
                     TalvaneJobs::grant(TalvaneJobs::CROP_XP, grown.produce, DEFAULT_CROP_XP));

    std::string message = fmt::sprintf("+%d %s", harvest, lower_item_name(grown.produce));
    if (grown.seed_back > 0) message += fmt::sprintf(", +%d graine", grown.seed_back);
    return {{}, message + "."};
}

std::optional<GardenPlanting> TalvaneGarden::read_entry(const Value& value) {
    const std::optional<std::string> crop_id = json_text(value, "crop");
    if (!crop_id || !crop(*crop_id)) return std::nullopt;
    const Value* planted = json_field(value, "planted");
    if (!planted) return std::nullopt;
    // Negative times are refused on reading, so a loaded planting starts at 0 or later.
    const std::optional<int64_t> time = num::whole(*planted, 0, num::MAX_REVISION);
    if (!time) return std::nullopt;
    return GardenPlanting{*crop_id, *time};
}

Value TalvaneGarden::entry_to_value(const GardenPlanting& entry) {
    Value out = Value::object();
    out["crop"] = entry.crop;
    out["planted"] = entry.planted;
    return out;
}

std::optional<OrderedMap<std::string, GardenPlanting>> TalvaneGarden::read_data(const Value& value) {
    if (!value.is_object() || value.size() > MAX_ENTRIES) return std::nullopt;
    OrderedMap<std::string, GardenPlanting> garden;
    for (const auto& [key, entry] : value.items()) {
        // A key must be a canonical cell key, so one cell cannot appear twice under different
        // spellings. One bad key or entry rejects the whole garden instead of dropping that
        // planting silently.
        const std::optional<Vec2i> cell = TalvanePlot::coordinate(key);
        if (!cell || !TalvanePlot::valid_garden_cell(*cell)) return std::nullopt;
        std::optional<GardenPlanting> planting = read_entry(entry);
        if (!planting) return std::nullopt;
        garden.set(key, std::move(*planting));
    }
    return garden;
}

Value TalvaneGarden::to_data(const OrderedMap<std::string, GardenPlanting>& garden) {
    Value out = Value::object();
    for (const auto& [key, entry] : garden) out[key] = entry_to_value(entry);
    return out;
}
