/*
 * Turns an item id into the name players read; lower() goes through display(), so both fall back
 * to the id alike.
 */
#include "commerce/item_names.h"

#include "data/talvane_catalog.h"
#include "engine/core/utf8.h"

namespace item_names {

std::string display(std::string_view item_id) {
    const TalvaneItem* item = TalvaneCatalog::item(item_id);
    if (!item || item->display_name.empty()) return std::string(item_id);
    return item->display_name;
}

std::string lower(std::string_view item_id) {
    return utf8::to_lower(display(item_id));
}

}  // namespace item_names
