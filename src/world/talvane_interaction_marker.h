#pragma once

#include <string>

#include "engine/scene/node_2d.h"

// The small round sign with a pointer hung over the current interaction
// target. Its owner moves, shows and hides it; it starts hidden.
class TalvaneInteractionMarker : public Node2D {
public:
    static constexpr int Z = 15;
    static constexpr const char* FACE = "203e35";
    static constexpr const char* TRIM = "eed19a";

    explicit TalvaneInteractionMarker(std::string name = "MarqueurInteraction");

protected:
    void _draw(Canvas& canvas) override;
};
