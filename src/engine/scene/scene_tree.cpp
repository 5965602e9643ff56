/*
 * Runs the node tree through the phases of a frame. Steps and notifications first list node ids
 * parent before child, then look each id up again in the map that register_node and
 * unregister_node keep, so a callback may add or free nodes in the middle of a walk. Work put off
 * during callbacks collects in the deferred and free queues, which process_frame empties after the
 * tweens and before drawing. Scratch buffers keep their memory between steps and are swapped out
 * while in use, so a nested walk never overwrites the outer one's ids.
 */
#include "engine/scene/scene_tree.h"

#include <cmath>

#include "engine/canvas/canvas_backend.h"
#include "engine/canvas/fallback_text_metrics.h"
#include "engine/core/log.h"
#include "engine/scene/camera_2d.h"
#include "engine/scene/tween.h"

namespace {

// Calls queued by deferred calls run in the same flush; past this many rounds
// the rest waits for the next frame, so a call that re-queues itself cannot
// hang the frame.
constexpr int MAX_DEFERRED_ROUNDS = 64;

}  // namespace

// The body runs after every member is initialised, so the root enters a tree whose node map and
// queues already exist.
SceneTree::SceneTree() : _root(std::make_unique<Node>("root")) {
    _root->propagate_enter_tree(this);
    _root->propagate_ready();
}

SceneTree::~SceneTree() {
    _tweens.clear();
    _deferred.clear();
    // The exit callbacks run while the tree is still whole, with its tweens and pending calls
    // already dropped.
    _root->propagate_exit_tree();
    // Left to member destruction, _root would go last because it is declared first, after the node
    // map and the queues; freeing it here keeps them available to the nodes being destroyed.
    _root.reset();
}

Node* SceneTree::set_current_scene(std::unique_ptr<Node> scene) {
    // The old scene is freed only if it still hangs under the root; one moved elsewhere stays with
    // its new parent. The pointer that remove_child returns is dropped, which destroys the scene.
    if (Node* old = _current_scene.get(); old && old->parent() == _root.get()) _root->remove_child(old);
    Node* added = _root->add_child(std::move(scene));
    _current_scene = added ? added->ref() : NodeRef<Node>();
    return added;
}

void SceneTree::change_scene(std::unique_ptr<Node> scene) {
    // std::function needs a copyable call; the scene rides in a shared holder.
    auto holder = std::make_shared<std::unique_ptr<Node>>(std::move(scene));
    // If the call is dropped unrun, the holder frees the scene with it. Two changes in one frame
    // both run in order, and the later scene stays.
    call_deferred([this, holder] { set_current_scene(std::move(*holder)); });
}

// At least 1, because physics_step() divides by it.
void SceneTree::set_physics_ticks_per_second(int ticks) { _physics_ticks = ticks < 1 ? 1 : ticks; }

void SceneTree::process_frame(double delta) {
    // A NaN added to _accumulator would stay there and fail every later comparison, ending the
    // fixed steps for good.
    if (!std::isfinite(delta) || delta < 0.0) delta = 0.0;
    ++_frame_count;
    run_hooks(FramePhase::input, delta);

    const double step = physics_step();
    // Frame times summed in floating point fall a hair short of whole steps
    // (144 frames of 1/144 s); the slack keeps 60 steps in each second.
    const double slack = step * 1e-6;
    _accumulator += delta;
    int steps = 0;
    // At 60 ticks a frame of 0.025 s runs one step and carries about 0.0083 s; a second such frame
    // brings the total to 0.0333 s and runs two.
    while (_accumulator + slack >= step && steps < _max_physics_steps) {
        physics_step(step);
        _accumulator -= step;
        ++steps;
    }
    // After a long stall the time the cap left out is dropped rather than
    // carried, so the game does not race to catch up.
    if (steps == _max_physics_steps && _accumulator + slack >= step) _accumulator = 0.0;

    process_step(delta);
    // Runs before freeing, so calls bound to a node queued for deletion still reach it, and nodes
    // that these calls queue are freed in this same frame.
    flush_deferred();
    free_queued();
    run_hooks(FramePhase::frame_end, delta);
    draw();
}

void SceneTree::run_hooks(FramePhase phase, double delta) {
    if (_hooks.empty()) return;
    // A hook may add or remove hooks, so a copy is walked: into a buffer kept
    // between steps, unless a hook runs the hooks again from inside.
    std::vector<PhaseHook> nested;
    // A hook removed during the walk is still in the copy and is called this once; one added waits
    // for the next run.
    std::vector<PhaseHook>& hooks = _running_hooks ? nested : _hooks_scratch;
    const bool outer = !_running_hooks;
    _running_hooks = true;
    hooks.assign(_hooks.begin(), _hooks.end());
    for (const PhaseHook& h : hooks) {
        if (h.phase == phase && h.hook) h.hook(delta);
    }
    if (outer) {
        _hooks_scratch.clear();
        _running_hooks = false;
    }
}

// Lists the tree depth first. Children are pushed last to first so that the first is popped first:
// a root with children A and B, where A has a child C, gives root, A, C, B.
void SceneTree::snapshot_order(std::vector<uint64_t>& ids) const {
    ids.clear();
    std::vector<const Node*>& stack = _walk_scratch;
    stack.assign(1, _root.get());
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        ids.push_back(n->instance_id());
        for (size_t i = n->child_count(); i-- > 0;) stack.push_back(n->child(i));
    }
}

// Null once the node has been unregistered, which is how a walk over ids skips nodes that left
// during it.
Node* SceneTree::live_node(uint64_t id) const {
    auto it = _nodes.find(id);
    return it == _nodes.end() ? nullptr : it->second;
}

void SceneTree::physics_step(double step) {
    ++_physics_frame_count;
    run_hooks(FramePhase::physics_step_input, step);
    run_hooks(FramePhase::physics_step_begin, step);
    std::vector<uint64_t> ids;
    // Borrows the buffer's memory; a walk started from a callback finds an empty one and cannot
    // disturb this list. Nodes added during the step wait for the next one.
    ids.swap(_order_scratch);
    snapshot_order(ids);
    for (uint64_t id : ids) {
        Node* n = live_node(id);
        if (n && n->_physics_enabled && n->can_process()) n->_physics_process(step);
    }
    ids.swap(_order_scratch);
    run_hooks(FramePhase::physics_step_end, step);
}

void SceneTree::process_step(double delta) {
    std::vector<uint64_t> ids;
    ids.swap(_order_scratch);
    snapshot_order(ids);
    for (uint64_t id : ids) {
        Node* n = live_node(id);
        if (!n || !n->can_process()) continue;
        n->_engine_process(delta);
        n = live_node(id);  // the engine step may emit a signal that frees the node
        if (n && n->_process_enabled) n->_process(delta);
    }
    ids.swap(_order_scratch);
    // Tweens come after all node callbacks, so a tween created in _process already takes its first
    // step in this frame.
    step_tweens(delta);
}

void SceneTree::step_tweens(double delta) {
    if (_tweens.empty()) return;
    // The copy keeps each tween alive during its step and lets callbacks create tweens, which
    // grows _tweens; those start next frame.
    std::vector<std::shared_ptr<Tween>> running = _tweens;
    for (const auto& t : running) {
        if (!t->is_over() && t->should_step()) t->step(delta);
    }
    std::erase_if(_tweens, [](const std::shared_ptr<Tween>& t) { return t->is_over(); });
}

void SceneTree::flush_deferred() {
    for (int round = 0; round < MAX_DEFERRED_ROUNDS && !_deferred.empty(); ++round) {
        std::vector<DeferredCall> calls;
        // Swapping first sends calls queued by these ones to the emptied list, and so to the next
        // round.
        calls.swap(_deferred);
        for (DeferredCall& c : calls) {
            // The flag tells a call that never had an owner from one whose owner has been
            // destroyed; both hold a null reference.
            if (c.bound && !c.owner.get()) continue;  // its node is gone
            c.call();
        }
    }
    if (!_deferred.empty()) logging::warning("deferred calls keep queueing more; the rest wait for the next frame");
}

void SceneTree::free_queued() {
    // Index loop: exit callbacks may queue more nodes.
    for (size_t i = 0; i < _free_queue.size(); ++i) {
        Node* n = _free_queue[i].get();
        if (!n) continue;  // freed with an ancestor
        Node* parent = n->parent();
        // The root has no parent, so it is never freed here.
        if (!parent || !n->is_inside_tree()) {
            n->_queued_for_deletion = false;  // its new owner decides
            continue;
        }
        // Destroys the node and its children at once. Further queue entries for any of them then
        // read as null, so queueing a node twice is harmless.
        parent->remove_child(n).reset();
    }
    _free_queue.clear();
}

void SceneTree::draw() {
    if (!_backend || !_backend->wants_frames()) return;
    _frame.clear();
    // A draw() made outside process_frame repeats the number of the last frame.
    _frame.frame_number = _frame_count;
    _frame.viewport_size = _viewport_size;
    _frame.canvas_transform = canvas_transform();
    _collector.collect(*_root, _frame, _backend->wants_item_names(), !_backend->wants_items_out_of_view());
    _backend->submit(_frame);
}

void SceneTree::call_deferred(std::function<void()> call) {
    if (call) _deferred.push_back({NodeRef<Node>(), false, std::move(call)});
}

void SceneTree::queue_deferred(NodeRef<Node> owner, std::function<void()> call) {
    _deferred.push_back({std::move(owner), true, std::move(call)});
}

// The node must not be null; it stays usable until free_queued runs.
void SceneTree::queue_delete(Node* node) { _free_queue.push_back(node->ref()); }

// Returns plain pointers in tree order, valid only as long as the nodes live.
std::vector<Node*> SceneTree::get_nodes_in_group(std::string_view group) const {
    std::vector<Node*> found;
    std::vector<const Node*> stack{_root.get()};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n->is_in_group(group)) found.push_back(const_cast<Node*>(n));
        for (size_t i = n->child_count(); i-- > 0;) stack.push_back(n->child(i));
    }
    return found;
}

Node* SceneTree::get_first_node_in_group(std::string_view group) const {
    std::vector<const Node*> stack{_root.get()};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n->is_in_group(group)) return const_cast<Node*>(n);
        for (size_t i = n->child_count(); i-- > 0;) stack.push_back(n->child(i));
    }
    return nullptr;
}

std::shared_ptr<Tween> SceneTree::create_tween() {
    auto tween = std::make_shared<Tween>(this, NodeRef<Node>(), false);
    _tweens.push_back(tween);
    return tween;
}

std::shared_ptr<Tween> SceneTree::create_bound_tween(Node* node) {
    auto tween = std::make_shared<Tween>(this, node->ref(), true);
    _tweens.push_back(tween);
    return tween;
}

void SceneTree::set_backend(CanvasBackend* backend) { _backend = backend; }

const TextMetrics& SceneTree::text_metrics() const {
    // Built on first use and shared by all trees.
    static const FallbackTextMetrics fallback;
    return _services.text_metrics ? *_services.text_metrics : fallback;
}

void SceneTree::set_viewport_size(Vec2 size) {
    if (size == _viewport_size) return;
    _viewport_size = size;
    notify(Notification::viewport_resized);
}

Camera2D* SceneTree::current_camera() const {
    Camera2D* camera = _camera.get();
    // The reference can outlast the camera's stay in this tree, so membership is checked on each
    // read.
    return camera && camera->tree() == this ? camera : nullptr;
}

void SceneTree::set_current_camera(Camera2D* camera) {
    _camera = camera ? camera->ref_as<Camera2D>() : NodeRef<Camera2D>();
}

Transform2D SceneTree::canvas_transform() const {
    Camera2D* camera = current_camera();
    return camera ? camera->canvas_transform(_viewport_size) : Transform2D{};
}

Rect2 SceneTree::visible_world_rect() const {
    // Maps the screen rectangle back through the inverse view; with no camera it is simply the
    // viewport at the origin.
    return canvas_transform().affine_inverse().xform(Rect2{{0.0, 0.0}, _viewport_size});
}

void SceneTree::notify(Notification what) {
    std::vector<uint64_t> ids;
    snapshot_order(ids);
    for (uint64_t id : ids) {
        if (Node* n = live_node(id)) n->_notification(what);
    }
    // Read after the walk, so a node can still turn automatic quitting off while handling the
    // request.
    if (what == Notification::close_request && _auto_accept_quit) quit(0);
}

void SceneTree::quit(int exit_code) {
    _quit_requested = true;
    _exit_code = exit_code;
}

int SceneTree::add_phase_hook(FramePhase phase, std::function<void(double)> hook) {
    // Ids start at 1 and are not reused, so removing an old id cannot hit a newer hook.
    int id = _next_hook_id++;
    _hooks.push_back({id, phase, std::move(hook)});
    return id;
}

void SceneTree::remove_phase_hook(int id) {
    std::erase_if(_hooks, [id](const PhaseHook& h) { return h.id == id; });
}

void SceneTree::register_node(Node* node) { _nodes[node->instance_id()] = node; }

void SceneTree::unregister_node(Node* node) {
    _nodes.erase(node->instance_id());
    // Drops the camera choice as its node leaves, so coming back does not make it current again by
    // itself.
    if (_camera.get() == node) _camera.reset();
}
