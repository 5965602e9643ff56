/*
 * Answers cell and name lookups on a crypt plan by scanning its lists.
 */
#include "crypt_layout.h"

#include <algorithm>

bool CryptLayout::is_floor(Vec2i cell) const {
    if (!Rect2i({0, 0}, SIZE).has_point(cell)) return false;
    auto holds = [cell](const Rect2i& frame) { return frame.has_point(cell); };
    return std::any_of(rooms.begin(), rooms.end(), holds) || std::any_of(halls.begin(), halls.end(), holds);
}

Vec2i CryptLayout::point(const std::string& name) const {
    for (const auto& [point_name, cell] : points) {
        if (point_name == name) return cell;
    }
    // This cell fails the bounds test of is_floor, so a missing name counts as off the floor.
    return {-1, -1};
}
