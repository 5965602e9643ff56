#pragma once

#include <string>

#include "engine/core/vec2.h"
#include "engine/scene/node_2d.h"
#include "engine/scene/node_ref.h"

// The rod, line and bobber drawn while the player fishes, with the bite sign
// over the angler. A child of the world at its origin: it draws in world
// coordinates, above the actors.
class TalvaneFishingLine : public Node2D {
public:
    static constexpr int Z = 4;
    // The hand is this far above the holder's position.
    static constexpr double HAND_HEIGHT = 9.0;
    static constexpr double ROD_LENGTH = 9.0;
    static constexpr double ROD_RISE = 4.0;
    // A bitten bobber dips this deep for the first half of every dip period.
    static constexpr double DIP = 1.6;
    static constexpr double DIP_PERIOD = 0.3;
    static constexpr double BITE_SIGN_HEIGHT = 27.0;

    // The angler, or none.
    NodeRef<Node2D> holder;
    Vec2 bobber;
    bool bitten = false;
    // Seconds since the cast.
    double time = 0.0;

    explicit TalvaneFishingLine(std::string name = "LigneDePeche");

    // Shows a fresh cast from the owner to the point.
    void cast(Node2D& owner, Vec2 point);
    // Hides the line and forgets the angler and the bite.
    void release();

    // The bobber's drawn point at the current time.
    Vec2 bobbing_point() const;

protected:
    void _process(double delta) override;
    void _draw(Canvas& canvas) override;

private:
    void draw_bite_sign(Canvas& canvas, Vec2 holder_point) const;
};
