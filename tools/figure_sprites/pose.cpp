/*
 * Mixes two poses field by field for the frames that fall between keys.
 */
#include "pose.h"

namespace {

// Angles are mixed as plain numbers without wrapping, so the roll from 60 to 300 passes through
// 180 instead of taking the short way round.
double mix(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

Pose blend(const Pose& a, const Pose& b, double t) {
    // The copy is what gives the result `a`'s face and prop. A new numeric field needs its own
    // line below, or it would stay at `a`'s value and jump at the next key.
    Pose p = a;
    p.body_dx = mix(a.body_dx, b.body_dx, t);
    p.body_dy = mix(a.body_dy, b.body_dy, t);
    p.head_dx = mix(a.head_dx, b.head_dx, t);
    p.head_dy = mix(a.head_dy, b.head_dy, t);
    p.crouch = mix(a.crouch, b.crouch, t);
    p.front_foot_dx = mix(a.front_foot_dx, b.front_foot_dx, t);
    p.front_foot_lift = mix(a.front_foot_lift, b.front_foot_lift, t);
    p.back_foot_dx = mix(a.back_foot_dx, b.back_foot_dx, t);
    p.back_foot_lift = mix(a.back_foot_lift, b.back_foot_lift, t);
    p.front_arm = mix(a.front_arm, b.front_arm, t);
    p.back_arm = mix(a.back_arm, b.back_arm, t);
    p.reach = mix(a.reach, b.reach, t);
    p.tool_angle = mix(a.tool_angle, b.tool_angle, t);
    p.turn = mix(a.turn, b.turn, t);
    p.pivot_y = mix(a.pivot_y, b.pivot_y, t);
    p.shift_x = mix(a.shift_x, b.shift_x, t);
    p.shift_y = mix(a.shift_y, b.shift_y, t);
    return p;
}
