#pragma once

#include <string>

#include "engine/core/ordered_map.h"
#include "engine/core/vec2.h"

// One hub object sprite: frames laid side by side from the left of its image.
struct HubSprite {
    Vec2i frame_size;
    int frames = 1;
    // The point of the frame that stands on the sprite's map point: the foot
    // of the trunk, 3 px above the frame's bottom edge.
    Vec2 origin;
};

// The hub village's size and grid, and its tree and ore sprites.
class TalvaneHubLayout {
public:
    TalvaneHubLayout() = delete;

    // The hub in world pixels, its top-left corner at the world origin.
    static constexpr Vec2i SIZE{960, 640};
    // Ground tile side.
    static constexpr int TILE = 16;
    // Water is merged into solids, and probed, on cells of this side.
    static constexpr int CELL = 8;
    // Folder of the sprites below: the sprite name plus ".png".
    static constexpr const char* OBJECTS = "assets/licensed/sunnyside/hub/objects/";

    // Sprite name -> sprite, in this order; the first two are the trees that
    // the wild islands use in turn.
    static const OrderedMap<std::string, HubSprite>& ORIGINS();
};
