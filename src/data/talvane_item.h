#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/rect2.h"
#include "engine/core/vec2.h"

// One kind of item, read from "data/items/<id>.json". The picture is a 16 x 16
// cell of the shared item sheet rather than a file per item, so the bag, the
// chest, the shop and the hotbar all draw from one texture.
struct TalvaneItem {
    static constexpr const char* ITEM_SHEET = "assets/licensed/pixel_plains/premium/Items/16x16 All Items v1.png";
    static constexpr int DEFAULT_MAX_STACK = 20;

    // The sheet's layout: 16 px cells whose grid starts 8 px in from the top-left.
    static constexpr Vec2i SHEET_SIZE{256, 416};
    static constexpr int ICON_SIZE = 16;
    static constexpr int GRID_ORIGIN = 8;
    // Cells the HUD cuts for itself (the coin and the dodge roll); no item may
    // wear them or the bag would show a coin where a carrot belongs.
    static constexpr std::array<Vec2i, 2> RESERVED_ICONS{Vec2i{104, 296}, Vec2i{8, 392}};

    std::string id;
    std::string display_name;
    std::string description;
    int64_t max_stack = DEFAULT_MAX_STACK;
    // The icon's pixels on ITEM_SHEET; zero size when the record has none.
    Rect2i icon_region;

    bool has_icon() const { return icon_region.has_area(); }

    // The icon cell whose top-left corner is `corner`.
    static constexpr Rect2i icon_at(Vec2i corner) { return {corner, Vec2i{ICON_SIZE, ICON_SIZE}}; }
};
