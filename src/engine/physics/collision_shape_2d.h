#pragma once

#include <string>

#include "engine/physics/physics_space.h"
#include "engine/physics/shape_2d.h"
#include "engine/scene/node_2d.h"

// One shape of the PhysicsBody2D it is a direct child of, placed at its own
// position in the body. A disabled shape collides with nothing.
class CollisionShape2D : public Node2D {
public:
    explicit CollisionShape2D(std::string name = "CollisionShape2D") : Node2D(std::move(name)) {
        add_kind(NodeKind::collision_shape);
    }

    const Shape2D& shape() const { return _shape; }
    // False (and nothing changed) for a shape with non-finite measures.
    bool set_shape(const Shape2D& shape);

    bool is_disabled() const;
    void set_disabled(bool disabled);
    // Takes effect at the end of the current physics step, so what already
    // moved in this step saw the old state. Outside a space: at once.
    void set_disabled_deferred(bool disabled);

    // Moves the shape within its body, in the space at once.
    void set_position(Vec2 position);
    void sync_offset();

    ShapeId shape_id() const { return _id; }

protected:
    void _engine_enter_tree() override;
    void _engine_exit_tree() override;

private:
    PhysicsSpace* live_space() const;
    // The body this shape belongs to: its parent when that is a body.
    PhysicsBody2D* parent_body() const;

    Shape2D _shape;
    bool _disabled = false;
    ShapeId _id;
    Vec2 _synced_offset;
};
