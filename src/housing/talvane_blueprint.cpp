#include "housing/talvane_blueprint.h"

#include <fmt/printf.h>

#include "engine/core/rect2.h"
#include "housing/talvane_building.h"
#include "housing/talvane_furniture.h"
#include "professions/prototype_progress.h"

namespace {

constexpr const char* UNKNOWN_PLAN = "Plan inconnu.";
constexpr const char* STALE = "La parcelle a changé. Réessayez.";
constexpr const char* OFF_PLOT = "Le plan dépasse de la parcelle.";
constexpr const char* FURNITURE_IN_WAY = "Un meuble gêne à cet endroit.";
constexpr const char* UNREADABLE = "État de la parcelle illisible.";
constexpr const char* IMPOSSIBLE = "Plan impossible ici : ";
constexpr const char* BUILT = "%s construite !";
constexpr const char* DOOR_MISSING = " Une ouverture attend une porte (il manquait un lingot de fer).";

}  // namespace

const OrderedMap<std::string, BlueprintPlan>& TalvaneBlueprint::PLANS() {
    static const OrderedMap<std::string, BlueprintPlan> plans{
        {"cabane", {"Cabane", {4, 4}, false}},
        {"maison", {"Maison", {6, 5}, false}},
        {"grande", {"Grande maison", {8, 6}, false}},
        {"etage", {"Maison à étage", {6, 5}, true}},
    };
    return plans;
}

bool TalvaneBlueprint::valid(std::string_view plan) { return PLANS().contains(plan); }

ItemCounts TalvaneBlueprint::price(const PrototypeProgress& state, std::string_view plan) {
    const BlueprintPlan* found = PLANS().find(plan);
    if (!found) return {};
    const int64_t area = int64_t{found->size.x} * found->size.y;
    const int64_t perimeter = 2 * (int64_t{found->size.x} + found->size.y);
    // Floors, and walls all round but the opening.
    int64_t planks = 2 * area + 2 * (perimeter - 1);
    int64_t ingots = 0;
    const int64_t door_ingots = found->upper_floor ? 2 : 1;
    if (state.quantity("iron_ingot") >= door_ingots) {
        planks += 2;
        ingots += 1;
    }
    if (found->upper_floor) {
        // The stair, the upper floor and its walls.
        planks += 6 + (area - 1) + 2 * perimeter;
        ingots += 1;
    }
    ItemCounts out{{"planks", planks}};
    if (ingots > 0) out.set("iron_ingot", ingots);
    return out;
}

BatchResult TalvaneBlueprint::apply(const PrototypeProgress& state, std::string_view plan, Vec2i anchor,
                                    int64_t revision, const std::vector<Vec2>& positions,
                                    const std::vector<Vec2>& upper_positions, const FloorPositions& all_positions) {
    BatchResult result;
    result.with_door = false;
    const auto refuse = [&result](std::string text) {
        result.error = std::move(text);
        return result;
    };
    const BlueprintPlan* found = PLANS().find(plan);
    if (!found) return refuse(UNKNOWN_PLAN);
    if (revision != state.plot.revision) return refuse(STALE);

    const Rect2i grid{0, 0, TalvanePlot::SIZE, TalvanePlot::SIZE};
    // An anchor off the grid is refused before its far corner is worked out.
    if (!grid.has_point(anchor)) return refuse(OFF_PLOT);
    const Rect2i area{anchor, found->size};
    if (!grid.encloses(area)) return refuse(OFF_PLOT);
    for (const FurnitureLevel& level : state.plot.furniture) {
        for (const auto& [key, piece] : level) {
            const std::optional<Vec2i> at = TalvaneFurniture::anchor(key);
            if (at && area.has_point(*at)) return refuse(FURNITURE_IN_WAY);
        }
    }
    std::string refusal = state.transaction_error(price(state, plan), {});
    if (!refusal.empty()) return refuse(std::move(refusal));

    // The plan would be built on a copy read back from the stored plot, so a
    // plot that cannot be read back is never built on.
    PrototypeProgress copy = state;
    copy.plot = TalvanePlot();
    if (!copy.plot.apply_data(state.plot.to_data())) return refuse(UNREADABLE);
    // The first step, a floor cell at the anchor: the rules refuse every
    // cell-by-cell piece, and the copy is dropped whatever they answer.
    refusal = TalvaneBuilding::apply(copy, "place", anchor, "floor", 0, revision, positions, 0, upper_positions,
                                     all_positions);
    return refuse(IMPOSSIBLE + refusal);
}

std::string TalvaneBlueprint::message(std::string_view plan, const BatchResult& result) {
    if (result.applied <= 0) return result.error;
    const BlueprintPlan* found = PLANS().find(plan);
    std::string text = fmt::sprintf(BUILT, found ? found->label : std::string("Maison"));
    if (!result.with_door.value_or(false)) text += DOOR_MISSING;
    return text;
}
