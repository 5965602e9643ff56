#pragma once

#include <cstdint>
#include <string>

#include "engine/core/vec2.h"
#include "engine/input/key.h"
#include "engine/input/pad.h"

// Numbered like SDL's mouse buttons.
enum class MouseButton : uint8_t { left = 1, middle = 2, right = 3, extra_1 = 4, extra_2 = 5 };

// The device id of mouse events that the platform makes up from touches;
// code that handles touches itself ignores them.
inline constexpr int TOUCH_MOUSE_DEVICE = -1;

// One thing a player did, as a platform source (or a test script) reports it.
// A plain tagged record: only the fields of its type mean anything. Positions
// are window pixels.
struct InputEvent {
    enum class Type : uint8_t {
        key,             // key, pressed, repeat
        pad_button,      // pad_button, pressed, device
        pad_axis,        // axis, axis_value, device
        pad_removed,     // device: everything it held is let go
        mouse_button,    // mouse_button, pressed, position, device
        mouse_motion,    // position, relative, mouse_buttons_held, device
        mouse_wheel,     // relative (x right, y up, in notches), position
        touch,           // finger, pressed, position
        touch_drag,      // finger, position, relative
        text,            // text: UTF-8 typed by the player or the IME
    };

    Type type = Type::key;
    bool pressed = false;
    // The operating system's auto-repeat of a key that is already down.
    bool repeat = false;
    Key key = Key::unknown;
    PadButton pad_button = PadButton::south;
    PadAxis axis = PadAxis::left_x;
    double axis_value = 0.0;
    int device = 0;
    MouseButton mouse_button = MouseButton::left;
    // Bit (n - 1) is set while mouse button n is held.
    uint32_t mouse_buttons_held = 0;
    int finger = 0;
    Vec2 position;
    Vec2 relative;
    std::string text;

    static InputEvent key_down(Key key, bool repeat = false) {
        InputEvent e;
        e.type = Type::key;
        e.key = key;
        e.pressed = true;
        e.repeat = repeat;
        return e;
    }
    static InputEvent key_up(Key key) {
        InputEvent e;
        e.type = Type::key;
        e.key = key;
        return e;
    }
    static InputEvent pad_down(PadButton button, int device = 0) {
        InputEvent e;
        e.type = Type::pad_button;
        e.pad_button = button;
        e.pressed = true;
        e.device = device;
        return e;
    }
    static InputEvent pad_up(PadButton button, int device = 0) {
        InputEvent e = pad_down(button, device);
        e.pressed = false;
        return e;
    }
    static InputEvent pad_motion(PadAxis axis, double value, int device = 0) {
        InputEvent e;
        e.type = Type::pad_axis;
        e.axis = axis;
        e.axis_value = value;
        e.device = device;
        return e;
    }
    static InputEvent pad_disconnected(int device) {
        InputEvent e;
        e.type = Type::pad_removed;
        e.device = device;
        return e;
    }
    static InputEvent mouse_down(MouseButton button, Vec2 position, int device = 0) {
        InputEvent e;
        e.type = Type::mouse_button;
        e.mouse_button = button;
        e.pressed = true;
        e.position = position;
        e.device = device;
        return e;
    }
    static InputEvent mouse_up(MouseButton button, Vec2 position, int device = 0) {
        InputEvent e = mouse_down(button, position, device);
        e.pressed = false;
        return e;
    }
    static InputEvent mouse_move(Vec2 position, Vec2 relative, uint32_t buttons_held = 0, int device = 0) {
        InputEvent e;
        e.type = Type::mouse_motion;
        e.position = position;
        e.relative = relative;
        e.mouse_buttons_held = buttons_held;
        e.device = device;
        return e;
    }
    static InputEvent wheel(Vec2 notches, Vec2 position) {
        InputEvent e;
        e.type = Type::mouse_wheel;
        e.relative = notches;
        e.position = position;
        return e;
    }
    static InputEvent touch_down(int finger, Vec2 position) {
        InputEvent e;
        e.type = Type::touch;
        e.finger = finger;
        e.pressed = true;
        e.position = position;
        return e;
    }
    static InputEvent touch_up(int finger, Vec2 position) {
        InputEvent e = touch_down(finger, position);
        e.pressed = false;
        return e;
    }
    static InputEvent touch_move(int finger, Vec2 position, Vec2 relative) {
        InputEvent e;
        e.type = Type::touch_drag;
        e.finger = finger;
        e.position = position;
        e.relative = relative;
        return e;
    }
    static InputEvent text_input(std::string text) {
        InputEvent e;
        e.type = Type::text;
        e.text = std::move(text);
        return e;
    }

    static constexpr uint32_t button_bit(MouseButton button) {
        return 1u << (static_cast<uint32_t>(button) - 1u);
    }
    bool holds(MouseButton button) const { return (mouse_buttons_held & button_bit(button)) != 0; }
};
