#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/rect2.h"

// Broad phase: a uniform grid of square cells listing the shapes whose bounds
// touch each cell, so a sweep looks only at its neighbourhood among the
// thousands of coast, water and wall rectangles of a world. Shapes too large
// for the grid are kept in one list that every query sees.
//
// The grid answers with shape numbers in no particular order; callers sort
// them before any decision depends on the order.
class ShapeGrid {
public:
    static constexpr double CELL = 64.0;
    static constexpr int64_t MAX_CELLS_PER_SHAPE = 1024;

    void insert(uint32_t id, const Rect2& bounds);
    void remove(uint32_t id);
    // Same as remove then insert, but free when the shape stays in its cells.
    void update(uint32_t id, const Rect2& bounds);
    // Appends every shape whose cells meet `area`; may list one more than once.
    void query(const Rect2& area, std::vector<uint32_t>& out) const;

private:
    struct Span {
        int64_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive cell range
        bool wide = false;
        bool operator==(const Span&) const = default;
    };
    static Span span_of(const Rect2& bounds);
    static uint64_t key(int64_t x, int64_t y);
    void add_cells(uint32_t id, const Span& span);
    void drop_cells(uint32_t id, const Span& span);

    std::unordered_map<uint64_t, std::vector<uint32_t>> _cells;
    std::unordered_map<uint32_t, Span> _spans;
    std::vector<uint32_t> _wide;
};
