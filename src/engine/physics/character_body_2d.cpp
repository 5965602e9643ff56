/*
 * Moves the node by its velocity, through the physics space when it is registered in one and by
 * plain translation otherwise, and keeps the outcome in _last, which callers receive by reference.
 */
#include "engine/physics/character_body_2d.h"

#include <cmath>

#include "engine/scene/scene_tree.h"

CharacterBody2D::CharacterBody2D(std::string name) : PhysicsBody2D(BodyKind::Kinematic, std::move(name)) {}

const SlideResult& CharacterBody2D::move_and_slide() {
    return move_and_slide(is_inside_tree() ? tree()->physics_step() : 1.0 / SceneTree::DEFAULT_PHYSICS_TICKS);
}

const SlideResult& CharacterBody2D::move_and_slide(double delta) {
    _last = SlideResult{};
    if (PhysicsSpace* s = space()) {
        sync_to_space();  // game code may have placed the body since
        _last = s->move_and_slide(body_id(), _velocity, delta);
        // A refused move comes back empty with moved false; copying its velocity would stop the
        // body.
        if (_last.moved) {
            adopt_space_position();
            _velocity = _last.velocity;
        }
        return _last;
    }
    Vec2 motion = _velocity * delta;
    if (!std::isfinite(delta) || !motion.is_finite()) return _last;
    Node2D::translate(motion);
    _last.moved = true;
    _last.motion = motion;
    _last.velocity = _velocity;
    return _last;
}
