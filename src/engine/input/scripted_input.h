#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/input/input_map.h"

class SceneTree;

// A player written down in advance, for tests and headless scenarios: keys,
// pad buttons and axes go down and up at given fixed step numbers. Events
// scripted for step n arrive between step n - 1 and step n, in the order they
// were scripted, so step n is the first to see them.
class ScriptedInput {
public:
    ScriptedInput& press(int64_t step, Key key);
    ScriptedInput& release(int64_t step, Key key);
    // Held on steps `step` to `step + steps - 1`; 0 steps is a tap.
    ScriptedInput& hold(int64_t step, int64_t steps, Key key);
    // Down and up again before the same step, as a quick tap inside one frame.
    ScriptedInput& tap(int64_t step, Key key);

    ScriptedInput& press(int64_t step, PadButton button, int device = 0);
    ScriptedInput& release(int64_t step, PadButton button, int device = 0);
    ScriptedInput& hold(int64_t step, int64_t steps, PadButton button, int device = 0);
    ScriptedInput& tap(int64_t step, PadButton button, int device = 0);

    // The axis stays at `value` until the script moves it again.
    ScriptedInput& move_axis(int64_t step, PadAxis axis, double value, int device = 0);
    // At `value` for `steps` steps, then back to rest at 0.
    ScriptedInput& hold_axis(int64_t step, int64_t steps, PadAxis axis, double value, int device = 0);

    ScriptedInput& send(int64_t step, InputEvent event);

    std::vector<InputEvent> events_before(int64_t step) const;
    void feed(InputMap& map, int64_t step) const;
    // Plays the script into `map` as `tree` steps (attaching `map` to it):
    // step n is the tree's n-th fixed step, counted by physics_frame_count.
    // The script must outlive the attachment.
    void attach(SceneTree& tree, InputMap& map) const;
    // Runs steps `first` to `last` as the scene tree would: the step's events,
    // begin_step, the body, end_step.
    void play(InputMap& map, int64_t first, int64_t last, const std::function<void(int64_t step)>& body) const;

    // The last step that receives an event; none for an empty script.
    std::optional<int64_t> last_step() const;

private:
    // A multimap keeps events of one step in insertion order.
    std::multimap<int64_t, InputEvent> _events;
};
