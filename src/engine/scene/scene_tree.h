#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/canvas/canvas_frame.h"
#include "engine/core/clock.h"
#include "engine/core/platform.h"
#include "engine/core/rect2.h"
#include "engine/core/transform2d.h"
#include "engine/scene/draw_collector.h"
#include "engine/scene/engine_services.h"
#include "engine/scene/node.h"

class Camera2D;
class CanvasBackend;
class TextMetrics;
class Tween;

// Points of a frame where outside systems (input map, physics, network)
// hook in. Within a phase, hooks run in the order they were added.
enum class FramePhase : uint8_t {
    input,               // first thing in a frame; delta is the frame's
    physics_step_input,  // each fixed step starts here: the input map latches what it was fed
    physics_step_begin,  // then here, before the step's callbacks (the physics sync)
    physics_step_end,    // after each fixed step's callbacks
    frame_end,           // after the deferred calls and freeing; the network flushes here
};

// Owns the root node and runs frames: input, fixed-rate steps (an accumulator
// at 60 per second by default, with a cap on steps per frame), the per-frame
// step and tweens, deferred calls, freeing of queued nodes, the frame end,
// then drawing.
class SceneTree {
public:
    static constexpr int DEFAULT_PHYSICS_TICKS = 60;
    static constexpr int DEFAULT_MAX_PHYSICS_STEPS = 8;

    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    Node* root() const { return _root.get(); }
    Node* current_scene() const { return _current_scene.get(); }
    // Puts `scene` under the root as the current scene now, freeing the old one.
    Node* set_current_scene(std::unique_ptr<Node> scene);
    // The same at this frame's deferred phase, so the caller finishes first.
    void change_scene(std::unique_ptr<Node> scene);

    // One whole frame of `delta` seconds (negative or non-finite counts as 0).
    void process_frame(double delta);
    // Collects and submits the picture now (process_frame ends with this).
    void draw();

    void set_physics_ticks_per_second(int ticks);
    int physics_ticks_per_second() const { return _physics_ticks; }
    double physics_step() const { return 1.0 / _physics_ticks; }
    void set_max_physics_steps_per_frame(int steps) { _max_physics_steps = steps < 1 ? 1 : steps; }
    int max_physics_steps_per_frame() const { return _max_physics_steps; }

    // Frames started so far; settable so a test can start from a given number.
    uint64_t frame_count() const { return _frame_count; }
    void set_frame_count(uint64_t count) { _frame_count = count; }
    uint64_t physics_frame_count() const { return _physics_frame_count; }

    // The clock everything in the tree reads; Clock::current() unless one is set.
    Clock& clock() const { return _clock ? *_clock : Clock::current(); }
    void set_clock(Clock* clock) { _clock = clock; }
    Clock* injected_clock() const { return _clock; }
    // Seed for local randomness that peers need not agree on.
    uint64_t random_seed() const { return _random_seed; }
    void set_random_seed(uint64_t seed) { _random_seed = seed; }

    // The services of this tree: filled by whoever owns the tree.
    EngineServices& services() { return _services; }
    const EngineServices& services() const { return _services; }
    // The installed text metrics, else the shared fallback estimate.
    const TextMetrics& text_metrics() const;
    // The installed platform record, else the tree's own answers of the
    // build with no display.
    Platform& platform() { return _services.platform ? *_services.platform : _own_platform; }
    const Platform& platform() const { return _services.platform ? *_services.platform : _own_platform; }

    void set_paused(bool paused) { _paused = paused; }
    bool is_paused() const { return _paused; }

    // Runs at the deferred phase of the frame (calls queued then run too).
    void call_deferred(std::function<void()> call);
    std::vector<Node*> get_nodes_in_group(std::string_view group) const;
    Node* get_first_node_in_group(std::string_view group) const;
    // A tween of the tree itself: pausable unless told otherwise.
    std::shared_ptr<Tween> create_tween();

    void set_backend(CanvasBackend* backend);
    CanvasBackend* backend() const { return _backend; }
    // A size that differs from the last one reaches every node as
    // Notification::viewport_resized, after it is stored.
    void set_viewport_size(Vec2 size);
    Vec2 viewport_size() const { return _viewport_size; }
    Camera2D* current_camera() const;
    // World to screen: the current camera's view, identity without one.
    Transform2D canvas_transform() const;
    // The part of the world the viewport shows.
    Rect2 visible_world_rect() const;

    // Passes a notification to every node in tree order. A close request also
    // quits with code 0 while auto_accept_quit is on.
    void notify(Notification what);
    void set_auto_accept_quit(bool accept) { _auto_accept_quit = accept; }
    bool auto_accept_quit() const { return _auto_accept_quit; }
    void quit(int exit_code = 0);
    bool quit_requested() const { return _quit_requested; }
    int exit_code() const { return _exit_code; }

    int add_phase_hook(FramePhase phase, std::function<void(double)> hook);
    void remove_phase_hook(int id);

    // Used by nodes and engine classes.
    void register_node(Node* node);
    void unregister_node(Node* node);
    void queue_delete(Node* node);
    void queue_deferred(NodeRef<Node> owner, std::function<void()> call);
    std::shared_ptr<Tween> create_bound_tween(Node* node);
    void set_current_camera(Camera2D* camera);

private:
    struct DeferredCall {
        NodeRef<Node> owner;
        bool bound = false;
        std::function<void()> call;
    };
    struct PhaseHook {
        int id = 0;
        FramePhase phase = FramePhase::input;
        std::function<void(double)> hook;
    };

    void run_hooks(FramePhase phase, double delta);
    void physics_step(double step);
    void process_step(double delta);
    void step_tweens(double delta);
    void flush_deferred();
    void free_queued();
    void snapshot_order(std::vector<uint64_t>& ids) const;
    Node* live_node(uint64_t id) const;

    std::unique_ptr<Node> _root;
    NodeRef<Node> _current_scene;
    std::unordered_map<uint64_t, Node*> _nodes;
    std::vector<DeferredCall> _deferred;
    std::vector<NodeRef<Node>> _free_queue;
    std::vector<std::shared_ptr<Tween>> _tweens;
    std::vector<PhaseHook> _hooks;
    std::vector<PhaseHook> _hooks_scratch;  // the copy run_hooks walks
    bool _running_hooks = false;
    std::vector<uint64_t> _order_scratch;
    mutable std::vector<const Node*> _walk_scratch;  // snapshot_order's stack
    int _next_hook_id = 1;

    int _physics_ticks = DEFAULT_PHYSICS_TICKS;
    int _max_physics_steps = DEFAULT_MAX_PHYSICS_STEPS;
    double _accumulator = 0.0;
    uint64_t _frame_count = 0;
    uint64_t _physics_frame_count = 0;
    Clock* _clock = nullptr;
    uint64_t _random_seed = 0;
    EngineServices _services;
    Platform _own_platform = Platform::of_build();
    bool _paused = false;

    CanvasBackend* _backend = nullptr;
    Vec2 _viewport_size{1280.0, 720.0};
    NodeRef<Camera2D> _camera;
    DrawCollector _collector;
    CanvasFrame _frame;

    bool _auto_accept_quit = true;
    bool _quit_requested = false;
    int _exit_code = 0;
};
