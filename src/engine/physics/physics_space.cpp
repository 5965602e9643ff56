/*
 * Stores bodies and shapes in slot tables, moves bodies against each other and answers overlap
 * queries. Handles pair a slot with a generation, so one kept after removal stops matching when
 * the slot is reused. The grid indexes shapes by slot and narrows each search; candidates filters
 * what it returns, and the sweep functions decide exactly. When attached to a tree, the space
 * pulls in node positions as a physics step begins and applies deferred switches as it ends. A
 * change to a position, offset or shape must also update the grid, or searches would use old
 * bounds.
 */
#include "engine/physics/physics_space.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/convex_sweep.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/scene/scene_tree.h"

namespace {

// The first serial is 1, which leaves 0 for a body node that has no space.
uint64_t next_space_serial() {
    static uint64_t last = 0;
    return ++last;
}

// Generations start at 1 and skip 0 when they wrap, so a default handle never matches.
uint32_t next_generation(uint32_t g) { return g + 1 == 0 ? 1 : g + 1; }

}  // namespace

// The nearest contact first_hit has found. body and shape are bare slots, good only until the
// tables change; move_and_slide turns them into handles before reporting them.
struct PhysicsSpace::Hit {
    double fraction = 0.0;
    Vec2 normal;
    uint32_t body = 0;
    uint32_t shape = 0;
};

// ---- the tree ----

PhysicsSpace::PhysicsSpace() : _serial(next_space_serial()) {}

// Detaching here keeps the tree from holding a pointer to a destroyed space, or hooks that call
// into it.
PhysicsSpace::~PhysicsSpace() { detach(); }

void PhysicsSpace::attach(SceneTree& tree) {
    // Attaching again to the same tree must not add the two hooks a second time, nor drop the
    // bodies as detach would.
    if (_hooks.tree() == &tree) return;
    detach();
    if (PhysicsSpace* previous = of(&tree)) previous->detach();
    _hooks.bind(tree);
    tree.services().physics_space = this;
    _hooks.add(FramePhase::physics_step_begin, [this](double) { sync_owners(); });
    _hooks.add(FramePhase::physics_step_end, [this](double) { end_step(); });
}

void PhysicsSpace::detach() {
    if (!_hooks.bound()) return;
    // A tree destroyed first took its slot with it.
    if (SceneTree* tree = _hooks.tree(); tree && tree->services().physics_space == this)
        tree->services().physics_space = nullptr;
    _hooks.clear();
    // Only bodies owned by nodes go; those added without an owner stay in the space, ready for
    // another tree. Removal bumps generations, so the ids those nodes still hold no longer match.
    for (uint32_t slot = 0; slot < _bodies.size(); ++slot)
        if (_bodies[slot].alive && _bodies[slot].owner) remove_body(id_of_body(slot));
}

PhysicsSpace* PhysicsSpace::of(const SceneTree* tree) { return tree ? tree->services().physics_space : nullptr; }

void PhysicsSpace::sync_owners() {
    // Nodes may have been moved through their plain 2D node interface, or
    // with their parents; a sync is a no-op for those that were not.
    // A copy, kept between steps: a sync may add or take out bodies.
    _sync_owners.clear();
    for (const Body& b : _bodies)
        if (b.alive && b.owner) _sync_owners.push_back(b.owner);
    for (PhysicsBody2D* o : _sync_owners) o->sync_to_space();
}

// ---- lookup ----

PhysicsSpace::Body* PhysicsSpace::body_at(BodyId id) {
    if (!id.valid() || id.slot >= _bodies.size()) return nullptr;
    Body& b = _bodies[id.slot];
    // The generation check refuses an old handle whose slot now holds another body. The pointer
    // lasts only until _bodies grows, so it must not be kept across add_body.
    return b.alive && b.generation == id.generation ? &b : nullptr;
}

const PhysicsSpace::Body* PhysicsSpace::body_at(BodyId id) const {
    return const_cast<PhysicsSpace*>(this)->body_at(id);
}

PhysicsSpace::Shape* PhysicsSpace::shape_at(ShapeId id) {
    if (!id.valid() || id.slot >= _shapes.size()) return nullptr;
    Shape& s = _shapes[id.slot];
    return s.alive && s.generation == id.generation ? &s : nullptr;
}

const PhysicsSpace::Shape* PhysicsSpace::shape_at(ShapeId id) const {
    return const_cast<PhysicsSpace*>(this)->shape_at(id);
}

Rect2 PhysicsSpace::world_bounds(const Shape& s) const {
    Rect2 r = s.shape.bounds();
    // Position and offset are simply added, the same sum first_hit and overlapping use to place a
    // shape, so the grid and the exact tests agree on where it is.
    r.position += _bodies[s.body].position + s.offset;
    return r;
}

void PhysicsSpace::reindex(const Body& b) {
    for (uint32_t slot : b.shapes) _grid.update(slot, world_bounds(_shapes[slot]));
}

// ---- bodies ----

BodyId PhysicsSpace::add_body(BodyKind kind, Vec2 position, uint32_t layer, uint32_t mask) {
    if (!position.is_finite()) return {};
    uint32_t slot;
    if (!_free_bodies.empty()) {
        slot = _free_bodies.back();
        _free_bodies.pop_back();
    } else {
        slot = static_cast<uint32_t>(_bodies.size());
        _bodies.push_back({});
        _bodies.back().generation = 1;
    }
    Body& b = _bodies[slot];
    // The generation outlives the reset. Losing it would restart the count and let handles from
    // the slot's earlier bodies match the new one.
    uint32_t generation = b.generation;
    b = Body{};
    b.generation = generation;
    b.alive = true;
    b.kind = kind;
    b.position = position;
    b.layer = layer;
    b.mask = mask;
    // Slots are reused, so their order says nothing about age. The serial keeps creation order, by
    // which query results are sorted.
    b.serial = _next_serial++;
    ++_live_bodies;
    return {slot, generation};
}

bool PhysicsSpace::remove_body(BodyId id) {
    Body* b = body_at(id);
    if (!b) return false;
    // Shapes are retired with their body, each with a new generation, so ShapeIds still held by
    // nodes stop matching. This also means a live shape's body slot always refers to a live body.
    for (uint32_t slot : b->shapes) {
        Shape& s = _shapes[slot];
        _grid.remove(slot);
        s.alive = false;
        s.generation = next_generation(s.generation);
        _free_shapes.push_back(slot);
    }
    b->shapes.clear();
    b->alive = false;
    b->owner = nullptr;
    b->generation = next_generation(b->generation);
    _free_bodies.push_back(id.slot);
    --_live_bodies;
    return true;
}

bool PhysicsSpace::has_body(BodyId id) const { return body_at(id) != nullptr; }

bool PhysicsSpace::set_position(BodyId id, Vec2 position) {
    Body* b = body_at(id);
    if (!b || !position.is_finite()) return false;
    b->position = position;
    reindex(*b);
    return true;
}

Vec2 PhysicsSpace::position(BodyId id) const {
    const Body* b = body_at(id);
    return b ? b->position : Vec2::no_point();
}

bool PhysicsSpace::set_layer(BodyId id, uint32_t layer) {
    Body* b = body_at(id);
    if (!b) return false;
    b->layer = layer;
    return true;
}

bool PhysicsSpace::set_mask(BodyId id, uint32_t mask) {
    Body* b = body_at(id);
    if (!b) return false;
    b->mask = mask;
    return true;
}

uint32_t PhysicsSpace::layer(BodyId id) const {
    const Body* b = body_at(id);
    return b ? b->layer : 0;
}

uint32_t PhysicsSpace::mask(BodyId id) const {
    const Body* b = body_at(id);
    return b ? b->mask : 0;
}

BodyKind PhysicsSpace::kind(BodyId id) const {
    const Body* b = body_at(id);
    return b ? b->kind : BodyKind::Static;
}

bool PhysicsSpace::set_owner(BodyId id, PhysicsBody2D* owner) {
    Body* b = body_at(id);
    if (!b) return false;
    b->owner = owner;
    return true;
}

PhysicsBody2D* PhysicsSpace::owner(BodyId id) const {
    const Body* b = body_at(id);
    return b ? b->owner : nullptr;
}

// ---- shapes ----

ShapeId PhysicsSpace::add_shape(BodyId body, const Shape2D& shape, Vec2 offset, bool disabled) {
    Body* b = body_at(body);
    if (!b || !shape.is_valid() || !offset.is_finite()) return {};
    uint32_t slot;
    if (!_free_shapes.empty()) {
        slot = _free_shapes.back();
        _free_shapes.pop_back();
    } else {
        slot = static_cast<uint32_t>(_shapes.size());
        _shapes.push_back({});
        _shapes.back().generation = 1;
    }
    Shape& s = _shapes[slot];
    uint32_t generation = s.generation;
    s = Shape{};
    s.generation = generation;
    s.alive = true;
    // Only the body's slot is stored, without its generation; that is enough because remove_body
    // retires the shapes too.
    s.body = body.slot;
    s.shape = shape;
    s.offset = offset;
    s.disabled = disabled;
    s.serial = _next_serial++;
    // `b` stays valid: only the shape table grew.
    b->shapes.push_back(slot);
    _grid.insert(slot, world_bounds(s));
    return {slot, generation};
}

bool PhysicsSpace::remove_shape(ShapeId id) {
    Shape* s = shape_at(id);
    if (!s) return false;
    std::vector<uint32_t>& list = _bodies[s->body].shapes;
    // The find cannot miss: a live shape is listed in its body from add_shape until it or the body
    // is removed.
    list.erase(std::find(list.begin(), list.end(), id.slot));
    _grid.remove(id.slot);
    s->alive = false;
    s->generation = next_generation(s->generation);
    _free_shapes.push_back(id.slot);
    return true;
}

bool PhysicsSpace::has_shape(ShapeId id) const { return shape_at(id) != nullptr; }

bool PhysicsSpace::set_shape(ShapeId id, const Shape2D& value) {
    Shape* s = shape_at(id);
    if (!s || !value.is_valid()) return false;
    s->shape = value;
    _grid.update(id.slot, world_bounds(*s));
    return true;
}

bool PhysicsSpace::set_shape_offset(ShapeId id, Vec2 offset) {
    Shape* s = shape_at(id);
    if (!s || !offset.is_finite()) return false;
    s->offset = offset;
    _grid.update(id.slot, world_bounds(*s));
    return true;
}

bool PhysicsSpace::set_shape_disabled(ShapeId id, bool disabled) {
    Shape* s = shape_at(id);
    if (!s) return false;
    // The grid is left alone, since disabled shapes stay in it and candidates skips them.
    s->disabled = disabled;
    return true;
}

bool PhysicsSpace::set_shape_disabled_deferred(ShapeId id, bool disabled) {
    if (!shape_at(id)) return false;
    // The handle is checked again in end_step, because the shape may be removed before the step
    // ends.
    _deferred.push_back({id, disabled});
    return true;
}

bool PhysicsSpace::shape_disabled(ShapeId id) const {
    const Shape* s = shape_at(id);
    return s ? s->disabled : true;
}

std::optional<bool> PhysicsSpace::pending_disabled(ShapeId id) const {
    if (!shape_at(id)) return std::nullopt;
    // Later requests overwrite earlier ones, matching the order in which end_step applies them:
    // true then false gives false. No value means nothing is pending, which differs from a pending
    // false.
    std::optional<bool> last;
    for (const Deferred& d : _deferred)
        if (d.shape == id) last = d.disabled;
    return last;
}

BodyId PhysicsSpace::shape_body(ShapeId id) const {
    const Shape* s = shape_at(id);
    return s ? id_of_body(s->body) : BodyId{};
}

std::vector<ShapeId> PhysicsSpace::shapes_of(BodyId id) const {
    std::vector<ShapeId> out;
    if (const Body* b = body_at(id))
        for (uint32_t slot : b->shapes) out.push_back(id_of_shape(slot));
    return out;
}

void PhysicsSpace::end_step() {
    // Taken out first, so the list is never walked while it could change.
    std::vector<Deferred> due;
    due.swap(_deferred);
    for (const Deferred& d : due)
        if (Shape* s = shape_at(d.shape)) s->disabled = d.disabled;
}

// ---- collision ----

std::vector<uint32_t> PhysicsSpace::candidates(const Rect2& area, uint32_t mask, uint32_t exclude_body) const {
    std::vector<uint32_t> found;
    _grid.query(area, found);
    std::vector<uint32_t> kept;
    kept.reserve(found.size());
    for (uint32_t slot : found) {
        const Shape& s = _shapes[slot];
        if (!s.alive || s.disabled || s.body == exclude_body) continue;
        // Only the target's layer against the searcher's mask counts; the target's own mask plays
        // no part. With mask 6, a shape on layer 4 is kept (4 & 6 = 4) and one on layer 1 is
        // dropped.
        if ((_bodies[s.body].layer & mask) == 0) continue;
        kept.push_back(slot);
    }
    // Ordering by serial makes results independent of the grid's own order. It also puts repeats
    // of one slot side by side, which unique needs to remove them.
    std::sort(kept.begin(), kept.end(),
              [this](uint32_t a, uint32_t b) { return _shapes[a].serial < _shapes[b].serial; });
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    return kept;
}

// Finds the earliest contact of any enabled shape of the mover along the whole motion. When
// nothing is met, including when the mover has no enabled shape, it returns false and leaves hit
// untouched.
bool PhysicsSpace::first_hit(uint32_t mover_slot, Vec2 motion, Hit& hit) const {
    const Body& mover = _bodies[mover_slot];
    std::vector<sweep::Core> own;
    Rect2 area;
    bool any = false;
    for (uint32_t slot : mover.shapes) {
        const Shape& s = _shapes[slot];
        if (s.disabled) continue;
        own.push_back(sweep::place(s.shape, mover.position + s.offset));
        Rect2 start = world_bounds(s);
        // The box covers both ends of the motion, so a fast body cannot skip a thin obstacle. A
        // box from x 0 to 10 moving by 30 searches 0 to 40, before the margin is added.
        Rect2 swept = start.merge(Rect2{start.position + motion, start.size});
        area = any ? area.merge(swept) : swept;
        any = true;
    }
    if (!any) return false;
    // Contact is reported SAFE_MARGIN before touching, so the search must reach at least that far;
    // the extra unit is slack.
    area = area.grow(SAFE_MARGIN + 1.0);

    bool found = false;
    for (uint32_t slot : candidates(area, mover.mask, mover_slot)) {
        const Shape& s = _shapes[slot];
        sweep::Core other = sweep::place(s.shape, _bodies[s.body].position + s.offset);
        for (const sweep::Core& mine : own) {
            std::optional<sweep::Hit> h = sweep::cast(mine, motion, other, SAFE_MARGIN);
            // The strict comparison keeps the first of equal fractions. Since candidates come in
            // creation order, a tie goes to the oldest shape, whatever the grid returned first.
            if (h && (!found || h->fraction < hit.fraction)) {
                hit = {h->fraction, h->normal, s.body, slot};
                found = true;
            }
        }
    }
    return found;
}

SlideResult PhysicsSpace::move_and_slide(BodyId id, Vec2 velocity, double delta) {
    SlideResult result;
    Body* b = body_at(id);
    if (!b || !velocity.is_finite() || !std::isfinite(delta)) return result;
    Vec2 motion = velocity * delta;
    if (!motion.is_finite()) return result;

    // From here the request counts as accepted, so moved is true even for a zero motion or a body
    // blocked at once. Callers read result.motion for the distance covered.
    result.moved = true;
    const Vec2 start = b->position;
    Vec2 remaining_velocity = velocity;
    // Each leg ends at a contact, and the next one spends what is left along the surface. Motion
    // still left after MAX_SLIDES contacts is dropped.
    for (int leg = 0; leg < MAX_SLIDES && motion != Vec2{}; ++leg) {
        Hit hit;
        if (!first_hit(id.slot, motion, hit)) {
            b->position += motion;
            break;
        }
        Vec2 travel = motion * hit.fraction;
        b->position += travel;
        Vec2 rest = motion - travel;
        result.collisions.push_back({id_of_body(hit.body), id_of_shape(hit.shape), hit.normal, travel, rest});
        // Removes the part of the rest that points into the surface. For motion (3, 4) stopped at
        // fraction 0.5 by normal (0, -1), the rest is (1.5, 2), its dot with the normal is -2, and
        // the next leg is (1.5, 0).
        motion = rest - hit.normal * rest.dot(hit.normal);
        double into = remaining_velocity.dot(hit.normal);
        // Velocity loses only a part heading into the surface. With the same normal, (180, 240)
        // gives into = -240 and becomes (180, 0); a velocity already leaving the surface is kept
        // whole.
        if (into < 0.0) remaining_velocity -= hit.normal * into;
    }
    // One update after the last leg is enough: the mover's outdated bounds cannot affect the legs,
    // because first_hit excludes the mover from its own search.
    reindex(*b);
    result.motion = b->position - start;
    result.velocity = remaining_velocity;
    return result;
}

// Collects the bodies that truly overlap any of the placed shapes. Bodies rather than shapes are
// gathered, so one hit through several shapes is listed once, in creation order.
std::vector<BodyId> PhysicsSpace::overlapping(const std::vector<std::pair<Shape2D, Vec2>>& placed,
                                              uint32_t mask, uint32_t exclude_body) const {
    std::vector<uint32_t> hits;
    for (const auto& [shape, at] : placed) {
        Rect2 area = shape.bounds();
        area.position += at;
        sweep::Core probe = sweep::place(shape, at);
        for (uint32_t slot : candidates(area.grow(1.0), mask, exclude_body)) {
            const Shape& s = _shapes[slot];
            if (sweep::overlaps(probe, sweep::place(s.shape, _bodies[s.body].position + s.offset)))
                hits.push_back(s.body);
        }
    }
    std::sort(hits.begin(), hits.end(),
              [this](uint32_t a, uint32_t b) { return _bodies[a].serial < _bodies[b].serial; });
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    std::vector<BodyId> out;
    for (uint32_t slot : hits) out.push_back(id_of_body(slot));
    return out;
}

std::vector<BodyId> PhysicsSpace::intersect_point(Vec2 point, uint32_t mask) const {
    if (!point.is_finite()) return {};
    // A circle of radius 0 stands for the point. UINT32_MAX serves as a slot no body has, so
    // nothing is excluded.
    return overlapping({{Shape2D::circle(0.0), point}}, mask, UINT32_MAX);
}

std::vector<BodyId> PhysicsSpace::intersect_shape(const Shape2D& shape, Vec2 at, uint32_t mask,
                                                  BodyId exclude) const {
    if (!shape.is_valid() || !at.is_finite()) return {};
    const Body* skip = body_at(exclude);
    // A stale exclude handle excludes nothing; using its slot unchecked could hide an unrelated
    // body that now occupies it.
    return overlapping({{shape, at}}, mask, skip ? exclude.slot : UINT32_MAX);
}

bool PhysicsSpace::test_overlap(BodyId id) const {
    const Body* b = body_at(id);
    if (!b) return false;
    std::vector<std::pair<Shape2D, Vec2>> placed;
    for (uint32_t slot : b->shapes) {
        const Shape& s = _shapes[slot];
        if (!s.disabled) placed.push_back({s.shape, b->position + s.offset});
    }
    // Tests real overlap without SAFE_MARGIN, so a body resting against a wall after a slide does
    // not count. A body whose shapes are all disabled gives an empty list and false.
    return !overlapping(placed, b->mask, id.slot).empty();
}
