/*
 * Applies the player's combat rules to state that the caller passes in: the progress record, the
 * enemies, the buffs and the times left. The functions ending in _error change nothing and return
 * the refusal to show, with an empty text meaning allowed. A swing goes through attack_targets to
 * pick the enemies and then strike, which damages them and turns each death into grant_loot.
 * Nothing is remembered here between calls; even the regeneration time lives with the caller.
 */
#include "combat/talvane_combat.h"

#include <algorithm>
#include <cmath>

#include <fmt/printf.h>

#include "combat/talvane_enemy.h"
#include "combat/talvane_skills.h"
#include "combat/talvane_soul.h"
#include "commerce/item_names.h"
#include "data/talvane_catalog.h"
#include "engine/core/utf8.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_jobs.h"
#include "world/talvane_hub.h"

namespace {

constexpr const char* DEFEATED = "Vous reprenez vos esprits.";
constexpr const char* INDOORS = "Pas de combat à l'intérieur des maisons.";
constexpr const char* SWING_RUNNING = "Attendez la fin du geste.";
constexpr const char* OUT_OF_BREATH = "Reprenez votre souffle.";
constexpr const char* NOT_USABLE = "Cet objet ne s'utilise pas.";
constexpr const char* NONE_IN_BAG = "Aucun %s dans le sac.";
constexpr const char* HEALTH_FULL = "Vos PV sont déjà au maximum.";
constexpr const char* USE_WAIT = "Attendez un instant avant d'en reprendre.";
constexpr const char* USED = "%s : +%d PV.";
constexpr const char* LOOTED = "%s +1 %s.";
constexpr const char* LOOT_LOST = "%s Sac plein : la %s est perdue.";
constexpr const char* HOME_IN_COMBAT = "Impossible de rentrer au foyer en plein combat. Éloignez-vous des monstres.";
// Hunter experience of a kind the table does not list.
constexpr int64_t DEFAULT_HUNT_XP = 10;

// A wait that is not a number is treated as still running.
bool still_running(double seconds_left) {
    // Written as a negation because every comparison with NaN is false: testing seconds_left > 0.0
    // would report such a wait as over.
    return !(seconds_left <= 0.0);
}

// Characters a chat line never shows: controls, zero-width marks, the
// byte-order mark and the embedding, override and isolate controls that
// would let one line turn the text of the next around.
bool dropped_from_chat(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

}  // namespace

Vec2 TalvaneCombat::RESPAWN() {
    return TalvaneHub::RESPAWN();
}

bool TalvaneCombat::valid_direction(Vec2 direction) {
    if (!direction.is_finite()) return false;
    const double length = direction.length();
    // The lower bound also keeps a vector of almost no length from being normalised in
    // attack_targets.
    return length > MIN_DIRECTION && length < MAX_DIRECTION;
}

std::vector<TalvaneEnemy*> TalvaneCombat::attack_targets(Vec2 origin, Vec2 direction,
                                                         const std::vector<TalvaneEnemy*>& enemies) {
    std::vector<TalvaneEnemy*> hit;
    if (!valid_direction(direction) || !origin.is_finite()) return hit;
    const Vec2 forward = direction.normalized();
    for (TalvaneEnemy* enemy : enemies) {
        if (!enemy || !enemy->alive()) continue;
        const Vec2 offset = enemy->position() - origin;
        const double distance = offset.length();
        // Negated so that a distance that is NaN skips the enemy instead of hitting it.
        if (!(distance <= ATTACK_RANGE)) continue;
        // An enemy 20 ahead and 20 aside is 28.3 away with a cosine of 0.71 and is hit; one 20
        // straight aside has a cosine of 0 and is missed. The point-blank test comes first, which
        // also avoids dividing by zero when the enemy stands on the origin.
        if (distance > POINT_BLANK && forward.dot(offset / distance) < ATTACK_MIN_DOT) continue;
        hit.push_back(enemy);
    }
    return hit;
}

std::string TalvaneCombat::attack_error(int64_t level, double cooldown_left, bool defeated) {
    // The order sets which reason the player reads when several apply: defeat, then being indoors,
    // then the running swing.
    if (defeated) return DEFEATED;
    if (level != 0) return INDOORS;
    if (still_running(cooldown_left)) return SWING_RUNNING;
    return "";
}

std::string TalvaneCombat::dodge_error(int64_t /*level*/, double cooldown_left) {
    return still_running(cooldown_left) ? OUT_OF_BREATH : "";
}

std::string TalvaneCombat::use_error(const PrototypeProgress& state, std::string_view item, double cooldown_left) {
    if (!TalvaneCatalog::USABLE().contains(item)) return NOT_USABLE;
    if (state.quantity(item) <= 0) return fmt::sprintf(NONE_IN_BAG, item_names::lower(item));
    // Compared with the soul-limited maximum, so a player already at a lowered maximum is refused
    // before an item is spent.
    if (state.health >= TalvaneSoul::max_health(state)) return HEALTH_FULL;
    if (still_running(cooldown_left)) return USE_WAIT;
    return "";
}

// Looks again at whether the item is usable and held, but not at the cooldown or at full health;
// those are refused only by use_error, which the caller has to ask first.
std::string TalvaneCombat::use_item(PrototypeProgress& state, std::string_view item) {
    const int64_t* worth = TalvaneCatalog::USABLE().find(item);
    if (!worth) return NOT_USABLE;
    // The item leaves the bag before health is touched, so a refused transaction heals nothing.
    if (!state.transact(ItemCounts{{std::string(item), 1}}, ItemCounts{})) return state.last_error;
    const int64_t before = state.health;
    // From 90 with an item worth 30 and a maximum of 100, health becomes 100 and the message says
    // 10. The outer max matters when health is already above the maximum: 80 under a maximum of 70
    // stays 80 instead of dropping.
    state.health = std::max(before, std::min(before + *worth, TalvaneSoul::max_health(state)));
    return fmt::sprintf(USED, item_names::display(item), state.health - before);
}

std::string TalvaneCombat::grant_loot(PrototypeProgress& state, std::string_view kind) {
    const TalvaneEnemy::Kind& row = TalvaneEnemy::kind_row(kind);
    // The experience comes first and stays whatever the bag says.
    TalvaneJobs::add(state, "hunter", TalvaneJobs::grant(TalvaneJobs::HUNT_XP, kind, DEFAULT_HUNT_XP));
    if (state.transact(ItemCounts{}, row.loot())) return fmt::sprintf(LOOTED, row.defeat, row.loot_name);
    return fmt::sprintf(LOOT_LOST, row.defeat, row.loot_name);
}

std::vector<TalvaneCombat::Kill> TalvaneCombat::strike(PrototypeProgress& state,
                                                       const std::vector<TalvaneEnemy*>& targets,
                                                       int64_t damage,
                                                       const std::variant<std::string, int64_t>& attacker,
                                                       std::optional<double> slow) {
    std::vector<Kill> kills;
    for (TalvaneEnemy* enemy : targets) {
        if (enemy == nullptr) continue;
        // A new slow replaces the time left on the old one; the two are not added.
        if (slow) enemy->slow_time = *slow;
        // True comes back only for the blow that kills, so an enemy listed twice is rewarded once:
        // the second call finds it dead.
        if (!enemy->take_damage(damage, attacker)) continue;
        kills.push_back({enemy->kind(), enemy->position(), grant_loot(state, enemy->kind())});
    }
    return kills;
}

std::string TalvaneCombat::home_error(bool in_combat) {
    return in_combat ? HOME_IN_COMBAT : "";
}

bool TalvaneCombat::valid_health(const Value& value) {
    return num::whole(value, 1, MAX_HEALTH).has_value();
}

std::string TalvaneCombat::clean_chat(std::string_view text) {
    // Decoded to code points first, so that the filter and the length limit work on characters and
    // cannot cut one in the middle of its bytes.
    std::u32string points = utf8::decode(text);
    // Trimming looks only at codes up to the blank, so an invisible mark at
    // an end is dropped below instead, and a blank beside it stays.
    std::size_t begin = 0;
    std::size_t end = points.size();
    while (begin < end && points[begin] <= 0x20) ++begin;
    while (end > begin && points[end - 1] <= 0x20) --end;

    std::u32string kept;
    kept.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
        const char32_t c = points[i];
        if (dropped_from_chat(c)) continue;
        // Compares with the last character kept, not the last one read, so two blanks parted by a
        // dropped zero-width mark still become one. Only the plain blank is merged; a tab inside
        // the line was dropped above, so "a", tab, "b" gives "ab".
        if (c == U' ' && !kept.empty() && kept.back() == U' ') continue;
        kept.push_back(c);
    }
    // Cut after the filtering, so dropped characters do not use up the limit.
    if (kept.size() > CHAT_MAX) kept.resize(CHAT_MAX);
    return utf8::encode(kept);
}

int64_t TalvaneCombat::take_hit(PrototypeProgress& state, SkillBuffs& buffs, int64_t amount, double now,
                                bool invulnerable) {
    // Returns before absorb is reached, so a dodged blow wears down neither guard nor shield.
    if (invulnerable) return 0;
    const int64_t left = TalvaneSkills::absorb(buffs, amount, now);
    // With 8 health and 12 points left after the buffs, 8 are lost. The inner max keeps a negative
    // health from making the loss negative, which would heal the player.
    const int64_t lost = std::min(left, std::max<int64_t>(0, state.health));
    state.health -= lost;
    return lost;
}

int64_t TalvaneCombat::regenerate(PrototypeProgress& state, double& accumulator, double delta, bool in_combat,
                                  bool down) {
    const int64_t maximum = TalvaneSoul::max_health(state);
    if (in_combat || down || state.health >= maximum) {
        // Time gathered so far is thrown away, so a fight cannot be followed at once by a point
        // saved up before it.
        accumulator = 0.0;
        return 0;
    }
    if (std::isfinite(delta) && delta > 0.0) accumulator += delta;
    // An infinite accumulator would never shrink in the loop below and would refill the player in
    // one call.
    if (!std::isfinite(accumulator) || accumulator < 0.0) accumulator = 0.0;
    int64_t gained = 0;
    // With 0.1 s gathered and a delta of 0.6 s, two points are regained and about 0.2 s is carried
    // to the next call.
    while (accumulator >= REGEN_INTERVAL && state.health < maximum) {
        accumulator -= REGEN_INTERVAL;
        ++state.health;
        ++gained;
    }
    return gained;
}

std::string TalvaneCombat::best_balm(const PrototypeProgress& state) {
    struct Owned {
        std::string_view id;
        int64_t worth;
    };
    std::vector<Owned> owned;
    for (const auto& [id, worth] : TalvaneCatalog::USABLE())
        if (state.quantity(id) > 0) owned.push_back({id, worth});
    if (owned.empty()) return std::string(FALLBACK_BALM);
    std::stable_sort(owned.begin(), owned.end(), [](const Owned& a, const Owned& b) { return a.worth < b.worth; });
    const int64_t missing = MAX_HEALTH - state.health;
    // At 65 health 35 points are missing, so of items worth 20, 40 and 60 the one worth 40 is
    // chosen. At 20 health 80 are missing, none covers them, and the last in the sorted list,
    // worth 60, is used.
    for (const Owned& item : owned)
        if (item.worth >= missing) return std::string(item.id);
    return std::string(owned.back().id);
}
