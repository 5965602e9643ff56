#pragma once

// One frame of a figure's skeleton, in frame pixels of the 96 x 64 frame the
// figure stands in (feet on row 39, centred on x 48), y downward. Zero is the
// figure standing at rest. The painters read a pose; they never decide one.
//
// Arm and tool angles are degrees: 0 points down, 90 forward (the figures
// face right), 180 straight up, negative values behind the back.
enum class Face { OPEN, CLOSED, WINCE };
// Something the figure shows besides its tool in this frame.
enum class Prop { NONE, POUR, FISH, SWOOSH };

struct Pose {
    double body_dx = 0;   // head, torso and arms moved as one
    double body_dy = 0;
    double head_dx = 0;   // the head alone, on top of the body's move
    double head_dy = 0;
    double crouch = 0;    // the hips sink, the legs bend
    double front_foot_dx = 0;
    double front_foot_lift = 0;
    double back_foot_dx = 0;
    double back_foot_lift = 0;
    double front_arm = 0;
    double back_arm = 0;
    double reach = 0;     // the front arm stretched longer, to lift a tool above the head
    double tool_angle = 0;
    double turn = 0;      // the whole figure, clockwise, about (48, pivot_y)
    double pivot_y = 31;
    double shift_x = 0;   // the whole figure after turning
    double shift_y = 0;
    Face face = Face::OPEN;
    Prop prop = Prop::NONE;
};

// Numbers blend by `t` (0 gives `a`); the face and prop are `a`'s.
Pose blend(const Pose& a, const Pose& b, double t);
