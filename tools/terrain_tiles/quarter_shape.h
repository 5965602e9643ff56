#pragma once

#include <array>

// The part of a 16 px tile that a quarter mask gives a material (bit 0 the
// top-left 8 x 8 quarter, bit 1 top-right, bit 2 bottom-left, bit 3
// bottom-right), either with the quarters' square corners or rounded into a
// smooth outline that meets the tile's edges at their midpoints.
//
// Coordinates run 4 px past the tile on every side: on the dual grid the
// quarter across a tile edge belongs to the same tile corner as the quarter
// beside it, so the shape there is known, and edge distances measured near
// the border agree with the ones the neighbouring tile measures.
class QuarterShape {
public:
    enum class Corners { round, square };

    static constexpr int BORDER = 4;
    static constexpr int SPAN = 16 + 2 * BORDER;

    QuarterShape(int mask, Corners corners);

    bool covered(int x, int y) const;
    // Distance from the pixel's centre to the nearest pixel centre on the
    // other side of the outline; FAR when there is none within BORDER px.
    double depth(int x, int y) const;
    // Where the material lies seen from the pixel: 1 when it lies above and
    // not below (the pixel is on a bottom-facing edge), -1 for the reverse,
    // 0 otherwise.
    int facing(int x, int y) const;

    static constexpr double FAR = 99.0;

private:
    static bool in_span(int x, int y) { return x >= -BORDER && y >= -BORDER && x < 16 + BORDER && y < 16 + BORDER; }

    std::array<bool, SPAN * SPAN> _covered{};
    std::array<double, SPAN * SPAN> _depth{};
};
