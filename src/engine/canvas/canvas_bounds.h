#pragma once

#include <optional>

#include "engine/canvas/canvas.h"
#include "engine/core/rect2.h"

// The rectangle, in the drawer's own space, that holds everything `canvas`
// recorded; nothing for an empty canvas. Text has no font here, so its box is
// a generous guess (a full em per character) that only ever errs wide: a
// frame may skip what lies wholly outside the view, never what shows.
std::optional<Rect2> drawn_bounds(const Canvas& canvas);
