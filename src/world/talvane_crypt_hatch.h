#pragma once

#include "engine/scene/node_2d.h"

// The hatch in the village that leads down into the crypt: a stone frame
// around steps that darken as they go down.
class TalvaneCryptHatch : public Node2D {
public:
    static constexpr int STEPS = 4;

    TalvaneCryptHatch();

protected:
    void _draw(Canvas& canvas) override;
};
