/*
 * Holds the rules of classes and skills as functions without state of their own: they read the
 * class and skill tables and change only the progress or buffs passed in. A cast is first judged
 * by `cast_error`, then `targets` or `allies` picks whom it reaches, and `support` applies healing
 * and shields. `absorb` later reads those buffs when damage arrives. Spending energy and starting
 * the recharge are left to the caller, since `cast_error` only judges.
 */
#include "combat/talvane_skills.h"

#include <algorithm>
#include <cmath>

#include <fmt/printf.h>

#include "combat/talvane_combat.h"
#include "combat/talvane_enemy.h"
#include "combat/talvane_soul.h"
#include "engine/core/utf8.h"
#include "professions/prototype_progress.h"

namespace {

constexpr const char* UNKNOWN_SKILL = "Compétence inconnue.";
constexpr const char* DOWN = "Vous êtes à terre.";
constexpr const char* UPSTAIRS = "Les compétences se lancent au rez-de-chaussée.";
constexpr const char* RECHARGING = "%s : encore %.0f s.";
constexpr const char* NO_ENERGY = "Pas assez d'énergie.";
constexpr const char* UNKNOWN_CLASS = "Classe inconnue.";
constexpr const char* CLASS_IN_COMBAT = "Changez de classe hors combat.";
constexpr const char* CLASS_CHOSEN = "Vous suivez désormais la voie du %s.";

constexpr Vec2 DOWNWARD{0.0, 1.0};

// Gives a unit vector. `TalvaneSkillFx::spawn` uses the same threshold and fallback; changing one
// alone would make the picture point away from the area that is hit.
Vec2 aim(Vec2 direction) {
    const double length = direction.length();
    // Also catches a direction that is not a number.
    if (!(length >= TalvaneSkills::MIN_AIM) || !std::isfinite(length)) return DOWNWARD;
    return direction / length;
}

// `offset` runs from the caster to the enemy's position, and `forward` must have length 1, because
// the dot and cross products are read as a cosine or as pixels.
bool reaches(const SkillRow& row, Vec2 offset, Vec2 forward) {
    const double range = row.range.value_or(0.0);
    if (row.shape == "cone") {
        const double distance = offset.length();
        if (!(distance <= range)) return false;
        // The point-blank test comes first so that an enemy exactly on the caster is accepted
        // before its zero distance is used as a divisor.
        return distance < TalvaneCombat::POINT_BLANK || forward.dot(offset / distance) >= TalvaneCombat::ATTACK_MIN_DOT;
    }
    if (row.shape == "circle") {
        const Vec2 centre = forward * row.ahead.value_or(0.0);
        return offset.distance_to(centre) <= range;
    }
    if (row.shape == "line") {
        // Splits the offset into distance along the line and distance to its side: facing (0, 1),
        // an offset of (5, 40) gives 40 along and 5 across.
        const double along = offset.dot(forward);
        const double across = std::fabs(offset.cross(forward));
        return along >= -TalvaneSkills::LINE_BACK && along <= range &&
               across <= row.width.value_or(0.0) / 2.0 + TalvaneSkills::LINE_SLACK;
    }
    return false;
}

// A modified row is used as it is, without checking that it belongs to `skill_id`.
const SkillRow* row_for(std::string_view skill_id, const SkillRow* modified) {
    return modified ? modified : TalvaneSkills::skill(skill_id);
}

}  // namespace

const TalvaneSkills::ClassRow* TalvaneSkills::class_row(std::string_view class_id) {
    for (const ClassRow& row : CLASSES)
        if (row.id == class_id) return &row;
    return nullptr;
}

const SkillRow* TalvaneSkills::skill(std::string_view skill_id) {
    for (const SkillRow& row : SKILLS)
        if (row.id == skill_id) return &row;
    return nullptr;
}

std::string_view TalvaneSkills::owner(std::string_view skill_id) {
    for (const ClassRow& row : CLASSES)
        if (std::find(row.skills.begin(), row.skills.end(), skill_id) != row.skills.end()) return row.id;
    return "";
}

// DEFAULT must name a row of CLASSES, because `skill_at` dereferences the row of this result
// without a check.
std::string TalvaneSkills::class_of(const PrototypeProgress& state) {
    return class_row(state.class_id) ? state.class_id : std::string(DEFAULT);
}

std::string TalvaneSkills::skill_at(const PrototypeProgress& state, int64_t slot) {
    if (slot < 0 || slot > 3) return "";
    return std::string(class_row(class_of(state))->skills[static_cast<std::size_t>(slot)]);
}

// The checks run in order and the first that fails supplies the message, so a fallen player
// upstairs is told about being down.
std::string TalvaneSkills::cast_error(std::string_view skill_id, int64_t level, double energy, double ready_in,
                                      bool down, int64_t cost) {
    const SkillRow* row = skill(skill_id);
    if (!row) return UNKNOWN_SKILL;
    if (down) return DOWN;
    if (level != 0) return UPSTAIRS;
    // Rounding up keeps a refused cast from announcing 0 s: 0.2 shows as 1 and 2.3 as 3. A NaN
    // wait counts as still recharging.
    if (!(ready_in <= 0.0)) return fmt::sprintf(RECHARGING, row->label, std::ceil(ready_in));
    // A negative `cost` means the table's price; 0 is a real price and makes the cast free.
    const int64_t price = cost >= 0 ? cost : row->cost;
    if (!(energy >= static_cast<double>(price))) return NO_ENERGY;
    return "";
}

std::vector<TalvaneEnemy*> TalvaneSkills::targets(std::string_view skill_id, Vec2 origin, Vec2 direction,
                                                  const std::vector<TalvaneEnemy*>& enemies,
                                                  const SkillRow* modified) {
    std::vector<TalvaneEnemy*> kept;
    const SkillRow* row = row_for(skill_id, modified);
    if (!row) return kept;
    const Vec2 forward = aim(direction);
    for (TalvaneEnemy* enemy : enemies) {
        if (!enemy || !enemy->alive()) continue;
        if (reaches(*row, enemy->position() - origin, forward)) kept.push_back(enemy);
    }
    // Nearness is measured from the caster, even for a circle whose centre lies ahead.
    if (row->first && kept.size() > 1) {
        // The first of equally near enemies stays.
        TalvaneEnemy* nearest = kept.front();
        double best = nearest->position().distance_squared_to(origin);
        for (TalvaneEnemy* enemy : kept) {
            const double d = enemy->position().distance_squared_to(origin);
            if (d < best) {
                best = d;
                nearest = enemy;
            }
        }
        kept = {nearest};
    }
    return kept;
}

std::vector<TalvaneSkills::Candidate> TalvaneSkills::allies(std::string_view skill_id, Vec2 origin,
                                                            const std::vector<Candidate>& candidates,
                                                            const SkillRow* modified) {
    std::vector<Candidate> kept;
    const SkillRow* row = row_for(skill_id, modified);
    if (!row || (row->shape != "ally" && row->shape != "allies")) return kept;
    // Without a reach only a player standing on the caster counts.
    const double range = row->range.value_or(0.0);
    for (const Candidate& c : candidates)
        if (c.progress && c.position.distance_to(origin) <= range) kept.push_back(c);
    if (row->shape == "allies" || kept.empty()) return kept;

    // Zero or less for a player not above the maximum, and lowest for whoever misses the most
    // points, not the largest share: 40 of 100 gives -60 and is chosen before 10 of 50 at -40. If
    // nobody is hurt, the first candidate in reach is still returned.
    const auto hurt = [](const Candidate& c) { return c.progress->health - TalvaneSoul::max_health(*c.progress); };
    const Candidate* chosen = &kept.front();
    for (const Candidate& c : kept)
        if (hurt(c) < hurt(*chosen)) chosen = &c;
    return {*chosen};
}

int64_t TalvaneSkills::heal(PrototypeProgress& state, int64_t amount) {
    if (amount <= 0) return 0;
    const int64_t before = state.health;
    const int64_t maximum = TalvaneSoul::max_health(state);
    if (before >= maximum) return 0;
    // Comparing with the missing health avoids a sum that could overflow for a huge amount. At 90
    // of 100, healing 25 sets 100 and returns 10.
    state.health = amount >= maximum - before ? maximum : before + amount;
    return state.health - before;
}

bool TalvaneSkills::supports(const SkillRow& figures) {
    if (figures.shape == "ally" || figures.shape == "allies")
        return figures.heal.has_value() || figures.shield.has_value();
    return figures.shape == "self" && figures.shield.has_value();
}

int64_t TalvaneSkills::support(PrototypeProgress& state, SkillBuffs& buffs, const SkillRow& figures,
                               double now) {
    const int64_t healed = figures.heal ? heal(state, *figures.heal) : 0;
    if (figures.shield) {
        // A new shield replaces the old one instead of adding to it: 20 cast over a remaining 30
        // leaves 20, with the time restarted. `now` must come from the same clock that `absorb` is
        // given.
        buffs.shield = *figures.shield;
        buffs.shield_until = now + SHIELD_TIME;
    }
    return healed;
}

int64_t TalvaneSkills::absorb(SkillBuffs& buffs, int64_t amount, double now) {
    if (amount <= 0) return 0;
    int64_t left = amount;
    // The guard reduces the hit before the shield pays for it, so the shield lasts longer. At a
    // factor of 0.5, a hit of 15 becomes 8 after rounding up, and a shield of 5 lets 3 through. An
    // expired shield keeps its points but is ignored.
    if (buffs.guard_until && *buffs.guard_until > now)
        left = static_cast<int64_t>(std::ceil(static_cast<double>(left) * GUARD_FACTOR));
    if (buffs.shield_until && *buffs.shield_until > now && buffs.shield > 0) {
        const int64_t taken = std::min(buffs.shield, left);
        buffs.shield -= taken;
        left -= taken;
    }
    return left;
}

// Energy that is not finite restarts from 0, while an unusable `delta` merely adds nothing. The
// cap applies in either case.
double TalvaneSkills::regen_energy(double energy, double delta) {
    if (!std::isfinite(energy)) energy = 0.0;
    if (std::isfinite(delta) && delta > 0.0) energy += ENERGY_REGEN * delta;
    return std::min(energy, ENERGY_MAX);
}

RuleResult TalvaneSkills::choose_class(PrototypeProgress& state, std::string_view class_id, bool in_combat) {
    const ClassRow* row = class_row(class_id);
    if (!row) return {false, UNKNOWN_CLASS};
    if (in_combat) return {false, CLASS_IN_COMBAT};
    // The state is written only after both refusals have been passed, so a failed choice leaves
    // the old class in place.
    state.class_id = std::string(row->id);
    return {true, fmt::sprintf(CLASS_CHOSEN, utf8::to_lower(row->label))};
}

bool TalvaneSkills::valid_class(const Value& value) {
    // The type test must stay first: the string reference is taken only once the value is known to
    // be a string.
    return value.is_string() && class_row(value.get_ref<const std::string&>()) != nullptr;
}
