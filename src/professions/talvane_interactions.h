#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "commerce/rule_result.h"

class PrototypeProgress;
class PrototypeResource;
namespace det {
class Rng;
}

// A resource interaction's answer: besides "changed" and "message", the
// gesture the caller plays ("axe", "pickaxe", or empty for none).
struct InteractionResult : RuleResult {
    std::string tool;

    bool operator==(const InteractionResult&) const = default;
};

// What happens when a player acts on a resource node: a strike on a tree or
// an ore vein, a craft at a station, a wild chest opened, the sign read.
// Solo play runs it for the local record, the server for the requesting
// player's; clients never do. Callers check distance, floor and availability
// first, play "tool", show "message" and save when "changed" is true.
class TalvaneInteractions {
public:
    TalvaneInteractions() = delete;

    static constexpr const char* NOT_A_STATION = "Cet objet n'est pas un atelier.";
    static constexpr const char* PICK_A_RECIPE = "Choisissez une recette dans l'atelier.";
    static constexpr const char* CHEST_EMPTIED = "Ce coffre a déjà été vidé.";
    static constexpr const char* SIGN_TEXT =
        "Talvane  ·  Scierie à l'ouest de la place · Fonderie à l'est · Filons dans la mine du sud-est, par les "
        "rails · Port au sud-est : votre île et l'exploration des îles sauvages (gobelins, coffres).";
    // A felled tree drops one of these when the bag takes it.
    static constexpr const char* TREE_SEED = "carrot_seeds";

    // By the node's kind, first match: a recipe for a node that is no
    // station is refused; a chest opens (open_chest); a tree or vein is
    // struck when the bag can take its yield; a station crafts the recipe;
    // anything else (the sign) shows its text. Only a strike that does not
    // fell the node changes the node without changing the record.
    static InteractionResult execute(PrototypeProgress& state, PrototypeResource& resource,
                                     std::string_view recipe_id = "", int64_t batches = 1);
    // Draws the chest's loot from `generator` (one seeded at random when
    // null): coins cut to what the purse still holds, the find given only
    // when the bag takes it, or the chest stays full and nothing changes.
    static InteractionResult open_chest(PrototypeProgress& state, PrototypeResource& resource,
                                        det::Rng* generator = nullptr);
};
