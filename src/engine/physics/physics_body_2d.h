#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/physics_space.h"
#include "engine/scene/node_2d.h"

class CollisionShape2D;

// A 2D node that is a body in the physics space of its tree, from entering
// the tree to leaving it. Its shapes are its CollisionShape2D children.
//
// Physics uses the node's global position only: rotation and scale of the
// body and its shapes are not applied. Moving the body through the setters
// below takes effect in the space at once; a move made another way (through
// a plain Node2D pointer, or by moving a parent) is taken in when the next
// fixed step begins.
class PhysicsBody2D : public Node2D {
public:
    uint32_t collision_layer() const { return _layer; }
    void set_collision_layer(uint32_t layer);
    uint32_t collision_mask() const { return _mask; }
    void set_collision_mask(uint32_t mask);

    void set_position(Vec2 position);
    void set_global_position(Vec2 position);
    void translate(Vec2 offset);

    // A new CollisionShape2D child holding `shape` at `offset`.
    CollisionShape2D* add_collision_shape(const Shape2D& shape, Vec2 offset = {}, bool disabled = false);
    // Removes and frees every CollisionShape2D child at once.
    void clear_collision_shapes();
    std::vector<CollisionShape2D*> collision_shapes() const;

    // The space this body is registered in, null outside a tree with a space.
    PhysicsSpace* space() const;
    BodyId body_id() const { return _body; }
    // Pushes the node's global position and its shapes' offsets to the space.
    void sync_to_space();

protected:
    PhysicsBody2D(BodyKind kind, std::string name);

    void _engine_enter_tree() override;
    void _engine_exit_tree() override;

    // After the space moved the body: the node follows without moving it back.
    void adopt_space_position();

private:
    BodyKind _kind;
    uint32_t _layer = 1;
    uint32_t _mask = 1;
    PhysicsSpace* _space = nullptr;
    uint64_t _space_serial = 0;
    BodyId _body;
    // The global position the space last heard of, to skip needless pushes
    // (and the rounding of a round trip through the parents' transforms).
    Vec2 _synced = Vec2::no_point();
};
