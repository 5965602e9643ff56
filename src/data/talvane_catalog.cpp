#include "data/talvane_catalog.h"

#include <algorithm>

namespace {

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& ids, std::string_view id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

bool TalvaneCatalog::is_item(std::string_view id) { return listed(ITEM_IDS, id); }
bool TalvaneCatalog::is_recipe(std::string_view id) { return listed(RECIPE_IDS, id); }
bool TalvaneCatalog::is_station(std::string_view station) { return listed(STATION_IDS, station); }

const OrderedMap<std::string, int64_t>& TalvaneCatalog::USABLE() {
    static const OrderedMap<std::string, int64_t> table{
        {"roasted_potatoes", 30}, {"healing_balm", 35}, {"grilled_fish", 40}, {"omelette", 45},
        {"carrot_soup", 50},      {"strawberry_tart", 60}, {"grand_balm", 70}, {"french_toast", 80},
        {"honey_cake", 90},       {"strawberry_jam", 55}, {"honey_balm", 60}, {"smoked_fish", 70},
        {"fisher_stew", 100},     {"hunter_balm", 100},   {"feast", 100},      {"bread", 35},
        {"garden_salad", 45},     {"pumpkin_soup", 65},
    };
    return table;
}

std::string TalvaneCatalog::station_name(std::string_view station) {
    if (station == "sawmill") return "Scierie";
    if (station == "furnace") return "Fonderie";
    if (station == "kitchen") return "Cuisine";
    if (station == "apothecary") return "Apothicaire";
    if (station == "table") return "Établi";
    return "Atelier";
}

bool TalvaneCatalog::recipe_allowed(const TalvaneRecipe& recipe, std::string_view station) {
    if (recipe.station == station) return true;
    return station == "table" && (recipe.station == "sawmill" || recipe.station == "furnace");
}
