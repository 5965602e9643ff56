#pragma once

#include <map>
#include <string_view>

#include "engine/input/input_event_sink.h"
#include "engine/scene/node_ref.h"

class Control;
class UiRoot;

// Feeds the platform's events to the interface, in this order: the raw
// hooks (the touch stick may consume an event before any control sees it),
// then the open popup or dialog, then the control under the pointer by its
// mouse filter, then the root's unhandled listeners.
//
// Pointers: the mouse and every finger are tracked on their own, so a second
// finger presses a button while the first holds the stick. A press captures
// its pointer: motion and the release go to the control that took the press.
// Mouse events the platform makes up from touches are left to the game.
//
// Keys, by one rule so that typing never reaches the game's actions:
// - a focused text field takes every key press and all typed text; outside a
//   popup or dialog it lets Escape through (the pause action closes the chat
//   bar), and it keeps Enter;
// - an open popup or dialog takes its navigation keys and Escape, also while
//   one of its own text fields has the focus;
// - a focused button, slider or number field takes the arrows, the D-pad,
//   Enter, Space and pad A; Tab and letters are never taken without a
//   focused text field;
// - releases are never taken, so nothing stays held in the game.
class UiDispatcher final : public InputEventSink {
public:
    static constexpr int MOUSE_POINTER = -1000;
    static constexpr double STICK_STEP = 0.5;
    static constexpr double STICK_REARM = 0.3;

    explicit UiDispatcher(UiRoot& root) : _root(root) {}

    bool input_event(const InputEvent& event) override;
    void text_composition(std::string_view text, int cursor, int selection) override;

    // The control a pointer at this window point would reach first, or null.
    Control* control_at(Vec2 screen) const;
    // A window point in the control's own space.
    static Vec2 local_point(const Control& control, Vec2 screen);
    // The last mouse position, in window pixels.
    Vec2 mouse_position() const { return _mouse; }

private:
    struct Pointer {
        NodeRef<Control> captured;
        NodeRef<Control> press_target;  // the deepest control under the press
        Vec2 press_screen;
        bool held = false;
        bool drag_checked = false;  // the drag payload was asked for already
        bool scrolling = false;     // a scroll container took this finger over
    };

    bool pointer_press(int id, const InputEvent& event, Vec2 screen);
    bool pointer_release(int id, const InputEvent& event, Vec2 screen);
    bool pointer_motion(int id, const InputEvent& event, Vec2 screen);
    bool wheel(const InputEvent& event);
    bool key(const InputEvent& event);
    bool pad_button(const InputEvent& event);
    void stick(const InputEvent& event);
    // Offers the event up the chain from `target`; the control that took it.
    Control* deliver(Control* target, const InputEvent& event, Vec2 screen);
    void update_hover(Vec2 screen);
    bool navigate(int dx, int dy);
    bool activate_focus();

    UiRoot& _root;
    std::map<int, Pointer> _pointers;
    NodeRef<Control> _hovered;
    Vec2 _mouse;
    int _stick_x = 0;
    int _stick_y = 0;
};
