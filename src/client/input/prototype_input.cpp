/*
 * Fills an input map with the action table when the node enters the tree, then answers polls by
 * reading that map beside the touch fields. Movement first goes through a contest between touch
 * and the map, where the longer vector wins, then through the build-mode and autopilot choice.
 * One-shot requests share one helper that uses up the touch flag as it reads it.
 */
#include "client/input/prototype_input.h"

#include "engine/input/input_map.h"
#include "engine/scene/scene_tree.h"

void PrototypeInput::_register(InputMap& map, const Binding& binding) {
    if (map.has_action(binding.action)) return;
    map.add_action(binding.action, DEADZONE);
    for (Key key : binding.keys) {
        if (key != Key::unknown) map.add_key(binding.action, key);
    }
    if (binding.button != NO_BUTTON)
        map.add_pad_button(binding.action, static_cast<PadButton>(binding.button));
}

void PrototypeInput::register_all(InputMap& map) {
    for (const Binding& binding : ACTIONS) _register(map, binding);
    // Left and right share one axis and are told apart by the sign alone, as are up and down.
    map.add_pad_axis("move_left", PadAxis::left_x, -1.0);
    map.add_pad_axis("move_right", PadAxis::left_x, 1.0);
    map.add_pad_axis("move_up", PadAxis::left_y, -1.0);
    map.add_pad_axis("move_down", PadAxis::left_y, 1.0);
}

void PrototypeInput::_enter_tree() {
    if (InputMap* map = input_map()) register_all(*map);
}

InputMap* PrototypeInput::input_map() const {
    return tree() ? tree()->services().input_map : nullptr;
}

Vec2 PrototypeInput::raw_movement() const {
    Vec2 keys;
    if (const InputMap* map = input_map()) {
        // A negative dead zone asks for the mean of the four actions' own.
        keys = map->get_vector("move_left", "move_right", "move_up", "move_down", -1.0);
    }
    // At equal lengths keys and pad win: the touch stick must be pushed further.
    return touch_direction.length() > keys.length() ? touch_direction.limit_length(1.0) : keys;
}

Vec2 PrototypeInput::movement() const {
    if (building) return {};
    const Vec2 manual = raw_movement();
    // The test is strict: a push of exactly 0.1 still leaves the helm. With no autopilot set, even
    // a push of 0.05 is returned unchanged.
    if (manual.length() > HELM_THRESHOLD || autopilot == Vec2{}) return manual;
    return autopilot;
}

bool PrototypeInput::consume(bool& touch, std::string_view action) {
    const InputMap* map = input_map();
    const bool asked = touch || (map && map->is_just_pressed(action));
    touch = false;
    return asked;
}

bool PrototypeInput::consume_interact() {
    return consume(touch_interact, "interact");
}
bool PrototypeInput::consume_attack() {
    return consume(touch_attack, "attack");
}
bool PrototypeInput::consume_dodge() {
    return consume(touch_dodge, "dodge");
}
