/*
 * Works out what each villager asks for from the Unix time, and settles deliveries against a
 * player's progress. The time becomes a period number, the period and the giver's place seed a
 * roll, and the rolls pick a want and an amount from the GIVERS table. The texts, deliver() and
 * summary() all take the request from offer(), so they agree as long as they are given times in
 * the same period. What must outlast a call lives in the progress: the period of each giver's last
 * delivery, which closes that request until the period changes, and a running count.
 */
#include "commerce/talvane_commission.h"

#include <algorithm>

#include <fmt/printf.h>

#include "commerce/item_names.h"
#include "commerce/talvane_shop.h"
#include "engine/core/det.h"
#include "engine/core/utf8.h"
#include "professions/prototype_progress.h"

namespace {

constexpr const char* THANKED =
    "Merci encore pour votre livraison ! Repassez dans %d min, j'aurai une autre demande.";
constexpr const char* ASKING = "J'aurais besoin de %s. Je vous en donnerais %d pièces.";
constexpr const char* HOLDS_ALL = " Vous les avez : livrez-les-moi !";
constexpr const char* HOLDS_SOME = " (Vous en avez %d.)";
constexpr const char* NOBODY = "Personne n'attend cette livraison.";
constexpr const char* ALREADY = "%s a déjà reçu votre livraison. Nouvelle demande dans %d min.";
constexpr const char* NEED = "Il vous faut %s (vous en avez %d).";
constexpr const char* PURSE_FULL = "Bourse pleine.";
constexpr const char* DELIVERED = "Livré à %s : %s. +%d pièces !";
constexpr const char* SERVED_LINE = "%s : livré, merci !";
constexpr const char* WANTED_LINE = "%s : %s  %d / %d";

constexpr int64_t MODULUS = det::PARK_MILLER_MODULUS;
constexpr int64_t LATEST_PERIOD = 9'000'000'000'000;

// The words that end the part of a name that takes the plural: "pot de
// miel" becomes "pots de miel".
bool ends_plural(std::string_view word) {
    return word == "de" || word == "aux" || word == "à" || word == "au";
}

std::vector<std::string> split_at_blanks(std::string_view text) {
    std::vector<std::string> words;
    std::u32string word;
    // Decoded to code points so that a blank is judged as a whole character rather than byte by
    // byte; runs of blanks yield no empty words.
    for (char32_t c : utf8::decode(text)) {
        if (utf8::is_space(c)) {
            if (!word.empty()) words.push_back(utf8::encode(word));
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(utf8::encode(word));
    return words;
}

// Place of a giver in ORDER counted from 1; 0 for anything else.
int64_t place_of(std::string_view giver) {
    const auto& order = TalvaneCommission::ORDER;
    const auto it = std::find(order.begin(), order.end(), giver);
    return it == order.end() ? 0 : (it - order.begin()) + 1;
}

// coins × amount × 1.6 to the nearest whole number, halves away from zero,
// computed in whole numbers as 16 × coins × amount / 10 so that no peer's
// floating point can disagree. The wants keep both factors small and positive.
int64_t rounded_pay(int64_t coins_per_unit, int64_t amount) {
    // Adding 5 before the division by 10 rounds to nearest: 3 milk at 7 coins give (336 + 5) / 10
    // = 34 for 33.6.
    return det::floor_div(16 * coins_per_unit * amount + 5, 10);
}

}  // namespace

Value TalvaneCommission::Offer::to_data() const {
    return Value{
        {"giver", giver}, {"item", item}, {"amount", amount}, {"reward", reward}, {"period", period}};
}

const OrderedMap<std::string, TalvaneCommission::Giver>& TalvaneCommission::GIVERS() {
    // Each want lists item, least, most and coins per unit. The number and sequence of wants enter
    // the pick in offer(), so an edit here can change running requests, and peers with different
    // tables would disagree. The keys must cover ORDER, which summary() looks up without a check.
    static const OrderedMap<std::string, Giver> table{
        {"vendor",
         {"Liora",
          {{"carrot", 4, 8, 4},
           {"potato", 3, 6, 8},
           {"strawberry", 2, 4, 15},
           {"roasted_potatoes", 1, 2, 16},
           {"carrot_soup", 1, 2, 12},
           {"egg", 3, 6, 5},
           {"milk", 1, 3, 7},
           {"omelette", 1, 2, 28},
           {"honey", 1, 3, 12}}}},
        {"fisherman",
         {"Bertin",
          {{"roach", 2, 5, 5}, {"perch", 1, 3, 9}, {"trout", 1, 2, 20}, {"grilled_fish", 1, 2, 18}}}},
        {"wizard",
         {"Maître Alder",
          {{"planks", 8, 16, 2},
           {"iron_ingot", 2, 4, 7},
           {"slime_gel", 3, 6, 3},
           {"golden_resin", 1, 2, 12},
           {"healing_balm", 1, 2, 10},
           {"rune_stone", 1, 2, 30},
           {"honey", 2, 3, 12}}}},
    };
    return table;
}

bool TalvaneCommission::is_giver(std::string_view giver) {
    return GIVERS().contains(giver);
}

bool TalvaneCommission::unlocked(const PrototypeProgress& state) {
    // Judged afresh from the progress at each call, so it holds only while the plot has a house.
    return state.harvested_total >= 6 && state.crafted_total >= 4 && state.mined_total >= 3 &&
           state.smelted_total >= 1 && state.plot.house.has_value();
}

int64_t TalvaneCommission::period(int64_t now) {
    return det::floor_div(now, PERIOD);
}

int64_t TalvaneCommission::minutes_left(int64_t now) {
    // An exact multiple of 1440 leaves 1440 s, not 0, hence 24; 61 s left give 2 and 60 s give 1.
    const int64_t seconds = PERIOD - det::pos_mod(now, PERIOD);
    return (seconds + 59) / 60;
}

// For period 0, the vendor (place 1) and salt 1, the seed is 104729 + 1299709 + 4242 = 1408680,
// which then goes twice through the generator. Every peer must use the same constants to roll the
// same requests.
int64_t TalvaneCommission::_roll(std::string_view giver, int64_t index, int64_t salt) {
    const int64_t place = place_of(giver);
    if (place == 0) return 0;
    // Each operand is reduced before it is multiplied, so the sum stays far
    // inside 64 bits for any period number, and a period before the epoch
    // rolls like any other instead of going negative.
    const int64_t seed = det::pos_mod(
        det::pos_mod(index, MODULUS) * 7919 + place * 104729 + det::pos_mod(salt, MODULUS) * 1299709 + 4242,
        MODULUS);
    return det::park_miller(det::park_miller(seed));
}

std::optional<TalvaneCommission::Offer> TalvaneCommission::offer(std::string_view giver, int64_t now) {
    const Giver* entry = GIVERS().find(giver);
    if (!entry || entry->wants.empty()) return std::nullopt;
    const int64_t index = period(now);
    const auto wants = static_cast<int64_t>(entry->wants.size());
    const Want& want = entry->wants[static_cast<std::size_t>(_roll(giver, index, 1) % wants)];
    // The + 1 makes `most` reachable: 4 to 8 carrots take the roll modulo 5, adding 0 to 4.
    // `least` must not exceed `most`, or the divisor could fall to 0.
    const int64_t amount = want.least + _roll(giver, index, 2) % (want.most - want.least + 1);
    // The 6 is a flat part added after rounding, so 5 carrots at 4 coins pay 32 + 6 = 38.
    const int64_t reward = rounded_pay(want.coins_per_unit, amount) + 6;
    return Offer{std::string(giver), want.item, amount, reward, index};
}

bool TalvaneCommission::done(const PrototypeProgress& state, std::string_view giver, int64_t now) {
    const int64_t* last = state.commissions.find(giver);
    // Tests equality, so a saved period later than the clock's does not count as served; neither
    // does a giver without an entry.
    return last && *last == period(now);
}

std::string TalvaneCommission::plural(std::string_view name, int64_t amount) {
    std::vector<std::string> words = split_at_blanks(utf8::to_lower(name));
    if (amount > 1) {
        for (std::string& word : words) {
            // Stops at the first linking word, so "pain aux noix" becomes "pains aux noix".
            if (ends_plural(word)) break;
            if (!word.ends_with('s') && !word.ends_with('x')) word += 's';
        }
    }
    std::string joined;
    for (const std::string& word : words) {
        if (!joined.empty()) joined += ' ';
        joined += word;
    }
    return joined;
}

std::string TalvaneCommission::describe(const Offer& entry) {
    return fmt::sprintf("%d %s", entry.amount, plural(item_names::display(entry.item), entry.amount));
}

std::string TalvaneCommission::request_line(const PrototypeProgress& state, std::string_view giver,
                                            int64_t now) {
    const std::optional<Offer> wanted = offer(giver, now);
    if (!wanted) return {};
    if (done(state, giver, now)) return fmt::sprintf(THANKED, minutes_left(now));
    std::string line = fmt::sprintf(ASKING, describe(*wanted), wanted->reward);
    const int64_t held = state.quantity(wanted->item);
    if (held >= wanted->amount)
        line += HOLDS_ALL;
    else if (held > 0)
        line += fmt::sprintf(HOLDS_SOME, held);
    return line;
}

RuleResult TalvaneCommission::deliver(PrototypeProgress& state, std::string_view giver, int64_t now) {
    const std::optional<Offer> wanted = offer(giver, now);
    if (!wanted) return {false, NOBODY};
    // offer() has just answered for this id, so the lookup cannot miss.
    const Giver& who = *GIVERS().find(giver);
    if (done(state, giver, now)) return {false, fmt::sprintf(ALREADY, who.name, minutes_left(now))};
    const int64_t held = state.quantity(wanted->item);
    if (held < wanted->amount) return {false, fmt::sprintf(NEED, describe(*wanted), held)};
    // A purse without room for the whole reward refuses the delivery, where TalvaneBoard::claim()
    // would pay part; the items stay with the player.
    if (state.coins + wanted->reward > TalvaneShop::MAX_COINS) return {false, PURSE_FULL};

    // Judged before the bag changes, so a bag the rule would refuse even a
    // removal leaves the record exactly as it was.
    const ItemCounts handed{{wanted->item, wanted->amount}};
    std::string refusal = state.transaction_error(handed, {});
    if (!refusal.empty()) return {false, std::move(refusal)};
    // The answer is not read because transaction_error() has just accepted the same change;
    // nothing may alter the bag between the two.
    state.transact(handed, {});
    state.coins += wanted->reward;
    // Storing the offer's own period makes done() true at once, which blocks a second payment in
    // that period.
    state.commissions.set(wanted->giver, wanted->period);
    state.commissions_total = std::min(state.commissions_total + 1, PrototypeProgress::MAX_COUNT);
    return {true, fmt::sprintf(DELIVERED, who.name, describe(*wanted), wanted->reward)};
}

std::string TalvaneCommission::summary(const PrototypeProgress& state, int64_t now) {
    std::string lines;
    for (std::string_view giver : ORDER) {
        const Giver& who = *GIVERS().find(giver);
        if (!lines.empty()) lines += '\n';
        if (done(state, giver, now)) {
            lines += fmt::sprintf(SERVED_LINE, who.name);
            continue;
        }
        const Offer wanted = *offer(giver, now);
        // Capped at the request, so a player holding 12 of 5 reads 5 / 5. The name below is plural
        // whatever the amount.
        const int64_t held = std::min(state.quantity(wanted.item), wanted.amount);
        lines += fmt::sprintf(WANTED_LINE, who.name, plural(item_names::display(wanted.item), 2), held,
                              wanted.amount);
    }
    return lines;
}

std::optional<OrderedMap<std::string, int64_t>> TalvaneCommission::commissions_from_value(
    const Value& value) {
    // An empty object gives an empty table. One unknown giver or one number out of range refuses
    // the whole table rather than dropping that entry.
    if (!value.is_object() || value.size() > ORDER.size()) return std::nullopt;
    OrderedMap<std::string, int64_t> table;
    for (const auto& [giver, last] : value.items()) {
        if (!is_giver(giver)) return std::nullopt;
        const std::optional<int64_t> number = num::whole(last, 0, LATEST_PERIOD);
        if (!number) return std::nullopt;
        table.set(giver, *number);
    }
    return table;
}
