#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/signal.h"
#include "engine/ui/control.h"

class Button;
class Label;
class TalvaneMinimap;

// The map window "Carte": a shade over the whole screen, a window with its
// title and "Fermer", the map itself and a legend. Any press on it, the
// button aside, is reported, and the HUD decides whether it sets a course.
class HudMapOverlay final : public Control {
public:
    static constexpr double SHADE = 0.6;
    static constexpr double MAP_WIDTH = 690.0;
    static constexpr double MAP_HEIGHT = 460.0;
    // Answer of `pick_dock` for a point near no known dock.
    static constexpr int64_t NO_DOCK = -2;

    HudMapOverlay();

    Control* map_view() const;
    TalvaneMinimap* minimap() const { return _map; }
    Label* legend() const { return _legend; }
    Button* close_button() const { return _close; }

    // The dock (-1 the hub, else an island's slot) whose arrival point lies
    // near a point of the map view (in the view's own pixels), or NO_DOCK.
    // The map view answers it; tests may put their own.
    std::function<int64_t(Vec2)> pick_dock;

    // A press anywhere but on "Fermer", at a point of the overlay.
    Signal<Vec2> pressed_at;
    Signal<> close_requested;

protected:
    bool _gui_input(const InputEvent& event) override;

private:
    TalvaneMinimap* _map = nullptr;
    Label* _legend = nullptr;
    Button* _close = nullptr;
};
