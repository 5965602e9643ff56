#pragma once

#include <array>
#include <string_view>

#include "engine/core/vec2.h"
#include "engine/input/key.h"
#include "engine/input/pad.h"
#include "engine/scene/node.h"

class InputMap;

// The input router: fills the tree's input map with the game's actions when
// it enters the tree (so the game needs no bindings of its own), then merges
// keys and pad, the HUD's touch controls and the boat's autopilot into one
// movement vector and three one-shot requests.
//
// Keys are physical positions named as on a US keyboard, so on a French
// keyboard "move_up" sits under Z and "move_left" under Q as well as A.
// A run with no input map (the dedicated server) still has a router: it only
// hears touch fields and the autopilot, which stay zero there.
class PrototypeInput : public Node {
public:
    static constexpr double DEADZONE = 0.2;
    // Manual input at or below this length leaves the helm to the autopilot.
    static constexpr double HELM_THRESHOLD = 0.1;
    static constexpr int NO_BUTTON = -1;

    struct Binding {
        std::string_view action;
        std::array<Key, 3> keys;  // Key::unknown fills the unused places
        int button;               // a PadButton, or NO_BUTTON
    };

    static constexpr std::array<Binding, 21> ACTIONS{{
        {"move_left", {Key::a, Key::q, Key::left}, static_cast<int>(PadButton::dpad_left)},
        {"move_right", {Key::d, Key::right, Key::unknown}, static_cast<int>(PadButton::dpad_right)},
        {"move_up", {Key::w, Key::z, Key::up}, static_cast<int>(PadButton::dpad_up)},
        {"move_down", {Key::s, Key::down, Key::unknown}, static_cast<int>(PadButton::dpad_down)},
        {"interact", {Key::e, Key::unknown, Key::unknown}, static_cast<int>(PadButton::south)},
        {"cycle_target", {Key::f, Key::unknown, Key::unknown}, static_cast<int>(PadButton::right_stick)},
        {"attack", {Key::space, Key::j, Key::unknown}, static_cast<int>(PadButton::west)},
        {"dodge", {Key::k, Key::unknown, Key::unknown}, static_cast<int>(PadButton::east)},
        {"use_item", {Key::u, Key::unknown, Key::unknown}, static_cast<int>(PadButton::left_stick)},
        {"chat", {Key::enter, Key::kp_enter, Key::unknown}, NO_BUTTON},
        // Either Shift runs, as a player expects whichever hand holds it.
        {"sprint",
         {Key::left_shift, Key::right_shift, Key::unknown},
         static_cast<int>(PadButton::left_shoulder)},
        {"toggle_help", {Key::h, Key::unknown, Key::unknown}, static_cast<int>(PadButton::back)},
        {"toggle_touch", {Key::f2, Key::unknown, Key::unknown}, NO_BUTTON},
        {"inventory", {Key::i, Key::tab, Key::unknown}, static_cast<int>(PadButton::north)},
        {"pause_game", {Key::escape, Key::unknown, Key::unknown}, static_cast<int>(PadButton::start)},
        {"building", {Key::b, Key::unknown, Key::unknown}, static_cast<int>(PadButton::right_shoulder)},
        {"build_place", {Key::e, Key::enter, Key::unknown}, static_cast<int>(PadButton::south)},
        {"build_rotate", {Key::r, Key::unknown, Key::unknown}, static_cast<int>(PadButton::west)},
        {"build_level_up", {Key::page_up, Key::unknown, Key::unknown}, NO_BUTTON},
        {"build_level_down", {Key::page_down, Key::unknown, Key::unknown}, NO_BUTTON},
        {"build_category", {Key::c, Key::unknown, Key::unknown}, NO_BUTTON},
    }};

    PrototypeInput() : Node("Controls") {}

    // Written by the game controller, the HUD, the build controller and the
    // sailing code.
    Vec2 touch_direction;
    bool touch_interact = false;
    bool touch_attack = false;
    bool touch_dodge = false;
    bool building = false;
    Vec2 autopilot;

    // Length at most 1: where the local player goes. Zero in build mode; the
    // autopilot's direction while the manual input is at most 0.1 long.
    Vec2 movement() const;
    // Keys, pad and touch alone, without the autopilot.
    Vec2 raw_movement() const;

    // Whether the request came (touch, or the action pressed in this fixed
    // step) since the last call; the touch flag is cleared in every case.
    bool consume_interact();
    bool consume_attack();
    bool consume_dodge();

    // Adds the action with its keys and pad button unless the map already
    // has one of that name, whose own bindings then stand.
    static void _register(InputMap& map, const Binding& binding);
    // Every action of ACTIONS in order, then the left stick on the four
    // move actions (whether or not they were there before).
    static void register_all(InputMap& map);

protected:
    void _enter_tree() override;

private:
    InputMap* input_map() const;
    bool consume(bool& touch, std::string_view action);
};
