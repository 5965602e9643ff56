#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/scene/node_ref.h"
#include "engine/scene/tree_hooks.h"
#include "engine/physics/shape_2d.h"
#include "engine/physics/shape_grid.h"

class PhysicsBody2D;
class SceneTree;

// Handles into a PhysicsSpace. A handle outlives what it names safely: once
// the body or shape is freed every call with it fails or answers nothing.
struct BodyId {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 never names anything
    bool valid() const { return generation != 0; }
    bool operator==(const BodyId&) const = default;
};
struct ShapeId {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool valid() const { return generation != 0; }
    bool operator==(const ShapeId&) const = default;
};

enum class BodyKind { Static, Kinematic };

// One contact met during a slide.
struct SlideCollision {
    BodyId collider;
    ShapeId collider_shape;
    Vec2 normal;     // unit, from the obstacle toward the moving body
    Vec2 travel;     // motion made in this leg before the contact
    Vec2 remainder;  // motion that was left when the contact stopped the leg
};

struct SlideResult {
    bool moved = false;  // false when the request was refused (unknown body, non-finite numbers)
    Vec2 motion;         // how far the body actually went
    Vec2 velocity;       // the velocity with every part that ran into an obstacle removed
    std::vector<SlideCollision> collisions;
};

// The collision world of one game world: static and kinematic bodies, each
// with any number of shapes, 32-bit layers and masks, and top-down slide
// movement with no gravity and no floor.
//
// A moving body collides with another body, static or kinematic, when its
// mask shares a bit with the other's layer. Every result is a pure function
// of the calls made, in the order made, computed with + - * / and sqrt alone
// (which every IEEE machine rounds alike), so the server and every client
// trace the same paths.
class PhysicsSpace {
public:
    // Moving bodies stop this far short of touching, so rounding never leaves
    // two shapes inside each other.
    static constexpr double SAFE_MARGIN = 0.08;
    static constexpr int MAX_SLIDES = 4;

    PhysicsSpace();
    ~PhysicsSpace();
    PhysicsSpace(const PhysicsSpace&) = delete;
    PhysicsSpace& operator=(const PhysicsSpace&) = delete;

    // Makes this the space of `tree`: its body nodes register here as they
    // enter, each fixed step starts by taking in where nodes were moved to and
    // ends with end_step(). A tree has at most one space; attaching another
    // detaches the first. Either may be destroyed first.
    void attach(SceneTree& tree);
    // Forgets the tree and every body its nodes registered.
    void detach();
    static PhysicsSpace* of(const SceneTree* tree);
    // Unique in the process, so a node can tell its space from a later one at the same address.
    uint64_t serial() const { return _serial; }

    // Bodies. An invalid id comes back for a non-finite position.
    BodyId add_body(BodyKind kind, Vec2 position, uint32_t layer = 1, uint32_t mask = 1);
    bool remove_body(BodyId body);  // frees its shapes too
    bool has_body(BodyId body) const;
    size_t body_count() const { return _live_bodies; }

    // Moves the body at once, without sweeping: it may end inside something.
    bool set_position(BodyId body, Vec2 position);
    Vec2 position(BodyId body) const;  // Vec2::no_point() for an unknown body
    bool set_layer(BodyId body, uint32_t layer);
    bool set_mask(BodyId body, uint32_t mask);
    uint32_t layer(BodyId body) const;  // 0 for an unknown body
    uint32_t mask(BodyId body) const;
    BodyKind kind(BodyId body) const;
    // The scene node the body stands for, if any.
    bool set_owner(BodyId body, PhysicsBody2D* owner);
    PhysicsBody2D* owner(BodyId body) const;

    // Shapes, placed at `offset` from their body. An invalid id comes back for
    // an unknown body or a shape with non-finite measures.
    ShapeId add_shape(BodyId body, const Shape2D& shape, Vec2 offset = {}, bool disabled = false);
    bool remove_shape(ShapeId shape);
    bool has_shape(ShapeId shape) const;
    bool set_shape(ShapeId shape, const Shape2D& value);
    bool set_shape_offset(ShapeId shape, Vec2 offset);
    // A disabled shape collides with nothing and answers no query.
    bool set_shape_disabled(ShapeId shape, bool disabled);
    // The same change, held until end_step(); requests apply in the order made.
    bool set_shape_disabled_deferred(ShapeId shape, bool disabled);
    bool shape_disabled(ShapeId shape) const;
    // The state a deferred request will leave the shape in, if one is waiting.
    std::optional<bool> pending_disabled(ShapeId shape) const;
    BodyId shape_body(ShapeId shape) const;
    std::vector<ShapeId> shapes_of(BodyId body) const;  // in the order added

    // Closes a physics step: applies the deferred changes. Requests about
    // shapes freed in the meantime are dropped.
    void end_step();

    // Moves a body by velocity * delta, sliding along whatever it meets: at
    // each contact the part of the remaining motion that heads into the
    // obstacle is removed, up to MAX_SLIDES legs; motion left after that is
    // dropped. Bodies of either kind can be moved this way.
    SlideResult move_and_slide(BodyId body, Vec2 velocity, double delta);

    // Bodies with an enabled shape holding the point (not merely on its
    // outline) whose layer shares a bit with `mask`, in the order created.
    std::vector<BodyId> intersect_point(Vec2 point, uint32_t mask = 0xFFFFFFFFu) const;
    // Bodies whose enabled shapes overlap `shape` placed at `at`; shapes that
    // only touch do not overlap.
    std::vector<BodyId> intersect_shape(const Shape2D& shape, Vec2 at, uint32_t mask = 0xFFFFFFFFu,
                                        BodyId exclude = {}) const;
    // Whether the body overlaps any body its mask collides with.
    bool test_overlap(BodyId body) const;

private:
    struct Body {
        uint32_t generation = 0;
        bool alive = false;
        BodyKind kind = BodyKind::Static;
        Vec2 position;
        uint32_t layer = 0;
        uint32_t mask = 0;
        uint64_t serial = 0;
        PhysicsBody2D* owner = nullptr;
        std::vector<uint32_t> shapes;
    };
    struct Shape {
        uint32_t generation = 0;
        bool alive = false;
        uint32_t body = 0;
        Shape2D shape;
        Vec2 offset;
        bool disabled = false;
        uint64_t serial = 0;
    };
    struct Deferred {
        ShapeId shape;
        bool disabled = false;
    };
    struct Hit;

    Body* body_at(BodyId id);
    const Body* body_at(BodyId id) const;
    Shape* shape_at(ShapeId id);
    const Shape* shape_at(ShapeId id) const;
    ShapeId id_of_shape(uint32_t slot) const { return {slot, _shapes[slot].generation}; }
    BodyId id_of_body(uint32_t slot) const { return {slot, _bodies[slot].generation}; }
    Rect2 world_bounds(const Shape& s) const;
    void reindex(const Body& b);
    // Enabled shapes of other bodies near `area` whose layer meets `mask`, in creation order.
    std::vector<uint32_t> candidates(const Rect2& area, uint32_t mask, uint32_t exclude_body) const;
    bool first_hit(uint32_t mover_slot, Vec2 motion, Hit& hit) const;
    std::vector<BodyId> overlapping(const std::vector<std::pair<Shape2D, Vec2>>& placed, uint32_t mask,
                                    uint32_t exclude_body) const;

    void sync_owners();

    std::vector<Body> _bodies;
    std::vector<PhysicsBody2D*> _sync_owners;  // scratch of sync_owners
    std::vector<Shape> _shapes;
    std::vector<uint32_t> _free_bodies;
    std::vector<uint32_t> _free_shapes;
    std::vector<Deferred> _deferred;
    ShapeGrid _grid;
    uint64_t _next_serial = 1;
    size_t _live_bodies = 0;
    uint64_t _serial = 0;
    TreeHooks _hooks;
};
