#pragma once

#include "engine/canvas/canvas_backend.h"

// The dedicated server's backend: nothing is drawn.
class NullBackend final : public CanvasBackend {
public:
    void submit(const CanvasFrame&) override {}
    bool wants_frames() const override { return false; }
};
