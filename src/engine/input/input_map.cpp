/*
 * Raw device state becomes named actions in two stages. An incoming event first updates _keys or
 * _pads, then latch_edges compares each action's new strength with its held flag and notes any
 * change as a pending edge. begin_step turns pending edges into the just-pressed and just-released
 * answers for one fixed step, and end_step withdraws them. Strengths and get_vector are worked out
 * from the raw state at the moment of the call, while is_pressed reads the stored flag.
 */
#include "engine/input/input_map.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_tree.h"

namespace {

int key_index(Key key) { return static_cast<int>(key); }

// Code 0 is Key::unknown, and the upper bound is the size of _keys, whose set and test throw
// outside it. Codes in the gaps between named keys still pass.
bool valid_key(Key key) {
    int code = key_index(key);
    return code > 0 && code < KEY_CODE_LIMIT;
}

bool valid_button(PadButton button) { return static_cast<int>(button) < PAD_BUTTON_COUNT; }

bool valid_axis(PadAxis axis) { return static_cast<int>(axis) < PAD_AXIS_COUNT; }

// NaN is caught first because std::clamp would hand it back unchanged, and no amount compares as
// at or below a NaN dead zone, so the slightest stick drift would hold the action.
double clamp_deadzone(double deadzone) {
    if (std::isnan(deadzone)) return InputMap::DEFAULT_DEADZONE;
    return std::clamp(deadzone, 0.0, 1.0);
}

// A broken driver may report anything; a NaN must not stick an action down.
double clean_axis_value(double value) {
    if (std::isnan(value)) return 0.0;
    return std::clamp(value, -1.0, 1.0);
}

}  // namespace

// The hooks hold a raw pointer to this map, so they have to go before its members do.
InputMap::~InputMap() { detach(); }

void InputMap::attach(SceneTree& tree, std::function<void(uint64_t step)> feed) {
    detach();
    // A tree has one input map. The earlier one goes through its own detach, so it gives up its
    // hooks as well as the slot.
    if (InputMap* previous = tree.services().input_map; previous && previous != this) previous->detach();
    _hooks.bind(tree);
    tree.services().input_map = this;
    // One hook for the feed and the latch keeps them in that order whatever
    // else joins the phase.
    _hooks.add(FramePhase::physics_step_input, [this, &tree, feed = std::move(feed)](double) {
        // Edges fed here are published by begin_step in the same step; the other way round,
        // scripted input would be seen one step late.
        if (feed) feed(tree.physics_frame_count());
        begin_step();
    });
    _hooks.add(FramePhase::physics_step_end, [this](double) { end_step(); });
}

void InputMap::detach() {
    // A tree destroyed first took its slot with it.
    if (SceneTree* tree = _hooks.tree(); tree && tree->services().input_map == this) tree->services().input_map = nullptr;
    _hooks.clear();
}

bool InputMap::add_action(std::string_view action, double deadzone) {
    if (action.empty() || has_action(action)) return false;
    Action added;
    added.deadzone = clamp_deadzone(deadzone);
    _actions.emplace(std::string(action), std::move(added));
    return true;
}

// Pending edges and the held flag go with the action; adding the name again starts with no
// bindings and nothing held.
bool InputMap::erase_action(std::string_view action) {
    auto it = _actions.find(action);
    if (it == _actions.end()) return false;
    _actions.erase(it);
    return true;
}

bool InputMap::has_action(std::string_view action) const { return find(action) != nullptr; }

std::optional<double> InputMap::deadzone(std::string_view action) const {
    const Action* found = find(action);
    if (!found) return std::nullopt;
    return found->deadzone;
}

bool InputMap::add_key(std::string_view action, Key key) {
    if (!valid_key(key)) return false;
    Binding binding;
    binding.kind = Binding::Kind::key;
    binding.key = key;
    return add_binding(action, binding);
}

bool InputMap::add_pad_button(std::string_view action, PadButton button) {
    if (!valid_button(button)) return false;
    Binding binding;
    binding.kind = Binding::Kind::pad_button;
    binding.button = button;
    return add_binding(action, binding);
}

// Only the side of `direction` is kept, not its size: 0.3 is stored as 1 and -2 as -1. Zero and
// NaN name no side and are refused.
bool InputMap::add_pad_axis(std::string_view action, PadAxis axis, double direction) {
    if (!valid_axis(axis) || std::isnan(direction) || direction == 0.0) return false;
    Binding binding;
    binding.kind = Binding::Kind::pad_axis;
    binding.axis = axis;
    binding.sign = direction > 0.0 ? 1 : -1;
    return add_binding(action, binding);
}

bool InputMap::add_binding(std::string_view action, const Binding& binding) {
    Action* found = find(action);
    if (!found) return false;
    // Equality covers every field, including those the kind does not use. Each add method leaves
    // the others at their defaults, so the same key added twice compares equal; the second call
    // still returns true.
    if (std::find(found->bindings.begin(), found->bindings.end(), binding) == found->bindings.end()) {
        found->bindings.push_back(binding);
    }
    // A new binding to something already held is not a press: the action
    // simply reads as held from now on, and its release will be an edge.
    found->held = action_strength(*found) > 0.0;
    return true;
}

// Edges are latched after each event rather than once per step, which is how a key that goes down
// and up between two steps leaves both edges behind.
void InputMap::feed(const InputEvent& event) {
    switch (event.type) {
        case InputEvent::Type::key:
            // Auto-repeat says nothing new about a key that is already down.
            if (event.repeat || !valid_key(event.key)) return;
            _keys.set(static_cast<size_t>(key_index(event.key)), event.pressed);
            break;
        case InputEvent::Type::pad_button:
            if (!valid_button(event.pad_button)) return;
            // The first event from a device creates its state with all buttons up and all axes at
            // 0.
            _pads[event.device].buttons[static_cast<size_t>(event.pad_button)] = event.pressed;
            break;
        case InputEvent::Type::pad_axis:
            if (!valid_axis(event.axis)) return;
            _pads[event.device].axes[static_cast<size_t>(event.axis)] = clean_axis_value(event.axis_value);
            break;
        case InputEvent::Type::pad_removed:
            // Dropping the pad's state also drops what it held; the latch below then records a
            // release for each action that nothing else holds.
            _pads.erase(event.device);
            break;
        default:
            // Pointer, touch and text events belong to the interface.
            return;
    }
    latch_edges();
}

// Latching afterwards makes the next step see the releases. A key still physically down stays up
// here until a fresh key-down, since feed ignores auto-repeat.
void InputMap::release_all() {
    _keys.reset();
    _pads.clear();
    latch_edges();
}

// Edges belong to the action, not to one binding: with two bound keys down, letting go of one is
// no release. The flags are only set here and wait for begin_step. After a quick tap both are true
// while held is false, so the next step reads just pressed and just released but not pressed.
void InputMap::latch_edges() {
    for (auto& [name, action] : _actions) {
        bool held = action_strength(action) > 0.0;
        if (held && !action.held) action.pressed_since_step = true;
        if (!held && action.held) action.released_since_step = true;
        action.held = held;
    }
}

// Publishing also empties the pending flags, so an edge is seen by one step only. Several taps
// between two steps merge into a single press and a single release.
void InputMap::begin_step() {
    for (auto& [name, action] : _actions) {
        action.just_pressed = action.pressed_since_step;
        action.just_released = action.released_since_step;
        action.pressed_since_step = false;
        action.released_since_step = false;
    }
}

// The pending flags are left alone: an event fed while the step was running is still waiting for
// the next one.
void InputMap::end_step() {
    for (auto& [name, action] : _actions) {
        action.just_pressed = false;
        action.just_released = false;
    }
}

double InputMap::raw_amount(const Binding& binding) const {
    switch (binding.kind) {
        case Binding::Kind::key:
            return _keys.test(static_cast<size_t>(key_index(binding.key))) ? 1.0 : 0.0;
        case Binding::Kind::pad_button:
            // Bindings carry no device number, so a button down on any connected pad counts.
            for (const auto& [device, pad] : _pads) {
                if (pad.buttons[static_cast<size_t>(binding.button)]) return 1.0;
            }
            return 0.0;
        case Binding::Kind::pad_axis: {
            // Starting from 0 turns a push the wrong way into nothing instead of a negative
            // amount. With the axis at -0.8, a binding of sign -1 gives 0.8 and one of sign 1
            // gives 0.
            double best = 0.0;
            for (const auto& [device, pad] : _pads) {
                best = std::max(best, pad.axes[static_cast<size_t>(binding.axis)] * binding.sign);
            }
            return best;
        }
    }
    return 0.0;
}

double InputMap::binding_strength(const Action& action, const Binding& binding) const {
    double amount = raw_amount(binding);
    // Keys and buttons skip the dead zone. For a stick with a dead zone of 0.5, an amount of 0.5
    // gives 0 and 0.51 gives 0.51; a dead zone of 1 can never be passed.
    if (binding.kind == Binding::Kind::pad_axis && amount <= action.deadzone) return 0.0;
    return amount;
}

double InputMap::action_strength(const Action& action) const {
    double best = 0.0;
    for (const Binding& binding : action.bindings) best = std::max(best, binding_strength(action, binding));
    return best;
}

double InputMap::strength(std::string_view action) const {
    const Action* found = find(action);
    return found ? action_strength(*found) : 0.0;
}

double InputMap::raw_strength(std::string_view action) const {
    const Action* found = find(action);
    if (!found) return 0.0;
    double best = 0.0;
    for (const Binding& binding : found->bindings) best = std::max(best, raw_amount(binding));
    return best;
}

bool InputMap::is_pressed(std::string_view action) const {
    const Action* found = find(action);
    return found && found->held;
}

bool InputMap::is_just_pressed(std::string_view action) const {
    const Action* found = find(action);
    return found && found->just_pressed;
}

bool InputMap::is_just_released(std::string_view action) const {
    const Action* found = find(action);
    return found && found->just_released;
}

Vec2 InputMap::get_vector(std::string_view neg_x, std::string_view pos_x, std::string_view neg_y,
                          std::string_view pos_y, double deadzone) const {
    // The mean is taken over the names that exist, so a misspelt one does not pull it towards 0;
    // with none known the result is zero.
    if (std::isnan(deadzone) || deadzone < 0.0) {
        double sum = 0.0;
        int known = 0;
        for (std::string_view name : {neg_x, pos_x, neg_y, pos_y}) {
            if (const Action* found = find(name)) {
                sum += found->deadzone;
                ++known;
            }
        }
        if (known == 0) return {};
        deadzone = sum / known;
    }
    // Keeps the rescaling below from dividing by zero.
    if (deadzone >= 1.0) return {};

    // Opposite directions held together cancel out.
    Vec2 vector(raw_strength(pos_x) - raw_strength(neg_x), raw_strength(pos_y) - raw_strength(neg_y));
    double length = vector.length();
    // With a dead zone of 0 this still catches a length of 0, which the last line divides by.
    if (length <= deadzone) return {};
    // With a dead zone of 0.2, a push of 0.6 to the right gives (0.6 - 0.2) / 0.8 = 0.5. Two keys
    // held diagonally have length 1.414, count as 1, and come out as about (0.707, 0.707), no
    // faster than a straight push.
    double scaled = (std::min(length, 1.0) - deadzone) / (1.0 - deadzone);
    return vector * (scaled / length);
}

bool InputMap::is_key_pressed(Key key) const {
    return valid_key(key) && _keys.test(static_cast<size_t>(key_index(key)));
}

// Looks only at the event and the bindings, not at held state, so the answer does not depend on
// whether the event has been fed yet. The event's device is not compared.
bool InputMap::event_presses(const InputEvent& event, std::string_view action, bool allow_repeat) const {
    const Action* found = find(action);
    if (!found) return false;
    for (const Binding& binding : found->bindings) {
        switch (binding.kind) {
            case Binding::Kind::key:
                if (event.type == InputEvent::Type::key && event.pressed && event.key == binding.key &&
                    (allow_repeat || !event.repeat)) {
                    return true;
                }
                break;
            case Binding::Kind::pad_button:
                if (event.type == InputEvent::Type::pad_button && event.pressed && event.pad_button == binding.button) {
                    return true;
                }
                break;
            case Binding::Kind::pad_axis:
                break;
        }
    }
    return false;
}

// The map's transparent comparator lets a string_view be looked up without building a string. The
// pointer stays good while other actions come and go, until this one is erased.
const InputMap::Action* InputMap::find(std::string_view action) const {
    auto it = _actions.find(action);
    return it == _actions.end() ? nullptr : &it->second;
}

InputMap::Action* InputMap::find(std::string_view action) {
    auto it = _actions.find(action);
    return it == _actions.end() ? nullptr : &it->second;
}
