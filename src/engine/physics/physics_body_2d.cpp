/*
 * Registers a node as a body in its tree's physics space and carries changes between the two.
 * Entering the tree creates the body and records the space, its serial and the body id; leaving
 * removes the body and clears them. Setters change the node first and then push to the space,
 * while a move made by the space comes back through adopt_space_position.
 */
#include "engine/physics/physics_body_2d.h"

#include <memory>

#include "engine/physics/collision_shape_2d.h"
#include "engine/scene/scene_tree.h"

PhysicsBody2D::PhysicsBody2D(BodyKind kind, std::string name) : Node2D(std::move(name)), _kind(kind) {
    add_kind(NodeKind::physics_body);
}

void PhysicsBody2D::set_collision_layer(uint32_t layer) {
    _layer = layer;
    if (PhysicsSpace* s = space()) s->set_layer(_body, layer);
}

void PhysicsBody2D::set_collision_mask(uint32_t mask) {
    _mask = mask;
    if (PhysicsSpace* s = space()) s->set_mask(_body, mask);
}

void PhysicsBody2D::set_position(Vec2 position) {
    Node2D::set_position(position);
    sync_to_space();
}

void PhysicsBody2D::set_global_position(Vec2 position) {
    Node2D::set_global_position(position);
    sync_to_space();
}

void PhysicsBody2D::translate(Vec2 offset) {
    Node2D::translate(offset);
    sync_to_space();
}

CollisionShape2D* PhysicsBody2D::add_collision_shape(const Shape2D& shape, Vec2 offset, bool disabled) {
    auto node = std::make_unique<CollisionShape2D>();
    node->set_shape(shape);
    node->set_position(offset);
    node->set_disabled(disabled);
    return add_child(std::move(node));
}

void PhysicsBody2D::clear_collision_shapes() {
    for (CollisionShape2D* shape : collision_shapes()) remove_child(shape);  // freed on return
}

std::vector<CollisionShape2D*> PhysicsBody2D::collision_shapes() const {
    return children_of_type<CollisionShape2D>();
}

PhysicsSpace* PhysicsBody2D::space() const {
    if (!_space || !is_inside_tree()) return nullptr;
    PhysicsSpace* current = PhysicsSpace::of(tree());
    // The stored pointer is compared before anything is read through it: the old space may be
    // gone, and a new one at the same address is told apart by its serial.
    return current == _space && current->serial() == _space_serial ? current : nullptr;
}

void PhysicsBody2D::sync_to_space() {
    PhysicsSpace* s = space();
    if (!s) return;
    Vec2 at = global_position();
    // A refused position leaves _synced as it was, so the next sync tries again.
    if (!(at == _synced) && s->set_position(_body, at)) _synced = at;
    for (size_t i = 0; i < child_count(); ++i) {
        if (Node* c = child(i); c->is_kind(NodeKind::collision_shape)) static_cast<CollisionShape2D*>(c)->sync_offset();
    }
}

void PhysicsBody2D::adopt_space_position() {
    PhysicsSpace* s = space();
    if (!s) return;
    // The base setter is used because this class's own would push the position back. _synced takes
    // the value read from the node, which may differ from the space's by rounding, so the next
    // sync sees no change.
    Node2D::set_global_position(s->position(_body));
    _synced = global_position();
}

void PhysicsBody2D::_engine_enter_tree() {
    Node2D::_engine_enter_tree();
    PhysicsSpace* s = PhysicsSpace::of(tree());
    if (!s) return;
    Vec2 at = global_position();
    BodyId body = s->add_body(_kind, at, _layer, _mask);
    if (!body.valid()) return;  // a non-finite position: the node stays out of the space
    s->set_owner(body, this);
    _space = s;
    _space_serial = s->serial();
    _body = body;
    _synced = at;
}

void PhysicsBody2D::_engine_exit_tree() {
    Node2D::_engine_exit_tree();
    if (PhysicsSpace* s = space()) s->remove_body(_body);
    _space = nullptr;
    _space_serial = 0;
    _body = {};
    _synced = Vec2::no_point();
}
