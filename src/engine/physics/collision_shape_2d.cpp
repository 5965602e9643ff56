/*
 * Keeps a node's shape, offset and disabled switch in step with its entry in the parent body's
 * physics space. The node holds its own values, from which entering the tree builds the entry, and
 * changes reach the entry while it is live. The parent body must be registered before its shape
 * enters, or the shape gets no entry.
 */
#include "engine/physics/collision_shape_2d.h"

#include "engine/physics/physics_body_2d.h"

PhysicsBody2D* CollisionShape2D::parent_body() const {
    Node* p = parent();
    return p && p->is_kind(NodeKind::physics_body) ? static_cast<PhysicsBody2D*>(p) : nullptr;
}

PhysicsSpace* CollisionShape2D::live_space() const {
    auto* body = parent_body();
    PhysicsSpace* s = body ? body->space() : nullptr;
    return s && s->has_shape(_id) ? s : nullptr;
}

bool CollisionShape2D::set_shape(const Shape2D& shape) {
    if (!shape.is_valid()) return false;
    _shape = shape;
    if (PhysicsSpace* s = live_space()) s->set_shape(_id, shape);
    return true;
}

bool CollisionShape2D::is_disabled() const {
    // While registered, the space's flag is the one to read: a deferred switch changes it at the
    // end of the step without touching _disabled.
    if (PhysicsSpace* s = live_space()) return s->shape_disabled(_id);
    return _disabled;
}

void CollisionShape2D::set_disabled(bool disabled) {
    _disabled = disabled;
    if (PhysicsSpace* s = live_space()) s->set_shape_disabled(_id, disabled);
}

void CollisionShape2D::set_disabled_deferred(bool disabled) {
    if (PhysicsSpace* s = live_space()) {
        s->set_shape_disabled_deferred(_id, disabled);
        return;
    }
    _disabled = disabled;
}

void CollisionShape2D::set_position(Vec2 position) {
    Node2D::set_position(position);
    sync_offset();
}

void CollisionShape2D::sync_offset() {
    PhysicsSpace* s = live_space();
    // _synced_offset advances only when the space accepts the offset, so a refused one is tried
    // again at the next sync.
    if (s && !(position() == _synced_offset) && s->set_shape_offset(_id, position())) _synced_offset = position();
}

void CollisionShape2D::_engine_enter_tree() {
    Node2D::_engine_enter_tree();
    auto* body = parent_body();
    PhysicsSpace* s = body ? body->space() : nullptr;
    if (!s) return;
    _id = s->add_shape(body->body_id(), _shape, position(), _disabled);
    _synced_offset = position();
}

void CollisionShape2D::_engine_exit_tree() {
    Node2D::_engine_exit_tree();
    if (PhysicsSpace* s = live_space()) {
        // Leaving before the step ends must not lose a switch asked for in it.
        _disabled = s->pending_disabled(_id).value_or(s->shape_disabled(_id));
        s->remove_shape(_id);
    }
    _id = {};
}
