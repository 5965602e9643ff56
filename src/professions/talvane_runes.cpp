/*
 * Runs the rune puzzle, whose solution follows from the current period alone. The clue and the
 * judging of a press both derive it through order(), so they agree without storing it. press()
 * extends the caller's sequence or empties it, and claim() pays once per period. claim() is not
 * given the sequence, so the caller settles that the puzzle is solved before calling it.
 */
#include "professions/talvane_runes.h"

#include <utility>

#include <fmt/printf.h>

#include "commerce/talvane_commission.h"
#include "commerce/talvane_shop.h"
#include "engine/core/det.h"
#include "professions/prototype_progress.h"
#include "world/talvane_maps.h"

namespace {

constexpr int64_t MODULUS = det::PARK_MILLER_MODULUS;
// Exceeds the Park-Miller modulus, hence its own reduction where it is used.
constexpr int64_t ORDER_MULTIPLIER = 2654435761;
constexpr int64_t ORDER_OFFSET = 977;

constexpr const char* CLUE = "« Éveille d'abord %s, puis %s, puis %s, et enfin %s. »";
constexpr const char* NOTHING = "Rien ne se passe.";
constexpr const char* FIZZLES = "La rune %s grésille et toutes s'éteignent. Relisez la stèle.";
constexpr const char* WAKES = "La rune %s s'éveille (%d / 4).";
constexpr const char* EMPTY_HIDEOUT =
    "Les runes s'illuminent… mais la cachette de la fontaine est vide. Elle se remplira dans %d min.";
constexpr const char* BAG_FULL =
    "Les runes s'illuminent, mais votre sac est plein : libérez de la place puis recommencez.";
constexpr const char* PURSE_FULL = "Bourse pleine.";
// The 2 is fixed text and must follow REWARD().
constexpr const char* OPENED =
    "Les runes s'illuminent ! Une cachette s'ouvre dans la fontaine : +%d pièces, +2 pierres runiques.";

// Tested while still signed, since a negative index cast to size_t would become huge.
bool is_pedestal(int64_t index) {
    return index >= 0 && index < static_cast<int64_t>(TalvaneRunes::SYMBOLS.size());
}

}  // namespace

const ItemCounts& TalvaneRunes::REWARD() {
    static const ItemCounts reward{{"rune_stone", 2}};
    return reward;
}

std::vector<Vec2> TalvaneRunes::PEDESTALS() {
    return TalvaneMaps::positions("Socles");
}

int64_t TalvaneRunes::period(int64_t now) {
    return TalvaneCommission::period(now);
}

std::array<int64_t, 4> TalvaneRunes::order(int64_t now) {
    std::array<int64_t, 4> order{0, 1, 2, 3};
    // Operands reduced before the product, so any period stays inside 64 bits.
    int64_t v = det::pos_mod(det::pos_mod(period(now), MODULUS) * (ORDER_MULTIPLIER % MODULUS) + ORDER_OFFSET,
                             MODULUS);
    // A Fisher-Yates shuffle from the end, one generator step per swap. At position 3, a remainder
    // of 1 turns {0, 1, 2, 3} into {0, 3, 2, 1}. Stopping at 1 also keeps the unsigned counter
    // from wrapping.
    for (std::size_t position = 3; position >= 1; --position) {
        v = det::park_miller(v);
        const auto other = static_cast<std::size_t>(v % static_cast<int64_t>(position + 1));
        std::swap(order[position], order[other]);
    }
    return order;
}

std::string TalvaneRunes::clue(int64_t now) {
    const std::array<int64_t, 4> o = order(now);
    const auto article = [](int64_t index) { return std::string(ARTICLES[static_cast<std::size_t>(index)]); };
    return fmt::sprintf(CLUE, article(o[0]), article(o[1]), article(o[2]), article(o[3]));
}

RunePress TalvaneRunes::press(const std::vector<int64_t>& sequence, int64_t index, int64_t now) {
    // The length test must precede the lookup, which has four entries. With order {2, 0, 3, 1} and
    // {2} pressed, 0 gives {2, 0} and 3 gives an empty sequence. Earlier presses are taken as
    // right, and the order is that of `now`, even if the period turned midway.
    const std::size_t pressed = sequence.size();
    // A wrong rune puts every rune out.
    if (!is_pedestal(index) || pressed >= SYMBOLS.size() || order(now)[pressed] != index) return {{}, WRONG};
    RunePress result{sequence, PROGRESS};
    result.sequence.push_back(index);
    if (result.sequence.size() == SYMBOLS.size()) result.status = SOLVED;
    return result;
}

std::string TalvaneRunes::feedback(int64_t index, std::string_view status, int64_t count) {
    if (!is_pedestal(index)) return NOTHING;
    const std::string of(OF[static_cast<std::size_t>(index)]);
    if (status == WRONG) return fmt::sprintf(FIZZLES, of);
    // Any status but WRONG lands here, so the solving press reads 4 / 4.
    return fmt::sprintf(WAKES, of, count);
}

bool TalvaneRunes::claimed(const PrototypeProgress& state, int64_t now) {
    // Comparing periods needs no reset: the mark lapses when the next period begins.
    return state.ruins_claimed == period(now);
}

RuleResult TalvaneRunes::claim(PrototypeProgress& state, int64_t now) {
    if (claimed(state, now))
        return {false, fmt::sprintf(EMPTY_HIDEOUT, TalvaneCommission::minutes_left(now))};
    // All refusals come before the first change, so a refused claim can be retried within the
    // period.
    if (!state.transaction_error({}, REWARD()).empty()) return {false, BAG_FULL};
    // The hideout is refused whole rather than paid in part.
    if (state.coins + REWARD_COINS > TalvaneShop::MAX_COINS) return {false, PURSE_FULL};
    state.transact({}, REWARD());
    state.coins += REWARD_COINS;
    state.ruins_claimed = period(now);
    return {true, fmt::sprintf(OPENED, REWARD_COINS)};
}
