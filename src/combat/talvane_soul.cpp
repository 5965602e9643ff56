/*
 * Lowers and restores a player's soul gauge, which in turn decides the health cap. A knock-out
 * takes soul and then refills health to the cap the new soul allows; the ritual trades one item
 * for soul near the stele. Both change the record in place and return the text shown to the
 * player.
 */
#include "combat/talvane_soul.h"

#include <algorithm>

#include <fmt/printf.h>

#include "combat/talvane_combat.h"
#include "professions/prototype_progress.h"
#include "world/talvane_ruins.h"

namespace {

constexpr const char* BROKEN_DEFEAT =
    "Mis à terre ! Votre Âme est brisée : PV maximum %d jusqu'au rituel à la stèle du cimetière (une pierre "
    "runique).";
constexpr const char* DEFEAT = "Mis à terre ! Vous vous réveillez sur la place, sans rien perdre d'autre. Âme %d / %d.";
constexpr const char* TOO_FAR = "Approchez-vous de la stèle du cimetière.";
constexpr const char* WHOLE = "Votre Âme est entière.";
constexpr const char* NO_STONE =
    "Le rituel demande une pierre runique (squelettes des îles sauvages, coffre de la crypte).";
constexpr const char* MENDED = "Votre Âme se ressoude ! ";
constexpr const char* LIT = "La stèle s'illumine. ";
constexpr const char* GAUGE = "Âme %d / %d.";

}  // namespace

bool TalvaneSoul::broken(const PrototypeProgress& state) {
    return state.soul <= 0;
}

int64_t TalvaneSoul::max_health(const PrototypeProgress& state) {
    return broken(state) ? BROKEN_HEALTH : TalvaneCombat::MAX_HEALTH;
}

std::string TalvaneSoul::defeat(PrototypeProgress& state) {
    state.soul = std::max<int64_t>(0, state.soul - LOSS);
    // Must follow the loss, since the cap depends on the new soul: from soul 10 the loss leaves 0,
    // and health becomes 50.
    state.health = max_health(state);
    if (broken(state)) return fmt::sprintf(BROKEN_DEFEAT, BROKEN_HEALTH);
    return fmt::sprintf(DEFEAT, state.soul, MAX);
}

RuleResult TalvaneSoul::ritual(PrototypeProgress& state, Vec2 point) {
    // Negating <= also refuses a distance that is not a number.
    if (!(point.distance_to(TalvaneRuins::STELE()) <= RITUAL_RANGE)) return {false, TOO_FAR};
    if (state.soul >= MAX) return {false, WHOLE};
    if (state.quantity(RITUAL_ITEM) <= 0) return {false, NO_STONE};
    // Read before the gain, because any gain lifts the soul above 0 and broken() would then be
    // false.
    const bool was_broken = broken(state);
    // A failed exchange returns before the soul is raised.
    if (!state.transact(ItemCounts{{std::string(RITUAL_ITEM), 1}}, ItemCounts{})) return {false, state.last_error};
    state.soul = std::min(MAX, state.soul + RITUAL_GAIN);
    return {true, std::string(was_broken ? MENDED : LIT) + fmt::sprintf(GAUGE, state.soul, MAX)};
}

bool TalvaneSoul::valid_soul(const Value& value) {
    return num::whole(value, 0, MAX).has_value();
}
