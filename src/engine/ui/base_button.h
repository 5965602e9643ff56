#pragma once

#include "engine/ui/control.h"

// What every button shares: a click is a press and a release on the same
// button (a release elsewhere cancels it); the held state is readable while
// the pointer holds it down; in toggle mode a click flips `button_pressed`
// and emits `toggled`. The silent setters emit nothing.
class BaseButton : public Control {
public:
    explicit BaseButton(std::string name);

    bool is_disabled() const override { return _disabled; }
    void set_disabled(bool disabled);
    bool is_toggle_mode() const { return _toggle_mode; }
    void set_toggle_mode(bool toggle) { _toggle_mode = toggle; }
    bool is_pressed() const { return _pressed; }
    // Sets the toggle state without a signal.
    void set_pressed_no_signal(bool pressed);
    // Held down by a pointer right now.
    bool is_held() const { return _held; }

    // The state to draw: disabled, pressed (held or toggled on), hover, normal.
    ControlState draw_state() const;

    bool activate() override;

    Signal<> pressed;
    Signal<bool> toggled;

protected:
    bool _gui_input(const InputEvent& event) override;
    void _pointer_cancelled() override;
    void _hover_changed(bool) override { queue_redraw(); }
    void _focus_changed(bool) override { queue_redraw(); }
    // Runs the click: flips a toggle, then emits.
    void click();

private:
    bool _disabled = false;
    bool _toggle_mode = false;
    bool _pressed = false;
    bool _held = false;
    int _held_by = 0;  // 1 mouse, 2 touch
};
