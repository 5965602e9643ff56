#pragma once

#include "engine/scene/node_2d.h"

// The breach on the hub ground: a violet well that throbs while the breach
// warns of itself and lies wide and dark while it is open. The world moves,
// shows and hides it on each breach update.
class TalvaneBreachMarker : public Node2D {
public:
    static constexpr double OPEN_RADIUS = 16.0;
    static constexpr double WARN_RADIUS = 9.0;
    static constexpr double WARN_THROB = 3.0;
    static constexpr double PULSE_MS = 220.0;
    static constexpr double SPIN_MS = 400.0;

    TalvaneBreachMarker();

    bool open = false;

    // The radius drawn at this pulse (0 to 1).
    double radius(double pulse) const { return open ? OPEN_RADIUS : WARN_RADIUS + WARN_THROB * pulse; }

protected:
    void _process(double delta) override;
    void _draw(Canvas& canvas) override;
};
