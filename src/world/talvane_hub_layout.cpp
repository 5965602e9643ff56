/*
 * Builds the fixed table of hub sprites once, on first use, and returns a reference to it.
 */
#include "world/talvane_hub_layout.h"

namespace {

// A 32 by 34 frame gets its origin at (16, 31).
HubSprite sprite(int width, int height, int frames) {
    return {Vec2i{width, height}, frames, Vec2{width / 2.0, height - 3.0}};
}

}  // namespace

const OrderedMap<std::string, HubSprite>& TalvaneHubLayout::ORIGINS() {
    static const OrderedMap<std::string, HubSprite> origins{
        {"spr_deco_tree_01", sprite(32, 34, 4)},
        {"spr_deco_tree_02", sprite(28, 43, 4)},
        {"spr_deco_ore_coal", sprite(10, 10, 1)},
        {"spr_deco_ore_gold", sprite(10, 10, 1)},
    };
    return origins;
}
