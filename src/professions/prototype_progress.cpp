/*
 * Judges and applies changes to a player's bag, and builds gathering and crafting on them. A
 * change is a pair of item counts, one taken and one given; transaction_error returns a refusal
 * text or an empty string, and transact applies the change only on the empty one. Gathering and
 * crafting go through transact first and add experience and counters only after it succeeds, so a
 * refused change leaves only last_error altered. Slots are never stored: they are worked out from
 * the counts and the catalog's stack sizes.
 */
#include "professions/prototype_progress.h"

#include <algorithm>
#include <optional>

#include <fmt/printf.h>

#include "data/talvane_catalog.h"
#include "engine/core/utf8.h"

namespace {

constexpr const char* INVALID_AMOUNT = "Quantité ou objet invalide.";
// The arguments go in this order: shortage, item name, amount needed, amount held. Needing 5 with
// 2 in the bag reports 3 missing, 5 required, 2 held.
constexpr const char* MISSING = "Il manque %d %s : %d requis, %d dans le sac.";
constexpr const char* STORAGE_LIMIT = "Limite de stockage atteinte.";
constexpr const char* BAG_FULL = "Sac plein : transformez des ressources pour libérer de la place.";
constexpr const char* UNKNOWN_RESOURCE = "Ressource inconnue.";
constexpr const char* UNKNOWN_RECIPE = "Recette inconnue.";
constexpr const char* BATCH_RANGE = "Choisissez entre 1 et %d fabrications.";
constexpr const char* WRONG_STATION = "Cette recette nécessite : %s.";

// The result is always positive, which used_slots and stacks rely on: one divides by it, the other
// subtracts piles of up to that size until nothing is left. An unknown id gets the default as
// well.
int64_t stack_size(std::string_view item_id) {
    const TalvaneItem* item = TalvaneCatalog::item(item_id);
    // A broken record keeps its stack at the default; guard against a zero
    // that would divide by nothing.
    return item && item->max_stack > 0 ? item->max_stack : TalvaneItem::DEFAULT_MAX_STACK;
}

std::string lower_name(std::string_view item_id) {
    const TalvaneItem* item = TalvaneCatalog::item(item_id);
    return utf8::to_lower(item ? item->display_name : std::string(item_id));
}

void add_capped(int64_t& counter, int64_t amount) {
    // The sum is clamped rather than refused: 999,999 plus 3 stays at 1,000,000.
    counter = std::min(counter + amount, PrototypeProgress::MAX_COUNT);
}

// Removals and additions of a craft of `batches`.
struct CraftChange {
    ItemCounts removals;
    ItemCounts additions;
};

// The amounts are plain products, so two batches of a recipe needing 3 of an item remove 6.
// Callers check the range of batches first, which keeps the products small.
CraftChange craft_change(const TalvaneRecipe& recipe, int64_t batches) {
    CraftChange change;
    for (const auto& [id, amount] : recipe.ingredients) change.removals.set(id, amount * batches);
    change.additions.set(recipe.output_item, recipe.output_amount * batches);
    return change;
}

}  // namespace

bool PrototypeProgress::_valid_integer(const Value& value) {
    return num::valid_integer(value);
}

bool PrototypeProgress::_valid_revision(const Value& value) {
    return num::valid_revision(value);
}

int64_t PrototypeProgress::quantity(std::string_view item_id) const {
    return items.get(item_id, 0);
}

int64_t PrototypeProgress::used_slots(const ItemCounts& contents) {
    int64_t slots = 0;
    for (const auto& [id, count] : contents) {
        if (count <= 0) continue;
        const int64_t stack = stack_size(id);
        // Adding stack - 1 rounds the division up: with stacks of 20, 25 items give (25 + 19) / 20
        // = 2 slots, and 20 give 1.
        slots += (count + stack - 1) / stack;
    }
    return slots;
}

int64_t PrototypeProgress::used_slots() const {
    return used_slots(items);
}

std::vector<BagSlot> PrototypeProgress::stacks() const {
    std::vector<BagSlot> slots;
    const auto capacity = static_cast<std::size_t>(TalvaneCatalog::CAPACITY);
    // Walking the catalog rather than the bag fixes the order, and leaves out an id the catalog
    // does not list even though used_slots counts it. With stacks of 20, 45 items become piles of
    // 20, 20 and 5.
    for (std::string_view id : TalvaneCatalog::ITEM_IDS) {
        int64_t left = quantity(id);
        const int64_t stack = stack_size(id);
        while (left > 0) {
            if (slots.size() == capacity) return slots;
            const int64_t pile = std::min(left, stack);
            slots.push_back({std::string(id), pile});
            left -= pile;
        }
    }
    return slots;
}

std::string PrototypeProgress::transaction_error(const ItemCounts& removals, const ItemCounts& additions) const {
    if (removals.empty() && additions.empty()) return {};

    // Every entry is judged before any count is compared, so a bad entry
    // anywhere wins over a shortage elsewhere.
    const auto valid_entry = [](const ItemCounts::Entry& e) {
        return TalvaneCatalog::is_item(e.first) && e.second >= 1 && e.second <= MAX_COUNT;
    };
    if (!std::all_of(removals.begin(), removals.end(), valid_entry) ||
        !std::all_of(additions.begin(), additions.end(), valid_entry))
        return INVALID_AMOUNT;

    for (const auto& [id, asked] : removals) {
        const int64_t held = quantity(id);
        if (held < asked) return fmt::sprintf(MISSING, asked - held, lower_name(id), asked, held);
    }
    for (const auto& [id, given] : additions) {
        // What is taken of the same item counts first: a bag holding 1,000,000 may give up 5 and
        // receive 5 in one change.
        const int64_t after_removal = quantity(id) - removals.get(id, 0);
        if (after_removal + given > MAX_COUNT) return STORAGE_LIMIT;
    }

    // Slots are counted on the resulting bag, so the room freed by the removals is available to
    // the additions. The shortage check above must already have passed, since _bag_after would
    // quietly erase a negative count.
    const int64_t slots_after = used_slots(_bag_after(removals, additions));
    // For an overflowing bag, an equal slot count passes too, so a change that frees no slot is
    // accepted as long as it takes something and needs no more slots than now.
    if (slots_after > TalvaneCatalog::CAPACITY) {
        // An overflowing bag from older data may still shrink.
        const bool shrinking_overflow = legacy_overflow && !removals.empty() && slots_after <= used_slots();
        if (!shrinking_overflow) return BAG_FULL;
    }
    return {};
}

ItemCounts PrototypeProgress::_bag_after(const ItemCounts& removals, const ItemCounts& additions) const {
    ItemCounts after = items;
    for (const auto& [id, asked] : removals) after.set(id, after.get(id, 0) - asked);
    for (const auto& [id, given] : additions) after.set(id, after.get(id, 0) + given);
    // Empty entries go only after both passes, so an item taken down to zero and given back keeps
    // its entry. The loop runs over the keys because erasing while iterating over the map itself
    // could upset the iteration.
    for (const std::string& id : after.keys())
        if (after.get(id, 0) <= 0) after.erase(id);
    return after;
}

bool PrototypeProgress::transact(const ItemCounts& removals, const ItemCounts& additions) {
    last_error = transaction_error(removals, additions);
    if (!last_error.empty()) return false;
    if (removals.empty() && additions.empty()) return true;
    items = _bag_after(removals, additions);
    // This reads the new bag, so it must follow the assignment. The flag can only be cleared here,
    // never set: once the bag fits, the allowance for overflowing bags is gone.
    legacy_overflow = legacy_overflow && used_slots() > TalvaneCatalog::CAPACITY;
    return true;
}

std::string PrototypeProgress::_transaction_error_of(const Value& removals, const Value& additions) const {
    const std::optional<ItemCounts> take = item_counts_from_value(removals);
    const std::optional<ItemCounts> give = item_counts_from_value(additions);
    if (!take || !give) return INVALID_AMOUNT;
    return transaction_error(*take, *give);
}

bool PrototypeProgress::_transact_of(const Value& removals, const Value& additions) {
    const std::optional<ItemCounts> take = item_counts_from_value(removals);
    const std::optional<ItemCounts> give = item_counts_from_value(additions);
    // One malformed side refuses the whole change. last_error is set by hand because transact,
    // which normally sets it, is not reached.
    if (!take || !give) {
        last_error = INVALID_AMOUNT;
        return false;
    }
    return transact(*take, *give);
}

bool PrototypeProgress::gather(std::string_view item_id) {
    const bool wood = item_id == "wood";
    if (!wood && item_id != "iron_ore") {
        last_error = UNKNOWN_RESOURCE;
        return false;
    }
    // Only wood can yield 4, and only with the perk; iron ore always gives 3.
    const int64_t amount = wood && TalvaneJobs::has_perk(*this, "lumberjack", 4) ? 4 : 3;
    // The braced lists select the ItemCounts overload, since the template for Value cannot deduce
    // its type from them. A full bag ends the call here, before any experience is earned.
    if (!transact({}, {{std::string(item_id), amount}})) return false;
    TalvaneJobs::add(*this, wood ? "lumberjack" : "smith", TalvaneJobs::grant(TalvaneJobs::GATHER_XP, item_id));
    // The counters count strikes of the node, not the units given.
    add_capped(wood ? harvested_total : mined_total, 3);
    return true;
}

std::string PrototypeProgress::craft_error(std::string_view recipe_id, int64_t batches,
                                           std::string_view station) const {
    const TalvaneRecipe* recipe = TalvaneCatalog::recipe(recipe_id);
    if (!recipe) return UNKNOWN_RECIPE;
    // This range check has to precede craft_change, which multiplies by batches without looking at
    // it.
    if (batches < 1 || batches > TalvaneCatalog::MAX_BATCHES)
        return fmt::sprintf(BATCH_RANGE, TalvaneCatalog::MAX_BATCHES);
    if (!TalvaneCatalog::recipe_allowed(*recipe, station))
        return fmt::sprintf(WRONG_STATION, TalvaneCatalog::station_name(recipe->station));
    std::string missing_level = TalvaneJobs::requirement_error(*this, recipe->job, recipe->level);
    if (!missing_level.empty()) return missing_level;
    const CraftChange change = craft_change(*recipe, batches);
    return transaction_error(change.removals, change.additions);
}

bool PrototypeProgress::craft(std::string_view recipe_id, int64_t batches, std::string_view station) {
    last_error = craft_error(recipe_id, batches, station);
    if (!last_error.empty()) return false;
    // The dereference relies on craft_error having just refused an unknown recipe.
    const TalvaneRecipe& recipe = *TalvaneCatalog::recipe(recipe_id);
    const CraftChange change = craft_change(recipe, batches);
    if (!transact(change.removals, change.additions)) return false;
    TalvaneJobs::add(*this, recipe.job, recipe.xp * batches);
    // Unlike the gathering counters, these count units made: 4 batches of a recipe giving 2 planks
    // add 8. Other outputs have no counter here.
    const int64_t made = recipe.output_amount * batches;
    if (recipe.output_item == "planks") add_capped(crafted_total, made);
    if (recipe.output_item == "iron_ingot") add_capped(smelted_total, made);
    return true;
}
