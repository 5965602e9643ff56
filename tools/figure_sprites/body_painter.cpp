/*
 * Paints one frame of a figure from its build, its pose and the tool it holds, into three layers.
 * paint() works from back to front: far arm, legs, torso and head go on the body layer, the tool
 * and near arm on the front layer, and pouring and swoosh effects on the glow layer. At the end
 * the front layer is blended over the body, so the body layer shows the figure with its tool,
 * without the glow.
 */
#include "body_painter.h"

#include <cmath>

#include "figure_layers.h"
#include "tool_painter.h"

namespace body_painter {

using figure_layers::stroke;

namespace {

// Length from shoulder to hand in px, before a pose adds its reach.
constexpr double ARM = 4.5;
// Length of a straight leg from hip to ankle; a shorter distance bends the knee.
constexpr double LEG = 4.6;

// 0 degrees points straight down, since y grows downward, 90 points right and 180 up. That is why
// sine gives x and cosine gives y.
Vec2 toward(double degrees) {
    const double a = degrees * M_PI / 180.0;
    return {std::sin(a), std::cos(a)};
}

Image blank() { return *Image::create(FRAME_W, FRAME_H); }

// A leg from the hip to the ankle, bent forward at the knee when the hip
// sinks closer to the foot than the leg is long, with its shoe.
void leg(Image& layer, const FigureBuild& b, Vec2 hip, Vec2 ankle, Color cloth, Color shoe) {
    const double d = hip.distance_to(ankle);
    // Thigh and shin are each LEG / 2 long, so by Pythagoras the knee sits sqrt(LEG² - d²) / 2 off
    // the middle. For d = 4 that is sqrt(21.16 - 16) / 2, about 1.1 px. At full length or beyond
    // the leg is straight, which also keeps the root from going negative.
    const double bend = d < LEG ? std::sqrt(LEG * LEG - d * d) / 2.0 : 0.0;
    const Vec2 knee = (hip + ankle) / 2.0 + Vec2{bend, 0};
    stroke(layer, hip, knee, b.limb_radius, cloth);
    stroke(layer, knee, ankle, b.limb_radius, cloth);
    // The shoe is centred on the ankle's column: an ankle at (46, 37) gives columns 45 to 47 and
    // rows 37 and 38.
    const int x = static_cast<int>(std::floor(ankle.x));
    const int y = static_cast<int>(std::lround(ankle.y));
    layer.fill_rect({x - 1, y, 3, 2}, shoe);
}

// An arm from the shoulder: sleeve, then the bare forearm and hand.
Vec2 arm(Image& layer, const FigureBuild& b, Vec2 shoulder, double degrees, double reach, Color sleeve, Color skin) {
    const Vec2 dir = toward(degrees);
    const Vec2 hand = shoulder + dir * (ARM + reach);
    stroke(layer, shoulder + dir * 2.2, hand, b.limb_radius, skin);
    // Drawn after the skin and 0.1 wider, so the sleeve covers the start of the forearm.
    stroke(layer, shoulder, shoulder + dir * 2.2, b.limb_radius + 0.1, sleeve);
    return hand;
}

void torso(Image& layer, const FigureBuild& b, Vec2i at) {
    layer.fill_rect({at.x, at.y, 8, 5}, b.shirt);
    layer.fill_rect({at.x, at.y, 1, 5}, b.shirt_dark);
    layer.fill_rect({at.x + 1, at.y, 6, 1}, b.shirt_light);
    if (b.ribs) {
        for (int y = at.y + 1; y < at.y + 5; y += 2) layer.fill_rect({at.x + 1, y, 6, 1}, b.shirt_dark);
        // Painted last so that the light middle columns cut through the dark rib rows.
        layer.fill_rect({at.x + 3, at.y, 2, 5}, b.shirt_light);
    }
    layer.fill_rect({at.x, at.y + 5, 8, 1}, b.belt);
    layer.set_pixel(at.x + 6, at.y + 5, b.buckle);
}

void head(Image& layer, const FigureBuild& b, Vec2i h, Face face) {
    layer.fill_rect({h.x, h.y + 1, 10, 7}, b.skin);
    // Together with the rectangle above this makes a 10 x 9 head with its four corner pixels left
    // out.
    layer.fill_rect({h.x + 1, h.y, 8, 9}, b.skin);
    layer.fill_rect({h.x, h.y + 1, 1, 7}, b.skin_shade);
    layer.fill_rect({h.x + 1, h.y + 8, 5, 1}, b.skin_shade);
    layer.set_pixel(h.x + 3, h.y + 5, b.skin_shade);  // the ear
    // The nose sticks out one column past the 10 px wide head, on the side the figure faces.
    if (b.nose) layer.set_pixel(h.x + 10, h.y + 5, b.skin);
    if (b.blush.a > 0) layer.set_pixel(h.x + 8, h.y + 6, b.blush);
    switch (face) {
        case Face::OPEN:
            layer.fill_rect({h.x + 5, h.y + 4, 1, 2}, b.eye);
            layer.fill_rect({h.x + 8, h.y + 4, 1, 2}, b.eye);
            break;
        case Face::CLOSED:
            layer.fill_rect({h.x + 4, h.y + 5, 2, 1}, b.eye);
            layer.fill_rect({h.x + 7, h.y + 5, 2, 1}, b.eye);
            break;
        case Face::WINCE:
            layer.set_pixel(h.x + 5, h.y + 4, b.eye);
            layer.set_pixel(h.x + 4, h.y + 5, b.eye);
            layer.set_pixel(h.x + 8, h.y + 4, b.eye);
            layer.set_pixel(h.x + 9, h.y + 5, b.eye);
            layer.set_pixel(h.x + 8, h.y + 7, b.eye);
            break;
    }
    if (!b.head_gear.empty()) {
        // Symbols and colours are listed in the same order and must stay in step. The gear starts
        // two pixels up and left of the head and is painted last, over the face.
        figure_layers::stamp(layer, {h.x - 2, h.y - 2}, b.head_gear, "+#-*eE",
                             {b.gear_light, b.gear_base, b.gear_dark, b.eye, b.skin, b.skin_shade});
    }
}

}  // namespace

// The offsets are added before rounding, so the head can move a pixel when the torso does not:
// body_dx 0.4 with head_dx 0.4 rounds to 1 here, while the torso stays at 0.
Vec2i head_corner(const Pose& p) {
    return {HEAD_X + static_cast<int>(std::lround(p.body_dx + p.head_dx)),
            HEAD_Y + static_cast<int>(std::lround(p.body_dy + p.crouch + p.head_dy))};
}

Layers paint(const FigureBuild& b, const Pose& p, Tool tool, int frame) {
    Layers out{blank(), blank(), blank()};
    // Whole-pixel offsets keep the torso's rectangles and the roots of the limbs moving together.
    const int ux = static_cast<int>(std::lround(p.body_dx));
    const int uy = static_cast<int>(std::lround(p.body_dy + p.crouch));
    Image& body = out.body;

    arm(body, b, {45.0 + ux, 29.0 + uy}, p.back_arm, 0, b.shirt_dark, b.skin_shade);
    // The hips move with the body but the feet do not, so a crouch shortens the leg and bends the
    // knee: one pixel down leaves 3 px from hip to ankle and a bend of about 1.7 px.
    leg(body, b, {46.0 + ux, 33.0 + uy}, {46.0 + p.back_foot_dx, 37.0 - p.back_foot_lift}, b.trousers_dark,
        b.shoes);
    leg(body, b, {49.0 + ux, 33.0 + uy}, {49.0 + p.front_foot_dx, 37.0 - p.front_foot_lift}, b.trousers, b.shoes);
    torso(body, b, {44 + ux, 28 + uy});
    head(body, b, head_corner(p), p.face);

    const Vec2 shoulder{51.0 + ux, 29.0 + uy};
    // The same sum as in arm(), needed earlier because the tool is painted first and the hand must
    // close over it. Change both together.
    const Vec2 hand = toward(p.front_arm) * (ARM + p.reach) + shoulder;
    tool_painter::paint(out.front, tool, hand, p.tool_angle);
    arm(out.front, b, shoulder, p.front_arm, p.reach, b.shirt_light, b.skin);
    if (p.prop == Prop::POUR) tool_painter::pour(out.glow, hand, p.tool_angle, frame);
    if (p.prop == Prop::FISH) tool_painter::fish(out.front, hand);
    if (p.prop == Prop::SWOOSH) tool_painter::swoosh(out.glow, shoulder, p.tool_angle + 70, p.tool_angle + 5, 13.0);
    // Blended last, when the front layer is complete; that layer still holds the tool and near arm
    // on their own.
    body.blend_rect(out.front, {0, 0, FRAME_W, FRAME_H}, {0, 0});
    return out;
}

}  // namespace body_painter
