/*
 * Turns the experience stored per profession into levels, unlock lists and texts, and reads that
 * experience back from saves. The level is worked out from the points at each query, so the points
 * are the one thing to keep right. add(), from_counters() and read_data() all hold them to MAX_XP
 * and leave out professions at 0, which the lookups read as 0. The texts about coming levels all
 * draw on unlocks() and its order.
 */
#include "professions/talvane_jobs.h"

#include <algorithm>

#include <fmt/printf.h>

#include "data/talvane_catalog.h"
#include "housing/talvane_furniture.h"
#include "professions/prototype_progress.h"

namespace {

// The pointer leads into the constant table, so it stays valid; null means the id is no
// profession.
const TalvaneJobs::Job* find_job(std::string_view id) {
    for (const TalvaneJobs::Job& job : TalvaneJobs::JOBS)
        if (job.id == id) return &job;
    return nullptr;
}

}  // namespace

bool TalvaneJobs::valid(std::string_view job) {
    return find_job(job) != nullptr;
}

std::string TalvaneJobs::label(std::string_view job) {
    const Job* found = find_job(job);
    return std::string(found ? found->label : job);
}

int TalvaneJobs::level_for(int64_t xp) {
    int level = 1;
    // Keeps the last threshold passed, so LEVELS must rise. With 130 points, 50 and 130 pass and
    // 250 does not, which gives level 3.
    for (int i = 1; i < MAX_LEVEL; ++i)
        if (xp >= LEVELS[static_cast<std::size_t>(i)]) level = i + 1;
    return level;
}

int64_t TalvaneJobs::xp(const PrototypeProgress& state, std::string_view job) {
    return state.jobs.get(job, 0);
}

int TalvaneJobs::level(const PrototypeProgress& state, std::string_view job) {
    return level_for(xp(state, job));
}

bool TalvaneJobs::has_perk(const PrototypeProgress& state, std::string_view job, int64_t needed) {
    return level(state, job) >= needed;
}

int TalvaneJobs::add(PrototypeProgress& state, std::string_view job, int64_t amount) {
    // Stops unknown ids here, so no entry is created that valid_data() would refuse on loading.
    if (!valid(job) || amount == 0) return 0;
    const int before = level(state, job);
    // Bounding the amount first keeps the sum far from overflow.
    const int64_t step = std::clamp(amount, -MAX_XP, MAX_XP);
    const int64_t now = std::clamp(xp(state, job) + step, int64_t{0}, MAX_XP);
    // Dropping the entry keeps the record equal to what read_data() builds from it.
    if (now == 0)
        state.jobs.erase(job);
    else
        state.jobs.set(std::string(job), now);
    const int after = level_for(now);
    // A jump over several levels reports the last one: from 0, a gain of 140 returns 3 and level 2
    // goes unmentioned.
    return after > before ? after : 0;
}

std::array<int64_t, 2> TalvaneJobs::progress(const PrototypeProgress& state, std::string_view job) {
    const int64_t points = xp(state, job);
    const int n = level_for(points);
    // Also guards the lookup of the next threshold, which would run past the table at level 10.
    if (n >= MAX_LEVEL) return {0, 0};
    const int64_t start = LEVELS[static_cast<std::size_t>(n - 1)];
    const int64_t next = LEVELS[static_cast<std::size_t>(n)];
    // At 60 points the level is 2, from 50 to 130, so the answer is {10, 80}.
    return {points - start, next - start};
}

std::vector<TalvaneJobs::Unlock> TalvaneJobs::unlocks(std::string_view job) {
    return unlocks(job, TalvaneCatalog::RECIPES(), TalvaneCatalog::ITEMS());
}

std::vector<TalvaneJobs::Unlock> TalvaneJobs::unlocks(std::string_view job,
                                                      const OrderedMap<std::string, TalvaneRecipe>& recipes,
                                                      const OrderedMap<std::string, TalvaneItem>& items) {
    std::vector<Unlock> out;
    if (!valid(job)) return out;
    for (const auto& [id, recipe] : recipes) {
        // Level 1 is where everyone starts, so such recipes are no unlock.
        if (recipe.job != job || recipe.level <= 1) continue;
        const TalvaneItem* output = items.find(recipe.output_item);
        // An output absent from `items` leaves the name blank instead of dropping the line.
        out.push_back({static_cast<int>(recipe.level), "Recette : " + (output ? output->display_name : std::string())});
    }
    // Furniture and perks come from the built-in tables even when the caller supplies its own
    // recipes and items.
    for (const auto& [kind, piece] : TalvaneFurniture::ITEMS()) {
        if (piece.job != job || piece.level <= 1) continue;
        out.push_back({piece.level, "Meuble : " + piece.label});
    }
    // Needs no level test, as every perk listed starts at level 3 or later.
    for (const Perk& perk : PERKS)
        if (perk.job == job) out.push_back({perk.level, "Bonus : " + std::string(perk.text)});
    // std::string compares bytes as unsigned, which orders UTF-8 by code point.
    std::stable_sort(out.begin(), out.end(), [](const Unlock& a, const Unlock& b) {
        return a.level != b.level ? a.level < b.level : a.text < b.text;
    });
    return out;
}

std::string TalvaneJobs::next_unlock(const PrototypeProgress& state, std::string_view job) {
    const int current = level(state, job);
    // The list is sorted by level, so the first match is the nearest unlock.
    for (const Unlock& unlock : unlocks(job))
        if (unlock.level > current) return fmt::sprintf("Niveau %d : %s", unlock.level, unlock.text);
    return {};
}

std::string TalvaneJobs::level_up_text(std::string_view job, int new_level) {
    std::string text = fmt::sprintf("%s : niveau %d !", label(job), new_level);
    std::string joined;
    for (const Unlock& unlock : unlocks(job)) {
        if (unlock.level != new_level) continue;
        if (!joined.empty()) joined += " · ";
        joined += unlock.text;
    }
    if (!joined.empty()) text += " " + joined;
    return text;
}

std::string TalvaneJobs::requirement_error(const PrototypeProgress& state, std::string_view job, int64_t needed) {
    // No profession or a level of 1 or less means there is no requirement.
    if (job.empty() || needed <= 1) return {};
    const int current = level(state, job);
    if (current >= needed) return {};
    return fmt::sprintf("%s niveau %d requis (actuellement %d).", label(job), needed, current);
}

JobExperience TalvaneJobs::from_counters(const PrototypeProgress& state) {
    // Dividing first drops incomplete threes: 7 harvested give 7 / 3 * 5 = 10 points. The fish
    // counter does not tell the kinds apart, so each fish counts a flat 8.
    const std::array<std::pair<std::string_view, int64_t>, 3> rebuilt{{
        {"lumberjack", state.harvested_total / 3 * 5 + state.crafted_total},
        {"smith", state.mined_total / 3 * 5 + state.smelted_total * 6},
        {"fisher", state.fished_total * 8},
    }};
    JobExperience out;
    for (const auto& [job, points] : rebuilt)
        if (points > 0) out.set(std::string(job), std::min(points, MAX_XP));
    return out;
}

bool TalvaneJobs::valid_data(const Value& value) {
    // Ids are checked one by one below; the size test turns away oversized objects before that
    // loop.
    if (!value.is_object() || value.size() > JOBS.size()) return false;
    for (const auto& [job, points] : value.items())
        if (!valid(job) || !num::valid_integer(points)) return false;
    return true;
}

std::optional<JobExperience> TalvaneJobs::read_data(const Value& value) {
    // One bad entry rejects the whole object, not just itself.
    if (!valid_data(value)) return std::nullopt;
    JobExperience out;
    for (const auto& [job, points] : value.items()) {
        // A number that yields no whole value counts as 0 and is left out like a stored 0.
        const int64_t whole = num::whole(points, 0, MAX_XP).value_or(0);
        if (whole > 0) out.set(job, whole);
    }
    return out;
}
