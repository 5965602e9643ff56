#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/input/input_event.h"
#include "engine/input/key.h"
#include "engine/input/pad.h"
#include "engine/scene/tree_hooks.h"

// Named actions bound at run time to physical keys, pad buttons and signed
// stick axes, fed with the platform's events and read by the game.
//
// Strength: a held key or button gives 1; a stick axis gives the amount it is
// pushed the bound way, raw (not rescaled), once that amount is strictly past
// the action's dead zone, and 0 before. Movement is not read action by action
// but through get_vector, which applies one circular dead zone to the raw
// amounts and rescales the length itself; rescaling each axis as well would
// shrink the movement twice.
//
// "Just pressed" belongs to the fixed step: a press that happens between two
// steps is seen by the next step exactly once, even when the key went up again
// before that step ran. Once attached to a tree, the tree calls begin_step()
// at the start of each fixed step, before the physics sync and every node's
// _physics_process, and end_step() after them; outside a step nothing is
// just pressed.
class InputMap {
public:
    static constexpr double DEFAULT_DEADZONE = 0.5;

    InputMap() = default;
    ~InputMap();
    InputMap(const InputMap&) = delete;
    InputMap& operator=(const InputMap&) = delete;

    // Makes this the input map of `tree` (its services' input_map) and steps
    // it with the tree's fixed steps. `feed`, when given, runs first in each
    // step with the tree's step number (physics_frame_count), so scripted
    // input arrives just before the step that must see it. Attaching to
    // another tree detaches from the first; either may be destroyed first.
    void attach(SceneTree& tree, std::function<void(uint64_t step)> feed = {});
    void detach();

    // False when the name is empty or already taken; the existing action stays
    // as it is. The dead zone is clamped to 0..1.
    bool add_action(std::string_view action, double deadzone = DEFAULT_DEADZONE);
    bool erase_action(std::string_view action);
    bool has_action(std::string_view action) const;
    std::optional<double> deadzone(std::string_view action) const;

    // False when the action does not exist (or the binding is not valid); a
    // binding the action already has is kept once.
    bool add_key(std::string_view action, Key key);
    bool add_pad_button(std::string_view action, PadButton button);
    // `direction` is the sign of the half of the axis that presses the action:
    // -1 for left or up on a stick, +1 for right, down or a trigger.
    bool add_pad_axis(std::string_view action, PadAxis axis, double direction);

    void feed(const InputEvent& event);
    // Lets go of every key, button and axis, as when the window loses focus,
    // so that nothing stays held while the player is elsewhere.
    void release_all();

    void begin_step();
    void end_step();

    // Unknown actions read as 0 and false.
    double strength(std::string_view action) const;
    // The amount pushed the bound way, dead zone ignored: what get_vector uses.
    double raw_strength(std::string_view action) const;
    bool is_pressed(std::string_view action) const;
    bool is_just_pressed(std::string_view action) const;
    bool is_just_released(std::string_view action) const;

    // (pos_x - neg_x, pos_y - neg_y) from raw strengths, limited to length 1;
    // a length at or below `deadzone` reads as zero, a longer one keeps its
    // direction and has its length mapped from deadzone..1 onto 0..1. A
    // negative `deadzone` takes the mean of the four actions' dead zones.
    Vec2 get_vector(std::string_view neg_x, std::string_view pos_x, std::string_view neg_y,
                    std::string_view pos_y, double deadzone = -1.0) const;

    // A physical key read directly, outside any action.
    bool is_key_pressed(Key key) const;

    // Whether this one event presses the action: a bound key going down (its
    // auto-repeat only when allowed) or a bound pad button going down. For code
    // that reacts to events rather than steps. Axis motion never counts: a
    // stick held over the dead zone sends a stream of motion events, and each
    // would read as a fresh press.
    bool event_presses(const InputEvent& event, std::string_view action, bool allow_repeat = false) const;

private:
    struct Binding {
        enum class Kind : uint8_t { key, pad_button, pad_axis };
        Kind kind = Kind::key;
        Key key = Key::unknown;
        PadButton button = PadButton::south;
        PadAxis axis = PadAxis::left_x;
        int sign = 1;
        bool operator==(const Binding&) const = default;
    };
    struct Action {
        double deadzone = DEFAULT_DEADZONE;
        std::vector<Binding> bindings;
        bool held = false;
        // Edges since the last begin_step, and the ones the current step sees.
        bool pressed_since_step = false;
        bool released_since_step = false;
        bool just_pressed = false;
        bool just_released = false;
    };
    struct PadState {
        std::array<bool, PAD_BUTTON_COUNT> buttons{};
        std::array<double, PAD_AXIS_COUNT> axes{};
    };

    const Action* find(std::string_view action) const;
    Action* find(std::string_view action);
    bool add_binding(std::string_view action, const Binding& binding);
    double raw_amount(const Binding& binding) const;
    double binding_strength(const Action& action, const Binding& binding) const;
    double action_strength(const Action& action) const;
    void latch_edges();

    TreeHooks _hooks;

    std::map<std::string, Action, std::less<>> _actions;
    std::bitset<KEY_CODE_LIMIT> _keys;
    std::map<int, PadState> _pads;
};
