/*
 * Moves coins or bag items from one player's progress to another's, entirely or not at all.
 * error() judges a gift without changing either side, and apply() runs it again before moving, so
 * a caller need not have called it first; an empty text means success in both. Coins travel under
 * the item id COINS and skip the bag rules.
 */
#include "commerce/talvane_gift.h"

#include <fmt/printf.h>

#include "commerce/item_names.h"
#include "commerce/talvane_shop.h"
#include "data/talvane_catalog.h"
#include "professions/prototype_progress.h"

namespace {

constexpr const char* SAME_PERSON = "Choisissez une autre personne.";
constexpr const char* BAD_COINS = "Montant invalide.";
constexpr const char* MISSING_COINS = "Il vous manque %d pièce(s).";
constexpr const char* PURSE_FULL = "Sa bourse est pleine.";
constexpr const char* UNKNOWN_ITEM = "Objet inconnu.";
constexpr const char* BAD_AMOUNT = "Quantité invalide.";
constexpr const char* HELD_ONLY = "Vous n'avez que %d %s.";
constexpr const char* BAG_FULL = "Son sac est plein.";

bool is_coins(std::string_view item) {
    return item == TalvaneGift::COINS;
}

ItemCounts units(std::string_view item, int64_t amount) {
    return ItemCounts{{std::string(item), amount}};
}

}  // namespace

std::string TalvaneGift::error(const PrototypeProgress& giver, const PrototypeProgress& receiver,
                               std::string_view item, int64_t amount) {
    if (&giver == &receiver) return SAME_PERSON;
    if (is_coins(item)) {
        // The range test comes first so that the sums below work on a bounded positive amount; a
        // negative one would pull coins from the receiver.
        if (amount < 1 || amount > MAX_COINS) return BAD_COINS;
        if (giver.coins < amount) return fmt::sprintf(MISSING_COINS, amount - giver.coins);
        if (receiver.coins + amount > TalvaneShop::MAX_COINS) return PURSE_FULL;
        return {};
    }
    if (!TalvaneCatalog::is_item(item)) return UNKNOWN_ITEM;
    if (amount < 1 || amount > MAX_AMOUNT) return BAD_AMOUNT;
    const int64_t held = giver.quantity(item);
    if (held < amount) return fmt::sprintf(HELD_ONLY, held, item_names::display(item));
    // Whatever the receiver's bag objects to, the giver reads BAG_FULL.
    if (!receiver.transaction_error({}, units(item, amount)).empty()) return BAG_FULL;
    return {};
}

std::string TalvaneGift::apply(PrototypeProgress& giver, PrototypeProgress& receiver, std::string_view item,
                               int64_t amount) {
    std::string refusal = error(giver, receiver, item, amount);
    if (!refusal.empty()) return refusal;
    if (is_coins(item)) {
        // error() has covered both purses, so what leaves one enters the other in full.
        giver.coins -= amount;
        receiver.coins += amount;
        return {};
    }
    // The giver's side is judged too before either bag changes: a bag already
    // past its slots without the overflow mark could refuse even a removal, and
    // the gift must then move nothing.
    const ItemCounts moved = units(item, amount);
    std::string giver_refusal = giver.transaction_error(moved, {});
    if (!giver_refusal.empty()) return giver_refusal;
    // Both sides were judged on this very change, so neither answer is read; a check placed after
    // this line could leave the gift half done.
    giver.transact(moved, {});
    receiver.transact({}, moved);
    return {};
}

std::string TalvaneGift::label(std::string_view item, int64_t amount) {
    if (is_coins(item)) return fmt::sprintf("%d pièce%s", amount, amount > 1 ? "s" : "");
    return fmt::sprintf("%d × %s", amount, item_names::display(item));
}
