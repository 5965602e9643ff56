/*
 * Turns raw touch and left-mouse events into a direction without waiting for the interface to
 * route them. The hook set on entering the tree feeds input(), which lets one finger or the mouse
 * hold the stick at a time: a press fixes _origin, drags go through steer(), and letting go runs
 * release(). Both steer() and release() emit direction_changed.
 */
#include "ui/prototype_joystick.h"

#include "engine/input/input_event.h"
#include "engine/ui/ui_dispatcher.h"
#include "engine/ui/ui_root.h"

PrototypeJoystick::PrototypeJoystick(std::string name) : Control(std::move(name)) {
    // The mouse passes through to what lies under the area.
    set_mouse_filter(MouseFilter::ignore);
}

PrototypeJoystick::~PrototypeJoystick() = default;

void PrototypeJoystick::_enter_tree() {
    if (UiRoot* root = UiRoot::of(tree())) _hook = root->add_raw_hook([this](const InputEvent& e) { return input(e); });
}

void PrototypeJoystick::_exit_tree() {
    // A hook id of 0 stands for none, so leaving without a registered hook removes nothing.
    if (UiRoot* root = UiRoot::of(tree()); root != nullptr && _hook != 0) root->remove_raw_hook(_hook);
    _hook = 0;
}

void PrototypeJoystick::release() {
    _finger = -1;
    _mouse_drag = false;
    _direction = {};
    direction_changed.emit(_direction);
}

void PrototypeJoystick::set_shown(bool shown) {
    if (shown == is_visible()) return;
    set_visible(shown);
    release();
}

bool PrototypeJoystick::accepts(Vec2 screen) const {
    if (!has_point(UiDispatcher::local_point(*this, screen))) return false;
    for (const NodeRef<Control>& ref : excluded) {
        const Control* control = ref.get();
        // A reference that no longer resolves, or a control hidden itself or through a parent,
        // blocks nothing.
        if (control == nullptr || !control->is_visible_in_tree()) continue;
        if (control->has_point(UiDispatcher::local_point(*control, screen))) return false;
    }
    return true;
}

void PrototypeJoystick::steer(Vec2 screen) {
    // Measured in the interface's pixels, so the feel is the same at any window size.
    const Vec2 offset = UiDispatcher::local_point(*this, screen) - _origin;
    Vec2 direction = offset / RADIUS;
    if (direction.length() > 1.0) direction = direction.normalized();
    // With RADIUS 64, an offset of 9 gives about 0.14 and becomes zero, 32 gives 0.5, and 96 gives
    // 1.5, cut to length 1. Values past the dead zone are not rescaled, so output starts near
    // 0.15.
    if (direction.length() < DEAD_ZONE) direction = {};
    _direction = direction;
    direction_changed.emit(_direction);
}

bool PrototypeJoystick::input(const InputEvent& e) {
    if (!is_visible_in_tree()) return false;
    const bool held = _finger >= 0 || _mouse_drag;
    switch (e.type) {
        case InputEvent::Type::touch:
            if (e.pressed) {
                if (held || !accepts(e.position)) return false;
                _finger = e.finger;
                // Must come before steer(), which measures from _origin; the press itself
                // therefore reports a zero direction.
                _origin = UiDispatcher::local_point(*this, e.position);
                steer(e.position);
                return true;
            }
            if (e.finger != _finger) return false;
            release();
            return true;
        case InputEvent::Type::touch_drag:
            if (e.finger != _finger) return false;
            steer(e.position);
            return true;
        case InputEvent::Type::mouse_button:
            // The system's stand-in mouse events of a touch never hold the stick.
            if (e.device < 0 || e.mouse_button != MouseButton::left) return false;
            if (e.pressed) {
                if (held || !accepts(e.position)) return false;
                _mouse_drag = true;
                _origin = UiDispatcher::local_point(*this, e.position);
                steer(e.position);
                return true;
            }
            // Mouse release and motion return false even during a drag; of the mouse events, only
            // the press that starts one is claimed.
            if (_mouse_drag) release();
            return false;
        case InputEvent::Type::mouse_motion:
            if (e.device >= 0 && _mouse_drag) steer(e.position);
            return false;
        default:
            return false;
    }
}
