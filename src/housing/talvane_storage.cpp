/*
 * Moves items between a player's bag and the chests on the plot, and checks that stored containers
 * match the chests standing there. A transfer is judged by preview on copies; apply then commits
 * that result to bag, chest and revision, and apply_all repeats apply with amounts taken from
 * maximum. Refusals travel back as text, and an empty text means success. A transfer quotes the
 * revision it was prepared against, so once one goes through, another quoting the same revision is
 * refused. The transfer methods do not call access_error, so whether the player can reach the
 * chest has to be asked separately.
 */
#include "housing/talvane_storage.h"

#include <algorithm>
#include <set>

#include <fmt/printf.h>

#include "data/talvane_catalog.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_interaction.h"
#include "housing/talvane_plot.h"

namespace {

constexpr const char* CONTENTS_INVALID = "Contenu de coffre invalide.";
constexpr const char* CHEST_FULL = "Coffre plein : %d emplacements.";
constexpr const char* LIST_INVALID = "Liste de coffres invalide.";
constexpr const char* ONE_EACH = "Chaque coffre doit avoir son propre stockage.";
constexpr const char* NO_CHEST_FOR = "Stockage sans coffre associé.";
constexpr const char* NOT_YOURS = "Ce coffre ne vous appartient pas.";
constexpr const char* BAD_LEVEL = "Étage invalide.";
constexpr const char* OTHER_LEVEL = "Rejoignez le coffre au bon étage.";
constexpr const char* GONE = "Ce coffre n'existe plus.";
constexpr const char* TOO_FAR = "Approchez-vous du coffre.";
constexpr const char* WALL_BETWEEN = "Un mur ou une porte fermée bloque l'accès au coffre.";
constexpr const char* STALE = "Le stockage a changé. Réessayez.";
// The 240 is written out here, so it has to be kept in step with MAX_TRANSFER by hand.
constexpr const char* CHOOSE = "Choisissez une ressource et une quantité de 1 à 240.";
constexpr const char* NOT_THAT_MANY = "Le coffre ne contient pas cette quantité.";
constexpr const char* NOTHING_TO_STORE =
    "Rien à ranger : coffre plein, ou seulement de la nourriture et des baumes dans le sac.";
constexpr const char* STORED_ALL = "%d objets rangés dans le coffre.";

constexpr double CELL = 16.0;

// An unknown id gets the default too. The result must stay above zero for maximum, which divides
// by it, and for stacks, whose loop would never end if a pile took nothing off the remainder.
int64_t stack_size(std::string_view item_id) {
    const TalvaneItem* item = TalvaneCatalog::item(item_id);
    // A broken record keeps its stack at the default; never divide by zero.
    return item && item->max_stack > 0 ? item->max_stack : TalvaneItem::DEFAULT_MAX_STACK;
}

// The container key of every chest standing on levels 0 to 3 of the plot.
std::set<std::string> chest_keys(const TalvanePlot& plot) {
    std::set<std::string> keys;
    for (int level = 0; level < TalvanePlot::FLOORS; ++level) {
        for (const auto& [furniture_key, piece] : plot.furniture[static_cast<std::size_t>(level)]) {
            if (piece.kind != "chest") continue;
            // A furniture key that yields no anchor adds no chest, so a container stored for it is
            // refused later.
            const std::optional<Vec2i> anchor = TalvaneFurniture::anchor(furniture_key);
            if (anchor) keys.insert(TalvaneStorage::key(level, *anchor));
        }
    }
    return keys;
}

// Both forms of the container map are judged by this one walk, so the typed
// record and the stored dictionary refuse alike and in the same order.
template <typename Entries, typename ContentsError>
std::string containers_error(const TalvanePlot& plot, std::size_t count, const Entries& containers,
                             ContentsError contents_error) {
    // The size limit comes first, so an oversized map is refused before the plot is walked.
    if (count > TalvaneStorage::MAX_CONTAINERS) return LIST_INVALID;
    const std::set<std::string> expected = chest_keys(plot);
    // Equal counts plus the membership test below give a one-to-one match, as map keys are
    // distinct. With chests A and B and containers A and C, the counts agree at 2 and C is then
    // refused.
    if (count != expected.size()) return ONE_EACH;
    for (const auto& [chest, contents] : containers) {
        if (!expected.contains(chest)) return NO_CHEST_FOR;
        std::string error = contents_error(contents);
        if (!error.empty()) return error;
    }
    return {};
}

}  // namespace

Value StoragePreview::to_value() const {
    Value out = Value::object();
    out["error"] = error;
    out["contents"] = item_counts_to_value(contents);
    out["take"] = item_counts_to_value(take);
    out["give"] = item_counts_to_value(give);
    return out;
}

Value StoreAllResult::to_value() const {
    Value out = Value::object();
    out["error"] = error;
    out["moved"] = moved;
    return out;
}

// Level 2 and cell (3, 4) give "2:3,4". Stored maps are compared with keys built here, so a change
// of format would make existing containers fail state_error.
std::string TalvaneStorage::key(int64_t level, Vec2i cell) {
    return fmt::sprintf("%d:%s", level, TalvanePlot::key(cell));
}

// Uses the bag's own slot count, so chest and bag are measured by one rule in maximum.
int64_t TalvaneStorage::used_slots(const ItemCounts& contents) {
    return PrototypeProgress::used_slots(contents);
}

std::string TalvaneStorage::contents_error(const ItemCounts& contents) {
    // More entries than the catalog has ids means at least one is unknown, so the walk can be
    // skipped.
    if (contents.size() > TalvaneCatalog::ITEM_IDS.size()) return CONTENTS_INVALID;
    for (const auto& [id, count] : contents)
        if (!TalvaneCatalog::is_item(id) || count < 1 || count > num::MAX_INTEGER) return CONTENTS_INVALID;
    // Runs after the count checks, so slots are worked out from known items and bounded counts
    // only. Exactly 24 slots pass; 25 are refused.
    if (used_slots(contents) > CAPACITY) return fmt::sprintf(CHEST_FULL, CAPACITY);
    return {};
}

std::string TalvaneStorage::contents_error(const Value& contents) {
    if (!contents.is_object() || contents.size() > TalvaneCatalog::ITEM_IDS.size()) return CONTENTS_INVALID;
    // Catalog ids and whole counts from 1 to 1,000,000, before any arithmetic.
    const std::optional<ItemCounts> counts = item_counts_from_value(contents);
    if (!counts) return CONTENTS_INVALID;
    return contents_error(*counts);
}

std::string TalvaneStorage::state_error(const TalvanePlot& plot, const ChestContainers& containers) {
    return containers_error(plot, containers.size(), containers,
                            [](const ItemCounts& c) { return contents_error(c); });
}

std::string TalvaneStorage::state_error(const TalvanePlot& plot, const Value& containers) {
    if (!containers.is_object()) return LIST_INVALID;
    return containers_error(plot, containers.size(), containers.items(),
                            [](const Value& c) { return contents_error(c); });
}

std::optional<ChestContainers> TalvaneStorage::read_data(const TalvanePlot& plot, const Value& containers) {
    // All or nothing: one unsound container, or one chest without a container, rejects the whole
    // map.
    if (!state_error(plot, containers).empty()) return std::nullopt;
    ChestContainers out;
    for (const auto& [chest, contents] : containers.items()) {
        std::optional<ItemCounts> counts = item_counts_from_value(contents);
        // The same conversion already succeeded inside state_error; this keeps the dereference
        // below from depending on that.
        if (!counts) return std::nullopt;
        out.set(chest, std::move(*counts));
    }
    return out;
}

Value TalvaneStorage::to_data(const ChestContainers& containers) {
    Value out = Value::object();
    for (const auto& [chest, contents] : containers) out[chest] = item_counts_to_value(contents);
    return out;
}

std::string TalvaneStorage::access_error(const PrototypeProgress& state, int64_t slot, int64_t level,
                                         Vec2i cell, Vec2 point, int64_t actor_level, int64_t actor_slot) {
    const TalvanePlot& plot = state.plot;
    if (slot != plot.slot) return NOT_YOURS;
    // The level indexes the furniture array below, so its range must be settled first; a negative
    // one would become a huge index in the cast.
    if (level < 0 || level >= TalvanePlot::FLOORS) return BAD_LEVEL;
    // On level 0 the actor's slot is not compared, so someone outdoors (-1) can pass. On higher
    // levels the actor must be in this very house.
    if (actor_level != level || (level > 0 && actor_slot != slot)) return OTHER_LEVEL;
    const FurniturePiece* piece =
        plot.furniture[static_cast<std::size_t>(level)].find(TalvaneFurniture::key("chest", cell));
    if (!piece || piece->kind != "chest") return GONE;
    // Cell (2, 1) lies at (32, 16) from the level's origin, and half a cell more puts the centre
    // at (40, 24).
    const Vec2 centre = TalvanePlot::level_origin(plot.slot, static_cast<int>(level)) +
                        cell.to_vec2() * CELL + Vec2{CELL / 2.0, CELL / 2.0};
    // Written so that a point that is not a number is out of reach too.
    if (!(point.distance_to(centre) <= RANGE)) return TOO_FAR;
    if (!TalvaneInteraction::line_open(plot, point, centre, level)) return WALL_BETWEEN;
    return {};
}

int64_t TalvaneStorage::maximum(const PrototypeProgress& state, int64_t level, Vec2i cell,
                                std::string_view operation, std::string_view item) {
    if (!TalvaneCatalog::is_item(item)) return 0;
    const ItemCounts* chest = state.containers.find(key(level, cell));
    if (!chest) return 0;
    const bool deposit = operation == DEPOSIT;
    if (!deposit && operation != WITHDRAW) return 0;

    const ItemCounts& target = deposit ? *chest : state.items;
    const ItemCounts& source = deposit ? state.items : *chest;
    const int64_t capacity = deposit ? CAPACITY : TalvaneCatalog::CAPACITY;
    const int64_t used = used_slots(target);
    // An overfull target takes nothing, not even into a partial pile, and the subtraction below
    // cannot go negative.
    if (used > capacity) return 0;

    const int64_t stack = stack_size(item);
    // A negative count is read as none, which keeps the rounding up to whole piles correct.
    const int64_t present = std::max<int64_t>(target.get(item, 0), 0);
    // Empty slots, plus what the item's last partial pile can still take.
    const int64_t last_pile_room = (present + stack - 1) / stack * stack - present;
    // With stacks of 20, 45 present and 22 of 24 slots used, the third pile takes 15 more and two
    // empty slots take 40, so room is 55.
    const int64_t room = (capacity - used) * stack + last_pile_room;
    // With that room of 55 and 300 in the source, the answer is 55. The outer maximum turns a
    // negative source count into 0.
    return std::max<int64_t>(0, std::min({MAX_TRANSFER, source.get(item, 0), room}));
}

StoragePreview TalvaneStorage::preview(const PrototypeProgress& state, int64_t level, Vec2i cell,
                                       std::string_view operation, std::string_view item, int64_t amount,
                                       int64_t revision) {
    StoragePreview out;
    // Tested before the chest is looked up, so an outdated request hears that storage changed even
    // when the chest is gone.
    if (revision != state.storage_revision) {
        out.error = STALE;
        return out;
    }
    const ItemCounts* chest = state.containers.find(key(level, cell));
    if (!chest) {
        out.error = GONE;
        return out;
    }
    // Filled in now so that the refusals below still show what the chest holds.
    out.contents = *chest;
    const bool deposit = operation == DEPOSIT;
    // The amount is bounded before any arithmetic, so the addition for a deposit works with at
    // most 240.
    if ((!deposit && operation != WITHDRAW) || !TalvaneCatalog::is_item(item) || amount < 1 ||
        amount > MAX_TRANSFER) {
        out.error = CHOOSE;
        return out;
    }

    const std::string id(item);
    ItemCounts after = *chest;
    ItemCounts take;
    ItemCounts give;
    if (deposit) {
        take.set(id, amount);
        after.set(id, after.get(id, 0) + amount);
    } else {
        const int64_t held = after.get(id, 0);
        if (held < amount) {
            out.error = NOT_THAT_MANY;
            return out;
        }
        // A count of 0 would fail contents_error, so an emptied entry is removed: taking 5 of 5
        // erases it, taking 3 of 5 leaves 2.
        if (held == amount)
            after.erase(id);
        else
            after.set(id, held - amount);
        give.set(id, amount);
    }
    out.error = contents_error(after);
    // The chest's refusal wins over the bag's. The deposit branch never looks at the bag's count,
    // so refusing a deposit the bag cannot cover rests on this call.
    if (out.error.empty()) out.error = state.transaction_error(take, give);
    if (!out.error.empty()) return out;
    // The results are handed over only after both checks, which is why a refusal leaves take and
    // give empty.
    out.contents = std::move(after);
    out.take = std::move(take);
    out.give = std::move(give);
    return out;
}

std::string TalvaneStorage::apply(PrototypeProgress& state, int64_t level, Vec2i cell,
                                  std::string_view operation, std::string_view item, int64_t amount,
                                  int64_t revision) {
    StoragePreview change = preview(state, level, cell, operation, item, amount, revision);
    if (!change.error.empty()) return change.error;
    // The preview judged the bag with the same counts, so this holds.
    if (!state.transact(change.take, change.give)) return state.last_error;
    // The bag goes first because its change can still be refused; by now only steps that return no
    // refusal remain.
    state.containers.set(key(level, cell), std::move(change.contents));
    state.storage_revision = next_revision(state.storage_revision);
    return {};
}

StoreAllResult TalvaneStorage::apply_all(PrototypeProgress& state, int64_t level, Vec2i cell,
                                         int64_t revision) {
    // The caller's revision is compared only once. Each deposit raises it, so the loop passes the
    // current one instead.
    if (revision != state.storage_revision) return {STALE, 0};
    if (!state.containers.contains(key(level, cell))) return {GONE, 0};
    int64_t moved = 0;
    for (std::string_view id : TalvaneCatalog::ITEM_IDS) {
        if (TalvaneCatalog::USABLE().contains(id)) continue;
        // More than one transfer's worth goes in several deposits.
        for (int64_t amount = maximum(state, level, cell, DEPOSIT, id); amount > 0;
             amount = maximum(state, level, cell, DEPOSIT, id)) {
            // Given enough room, 500 of an item go in as 240, 240 and 20, raising the revision
            // three times. A refusal ends this item only: earlier deposits stay, and later items
            // are still tried because they may fit a partial pile.
            if (!apply(state, level, cell, DEPOSIT, id, amount, state.storage_revision).empty()) break;
            moved += amount;
        }
    }
    if (moved == 0) return {NOTHING_TO_STORE, 0};
    return {{}, moved};
}

std::string TalvaneStorage::done_message(std::string_view operation, std::string_view item, int64_t amount) {
    if (operation == DEPOSIT_ALL) return fmt::sprintf(STORED_ALL, amount);
    const TalvaneItem* record = TalvaneCatalog::item(item);
    // An unknown id or an empty display name falls back to the id itself.
    const std::string name =
        record && !record->display_name.empty() ? record->display_name : std::string(item);
    return fmt::sprintf("%d %s %s.", amount, name, operation == DEPOSIT ? "déposés" : "retirés");
}

std::vector<BagSlot> TalvaneStorage::stacks(const ItemCounts& contents) {
    std::vector<BagSlot> out;
    for (std::string_view id : TalvaneCatalog::ITEM_IDS) {
        const int64_t stack = stack_size(id);
        // A count of 45 with stacks of 20 gives piles of 20, 20 and 5. Ids outside the catalog
        // never appear, since the walk follows the catalog.
        for (int64_t left = contents.get(id, 0); left > 0; left -= std::min(left, stack)) {
            // Contents are not judged here, so the list is cut at the capacity even when more is
            // left.
            if (out.size() == static_cast<std::size_t>(CAPACITY)) return out;
            out.push_back({std::string(id), std::min(left, stack)});
        }
    }
    return out;
}

int64_t TalvaneStorage::next_revision(int64_t revision) {
    // 7 gives 8, while the upper bound and any negative number give 1. Testing before adding
    // avoids overflow, and the result is never 0.
    return revision >= num::MAX_REVISION || revision < 0 ? 1 : revision + 1;
}
