#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/texture.h"
#include "engine/core/rect2.h"
#include "engine/core/vec2.h"

class Node;
class StaticBody2D;

// The ruins: the corner of the hub village with the stele and the four rune
// pedestals. The stele shows the rune puzzle's clue and the lore below, and
// is where the soul ritual is done.
class TalvaneRuins {
public:
    TalvaneRuins() = delete;

    static constexpr Vec2 STELE_FALLBACK{540, 530};
    static constexpr std::string_view FOLDER = "assets/licensed/sunnyside/hub/objects/";
    static constexpr std::string_view STELE_IMAGE = "stele.png";
    // How far the area reaches past the pedestals and the stele on each side.
    static constexpr double MARGIN_LEFT = 44.0;
    static constexpr double MARGIN_TOP = 6.0;
    static constexpr double MARGIN_RIGHT = 36.0;
    static constexpr double MARGIN_BOTTOM = 24.0;
    // The stele's foot box, centred this far above its point.
    static constexpr Vec2 STELE_BOX{12, 6};
    static constexpr double STELE_BOX_LIFT = 3.0;
    // Its picture's centre stands this far above its point.
    static constexpr double STELE_PICTURE_LIFT = 7.0;

    static constexpr std::array<std::string_view, 2> LORE{
        "« Les gardiens de pierre veillaient sur ce sanctuaire. Leurs os hantent encore les ruines et se relèvent "
        "à la nuit tombée. »",
        "« Le sage du bourg étudie les pierres runiques : chacune garde, dit-il, un éclat de l'âme des anciens. »",
    };

    // The hub map's point "Stele", else STELE_FALLBACK.
    static Vec2 STELE();
    // The smallest rectangle holding every pedestal marker and the stele,
    // grown by the margins. Trees whose base lies in it are mere decoration.
    static Rect2 AREA();
    // In AREA, right and bottom edges excluded.
    static bool inside(Vec2 point);

    // What the stele shows, one page per reading and then back to the first:
    // the rune puzzle's clue for the period of `now`, then the lore lines.
    static std::vector<std::string> pages(int64_t now);

    // Adds the stele body to `parent` (the world's y-sorted actors) and
    // returns it, the only body the ruins bring.
    static std::vector<StaticBody2D*> build(Node& parent);

    // A picture of FOLDER, decoded once per run; nullptr when it is missing.
    static TextureRef picture(std::string_view file);
    // Forgets the pictures (after an update package is mounted).
    static void clear_pictures();
};
