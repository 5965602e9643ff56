/*
 * Looks item ids up in the catalog to get a picture or a text, with a fallback for ids it does not
 * know.
 */
#include "ui/talvane_item_icons.h"

#include "data/talvane_catalog.h"
#include "ui/talvane_skin.h"

TextureRef TalvaneItemIcons::icon(std::string_view item) {
    const TalvaneItem* record = TalvaneCatalog::item(item);
    if (record == nullptr || !record->has_icon()) return nullptr;
    const Rect2i& r = record->icon_region;
    return TalvaneSkin::item_icon(Rect2(r.position.x, r.position.y, r.size.x, r.size.y));
}

std::string TalvaneItemIcons::name(std::string_view item) {
    const TalvaneItem* record = TalvaneCatalog::item(item);
    return record != nullptr ? record->display_name : std::string(item);
}

std::string TalvaneItemIcons::bag_name(std::string_view item) {
    // These two ids are settled before any lookup; "planks" falls through to name().
    if (item == "iron_ore") return "Minerai";
    if (item == "iron_ingot") return "Lingot";
    return name(item);
}
