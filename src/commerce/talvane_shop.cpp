/*
 * Validates and carries out exchanges between a player's record and two fixed price tables. Both
 * the check and the trade look up the unit price through the same function, so a quoted total and
 * a charged total agree. A trade first repeats the full check, then moves the items through the
 * record's transact, and adjusts the coins last. Refusals are player-facing French texts, and an
 * empty text means there is no objection.
 */
#include "commerce/talvane_shop.h"

#include <fmt/printf.h>

#include "commerce/item_names.h"
#include "data/talvane_catalog.h"
#include "professions/prototype_progress.h"

namespace {

constexpr const char* UNKNOWN_OPERATION = "Échange inconnu.";
constexpr const char* NOT_TRADED = "La marchande ne fait pas commerce de cet objet.";
// fmt::sprintf takes the argument's real type, so a plain %d prints the int64_t values used here
// in full.
constexpr const char* AMOUNT_RANGE = "Choisissez entre 1 et %d.";
constexpr const char* MISSING_COINS = "Il vous manque %d pièce(s).";
constexpr const char* HELD_ONLY = "Vous n'avez que %d %s.";
constexpr const char* PURSE_FULL = "Bourse pleine.";
constexpr const char* BOUGHT = "Acheté : %d × %s pour %d pièce(s).";
constexpr const char* SOLD = "Vendu : %d × %s pour %d pièce(s).";

bool is_buy(std::string_view operation) {
    return operation == "buy";
}

ItemCounts units(std::string_view item, int64_t amount) {
    return ItemCounts{{std::string(item), amount}};
}

}  // namespace

const OrderedMap<std::string, int64_t>& TalvaneShop::SELLS() {
    static const OrderedMap<std::string, int64_t> table{
        {"carrot_seeds", 2},  {"potato_seeds", 5},  {"strawberry_seeds", 9},
        {"wheat_seeds", 3},   {"cabbage_seeds", 4}, {"pumpkin_seeds", 8},
        {"healing_balm", 18}, {"animal_feed", 2},   {"chick", 30},
        {"beehive_kit", 60},  {"calf", 90},         {"sapling", 12},
        {"ore_boulder", 40},
    };
    return table;
}

const OrderedMap<std::string, int64_t>& TalvaneShop::BUYS() {
    static const OrderedMap<std::string, int64_t> table{
        {"wood", 1},
        {"planks", 2},
        {"iron_ore", 2},
        {"iron_ingot", 7},
        {"slime_gel", 3},
        {"golden_resin", 12},
        {"carrot", 4},
        {"potato", 8},
        {"strawberry", 15},
        {"wheat", 3},
        {"cabbage", 9},
        {"pumpkin", 18},
        {"bread", 14},
        {"garden_salad", 22},
        {"pumpkin_soup", 45},
        {"carrot_soup", 12},
        {"roasted_potatoes", 16},
        {"strawberry_tart", 40},
        {"roach", 5},
        {"perch", 9},
        {"trout", 20},
        {"grilled_fish", 18},
        {"rune_stone", 30},
        {"egg", 5},
        {"milk", 7},
        {"omelette", 28},
        {"french_toast", 65},
        {"honey", 12},
        {"honey_cake", 75},
        {"fisher_stew", 70},
        {"abyss_shard", 25},
        {"feast", 220},
        {"hunter_balm", 60},
        {"honey_balm", 35},
        {"smoked_fish", 45},
        {"strawberry_jam", 70},
    };
    return table;
}

int64_t TalvaneShop::price(std::string_view operation, std::string_view item) {
    // The prices in both tables are positive, so -1 cannot be mistaken for one. Asking to "buy"
    // wood gives -1, since wood stands only in BUYS.
    return (is_buy(operation) ? SELLS() : BUYS()).get(item, -1);
}

std::string TalvaneShop::trade_error(const PrototypeProgress& state, std::string_view operation,
                                     std::string_view item, int64_t amount) {
    // Must come before the price lookup, which treats any operation other than "buy" as a sale and
    // would price an unknown one from BUYS.
    if (operation != "buy" && operation != "sell") return UNKNOWN_OPERATION;
    const int64_t unit = price(operation, item);
    if (unit < 0 || !TalvaneCatalog::is_item(item)) return NOT_TRADED;
    if (amount < 1 || amount > MAX_TRADE) return fmt::sprintf(AMOUNT_RANGE, MAX_TRADE);
    // The amount is bounded from here on, so the total cannot overflow.
    const int64_t total = unit * amount;
    if (is_buy(operation)) {
        // Three strawberry_seeds cost 27, so a purse of 20 is told that 7 are missing. Holding the
        // exact total is enough.
        if (state.coins < total) return fmt::sprintf(MISSING_COINS, total - state.coins);
        return state.transaction_error({}, units(item, amount));
    }
    const int64_t held = state.quantity(item);
    if (held < amount) return fmt::sprintf(HELD_ONLY, held, item_names::lower(item));
    // The cap itself may be reached: with 999,990 coins, one cabbage at 9 gives 999,999 and
    // passes, while one potato-priced sale more would not.
    if (state.coins + total > MAX_COINS) return PURSE_FULL;
    return {};
}

RuleResult TalvaneShop::trade(PrototypeProgress& state, std::string_view operation, std::string_view item,
                              int64_t amount) {
    std::string refusal = trade_error(state, operation, item, amount);
    if (!refusal.empty()) return {false, std::move(refusal)};
    const int64_t total = price(operation, item) * amount;
    if (is_buy(operation)) {
        // The items move before the coins, so a refused transact returns with the purse untouched.
        if (!state.transact({}, units(item, amount))) return {false, state.last_error};
        state.coins -= total;
        return {true, fmt::sprintf(BOUGHT, amount, item_names::display(item), total)};
    }
    // The sold units go in the first argument, what leaves the bag; a purchase uses the second.
    if (!state.transact(units(item, amount), {})) return {false, state.last_error};
    state.coins += total;
    return {true, fmt::sprintf(SOLD, amount, item_names::display(item), total)};
}
