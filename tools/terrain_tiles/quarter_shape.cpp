/*
 * Works out once, in the constructor, which pixels of a tile and its border a quarter mask covers
 * and how far each lies from the outline; the queries then only look up the tables. The distance
 * pass compares coverage between pixels, so it has to follow the complete coverage pass.
 */
#include "quarter_shape.h"

#include <algorithm>
#include <cmath>

namespace {

std::size_t at(int x, int y) {
    // Moves the border to index 0: (-4, -4) is entry 0 and (19, 19) is 23 * 24 + 23 = 575, the
    // last.
    return static_cast<std::size_t>((y + QuarterShape::BORDER) * QuarterShape::SPAN + (x + QuarterShape::BORDER));
}

}  // namespace

QuarterShape::QuarterShape(int mask, Corners corners) {
    auto bit = [mask](int quarter) { return (mask >> quarter & 1) != 0 ? 1.0 : 0.0; };
    for (int y = -BORDER; y < 16 + BORDER; ++y) {
        for (int x = -BORDER; x < 16 + BORDER; ++x) {
            bool on = false;
            if (corners == Corners::square) {
                // Clamping first gives border pixels the quarter they lie beside.
                const int qx = std::clamp(x, 0, 15) / 8;
                const int qy = std::clamp(y, 0, 15) / 8;
                on = bit(qy * 2 + qx) > 0.5;
            } else {
                // Bilinear between the quarters' centres, held flat beyond them:
                // the outline passes through every midline where two quarters
                // differ and rounds off the corners between.
                const double u = std::clamp((x + 0.5 - 4.0) / 8.0, 0.0, 1.0);
                const double v = std::clamp((y + 0.5 - 4.0) / 8.0, 0.0, 1.0);
                const double f = bit(0) * (1 - u) * (1 - v) + bit(1) * u * (1 - v) + bit(2) * (1 - u) * v +
                                 bit(3) * u * v;
                // With only bit 0 set, row 0 has f = 1 - u and is covered up to x 7, while pixel
                // (7, 7) gets 0.5625 * 0.5625 = 0.32 and is cut off by the rounding.
                on = f > 0.5;
            }
            _covered[at(x, y)] = on;
        }
    }
    for (int y = -BORDER; y < 16 + BORDER; ++y) {
        for (int x = -BORDER; x < 16 + BORDER; ++x) {
            // Stays FAR for masks 0 and 15, where no pixel differs from another.
            double best = FAR;
            for (int dy = -BORDER; dy <= BORDER; ++dy) {
                for (int dx = -BORDER; dx <= BORDER; ++dx) {
                    const int ox = x + dx;
                    const int oy = y + dy;
                    if (!in_span(ox, oy) || _covered[at(ox, oy)] == _covered[at(x, y)]) continue;
                    best = std::min(best, std::sqrt(static_cast<double>(dx * dx + dy * dy)));
                }
            }
            _depth[at(x, y)] = best;
        }
    }
}

bool QuarterShape::covered(int x, int y) const {
    return in_span(x, y) && _covered[at(x, y)];
}

double QuarterShape::depth(int x, int y) const {
    return in_span(x, y) ? _depth[at(x, y)] : FAR;
}

int QuarterShape::facing(int x, int y) const {
    // Looks two rows each way, clamped to the border. With the top half covered (mask 3), rows 6
    // to 9 return 1, a band on both sides of the edge.
    const bool above = covered(x, std::max(y - 2, -BORDER));
    const bool below = covered(x, std::min(y + 2, 15 + BORDER));
    if (above && !below) return 1;
    if (below && !above) return -1;
    return 0;
}
