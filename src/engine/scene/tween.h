#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/node_ref.h"

class SceneTree;

enum class Easing : uint8_t {
    linear,
    sine_in,
    sine_out,
    sine_in_out,
    quad_in,
    quad_out,
    quad_in_out,
    cubic_in,
    cubic_out,
    cubic_in_out,
};

// Numbers moved over time through setter callbacks. Every tweener of a tween
// starts with the tween and waits its own delay, so parallel and chained
// motions are both written with delays. The tween is over when all of them
// are done (the finished callback then runs once) or when it is killed.
// A tween made by a node stops for good when the node is destroyed and runs
// only while the node can process; a tree's tween is pausable by default.
class Tween {
public:
    Tween(SceneTree* tree, NodeRef<Node> bound_node, bool bound);

    // 0 at t = 0 and 1 at t = 1 for every easing; t is held to [0, 1].
    static double ease(Easing easing, double t);

    // Calls `setter` each step from the end of `delay` on; the last call
    // passes `to` exactly.
    Tween& tween_method(std::function<void(double)> setter, double from, double to, double duration,
                        Easing easing = Easing::linear, double delay = 0.0);
    Tween& tween_callback(std::function<void()> callback, double delay = 0.0);
    Tween& on_finished(std::function<void()> callback);
    // For a tree's tween; a node's tween follows its node.
    Tween& set_process_mode(ProcessMode mode);

    void kill() { _killed = true; }
    bool is_running() const { return _tree != nullptr && !is_over(); }
    bool is_finished() const { return _finished; }
    bool is_over() const { return _finished || _killed || (_bound && !_node.get()); }
    double elapsed() const { return _elapsed; }

    // The tree's side: whether this step counts, and the step itself.
    bool should_step() const;
    void step(double delta);

private:
    struct Tweener {
        std::function<void(double)> setter;
        std::function<void()> callback;
        double from = 0.0;
        double to = 0.0;
        double duration = 0.0;
        double delay = 0.0;
        Easing easing = Easing::linear;
        bool done = false;
    };

    SceneTree* _tree;
    NodeRef<Node> _node;
    bool _bound;
    ProcessMode _mode = ProcessMode::pausable;
    std::vector<Tweener> _tweeners;
    std::function<void()> _on_finished;
    double _elapsed = 0.0;
    bool _finished = false;
    bool _killed = false;
};
