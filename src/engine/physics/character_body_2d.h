#pragma once

#include <string>

#include "engine/physics/physics_body_2d.h"

// A body moved by code, sliding along what its mask collides with: the
// players' avatars and the enemies. Top-down: no gravity and no floor.
class CharacterBody2D : public PhysicsBody2D {
public:
    explicit CharacterBody2D(std::string name = "CharacterBody2D");

    Vec2 velocity() const { return _velocity; }
    void set_velocity(Vec2 velocity) { _velocity = velocity; }

    // Moves by velocity over one fixed step of the tree (1/60 s outside one),
    // sliding along obstacles; the velocity loses every part that ran into
    // one. Outside a tree with a space nothing is in the way.
    const SlideResult& move_and_slide();
    const SlideResult& move_and_slide(double delta);
    // What the last move did: the collisions met, the motion made.
    const SlideResult& last_slide() const { return _last; }

private:
    Vec2 _velocity;
    SlideResult _last;
};
