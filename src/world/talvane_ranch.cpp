/*
 * Works out what a producer on a player's island needs and carries it out, remembering past visits
 * as cycle numbers in state.farm. The clock divided by the kind's cycle length gives the current
 * number, and a record counts only while it equals that number, so nothing is reset when a cycle
 * turns. A source id yields a furniture key, the key a kind, and the kind the table row that
 * prompt and act both read. Both test existence first, then feeding, then collecting; act changes
 * the inventory before it writes the record. Seeding runs once per state.
 */
#include "world/talvane_ranch.h"

#include <optional>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "commerce/item_names.h"
#include "commerce/talvane_commission.h"
#include "engine/core/det.h"
#include "engine/core/log.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_plot.h"
#include "housing/talvane_storage.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_jobs.h"
#include "world/talvane_maps.h"

namespace {

constexpr double CELL = 16.0;

RanchAnimal producer(const char* label, int64_t feed, const char* product, int64_t amount, const char* verb,
                     int64_t cycle, const char* job, int64_t xp, const char* spent = "") {
    return {label, feed, product, amount, verb, cycle, job, xp, spent};
}

bool has_plot(const PrototypeProgress& state) {
    return state.plot.slot >= 0 && state.plot.slot < TalvanePlot::SLOT_COUNT;
}

const FurnitureLevel& ground(const PrototypeProgress& state) {
    return state.plot.furniture[0];
}

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The producer of a kind; null for a kind that is none.
const RanchAnimal* animal_of(std::string_view kind) {
    return TalvaneRanch::ANIMALS().find(kind);
}

// The result is used as a divisor, so a kind that is no producer, or a row with cycle 0, falls
// back to the common period instead of giving 0.
int64_t cycle_length(std::string_view kind) {
    const RanchAnimal* animal = animal_of(kind);
    return animal && animal->cycle > 0 ? animal->cycle : TalvaneCommission::PERIOD;
}

// Swaps the prefix and keeps the furniture key, so one piece owns two separate records: "pet:" for
// collecting and "fed:" for feeding.
std::string fed_key(std::string_view source) {
    return std::string(TalvaneRanch::FED_PREFIX) + TalvaneRanch::furniture_key(source);
}

// French takes the plural from 2 on, so 0 and 1 both stay without an "s".
std::string plural(int64_t count) {
    return count > 1 ? "s" : "";
}

// The labels are plain lower-case words.
std::string capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// Whether the farm record under `key` holds exactly `number`.
bool recorded(const PrototypeProgress& state, std::string_view key, int64_t number) {
    // Equality, not "at least": a number from an earlier cycle simply stops matching, which is how
    // a record expires.
    const int64_t* value = state.farm.find(key);
    return value && *value == number;
}

}  // namespace

const OrderedMap<std::string, RanchAnimal>& TalvaneRanch::ANIMALS() {
    // A feed of 0 skips the feeding step altogether. The spent text is given for the tree and the
    // rock only; prompt words the other kinds itself.
    static const OrderedMap<std::string, RanchAnimal> table{
        {"chicken", producer("poule", 1, "egg", 2, "Ramasser les œufs", TalvaneCommission::PERIOD, "breeder",
                             TalvaneJobs::grant(TalvaneJobs::FARM_XP, "eggs"))},
        {"cow", producer("vache", 2, "milk", 1, "Traire la vache", TalvaneCommission::PERIOD, "breeder",
                         TalvaneJobs::grant(TalvaneJobs::FARM_XP, "cow"))},
        {"beehive", producer("ruche", 0, "honey", 1, "Récolter le miel", TalvaneCommission::PERIOD, "breeder",
                             TalvaneJobs::grant(TalvaneJobs::FARM_XP, "hive"))},
        {"tree", producer("arbre", 0, "wood", 3, "Couper du bois", 300, "lumberjack", 5, "Souche")},
        {"ore_rock", producer("rocher", 0, "iron_ore", 3, "Miner du fer", 480, "smith", 5, "Rocher épuisé")},
    };
    return table;
}

const std::vector<std::pair<std::string, Vec2i>>& TalvaneRanch::STARTER() {
    return TalvaneMaps::island().starter;
}

std::string TalvaneRanch::source_for(std::string_view key) {
    return std::string(SOURCE_PREFIX) + std::string(key);
}

std::string TalvaneRanch::furniture_key(std::string_view source) {
    // The prefix test has to come first, since substr throws when the start lies past the end of a
    // shorter id.
    return is_source(source) ? std::string(source.substr(SOURCE_PREFIX.size())) : std::string();
}

std::string TalvaneRanch::kind_of(std::string_view source) {
    const std::string key = furniture_key(source);
    // Without a colon, find gives npos and the whole key is returned as the kind.
    return key.substr(0, key.find(':'));
}

bool TalvaneRanch::is_source(std::string_view id) {
    return starts_with(id, SOURCE_PREFIX);
}

bool TalvaneRanch::exists(const PrototypeProgress& state, std::string_view source) {
    const std::string key = furniture_key(source);
    const std::optional<FurnitureKey> parts = TalvaneFurniture::split_key(key);
    // The parsed key must be tested before its kind is read. Only the ground floor is searched, so
    // a piece on another floor does not count.
    return parts && animal_of(parts->kind) && has_plot(state) && ground(state).contains(key);
}

Vec2 TalvaneRanch::point(const PrototypeProgress& state, std::string_view source) {
    if (!exists(state, source)) return Vec2::no_point();
    const std::string key = furniture_key(source);
    const FurnitureKey parts = *TalvaneFurniture::split_key(key);
    const int rotation = ground(state).find(key)->rotation;
    // The stored rotation goes into the size, so the centre fits the piece as it stands. An anchor
    // of (3, 2) with a 2 by 1 footprint gives (48, 32) + (16, 8) = (64, 40) from the plot's
    // origin.
    const Vec2 footprint = TalvaneFurniture::size_of(parts.kind, rotation).to_vec2() * CELL;
    return TalvanePlot::origin(state.plot.slot) + parts.anchor.to_vec2() * CELL + footprint / 2.0;
}

int64_t TalvaneRanch::cycle(std::string_view kind, int64_t now) {
    // With the tree's 300 s, any time from 900 to 1199 is cycle 3.
    return det::floor_div(now, cycle_length(kind));
}

int64_t TalvaneRanch::minutes_left(std::string_view kind, int64_t now) {
    const int64_t length = cycle_length(kind);
    // Adding 59 before dividing rounds up. For a tree at 1000 the remainder is 100, so 200 s are
    // left and 259 / 60 gives 4. The result is at least 1, even in the last second.
    return (length - det::pos_mod(now, length) + 59) / 60;
}

bool TalvaneRanch::fed(const PrototypeProgress& state, std::string_view source, int64_t now) {
    const std::string kind = kind_of(source);
    const RanchAnimal* animal = animal_of(kind);
    // Kinds that eat nothing count as fed, which lets act go straight to collecting.
    if (animal == nullptr || animal->feed <= 0) return true;
    return recorded(state, fed_key(source), cycle(kind, now));
}

bool TalvaneRanch::collected(const PrototypeProgress& state, std::string_view source, int64_t now) {
    return recorded(state, source, cycle(kind_of(source), now));
}

std::string TalvaneRanch::prompt(const PrototypeProgress& state, std::string_view source, int64_t now) {
    if (!exists(state, source)) return "Animal disparu";
    const std::string kind = kind_of(source);
    const RanchAnimal& animal = *animal_of(kind);
    // Same order of tests as in act, so the text names the step that act would try next.
    if (!fed(state, source, now)) {
        return fmt::sprintf("Nourrir la %s (%d grain%s)", animal.label, animal.feed, plural(animal.feed));
    }
    if (collected(state, source, now)) {
        const int64_t minutes = minutes_left(kind, now);
        if (!animal.spent.empty()) return fmt::sprintf("%s (%d min)", animal.spent, minutes);
        if (animal.feed > 0) return fmt::sprintf("%s repue (%d min)", capitalised(animal.label), minutes);
        // By the table only the beehive gets here: it eats nothing and has no spent text.
        return fmt::sprintf("Ruche vide (%d min)", minutes);
    }
    return animal.verb;
}

RuleResult TalvaneRanch::act(PrototypeProgress& state, std::string_view source, int64_t now) {
    if (!exists(state, source)) return {false, "Cet animal n'est plus là."};
    const std::string kind = kind_of(source);
    const RanchAnimal& animal = *animal_of(kind);
    const int64_t current = cycle(kind, now);

    // Feeding and collecting take two calls: this branch always returns, and the product waits for
    // the next one.
    if (!fed(state, source, now)) {
        if (state.quantity(FEED) < animal.feed) {
            return {false, fmt::sprintf("Il faut %d grain%s pour nourrir la %s : Liora en vend au marché.", animal.feed,
                                        plural(animal.feed), animal.label)};
        }
        // Grain is paid before the record is written, so a refused payment leaves the animal unfed
        // and earns no experience.
        if (!state.transact(ItemCounts{{FEED, animal.feed}}, ItemCounts{})) return {false, state.last_error};
        state.farm.set(fed_key(source), current);
        // Feeding a cow takes 2 grains and so brings 12 experience, credited here to the
        // veterinarian and not to the animal's own job.
        TalvaneJobs::add(state, "veterinarian", FEED_XP * animal.feed);
        // The record just written survives, because exists has already found its piece on the
        // ground floor.
        prune(state);
        return {true, fmt::sprintf("La %s a mangé de bon appétit. Revenez la voir pour %s.", animal.label,
                                   animal.product == "egg" ? "les œufs" : "le lait")};
    }

    if (collected(state, source, now)) {
        return {false, fmt::sprintf("Déjà récolté. Revenez dans %d min.", minutes_left(kind, now))};
    }

    int64_t amount = animal.amount;
    // The two bonuses cannot add up, since a tree takes no feed: a tree goes from 3 to 4, a
    // chicken from 2 to 3 and a cow from 1 to 2.
    if (kind == "tree" && TalvaneJobs::has_perk(state, "lumberjack", 4)) ++amount;
    if (animal.feed > 0 && TalvaneJobs::has_perk(state, "veterinarian", 3)) ++amount;
    const ItemCounts gain{{animal.product, amount}};
    // Tests the gain before anything is written, so a refusal leaves the product to be collected
    // later in the same cycle.
    if (!state.transaction_error(ItemCounts{}, gain).empty()) return {false, "Votre sac est plein."};
    state.transact(ItemCounts{}, gain);
    state.farm.set(std::string(source), current);
    TalvaneJobs::add(state, animal.job, animal.xp);
    prune(state);
    return {true, fmt::sprintf("+%d %s", amount, item_names::display(animal.product))};
}

void TalvaneRanch::prune(PrototypeProgress& state) {
    // Keys are gathered first and erased afterwards, so the map is not changed while it is being
    // walked.
    std::vector<std::string> stale;
    for (const auto& [key, number] : state.farm) {
        if (!starts_with(key, SOURCE_PREFIX) && !starts_with(key, FED_PREFIX)) continue;
        // Both prefixes are four characters long, so one length cuts either of them. A prefix of
        // another length would make every lookup of its records fail and get them erased.
        if (!has_plot(state) || !ground(state).contains(std::string_view(key).substr(SOURCE_PREFIX.size()))) {
            stale.push_back(key);
        }
    }
    for (const std::string& key : stale) state.farm.erase(key);
}

bool TalvaneRanch::valid_key(std::string_view key) {
    if (!starts_with(key, SOURCE_PREFIX) && !starts_with(key, FED_PREFIX)) return false;
    // This cut also relies on the two prefixes having the same length.
    const std::string_view rest = key.substr(SOURCE_PREFIX.size());
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view kind = rest.substr(0, colon);
    const std::string_view cell = rest.substr(colon + 1);
    // Exactly one colon may follow the prefix; a second one would leave it unclear where the cell
    // begins.
    if (cell.find(':') != std::string_view::npos) return false;
    return animal_of(kind) != nullptr && TalvanePlot::_valid_furniture_cell_key(cell, 0);
}

bool TalvaneRanch::seed_island(PrototypeProgress& state) {
    if (state.island_seeded || !has_plot(state)) return false;
    // Set before the loop and kept even if pieces are skipped, so a starter piece the player
    // removes later does not come back.
    state.island_seeded = true;
    FurnitureLevel& pieces = state.plot.furniture[0];
    for (const auto& [kind, cell] : STARTER()) {
        if (!TalvaneFurniture::ITEMS().contains(kind)) {
            logging::warning(fmt::format("island ranch: the starter piece \"{}\" is no furniture kind; skipped", kind));
            continue;
        }
        const std::string key = TalvaneFurniture::key(kind, cell);
        // A piece already standing under this key keeps its rotation and is not validated again.
        if (pieces.contains(key)) continue;
        // The piece goes in on trial and the whole plot is validated with it, then it is taken out
        // again on an error. Each piece is judged together with those before it, so the order of
        // STARTER decides which of two conflicting pieces stays.
        pieces.set(key, FurniturePiece{kind, 0});
        if (!state.plot.validation_error().empty()) {
            pieces.erase(key);
            continue;
        }
        // A chest always owns its (possibly empty) contents, as when one is
        // built; without them the stored record would be refused on loading.
        if (kind == "chest") {
            const std::string chest = TalvaneStorage::key(0, cell);
            // Contents already stored under the chest's key are kept, not emptied.
            if (!state.containers.contains(chest)) state.containers.set(chest, {});
        }
    }
    return true;
}
