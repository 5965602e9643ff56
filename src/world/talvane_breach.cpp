/*
 * Derives the breach's timetable and place from Unix time alone and checks what players ask of it.
 * cycle() and into_cycle() split the same whole second into a cycle number and an offset, from
 * which phase() and seconds_left() follow. A BreachState adds only which cycle it belongs to and
 * whether that one is sealed; active() joins the two and gates both enter_error() and seal().
 * Sealing does not pay anyone: reward() is a separate call for each player's progress.
 */
#include "world/talvane_breach.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/printf.h>

#include "commerce/talvane_shop.h"
#include "engine/core/det.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_jobs.h"
#include "world/talvane_crypt.h"
#include "world/talvane_hub.h"
#include "world/talvane_maps.h"

namespace {

constexpr const char* NOT_OPEN = "La brèche n'est pas ouverte.";
constexpr const char* ENTER_FAR = "Approchez-vous de la brèche.";
constexpr const char* NOT_INSIDE = "Vous n'êtes pas dans la brèche.";
constexpr const char* PORTAL_FAR = "Rejoignez le portail de sortie.";
constexpr const char* NOTHING_OPEN = "Aucune brèche ouverte ici.";
constexpr const char* CORE_FAR = "Approchez-vous du cœur de la faille.";
constexpr const char* NO_REVELATION = "Il faut l'Empreinte de Révélation (le Veilleur, dans la crypte).";
constexpr const char* GUARDED = "Les Ombres gardent encore la brèche (%d).";
constexpr const char* SEALED = "Révélation : la brèche se referme dans un souffle violet !";
constexpr const char* BAG_FULL = "Brèche refermée, mais votre sac est plein.";
constexpr const char* REWARDED = "Brèche refermée ! +%d pièces, +1 éclat de l'Abysse.";
// fmt::sprintf goes by the argument's own type, so %d also prints the 64-bit second counts.
constexpr const char* WARNING = "Une brèche de l'Abysse s'ouvrira dans %d s près du repère indiqué sur la carte.";
constexpr const char* OPEN_SEALED = "Brèche de l'Abysse ouverte : refermée !";
constexpr const char* OPEN_NOW =
    "Brèche de l'Abysse ouverte (%d s) : dissipez les Ombres puis refermez-la par la Révélation.";

// The Unix time in whole seconds, rounded down. A time that is not a number
// counts as the epoch; far times are held where integers stay exact.
int64_t whole_seconds(double unix) {
    if (std::isnan(unix)) return 0;
    // Below the int64_t maximum of about 9.2e18, so the cast cannot overflow, even for an infinite
    // time.
    constexpr double LIMIT = 4e18;
    return static_cast<int64_t>(std::clamp(std::floor(unix), -LIMIT, LIMIT));
}

int64_t into_cycle(double unix) {
    return det::pos_mod(whole_seconds(unix), TalvaneBreach::PERIOD);
}

}  // namespace

int64_t TalvaneBreach::cycle(double unix) {
    // Floor division pairs with the pos_mod in into_cycle(): one second before the epoch is cycle
    // -1, offset 1799, not cycle 0.
    return det::floor_div(whole_seconds(unix), PERIOD);
}

std::string TalvaneBreach::phase(double unix) {
    const int64_t t = into_cycle(unix);
    if (t < WARN) return "warning";
    if (t < WARN + OPEN) return "open";
    return "calm";
}

int64_t TalvaneBreach::seconds_left(double unix) {
    // The bounds must match those in phase(). Offset 100 is the warning with 20 s left, 300 is
    // open with 180 left, and 500 is calm with 1300 left.
    const int64_t t = into_cycle(unix);
    if (t < WARN) return WARN - t;
    if (t < WARN + OPEN) return WARN + OPEN - t;
    return PERIOD - t;
}

Vec2 TalvaneBreach::spot(int64_t cycle) {
    const std::vector<Vec2> places = TalvaneMaps::positions("Breches");
    // Returning here also keeps the modulo below from dividing by zero.
    if (places.empty()) return TalvaneHub::RESPAWN() - Vec2(0, FALLBACK_RISE);
    // The hash's bits read as a signed number, as every peer reads them.
    const int64_t h = static_cast<int64_t>(det::hash({cycle, SPOT_SALT}));
    // pos_mod keeps the index in range when the hash reads as negative. The choice depends on the
    // number and order of places, so peers agree only if their lists are the same.
    return places[static_cast<std::size_t>(det::pos_mod(h, static_cast<int64_t>(places.size())))];
}

std::array<Vec2, TalvaneBreach::GUARDS> TalvaneBreach::guard_points(int64_t) {
    std::array<Vec2, GUARDS> points;
    const Vec2 middle = core();
    // The guards stand a third of a turn apart, at about 0.4, 2.49 and 4.59 radians.
    for (int i = 0; i < GUARDS; ++i) {
        // Angle 0 points to +x and angles grow toward +y (down the screen).
        const double angle = det::TAU * i / GUARDS + GUARD_ANGLE;
        points[static_cast<std::size_t>(i)] = middle + Vec2(det::cos(angle), det::sin(angle)) * GUARD_RADIUS;
    }
    return points;
}

Vec2 TalvaneBreach::core() {
    return ARENA.center() - Vec2(0, CORE_RISE);
}

Vec2 TalvaneBreach::arrival() {
    // With the present constants this is (4256, 2756), 100 px straight below the core, so the
    // reaches of portal and core do not overlap.
    return Vec2(ARENA.center().x, ARENA.end().y - PORTAL_ABOVE_BOTTOM);
}

Vec2 TalvaneBreach::outside(int64_t cycle) {
    return spot(cycle) + Vec2(0, OUTSIDE_DROP);
}

bool TalvaneBreach::arena_contains(Vec2 point) {
    return ARENA.grow(ARENA_MARGIN).has_point(point);
}

BreachState TalvaneBreach::fresh(double unix) {
    return BreachState{cycle(unix), false};
}

bool TalvaneBreach::valid_state(const Value& value) {
    if (!value.is_object() || !json_bool(value, "sealed")) return false;
    // NaN, infinities and fractions never reach an integer conversion.
    const Value* cycle = json_field(value, "cycle");
    return cycle != nullptr && num::whole(*cycle, -MAX_CYCLE, MAX_CYCLE).has_value();
}

bool TalvaneBreach::active(const BreachState& state, double unix) {
    // A state from an earlier cycle is never active, sealed or not; each new breach needs a state
    // with its own cycle number, as fresh() makes.
    return state.cycle == cycle(unix) && phase(unix) == "open" && !state.sealed;
}

std::string TalvaneBreach::enter_error(const BreachState& state, Vec2 point, double unix) {
    if (!active(state, unix)) return NOT_OPEN;
    // Written as a negated <= so that a NaN distance is refused; a plain > would let it through.
    // The limit is 40 + 8 = 48 px.
    if (!(point.distance_to(spot(state.cycle)) <= ENTER_RANGE + SLACK)) return ENTER_FAR;
    return "";
}

std::string TalvaneBreach::leave_error(Vec2 point) {
    if (!arena_contains(point)) return NOT_INSIDE;
    if (!(point.distance_to(arrival()) <= RANGE + SLACK)) return PORTAL_FAR;
    return "";
}

RuleResult TalvaneBreach::seal(BreachState& state, const PrototypeProgress& progress, Vec2 point, double unix,
                               int living_guards) {
    // The checks stop at the first unmet condition, and the state changes only after all of them
    // have passed.
    if (!active(state, unix)) return {false, NOTHING_OPEN};
    if (!(point.distance_to(core()) <= RANGE + SLACK)) return {false, CORE_FAR};
    if (!TalvaneCrypt::has_imprint(progress, "revelation")) return {false, NO_REVELATION};
    if (living_guards > 0) return {false, fmt::sprintf(GUARDED, living_guards)};
    state.sealed = true;
    return {true, SEALED};
}

std::string TalvaneBreach::reward(PrototypeProgress& progress, int64_t cycle) {
    // Makes a repeated call for the same cycle harmless: no second shard, coins or experience.
    if (progress.breach_claimed == cycle) return "";
    const ItemCounts shard{{std::string(REWARD_ITEM), 1}};
    // A full bag loses this cycle's reward without recording it.
    if (!progress.transaction_error(ItemCounts{}, shard).empty()) return BAG_FULL;
    // The shard goes first because it can fail; coins, the claimed cycle and job experience change
    // only once it is in the bag.
    if (!progress.transact(ItemCounts{}, shard)) return BAG_FULL;
    // A purse 10 coins below the cap gains 10, not 40.
    progress.coins = std::min(TalvaneShop::MAX_COINS, progress.coins + REWARD_COINS);
    progress.breach_claimed = cycle;
    TalvaneJobs::add(progress, REWARD_JOB, REWARD_XP);
    return fmt::sprintf(REWARDED, REWARD_COINS);
}

std::string TalvaneBreach::describe(const BreachState& state, double unix) {
    const std::string now = phase(unix);
    if (now == "warning") return fmt::sprintf(WARNING, seconds_left(unix));
    if (now != "open") return "";
    // The seal alters only the open-phase text; the warning is announced without looking at the
    // state.
    if (state.sealed) return OPEN_SEALED;
    return fmt::sprintf(OPEN_NOW, seconds_left(unix));
}
