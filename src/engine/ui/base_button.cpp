/*
 * Turns pointer events and activate() into one click path, click(), which flips a toggle and emits
 * the signals. A press only records that the button is held and by which kind of pointer; the
 * click waits for the matching release. Each visible change queues a redraw.
 */
#include "engine/ui/base_button.h"

BaseButton::BaseButton(std::string name) : Control(std::move(name)) { set_focus_mode(FocusMode::all); }

void BaseButton::set_disabled(bool disabled) {
    if (_disabled == disabled) return;
    _disabled = disabled;
    if (disabled) {
        // With the hold dropped, a release that arrives after the button is enabled again does not
        // click.
        _held = false;
        release_focus();
    }
    queue_redraw();
}

void BaseButton::set_pressed_no_signal(bool pressed) {
    _pressed = pressed;
    queue_redraw();
}

ControlState BaseButton::draw_state() const {
    if (_disabled) return ControlState::disabled;
    if (_held || (_toggle_mode && _pressed)) return ControlState::pressed;
    if (is_hovered()) return ControlState::hover;
    return ControlState::normal;
}

bool BaseButton::activate() {
    if (_disabled) return false;
    click();
    return true;
}

void BaseButton::click() {
    if (_toggle_mode) {
        _pressed = !_pressed;
        queue_redraw();
        // A `toggled` handler may destroy this button, so a reference is taken first and `pressed`
        // is touched only if the button still exists.
        NodeRef<Control> alive = ref_as<Control>();
        toggled.emit(_pressed);
        if (!alive) return;
    }
    pressed.emit();
}

void BaseButton::_pointer_cancelled() {
    _held = false;
    queue_redraw();
}

bool BaseButton::_gui_input(const InputEvent& event) {
    const bool mouse = event.type == InputEvent::Type::mouse_button;
    const bool touch = event.type == InputEvent::Type::touch;
    if (!mouse && !touch) return false;
    if (mouse && event.mouse_button != MouseButton::left) return false;
    if (_disabled) return true;  // taken, so nothing beneath reacts
    const int by = mouse ? 1 : 2;
    if (event.pressed) {
        _held = true;
        _held_by = by;
        queue_redraw();
        return true;
    }
    if (!_held || _held_by != by) return true;
    _held = false;
    queue_redraw();
    if (has_point(event.position)) click();
    return true;
}
