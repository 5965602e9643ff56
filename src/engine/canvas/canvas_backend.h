#pragma once

#include "engine/canvas/canvas_frame.h"

// Receives each frame's sorted commands: the GL renderer in the program,
// nothing on the server, a recorder in tests.
class CanvasBackend {
public:
    virtual ~CanvasBackend() = default;
    virtual void submit(const CanvasFrame& frame) = 0;
    // False when frames are dropped: the tree then skips drawing altogether,
    // so a server runs no drawing callback.
    virtual bool wants_frames() const { return true; }
    // Node names cost a string per item; only backends that report them ask.
    virtual bool wants_item_names() const { return false; }
    // Items wholly outside the view are left out of frames, unless the
    // backend asks for them (a recorder checking a whole scene).
    virtual bool wants_items_out_of_view() const { return false; }
};
