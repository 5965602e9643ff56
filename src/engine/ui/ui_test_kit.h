#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/canvas/recording_backend.h"
#include "engine/core/clock.h"
#include "engine/input/input_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/signal.h"

class Control;
class InputMap;
class UiLayer;
class UiRoot;

// An interface with no window, for tests of the toolkit and of every panel:
// a tree on a fake clock drawing into a recorder, its UI root, one
// interface layer, and an injector
// that plays the platform's part. Positions given to the injector are in the
// layer's logical pixels; events reach the dispatcher as window pixels, and
// whatever it does not take (and every release) goes on to the input map,
// as the SDL source does.
class UiTestKit {
public:
    explicit UiTestKit(Vec2 window_size = {1280.0, 720.0});
    ~UiTestKit();

    SceneTree& tree() { return _tree; }
    UiRoot& ui() { return *_ui; }
    UiLayer& layer() { return *_layer; }
    FakeClock& clock() { return _clock; }
    // What the last frame drew.
    RecordingBackend& recording() { return _recording; }
    void set_input_map(InputMap* map) { _map = map; }
    void set_window_size(Vec2 size);

    // Adds a control to the interface layer.
    template <class T>
    T* add(std::unique_ptr<T> control) {
        return add_to_layer(std::move(control));
    }
    void layout();
    // Moves the fake clock and runs one frame of the tree.
    void frame(double seconds = 1.0 / 60.0);

    // ---- injector; each returns whether the interface took the event
    bool send(const InputEvent& event);
    Vec2 to_window(Vec2 logical) const;
    static Vec2 centre_of(const Control& control);
    bool press(Vec2 at, MouseButton button = MouseButton::left);
    bool release(Vec2 at, MouseButton button = MouseButton::left);
    bool move(Vec2 to, bool left_held = false);
    bool click(Vec2 at);
    bool click(const Control& control) { return click(centre_of(control)); }
    bool wheel(Vec2 at, double notches_up);
    bool touch(int finger, Vec2 at, bool down);
    bool touch_move(int finger, Vec2 to);
    bool key(Key key, bool repeat = false);  // down then up; whether the press was taken
    bool key_down(Key key, bool repeat = false);
    bool text(std::string_view typed);
    bool pad(PadButton button);  // down then up
    bool stick(PadAxis axis, double value);

    // By name anywhere below the root, or by a path from the interface layer.
    Control* find(std::string_view name_or_path) const;

private:
    template <class T>
    T* add_to_layer(std::unique_ptr<T> control);
    Node* layer_node() const;

    FakeClock _clock;
    RecordingBackend _recording;
    SceneTree _tree;
    UiRoot* _ui = nullptr;
    UiLayer* _layer = nullptr;
    InputMap* _map = nullptr;
    Vec2 _mouse;
    std::vector<Vec2> _fingers;
};

template <class T>
T* UiTestKit::add_to_layer(std::unique_ptr<T> control) {
    T* raw = control.get();
    layer_node()->add_child(std::unique_ptr<Node>(std::move(control)));
    return raw;
}

// Records every emit of a signal, in order, with its arguments.
template <class... Args>
class SignalSpy {
public:
    explicit SignalSpy(Signal<Args...>& signal) {
        signal.connect([this](Args... args) { calls.emplace_back(args...); });
    }
    size_t count() const { return calls.size(); }
    std::vector<std::tuple<std::decay_t<Args>...>> calls;
};
