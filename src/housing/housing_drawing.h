#pragma once

#include <string_view>

#include "engine/core/color.h"
#include "engine/core/rect2.h"

class Canvas;
class TalvaneHousing;
class TalvanePlot;

// The housing view's own picture, drawn through the canvas only (a server,
// which has no drawing backend, never asks for it): every slot's label and
// garden, the bridges and rooms of known plots, and the build ghost.
//
// Rooms of neighbouring slots lie closer together than a room and its
// backdrop, so every backdrop is laid first and the rooms over them; the
// ghost comes last, above everything.
class HousingDrawing {
public:
    HousingDrawing() = delete;

    static constexpr std::string_view FREE_LABEL = "Parcelle libre";
    static constexpr std::string_view HOUSE_TITLE = "Maison de %s";
    static constexpr std::string_view FLOOR_TITLE = "%s — étage %d";
    static constexpr std::string_view OWN_LABEL = "d2d69a";
    static constexpr std::string_view OTHER_LABEL = "63885b";
    static constexpr std::string_view TITLE = "ffe7a8";
    static constexpr std::string_view BACKDROP = "1a1410";
    static constexpr double BACKDROP_REACH = 240.0;
    static constexpr double TEXT_SIZE = 8.0;

    static constexpr Color GHOST_VALID{0.6f, 0.95f, 0.65f, 0.45f};
    static constexpr Color GHOST_INVALID{0.95f, 0.3f, 0.25f, 0.45f};
    static constexpr Color HIGHLIGHT_FILL{1.0f, 0.84f, 0.35f, 0.22f};
    static constexpr std::string_view HIGHLIGHT_LINE = "ffd76a";
    static constexpr Color DOOR_CELL{1.0f, 0.9f, 0.5f, 0.35f};
    static constexpr Color STROKE_CELL{0.95f, 0.85f, 0.45f, 0.45f};
    static constexpr float HOUSE_GHOST_ALPHA = 0.6f;

    static void draw(const TalvaneHousing& view, Canvas& canvas);

    // Each colour channel 30 % of the way to white, the alpha kept.
    static Color lightened(Color color);

    static void draw_label(const TalvaneHousing& view, Canvas& canvas, int slot);
    static void draw_garden(Canvas& canvas, int slot, const TalvanePlot* plot);
    static void draw_bridges(Canvas& canvas, const TalvanePlot& plot);
    static void draw_interior(Canvas& canvas, const TalvanePlot& plot, int level);
    static void draw_ghost(const TalvaneHousing& view, Canvas& canvas);
};
