/*
 * Carries out one player's act on a resource node and answers with the text to show. execute()
 * picks the branch from the node and hands over to harvesting, crafting or chest opening.
 * Harvesting and chests ask the record whether the goods fit before they touch the node, so a full
 * bag leaves both as they were. Chest loot is random, drawn from the caller's generator or from
 * one seeded on the spot.
 */
#include "professions/talvane_interactions.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <random>

#include <fmt/printf.h>

#include "commerce/item_names.h"
#include "commerce/talvane_shop.h"
#include "data/talvane_catalog.h"
#include "engine/core/crypto.h"
#include "engine/core/det.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_jobs.h"
#include "world/prototype_resource.h"
#include "world/talvane_wild.h"

namespace {

constexpr const char* GAINED = "+%d %s";
constexpr const char* SEED_BONUS = ", +1 graine";
// The 3 is fixed text and only the hit count comes from the resource, so it has to match the
// strikes a node takes.
constexpr const char* STRIKE_COUNT = "%s  ·  %d / 3";
constexpr const char* TREASURE = "Trésor ! +%d pièces, +%d %s";

InteractionResult answer(bool changed, std::string message, std::string tool = {}) {
    InteractionResult result;
    result.changed = changed;
    result.message = std::move(message);
    result.tool = std::move(tool);
    return result;
}

// Chest loot need not agree between peers, so it comes from the system's
// secure generator; should that fail, from the standard library's device.
uint64_t random_seed() {
    uint64_t seed = 0;
    if (const std::optional<std::string> bytes = crypto::random_bytes(sizeof seed)) {
        std::memcpy(&seed, bytes->data(), sizeof seed);
        return seed;
    }
    std::random_device device;
    // Two draws fill the upper and the lower half of the seed.
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

InteractionResult harvest(PrototypeProgress& state, PrototypeResource& resource) {
    const std::string item = resource.harvest_item();
    const bool wood = item == "wood";
    // Serves the room check and the message: gather() is given the item alone and settles the
    // yield itself, so both must apply the same perk. A lumberjack of level 4 reads +4 for wood,
    // one of level 3 reads +3.
    const int64_t amount = wood && TalvaneJobs::has_perk(state, "lumberjack", 4) ? 4 : 3;
    std::string refusal = state.transaction_error({}, ItemCounts{{item, amount}});
    if (!refusal.empty()) return answer(false, std::move(refusal));

    const bool tree = resource.kind == PrototypeResource::Kind::TREE;
    std::string tool = tree ? "axe" : "pickaxe";
    // Struck only once the bag is known to have room, so a full bag costs no strike.
    if (!resource.strike()) {
        return answer(false, fmt::sprintf(STRIKE_COUNT, tree ? "Coupe" : "Minage", resource.hits), std::move(tool));
    }
    if (!state.gather(item)) return answer(false, state.last_error, std::move(tool));
    std::string message = fmt::sprintf(GAINED, amount, item_names::display(item));
    // The seed is a bonus: a bag with no room for it loses nothing and hears nothing.
    if (tree && state.transact({}, ItemCounts{{TalvaneInteractions::TREE_SEED, 1}})) message += SEED_BONUS;
    return answer(true, std::move(message), std::move(tool));
}

InteractionResult craft(PrototypeProgress& state, const PrototypeResource& resource, std::string_view recipe_id,
                        int64_t batches) {
    if (recipe_id.empty()) return answer(false, TalvaneInteractions::PICK_A_RECIPE);
    if (!state.craft(recipe_id, batches, resource.station_id())) return answer(false, state.last_error);
    // craft() succeeded, so the recipe exists.
    const TalvaneRecipe& recipe = *TalvaneCatalog::recipe(recipe_id);
    // The total over all batches: a recipe yielding 3, made twice, shows +6.
    return answer(true, fmt::sprintf(GAINED, recipe.output_amount * batches, item_names::display(recipe.output_item)));
}

}  // namespace

InteractionResult TalvaneInteractions::execute(PrototypeProgress& state, PrototypeResource& resource,
                                               std::string_view recipe_id, int64_t batches) {
    const bool station = !resource.station_id().empty();
    // Refused before any branch runs, so a stray recipe id neither strikes a tree nor opens a
    // chest.
    if (!recipe_id.empty() && !station) return answer(false, NOT_A_STATION);
    if (resource.kind == PrototypeResource::Kind::CHEST) return open_chest(state, resource);
    if (resource.is_harvestable()) return harvest(state, resource);
    if (station) return craft(state, resource, recipe_id, batches);
    return answer(false, SIGN_TEXT);
}

InteractionResult TalvaneInteractions::open_chest(PrototypeProgress& state, PrototypeResource& resource,
                                                  det::Rng* generator) {
    if (!resource.available()) return answer(false, CHEST_EMPTIED);
    // Lives as long as the call, because `generator` may point into it below.
    std::optional<det::Rng> own;
    if (!generator) generator = &own.emplace(random_seed());
    const ChestLoot loot = TalvaneWild::chest_loot(*generator);

    // With room for 30 coins, a find of 50 pays 30; a full purse pays 0 and the chest still opens.
    // std::clamp needs loot.coins to be 0 or more.
    const int64_t coins = std::clamp<int64_t>(TalvaneShop::MAX_COINS - state.coins, 0, loot.coins);
    const ItemCounts find{{loot.item, loot.amount}};
    std::string refusal = state.transaction_error({}, find);
    if (!refusal.empty()) return answer(false, std::move(refusal));
    // Comes after the bag check, since an opened chest could not be given back its loot on a
    // refusal.
    if (!resource.open_chest()) return answer(false, CHEST_EMPTIED);

    // The result can be ignored: the same exchange was checked above and the bag has not changed
    // since.
    state.transact({}, find);
    state.coins += coins;
    return answer(true, fmt::sprintf(TREASURE, coins, loot.amount, item_names::display(loot.item)));
}
