#pragma once

#include <vector>

#include "engine/core/rect2.h"
#include "engine/core/vec2.h"

// Where one ground material lies, given at the corners of a map's tiles: a
// map of W x H tiles has (W + 1) x (H + 1) corners, corner (i, j) at pixel
// (16 i, 16 j). A tile shows the material on each 8 x 8 quarter that touches
// a marked corner, so the tile's quarter mask (bit 0 top-left, 1 top-right,
// 2 bottom-left, 3 bottom-right) comes from its four corners.
//
// Shapes are given in pixels and mark every corner point they contain.
class CornerGrid {
public:
    static constexpr int TILE = 16;

    explicit CornerGrid(Vec2i tiles);

    Vec2i tiles() const { return _tiles; }
    // Corners outside the grid read as unmarked.
    bool at(int i, int j) const;
    void set(int i, int j, bool value);

    // Marks (or clears) every corner inside the polygon (even-odd rule).
    void polygon(const std::vector<Vec2>& points, bool value = true);
    void ellipse(Vec2 center, Vec2 radii, bool value = true);
    // Corners within `reach` px of the polyline.
    void line(const std::vector<Vec2>& points, double reach, bool value = true);
    // A rectangle of corners, given in corner coordinates.
    void corners(Rect2i rect, bool value = true);
    // Corners whose points lie inside the pixel rectangle.
    void area(Rect2 rect, bool value = true);

    // Every corner marked here and in `other`; everything marked here and
    // not in `other`.
    CornerGrid operator&(const CornerGrid& other) const;
    CornerGrid operator-(const CornerGrid& other) const;
    CornerGrid operator|(const CornerGrid& other) const;
    // Corners marked here whose eight neighbours are all marked in `other`.
    CornerGrid inner(const CornerGrid& other) const;
    // Clears lone marked corners and fills lone unmarked ones (all four side
    // neighbours the other way): they would show as specks.
    void despeckle();

    int mask(int tile_x, int tile_y) const;

private:
    int index(int i, int j) const { return j * (_tiles.x + 1) + i; }
    template <typename Inside>
    void mark(Inside inside, bool value);

    Vec2i _tiles;
    std::vector<bool> _marked;
};
