/*
 * Decides which talents a player may learn and applies them to skill figures. Learning passes
 * learn_error and then appends the id to the current class's list in state.talents. For a cast,
 * spec reads that same list and folds the talents it names into a copy of the skill's table row.
 * Stored talents must pass valid before read_data rebuilds the lists.
 */
#include "combat/talvane_talents.h"

#include <algorithm>
#include <cmath>

#include <fmt/printf.h>

#include "professions/prototype_progress.h"
#include "professions/talvane_jobs.h"

namespace {

constexpr const char* UNKNOWN_TALENT = "Talent inconnu pour cette classe.";
constexpr const char* KNOWN = "Talent déjà appris.";
constexpr const char* NO_POINT = "Plus de point de talent : montez le métier de chasseur de monstres.";
constexpr const char* RANK_FIRST = "Apprenez d'abord « %s ».";
constexpr const char* RESET_IN_COMBAT = "Réinitialisez vos talents hors combat.";
constexpr const char* NOTHING_TO_RESET = "Aucun talent à reprendre.";
constexpr const char* RESET_DONE = "Talents repris : vos points sont de nouveau libres.";
constexpr const char* LEARNED = "Talent appris : %s.";

// Cooldowns never fall below this share of the table's.
constexpr double MIN_COOLDOWN_FACTOR = 0.3;

using Figure = TalvaneTalents::Figure;

// Compares whole entries, not substrings. With "quick_shot,charged_shot" the first pass tests
// "quick_shot", drops it with its comma, and the second tests "charged_shot"; without a comma
// left, substr takes the rest and the loop ends.
bool names_skill(std::string_view list, std::string_view skill_id) {
    if (list == "*") return true;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        if (list.substr(0, comma) == skill_id) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

// base × (100 + percent) / 100 to the nearest whole number, halves away from
// zero, in exact integer arithmetic so that every peer lands on the same side.
int64_t scaled_whole(int64_t base, int64_t percent) {
    const int64_t n = base * (100 + percent);
    // Integer division truncates toward zero, so negative values are rounded on their magnitude.
    // 22 with +25 % gives n = 2750, then 2800 / 100 = 28.
    return n >= 0 ? (n + 50) / 100 : -((-n + 50) / 100);
}

bool contains(const std::vector<std::string>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// One stored list of a class's tree.
bool valid_list(const TalvaneTalents::Tree& tree, const Value& list) {
    if (!list.is_array() || list.size() > static_cast<std::size_t>(TalvaneTalents::MAX_POINTS)) return false;
    std::vector<std::string> ids;
    for (const Value& entry : list) {
        // A duplicate would apply its talent twice.
        if (!entry.is_string() || contains(ids, entry.get_ref<const std::string&>())) return false;
        ids.push_back(entry.get<std::string>());
    }
    // Runs once all ids are collected, so a talent may stand before its lower rank in the stored
    // list.
    for (const std::string& id : ids) {
        const std::optional<TalvaneTalents::Place> place = TalvaneTalents::find(tree.class_id, id);
        if (!place) return false;
        // Looking one rank down is enough: that lower talent is in the list too and gets the same
        // check, down to rank 0.
        if (place->rank > 0 && !contains(ids, place->branch->talents[place->rank - 1].id)) return false;
    }
    return true;
}

}  // namespace

const TalvaneTalents::Tree* TalvaneTalents::tree(std::string_view class_id) {
    for (const Tree& t : TREES)
        if (t.class_id == class_id) return &t;
    return nullptr;
}

int64_t TalvaneTalents::points(const PrototypeProgress& state) {
    // Hunter level 1 gives 0 points, level 4 gives 3, and level 7 or more gives 6.
    return std::clamp<int64_t>(TalvaneJobs::level(state, "hunter") - 1, 0, MAX_POINTS);
}

std::vector<std::string> TalvaneTalents::learned(const PrototypeProgress& state, std::string_view class_id) {
    const std::string key = class_id.empty() ? TalvaneSkills::class_of(state) : std::string(class_id);
    return state.talents.get(key);
}

// The pointers returned lead into the static TREES table, so they stay valid for the whole run.
std::optional<TalvaneTalents::Place> TalvaneTalents::find(std::string_view class_id, std::string_view id) {
    const Tree* t = tree(class_id);
    if (!t) return std::nullopt;
    for (const Branch& branch : t->branches)
        for (int rank = 0; rank < static_cast<int>(branch.talents.size()); ++rank)
            if (branch.talents[rank].id == id) return Place{&branch.talents[rank], &branch, rank};
    return std::nullopt;
}

std::string TalvaneTalents::learn_error(const PrototypeProgress& state, std::string_view id) {
    const std::string class_id = TalvaneSkills::class_of(state);
    const std::optional<Place> place = find(class_id, id);
    if (!place) return UNKNOWN_TALENT;
    const std::vector<std::string> known = learned(state, class_id);
    if (contains(known, id)) return KNOWN;
    // Spent points are not stored anywhere: the length of the class's list is the number spent.
    if (static_cast<int64_t>(known.size()) >= points(state)) return NO_POINT;
    if (place->rank > 0) {
        const Talent& before = place->branch->talents[place->rank - 1];
        if (!contains(known, before.id)) return fmt::sprintf(RANK_FIRST, before.label);
    }
    return "";
}

RuleResult TalvaneTalents::apply_talent(PrototypeProgress& state, std::string_view id, bool in_combat) {
    const std::string class_id = TalvaneSkills::class_of(state);
    // Handled before learn_error, which would refuse this word as an unknown talent. Erasing the
    // list frees the points, and other classes keep theirs.
    if (id == RESET) {
        if (in_combat) return {false, RESET_IN_COMBAT};
        if (learned(state, class_id).empty()) return {false, NOTHING_TO_RESET};
        state.talents.erase(class_id);
        return {true, RESET_DONE};
    }
    if (std::string error = learn_error(state, id); !error.empty()) return {false, std::move(error)};
    std::vector<std::string> known = learned(state, class_id);
    known.emplace_back(id);
    state.talents.set(class_id, std::move(known));
    // find cannot come back empty here, as learn_error has already found the id in this class.
    return {true, fmt::sprintf(LEARNED, find(class_id, id)->talent->label)};
}

std::optional<SkillRow> TalvaneTalents::spec(const PrototypeProgress& state, std::string_view skill_id) {
    const SkillRow* table_row = TalvaneSkills::skill(skill_id);
    if (!table_row) return std::nullopt;
    // A copy, so the shared table keeps its base figures.
    SkillRow row = *table_row;
    const std::string class_id = TalvaneSkills::class_of(state);

    // Percentages are summed first and applied once at the end, so they add up instead of
    // compounding and the learning order does not matter. Heavy strike with w_heavy (25) and
    // w_fury (10) deals 22 × 1.35 = 29.7, rounded to 30.
    int64_t damage = 0, heal = 0, range = 0, cooldown = 0;
    for (const std::string& id : learned(state, class_id)) {
        const std::optional<Place> place = find(class_id, id);
        if (!place || !names_skill(place->talent->skill, skill_id)) continue;
        const Talent& t = *place->talent;
        const auto whole = static_cast<int64_t>(std::llround(t.amount));
        switch (t.figure) {
            case Figure::damage: damage += whole; break;
            case Figure::heal: heal += whole; break;
            case Figure::range: range += whole; break;
            case Figure::cooldown: cooldown += whole; break;
            case Figure::cost: row.cost = std::max<int64_t>(0, row.cost - whole); break;
            case Figure::shield:
                // A figure the skill lacks stays empty; a talent can raise a shield but not create
                // one. Guard and slow follow the same rule.
                if (row.shield) *row.shield += whole;
                break;
            case Figure::guard:
                if (row.guard) *row.guard += t.amount;
                break;
            case Figure::slow:
                if (row.slow) *row.slow += t.amount;
                break;
        }
    }
    // A "*" damage talent also matches skills that deal no damage, such as war_cry, so the field
    // is tested first.
    if (row.damage) row.damage = scaled_whole(*row.damage, damage);
    if (row.heal) row.heal = scaled_whole(*row.heal, heal);
    if (row.range) row.range = *row.range * static_cast<double>(100 + range) / 100.0;
    // A talent of -30 gives a factor of 0.7, taking the charge from 9 s to 6.3 s. The floor takes
    // over once the sum drops below -70.
    row.cooldown *= std::max(MIN_COOLDOWN_FACTOR, static_cast<double>(100 + cooldown) / 100.0);
    return row;
}

bool TalvaneTalents::valid(const Value& value) {
    if (!value.is_object() || value.size() > TREES.size()) return false;
    for (const auto& [class_id, list] : value.items()) {
        const Tree* t = tree(class_id);
        if (!t || !valid_list(*t, list)) return false;
    }
    return true;
}

std::optional<LearnedTalents> TalvaneTalents::read_data(const Value& value) {
    // The loop below reads the lists as texts without testing them, so this check has to come
    // first.
    if (!valid(value)) return std::nullopt;
    LearnedTalents talents;
    for (const auto& [class_id, list] : value.items()) talents.set(class_id, list.get<std::vector<std::string>>());
    return talents;
}

Value TalvaneTalents::to_data(const LearnedTalents& talents) {
    // Starts as an object so that a player without talents is saved as an empty one, which valid
    // accepts.
    Value out = Value::object();
    for (const auto& [class_id, ids] : talents) out[class_id] = ids;
    return out;
}
