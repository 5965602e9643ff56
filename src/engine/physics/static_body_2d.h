#pragma once

#include <string>

#include "engine/physics/physics_body_2d.h"

// A body that never moves by itself: walls, coasts, rocks, furniture,
// resource nodes. It blocks the kinematic bodies whose mask meets its layer.
class StaticBody2D : public PhysicsBody2D {
public:
    explicit StaticBody2D(std::string name = "StaticBody2D") : PhysicsBody2D(BodyKind::Static, std::move(name)) {}
};
