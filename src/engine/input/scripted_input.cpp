/*
 * Each scripting call ends in send, which files an event under its step number and returns the
 * script for chaining. Playback leaves the script unchanged, so it can be run again. It reaches an
 * InputMap either through a tree's steps with attach or without any tree through play.
 */
#include "engine/input/scripted_input.h"

#include <algorithm>

ScriptedInput& ScriptedInput::press(int64_t step, Key key) { return send(step, InputEvent::key_down(key)); }

ScriptedInput& ScriptedInput::release(int64_t step, Key key) { return send(step, InputEvent::key_up(key)); }

// Holding from step 10 for 3 steps presses before step 10 and releases before step 13, so steps
// 10, 11 and 12 see it held. A negative count is treated as 0.
ScriptedInput& ScriptedInput::hold(int64_t step, int64_t steps, Key key) {
    press(step, key);
    return release(step + std::max<int64_t>(steps, 0), key);
}

ScriptedInput& ScriptedInput::tap(int64_t step, Key key) { return hold(step, 0, key); }

ScriptedInput& ScriptedInput::press(int64_t step, PadButton button, int device) {
    return send(step, InputEvent::pad_down(button, device));
}

ScriptedInput& ScriptedInput::release(int64_t step, PadButton button, int device) {
    return send(step, InputEvent::pad_up(button, device));
}

ScriptedInput& ScriptedInput::hold(int64_t step, int64_t steps, PadButton button, int device) {
    press(step, button, device);
    return release(step + std::max<int64_t>(steps, 0), button, device);
}

ScriptedInput& ScriptedInput::tap(int64_t step, PadButton button, int device) { return hold(step, 0, button, device); }

ScriptedInput& ScriptedInput::move_axis(int64_t step, PadAxis axis, double value, int device) {
    return send(step, InputEvent::pad_motion(axis, value, device));
}

ScriptedInput& ScriptedInput::hold_axis(int64_t step, int64_t steps, PadAxis axis, double value, int device) {
    move_axis(step, axis, value, device);
    return move_axis(step + std::max<int64_t>(steps, 0), axis, 0.0, device);
}

ScriptedInput& ScriptedInput::send(int64_t step, InputEvent event) {
    _events.emplace(step, std::move(event));
    return *this;
}

std::vector<InputEvent> ScriptedInput::events_before(int64_t step) const {
    std::vector<InputEvent> events;
    auto [begin, end] = _events.equal_range(step);
    for (auto it = begin; it != end; ++it) events.push_back(it->second);
    return events;
}

void ScriptedInput::feed(InputMap& map, int64_t step) const {
    // Only events filed under exactly this step are fed; those of a step that is skipped are not
    // caught up later.
    auto [begin, end] = _events.equal_range(step);
    for (auto it = begin; it != end; ++it) map.feed(it->second);
}

void ScriptedInput::attach(SceneTree& tree, InputMap& map) const {
    // The map keeps this callback, which points back to the script.
    map.attach(tree, [this, &map](uint64_t step) { feed(map, static_cast<int64_t>(step)); });
}

// Both ends are included, and `last` below `first` runs nothing. Events scripted before `first`
// are not replayed.
void ScriptedInput::play(InputMap& map, int64_t first, int64_t last,
                         const std::function<void(int64_t step)>& body) const {
    for (int64_t step = first; step <= last; ++step) {
        feed(map, step);
        map.begin_step();
        if (body) body(step);
        map.end_step();
    }
}

// A hold counts up to its release: one of 3 steps from step 10 gives 13.
std::optional<int64_t> ScriptedInput::last_step() const {
    if (_events.empty()) return std::nullopt;
    return _events.rbegin()->first;
}
