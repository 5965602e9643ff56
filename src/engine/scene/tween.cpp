/*
 * Runs timed setters and callbacks side by side against one elapsed time, so a sequence is made
 * with delays. SceneTree asks should_step and then calls step once a frame. Each tweener is marked
 * done when its time is up, and the tween finishes in the step that finds none left waiting.
 */
#include "engine/scene/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/scene_tree.h"

Tween::Tween(SceneTree* tree, NodeRef<Node> bound_node, bool bound)
    : _tree(tree), _node(std::move(bound_node)), _bound(bound) {}

double Tween::ease(Easing easing, double t) {
    t = std::clamp(t, 0.0, 1.0);
    constexpr double pi = std::numbers::pi;
    switch (easing) {
        case Easing::linear: return t;
        // Returns the end exactly, since the cosine of a rounded pi / 2 is not quite zero.
        case Easing::sine_in: return t >= 1.0 ? 1.0 : 1.0 - std::cos(t * pi / 2.0);
        case Easing::sine_out: return t >= 1.0 ? 1.0 : std::sin(t * pi / 2.0);
        case Easing::sine_in_out: return t >= 1.0 ? 1.0 : -(std::cos(pi * t) - 1.0) / 2.0;
        case Easing::quad_in: return t * t;
        case Easing::quad_out: return 1.0 - (1.0 - t) * (1.0 - t);
        // Two mirrored halves meet at 0.5: 0.25 gives 0.125 and 0.75 gives 0.875.
        case Easing::quad_in_out: {
            if (t < 0.5) return 2.0 * t * t;
            double u = -2.0 * t + 2.0;
            return 1.0 - u * u / 2.0;
        }
        case Easing::cubic_in: return t * t * t;
        case Easing::cubic_out: {
            double u = 1.0 - t;
            return 1.0 - u * u * u;
        }
        case Easing::cubic_in_out: {
            if (t < 0.5) return 4.0 * t * t * t;
            double u = -2.0 * t + 2.0;
            return 1.0 - u * u * u / 2.0;
        }
    }
    return t;
}

Tween& Tween::tween_method(std::function<void(double)> setter, double from, double to, double duration,
                           Easing easing, double delay) {
    // An empty setter would throw when step calls it.
    if (!setter) return *this;
    Tweener& t = _tweeners.emplace_back();
    t.setter = std::move(setter);
    t.from = from;
    t.to = to;
    t.duration = std::max(0.0, duration);
    // Counts from the start of the tween's own elapsed time, not from the moment this tweener is
    // added.
    t.delay = std::max(0.0, delay);
    t.easing = easing;
    return *this;
}

Tween& Tween::tween_callback(std::function<void()> callback, double delay) {
    if (!callback) return *this;
    Tweener& t = _tweeners.emplace_back();
    t.callback = std::move(callback);
    t.delay = std::max(0.0, delay);
    return *this;
}

Tween& Tween::on_finished(std::function<void()> callback) {
    _on_finished = std::move(callback);
    return *this;
}

Tween& Tween::set_process_mode(ProcessMode mode) {
    _mode = mode;
    return *this;
}

bool Tween::should_step() const {
    if (!_tree) return false;
    // A bound tween follows its node and ignores _mode; once the node is gone it no longer steps.
    if (_bound) {
        Node* node = _node.get();
        return node && node->can_process();
    }
    switch (_mode) {
        case ProcessMode::disabled: return false;
        case ProcessMode::always: return true;
        default: return !_tree->is_paused();
    }
}

void Tween::step(double delta) {
    if (is_over()) return;
    _elapsed += delta;
    bool all_done = true;
    // Index loop and local copies: a callback may add tweeners, kill the
    // tween or free its node.
    for (size_t i = 0; i < _tweeners.size(); ++i) {
        if (_tweeners[i].done) continue;
        const Tweener t = _tweeners[i];
        if (_elapsed < t.delay) {
            all_done = false;
            continue;
        }
        // With delay 0.5, duration 2 and a linear move from 10 to 20, an elapsed 1.5 gives local
        // 1.0, half way, and sets 15.
        double local = _elapsed - t.delay;
        bool ends = t.duration <= 0.0 || local >= t.duration;
        // Marked before the call, so a step made from inside the callback does not run it again.
        if (ends) _tweeners[i].done = true;
        if (t.callback) {
            t.callback();
        } else if (ends) {
            // Sets the target itself, so overshoot and rounding do not show in the last value.
            t.setter(t.to);
        } else {
            all_done = false;
            t.setter(t.from + (t.to - t.from) * ease(t.easing, local / t.duration));
        }
        // The call may have ended the tween; the other tweeners and the finish callback are then
        // skipped.
        if (is_over()) return;
    }
    if (!all_done) return;
    _finished = true;
    if (_on_finished) {
        // The copy keeps the function alive if it replaces _on_finished while running.
        std::function<void()> finished = _on_finished;
        finished();
    }
}
