/*
 * Keeps shape numbers in a hash map of grid cells and finds those near an area. Each shape's cell
 * range is remembered in _spans, which tells remove() exactly which lists to clear and lets
 * update() skip moves that change no cell. Shapes covering too many cells go to _wide instead.
 */
#include "engine/physics/shape_grid.h"

#include <algorithm>
#include <cmath>

namespace {

// Cell numbers stay well inside 32 bits whatever coordinates come in.
constexpr double CELL_LIMIT = 1 << 29;

// Floor, not truncation, sends -1 to cell -1 rather than 0. The clamp comes before the cast
// because converting an out-of-range double to an integer is undefined.
int64_t cell_of(double coordinate) {
    double c = std::floor(coordinate / ShapeGrid::CELL);
    return static_cast<int64_t>(std::clamp(c, -CELL_LIMIT, CELL_LIMIT));
}

// Fills the gap with the last entry, so removal does not keep the list's order.
void erase_one(std::vector<uint32_t>& list, uint32_t id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}

}  // namespace

ShapeGrid::Span ShapeGrid::span_of(const Rect2& bounds) {
    Span s{cell_of(bounds.position.x), cell_of(bounds.position.y), cell_of(bounds.end().x),
           cell_of(bounds.end().y)};
    // Both ends are inclusive, hence the + 1: 32 by 32 cells is exactly 1024 and still fits, 33 by
    // 32 is wide.
    s.wide = (s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1) > MAX_CELLS_PER_SHAPE;
    return s;
}

uint64_t ShapeGrid::key(int64_t x, int64_t y) {
    // Going through uint32_t keeps a negative y from sign-extending over the x half.
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

void ShapeGrid::add_cells(uint32_t id, const Span& span) {
    if (span.wide) {
        _wide.push_back(id);
        return;
    }
    for (int64_t y = span.y0; y <= span.y1; ++y)
        for (int64_t x = span.x0; x <= span.x1; ++x) _cells[key(x, y)].push_back(id);
}

void ShapeGrid::drop_cells(uint32_t id, const Span& span) {
    if (span.wide) {
        erase_one(_wide, id);
        return;
    }
    for (int64_t y = span.y0; y <= span.y1; ++y) {
        for (int64_t x = span.x0; x <= span.x1; ++x) {
            auto it = _cells.find(key(x, y));
            if (it == _cells.end()) continue;
            erase_one(it->second, id);
            // Emptied cells are erased so that travelling shapes don't leave a trail of them in
            // the map.
            if (it->second.empty()) _cells.erase(it);
        }
    }
}

void ShapeGrid::insert(uint32_t id, const Rect2& bounds) {
    // Clears any earlier listing first, so an id is never listed twice in one cell.
    remove(id);
    Span span = span_of(bounds);
    add_cells(id, span);
    _spans[id] = span;
}

void ShapeGrid::remove(uint32_t id) {
    auto it = _spans.find(id);
    if (it == _spans.end()) return;
    drop_cells(id, it->second);
    _spans.erase(it);
}

void ShapeGrid::update(uint32_t id, const Rect2& bounds) {
    auto it = _spans.find(id);
    if (it != _spans.end() && it->second == span_of(bounds)) return;
    insert(id, bounds);
}

void ShapeGrid::query(const Rect2& area, std::vector<uint32_t>& out) const {
    out.insert(out.end(), _wide.begin(), _wide.end());
    Span span = span_of(area);
    if (span.wide) {
        // A query larger than the grid's comfort zone: every listed shape.
        for (const auto& [id, s] : _spans)
            if (!s.wide) out.push_back(id);
        return;
    }
    for (int64_t y = span.y0; y <= span.y1; ++y) {
        for (int64_t x = span.x0; x <= span.x1; ++x) {
            auto it = _cells.find(key(x, y));
            if (it != _cells.end()) out.insert(out.end(), it->second.begin(), it->second.end());
        }
    }
}
