/*
 * Applies a player's grouped stroke to a plot by turning it into single TalvaneBuilding::apply
 * calls. Raw client data is first reduced by batch_entries to a checked list; apply_batch then
 * compares the client's revision once, sorts out the operation, and hands place, remove and
 * terrain to run_passes. Each success there commits to the shared PrototypeProgress straight away,
 * so a batch can end half applied and nothing here rolls it back. The BatchResult carries the
 * counts and the last refusal on to batch_message or walls_message, which word the answer.
 */
#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <set>
#include <tuple>

#include <fmt/printf.h>

#include "housing/talvane_blueprint.h"
#include "housing/talvane_building.h"
#include "professions/prototype_progress.h"

namespace {

constexpr const char* STALE = "La parcelle a changé. Réessayez.";
constexpr const char* NOT_PLOT_CELL = "Choisissez une case dans la parcelle.";
constexpr const char* UNKNOWN_PLAN = "Plan inconnu.";
constexpr const char* TRACE_ROOM = "Tracez la pièce d'un coin à l'autre.";
constexpr const char* ROOM_TOO_SMALL = "Une pièce mesure au moins 2 × 2 cases.";
constexpr const char* FLOORS_FIRST = "Posez d'abord des sols à ce niveau.";
constexpr const char* UNKNOWN_BATCH = "Opération groupée inconnue.";
constexpr const char* NOTHING_CHANGED = "Aucun élément modifié.";
constexpr const char* ALL_DONE = "%d élément(s) %s.";
// The placeholders are filled in this order by batch_message: applied count, verb, refused count,
// reason. A rewording has to keep that order.
constexpr const char* SOME_REFUSED = "%d élément(s) %s, %d refusé(s) : %s";
constexpr const char* WALLS_STANDING = "Les murs sont déjà en place.";
constexpr const char* WALLS_WITH_OPENINGS = "Les murs sont déjà en place ; les ouvertures restent libres pour les portes.";

// Accepts 0 to SIZE - 1 on both axes. batch_entries checks cells against YARD instead, so
// blueprint, room and enclose need this separate test.
bool on_plot_grid(Vec2i cell) {
    return cell.x >= 0 && cell.y >= 0 && cell.x < TalvanePlot::SIZE && cell.y < TalvanePlot::SIZE;
}

// Takes the result by value, so optional fields the caller has already set survive into the
// refusal. Nothing has been applied when it is called.
BatchResult refuse_all(BatchResult result, std::size_t count, std::string text) {
    result.refused = static_cast<int64_t>(count);
    result.error = std::move(text);
    return result;
}

// Applies the entries one by one, again and again while a pass applies
// something, so an entry that only becomes valid through a later one of the
// same stroke still gets its turn.
BatchResult run_passes(BatchResult result, PrototypeProgress& state, std::string_view operation,
                       const std::vector<BatchEntry>& entries, std::string_view piece,
                       const std::vector<Vec2>& positions, int64_t level, const std::vector<Vec2>& upper_positions,
                       const FloorPositions& all_positions) {
    std::vector<BatchEntry> pending = entries;
    bool applied_in_pass = true;
    // Every further pass needs at least one success, so pending shrinks each time and the loop
    // ends. At worst one entry lands per pass: 64 entries then cost 64 + 63 + ... + 1 = 2080 apply
    // calls.
    while (applied_in_pass && !pending.empty()) {
        applied_in_pass = false;
        std::vector<BatchEntry> left;
        for (const BatchEntry& entry : pending) {
            // A level of -1 marks an entry sent without one; it takes the level of the batch.
            const int64_t entry_level = entry.level >= 0 ? entry.level : level;
            // Entries on another level are judged against the players standing there. When
            // all_positions has no list for that level, the batch's own positions are used.
            const std::vector<Vec2>* standing = &positions;
            if (entry_level != level) {
                const auto found = all_positions.find(entry_level);
                if (found != all_positions.end()) standing = &found->second;
            }
            // The current plot revision is passed, not the client's: each committed entry raises
            // it, so the number the client sent would be stale from the second entry on.
            std::string refusal = TalvaneBuilding::apply(state, operation, entry.cell, piece, entry.turns,
                                                         state.plot.revision, *standing, entry_level,
                                                         upper_positions, all_positions);
            if (refusal.empty()) {
                ++result.applied;
                applied_in_pass = true;
                continue;
            }
            // While a pass has applied nothing, each refusal replaces the one before. The closing
            // pass applies nothing, so the reason reported is that of the last entry still
            // pending, judged on the final state.
            if (result.error.empty() || !applied_in_pass) result.error = std::move(refusal);
            left.push_back(entry);
        }
        pending = std::move(left);
    }
    // Counts entries still pending at the end, not refusals met on the way. An entry refused in
    // the first pass and applied in the second counts only as applied.
    result.refused = static_cast<int64_t>(pending.size());
    if (pending.empty()) result.error.clear();
    return result;
}

}  // namespace

Value BatchResult::to_value() const {
    Value out = Value::object();
    out["applied"] = applied;
    out["refused"] = refused;
    out["error"] = error;
    // These three keys are written only when set, so a reader must expect them to be absent after
    // a place, remove or terrain batch.
    if (with_door) out["with_door"] = *with_door;
    if (floors) out["floors"] = *floors;
    if (walls) out["walls"] = *walls;
    return out;
}

std::vector<BatchEntry> TalvaneBuilding::batch_entries(const Value& entries) {
    // One bad entry rejects the whole batch, so a caller never receives part of a stroke.
    if (!entries.is_array() || entries.empty() || entries.size() > static_cast<std::size_t>(MAX_BATCH)) return {};
    const Rect2i yard = TalvanePlot::YARD;
    std::vector<BatchEntry> out;
    std::set<std::tuple<int, int, int, int>> seen;
    for (const Value& entry : entries) {
        if (!entry.is_array() || (entry.size() != 3 && entry.size() != 4)) return {};
        // The yard's end is exclusive, hence the - 1: a yard running from 0 to an end of 20
        // accepts 0 to 19.
        const std::optional<int64_t> x = num::whole(entry[0], yard.position.x, yard.end().x - 1);
        const std::optional<int64_t> y = num::whole(entry[1], yard.position.y, yard.end().y - 1);
        const std::optional<int64_t> turns = num::whole(entry[2], 0, 3);
        // The -1 stands for "no level given" and passes the check below, whereas a fourth value
        // that is present but invalid leaves the optional empty and fails it.
        std::optional<int64_t> level = -1;
        if (entry.size() == 4) level = num::whole(entry[3], 0, TalvanePlot::FLOORS - 1);
        if (!x || !y || !turns || !level) return {};
        const BatchEntry cleaned{{static_cast<int>(*x), static_cast<int>(*y)}, static_cast<int>(*turns),
                                 static_cast<int>(*level)};
        // The level is part of the key, so [3, 4, 0] and [3, 4, 0, 0] are both kept, even when the
        // batch itself is on level 0.
        if (seen.insert({cleaned.cell.x, cleaned.cell.y, cleaned.turns, cleaned.level}).second) out.push_back(cleaned);
    }
    return out;
}

BatchResult TalvaneBuilding::apply_batch(PrototypeProgress& state, std::string_view operation,
                                         const std::vector<BatchEntry>& entries, std::string_view piece,
                                         int64_t revision, const std::vector<Vec2>& positions, int64_t level,
                                         const std::vector<Vec2>& upper_positions,
                                         const FloorPositions& all_positions) {
    BatchResult result;
    const bool plan = operation == "blueprint";
    const bool walls = operation == "room" || operation == "enclose";
    // Set before any check, so refusals of these operations carry their extra keys too.
    if (plan) result.with_door = false;
    if (walls) {
        result.floors = 0;
        result.walls = 0;
    }
    const std::size_t count = entries.size();

    // The only comparison with the client's revision for a stroke; it must come before anything is
    // applied.
    if (revision != state.plot.revision) return refuse_all(result, count, STALE);
    // An empty list passes all_of, so the count checks further down are what protect front() and
    // back().
    if ((plan || walls) && !std::all_of(entries.begin(), entries.end(),
                                        [](const BatchEntry& e) { return on_plot_grid(e.cell); }))
        return refuse_all(result, count, NOT_PLOT_CELL);

    if (plan) {
        // The refused count stays 0 here; only the error text tells that the plan failed.
        if (count != 1 || !TalvaneBlueprint::valid(piece)) return refuse_all(result, 0, UNKNOWN_PLAN);
        return TalvaneBlueprint::apply(state, piece, entries.front().cell, revision, positions, upper_positions,
                                       all_positions);
    }
    if (operation == "room") {
        if (count < 1 || count > 2) return refuse_all(result, count, TRACE_ROOM);
        // The corners may come in either order: (5, 2) and (3, 6) give low (3, 2) and high (5, 6),
        // a room of 3 × 5 cells. A single entry is both corners and is refused as too small.
        const Vec2i a = entries.front().cell;
        const Vec2i b = entries.back().cell;
        const Vec2i low{std::min(a.x, b.x), std::min(a.y, b.y)};
        const Vec2i high{std::max(a.x, b.x), std::max(a.y, b.y)};
        if (high.x - low.x < 1 || high.y - low.y < 1) return refuse_all(result, count, ROOM_TOO_SMALL);
        // The room's floor, cell by cell, as the older rules laid it; the
        // rules refuse every such piece, so this changes nothing.
        std::vector<BatchEntry> floor;
        for (int y = low.y; y <= high.y; ++y)
            for (int x = low.x; x <= high.x; ++x) floor.push_back({{x, y}, 0, -1});
        // The refused count is now in floor cells, not in the corners sent: up to 15 for a 3 × 5
        // room. The corners' own turns and levels are ignored.
        return run_passes(result, state, "place", floor, "floor", positions, level, upper_positions, all_positions);
    }
    if (operation == "enclose") return refuse_all(result, count, FLOORS_FIRST);
    if (operation != "place" && operation != "remove" && operation != "terrain")
        return refuse_all(result, count, UNKNOWN_BATCH);
    return run_passes(result, state, operation, entries, piece, positions, level, upper_positions, all_positions);
}

std::string TalvaneBuilding::batch_message(const BatchResult& result, std::string_view operation) {
    const char* verb = operation == "remove" ? "retiré(s)" : operation == "terrain" ? "modifié(s)" : "posé(s)";
    // With nothing applied, the reason stands alone without counts. An empty batch has no reason
    // either and falls back to the neutral text.
    if (result.applied <= 0) return result.error.empty() ? std::string(NOTHING_CHANGED) : result.error;
    if (result.refused <= 0) return fmt::sprintf(ALL_DONE, result.applied, verb);
    // Three placed and one refused reads "3 élément(s) posé(s), 1 refusé(s) : " followed by the
    // reason.
    return fmt::sprintf(SOME_REFUSED, result.applied, verb, result.refused, result.error);
}

std::string TalvaneBuilding::walls_message(const BatchResult& result, std::string_view operation) {
    // A room or an enclosure never places anything now: its refusal is the answer.
    if (!result.error.empty()) return result.error;
    return operation == "enclose" ? WALLS_WITH_OPENINGS : WALLS_STANDING;
}
