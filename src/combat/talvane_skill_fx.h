#pragma once

#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/vec2.h"
#include "engine/scene/node_2d.h"

class Node;

// The short flash that shows a cast on every screen: the skill's shape in
// its class's colour, fading out over LIFETIME and then removing itself. It
// draws the table's row, never the talent-applied one, so every peer shows
// the same picture for a skill.
class TalvaneSkillFx : public Node2D {
public:
    static constexpr double LIFETIME = 0.4;
    // Above the actors.
    static constexpr int Z = 5;
    static constexpr double FILL_ALPHA = 0.55;
    // The cone's fan: this far either side of the facing, in radians, through
    // CONE_POINTS points.
    static constexpr double CONE_HALF_ANGLE = 1.0;
    static constexpr int CONE_POINTS = 9;
    static constexpr int CIRCLE_SEGMENTS = 32;
    static constexpr double CIRCLE_OUTLINE = 1.5;
    static constexpr double LINE_WIDTH_FALLBACK = 8.0;
    // The ring of skills without a reach: above the caster, growing as it fades.
    static constexpr int RING_SEGMENTS = 24;
    static constexpr double RING_WIDTH = 2.0;
    static constexpr double RING_LIFT = 8.0;
    static constexpr double RING_START = 14.0;
    static constexpr double RING_END = 24.0;
    // Callers place the effect this far above the caster's feet.
    static constexpr double CASTER_LIFT = 6.0;

    // Adds one effect to `parent` at `at`, facing `toward` (straight down when
    // it is shorter than 0.1), in the colour of `class_id`.
    static TalvaneSkillFx* spawn(Node& parent, Vec2 at, std::string_view skill_id, Vec2 toward,
                                 std::string_view class_id);

    // The class colours; white for anything else.
    static Color color_of(std::string_view class_id);

    TalvaneSkillFx(std::string skill_id, Vec2 facing, Color color);

    const std::string& skill_id() const { return _skill_id; }
    Vec2 facing() const { return _facing; }
    double time_left() const { return _left; }

protected:
    void _process(double delta) override;
    void _draw(Canvas& canvas) override;

private:
    std::string _skill_id;
    Vec2 _facing;
    Color _color;
    double _left = LIFETIME;
};
