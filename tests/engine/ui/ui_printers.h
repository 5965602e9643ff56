#pragma once

#include <ostream>

#include "engine/core/rect2.h"

// Readable rectangles and points in failure messages.
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Rect2& r, std::ostream* os) {
    *os << "[" << r.position.x << ", " << r.position.y << " " << r.size.x << " x " << r.size.y << "]";
}
