#pragma once

#include "engine/scene/node_2d.h"

// The crypt's hidden lever, drawn only while a revelation shows it: up with a
// ring that draws the eye, or down once pulled. It changes only when the
// crypt view tells it to, so it stays as drawn until the next state.
class TalvaneCryptLever : public Node2D {
public:
    static constexpr double RING_RADIUS = 10.0;

    TalvaneCryptLever();

    void show_state(bool revealed, bool down);
    bool revealed() const { return _revealed; }
    bool down() const { return _down; }

protected:
    void _draw(Canvas& canvas) override;

private:
    bool _revealed = false;
    bool _down = false;
};
