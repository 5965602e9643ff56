#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/item_counts.h"
#include "data/talvane_item.h"
#include "data/talvane_recipe.h"
#include "engine/core/ordered_map.h"

// Every kind of item and every recipe of the game, plus the bag's size, the
// healing items and the crafting stations. The id lists are fixed here; the
// records behind them are packaged game data, read once on first use and
// only for these ids, so a received id can never make the catalog read a file.
class TalvaneCatalog {
public:
    TalvaneCatalog() = delete;

    // The bag's order: stacks, listings and catalog-wide loops follow it.
    static constexpr std::array<std::string_view, 52> ITEM_IDS{
        "wood", "chick", "calf", "beehive_kit", "animal_feed", "sapling", "abyss_shard", "ore_boulder",
        "sawmill_kit", "furnace_kit", "planks", "iron_ore", "iron_ingot", "slime_gel", "healing_balm",
        "golden_resin", "grand_balm", "carrot_seeds", "carrot", "carrot_soup", "potato_seeds", "potato",
        "strawberry_seeds", "strawberry", "roasted_potatoes", "strawberry_tart", "roach", "perch", "trout",
        "grilled_fish", "rune_stone", "egg", "milk", "omelette", "french_toast", "honey", "honey_cake",
        "fisher_stew", "feast", "hunter_balm", "honey_balm", "smoked_fish", "strawberry_jam", "pumpkin_seeds",
        "pumpkin", "cabbage_seeds", "cabbage", "wheat_seeds", "wheat", "pumpkin_soup", "bread", "garden_salad",
    };

    // The crafting panel's order; the professions' unlock lists walk it too.
    static constexpr std::array<std::string_view, 22> RECIPE_IDS{
        "planks", "iron_ingot", "healing_balm", "grand_balm", "carrot_soup", "roasted_potatoes",
        "strawberry_tart", "grilled_fish", "omelette", "french_toast", "honey_cake", "beam_planks",
        "bulk_ingots", "fisher_stew", "feast", "hunter_balm", "honey_balm", "smoked_fish", "strawberry_jam",
        "bread", "garden_salad", "pumpkin_soup",
    };

    static constexpr std::array<std::string_view, 5> STATION_IDS{"sawmill", "furnace", "kitchen", "apothecary",
                                                                 "table"};

    // Bag slots.
    static constexpr int64_t CAPACITY = 30;
    // Most batches one craft request may make.
    static constexpr int64_t MAX_BATCHES = 20;

    static constexpr const char* ITEM_FOLDER = "data/items/";
    static constexpr const char* RECIPE_FOLDER = "data/recipes/";

    // Id to record, in ITEM_IDS / RECIPE_IDS order, always complete: a record
    // that is missing or invalid is logged as an error, named by load_error(),
    // and stands in the table with its id set and every other field at its
    // default (no name, stack 20, no icon; a recipe with no station and no
    // output, which no station can make). The game keeps running on the rest.
    static const OrderedMap<std::string, TalvaneItem>& ITEMS();
    static const OrderedMap<std::string, TalvaneRecipe>& RECIPES();

    // Items usable from the bag, each with the health it restores, in this order.
    static const OrderedMap<std::string, int64_t>& USABLE();

    // Nullptr for an id outside the catalog.
    static const TalvaneItem* item(std::string_view id);
    static const TalvaneRecipe* recipe(std::string_view id);

    // Membership of the fixed lists; never reads a record.
    static bool is_item(std::string_view id);
    static bool is_recipe(std::string_view id);
    static bool is_station(std::string_view station);

    // French name of a station; "Atelier" for anything else.
    static std::string station_name(std::string_view station);
    // A recipe is made at its own station; the craft table also serves for
    // sawmill and furnace recipes.
    static bool recipe_allowed(const TalvaneRecipe& recipe, std::string_view station);

    // What went wrong while loading the records, one line per record; empty
    // when every record loaded.
    static const std::string& load_error();

    // Reads a game path, as GameData::read does.
    using RecordReader = std::function<std::optional<std::string>(std::string_view path, std::string* error)>;

    struct Tables {
        OrderedMap<std::string, TalvaneItem> items;
        OrderedMap<std::string, TalvaneRecipe> recipes;
        std::string error;
    };
    // Builds the tables from records read with `read`: the shared tables come
    // from the mounted game data; tests build from a reader of their own.
    static Tables build(const RecordReader& read);
};
