#pragma once

#include <string>
#include <string_view>

#include "engine/canvas/texture.h"

// Item ids to what the panels show of them: the icon cut from the item
// sheet and the name. The bag calls ore and ingots by their short names.
class TalvaneItemIcons {
public:
    TalvaneItemIcons() = delete;

    // The item's icon, or null for an unknown item or one without a picture.
    static TextureRef icon(std::string_view item);
    // The item's display name; the id itself for an unknown item.
    static std::string name(std::string_view item);
    // The bag's name: "Minerai" for iron ore, "Lingot" for an iron ingot.
    static std::string bag_name(std::string_view item);
};
