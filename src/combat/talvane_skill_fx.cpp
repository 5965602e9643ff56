/*
 * Shows a cast as a node that counts down its own life, redraws itself fainter on each step and
 * then leaves the tree. `spawn` settles the facing and colour once; `_draw` looks up the skill's
 * row each time and picks a fan, disc, streak or ring from its shape. Nothing here affects who is
 * hit.
 */
#include "combat/talvane_skill_fx.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "combat/talvane_skills.h"
#include "engine/canvas/canvas.h"

namespace {

constexpr Vec2 DOWNWARD{0.0, 1.0};

// Rotates by `angle` radians; with y pointing down, a positive angle turns clockwise on screen.
Vec2 turned(Vec2 v, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

TalvaneSkillFx* TalvaneSkillFx::spawn(Node& parent, Vec2 at, std::string_view skill_id, Vec2 toward,
                                      std::string_view class_id) {
    const double length = toward.length();
    // A NaN length fails the comparison and an infinite one the second test, so the division
    // yields a unit vector: (3, 4) becomes (0.6, 0.8).
    const Vec2 facing = length >= TalvaneSkills::MIN_AIM && std::isfinite(length) ? toward / length : DOWNWARD;
    auto fx = std::make_unique<TalvaneSkillFx>(std::string(skill_id), facing, color_of(class_id));
    fx->set_position(at);
    // The parent owns the effect, which frees itself when its time is up, so the returned pointer
    // must not be kept longer than that.
    return parent.add_child(std::move(fx));
}

Color TalvaneSkillFx::color_of(std::string_view class_id) {
    if (class_id == "warrior") return Color::hex("ffcf6a");
    if (class_id == "mage") return Color::hex("8fd0ff");
    if (class_id == "archer") return Color::hex("b8f07a");
    if (class_id == "healer") return Color::hex("fff3a6");
    return Color::white();
}

TalvaneSkillFx::TalvaneSkillFx(std::string skill_id, Vec2 facing, Color color)
    : Node2D("SkillFx"), _skill_id(std::move(skill_id)), _facing(facing), _color(color) {
    set_z_index(Z);
}

void TalvaneSkillFx::_process(double delta) {
    if (std::isfinite(delta) && delta > 0.0) _left -= delta;
    if (_left <= 0.0) {
        _left = 0.0;
        queue_free();
        return;
    }
    queue_redraw();
}

void TalvaneSkillFx::_draw(Canvas& canvas) {
    const SkillRow* row = TalvaneSkills::skill(_skill_id);
    if (!row || _left <= 0.0) return;
    const double fade = std::clamp(_left / LIFETIME, 0.0, 1.0);
    const Color fill = _color.with_alpha(static_cast<float>(FILL_ALPHA * fade));
    const Color edge = _color.with_alpha(static_cast<float>(fade));
    const double range = row->range.value_or(0.0);

    if (row->shape == "cone") {
        std::vector<Vec2> fan{Vec2{}};
        for (int i = 0; i < CONE_POINTS; ++i) {
            // Nine points span -1 to 1 radian in steps of 0.25, so point 4 lies exactly on the
            // facing.
            const double angle = -CONE_HALF_ANGLE + 2.0 * CONE_HALF_ANGLE * i / (CONE_POINTS - 1);
            fan.push_back(turned(_facing, angle) * range);
        }
        canvas.draw_polygon(fan, fill);
    } else if (row->shape == "circle") {
        const Vec2 centre = _facing * row->ahead.value_or(0.0);
        canvas.draw_circle(centre, range, fill, CIRCLE_SEGMENTS);
        canvas.draw_ring(centre, range, edge, CIRCLE_OUTLINE, CIRCLE_SEGMENTS);
    } else if (row->shape == "line") {
        const double width = row->width ? *row->width / 2.0 : LINE_WIDTH_FALLBACK;
        canvas.draw_line(Vec2{}, _facing * range, edge, width);
    } else {
        // Halfway through, with 0.2 s left, `fade` is 0.5 and the radius 14 + 10 * 0.5 = 19.
        const double radius = RING_START + (RING_END - RING_START) * (1.0 - fade);
        canvas.draw_ring(Vec2{0.0, -RING_LIFT}, radius, edge, RING_WIDTH, RING_SEGMENTS);
    }
}
