#pragma once

#include <vector>

#include "engine/core/vec2.h"
#include "engine/scene/node_ref.h"
#include "engine/scene/signal.h"
#include "engine/ui/control.h"

struct InputEvent;

// The movement stick of touch play: an invisible area where a finger put
// down anywhere becomes the stick's centre, and dragging away from it gives
// a direction that grows with the distance up to length 1. It reads raw
// events before the interface, so the finger that holds it never presses a
// button, while a second finger still does.
class PrototypeJoystick final : public Control {
public:
    static constexpr double RADIUS = 64.0;
    // Shorter directions are the finger's wobble, not a wish to walk.
    static constexpr double DEAD_ZONE = 0.15;

    explicit PrototypeJoystick(std::string name = "Joystick");
    ~PrototypeJoystick() override;

    // Visible controls inside the area where a press must not start the stick.
    std::vector<NodeRef<Control>> excluded;
    bool floating = true;

    Vec2 direction() const { return _direction; }
    int finger() const { return _finger; }
    bool mouse_drag() const { return _mouse_drag; }

    // Lets go of whatever holds the stick and reports a zero direction.
    void release();
    // Shows or hides the area; a change lets go of the stick.
    void set_shown(bool shown);

    Signal<Vec2> direction_changed;

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    bool input(const InputEvent& event);
    bool accepts(Vec2 screen) const;
    void steer(Vec2 screen);

    int _hook = 0;
    int _finger = -1;
    bool _mouse_drag = false;
    Vec2 _origin;
    Vec2 _direction;
};
