/*
 * Measures the children into column widths and row heights, then either sums these for the minimum
 * size or stretches them to the current size and places each child in its cell. Both paths start
 * from the same measure, so the reported minimum and the layout agree. Cells fill row by row in
 * the order layout_children gives.
 */
#include "engine/ui/grid_container.h"

#include <algorithm>
#include <numeric>

GridContainer::Tracks GridContainer::measure(const std::vector<Control*>& kids) const {
    Tracks t;
    // Fewer children than columns make fewer tracks, so unused columns add no separation. The
    // floor of 1 keeps the divisions by `cols` valid with no children.
    const size_t cols = std::min<size_t>(static_cast<size_t>(_columns), std::max<size_t>(kids.size(), 1));
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    const size_t rows = (kids.size() + cols - 1) / cols;
    t.widths.assign(cols, 0.0);
    t.heights.assign(rows, 0.0);
    t.expand_cols.assign(cols, false);
    t.expand_rows.assign(rows, false);
    for (size_t i = 0; i < kids.size(); ++i) {
        const Vec2 m = kids[i]->combined_minimum_size();
        const size_t col = i % cols, row = i / cols;
        t.widths[col] = std::max(t.widths[col], m.x);
        t.heights[row] = std::max(t.heights[row], m.y);
        if (kids[i]->h_size_flags() & SIZE_EXPAND) t.expand_cols[col] = true;
        if (kids[i]->v_size_flags() & SIZE_EXPAND) t.expand_rows[row] = true;
    }
    return t;
}

Vec2 GridContainer::_get_minimum_size() const {
    const std::vector<Control*> kids = layout_children();
    // With no rows, the unsigned `size() - 1` below would wrap round to a huge count of
    // separations.
    if (kids.empty()) return {};
    const Tracks t = measure(kids);
    const double w = std::accumulate(t.widths.begin(), t.widths.end(), 0.0) +
                     h_separation() * static_cast<double>(t.widths.size() - 1);
    const double h = std::accumulate(t.heights.begin(), t.heights.end(), 0.0) +
                     v_separation() * static_cast<double>(t.heights.size() - 1);
    return {w, h};
}

namespace {

// Hands the room left over to the expanding tracks, equally.
void spread(std::vector<double>& tracks, const std::vector<bool>& expand, double room, double sep) {
    double used = std::accumulate(tracks.begin(), tracks.end(), 0.0) + sep * static_cast<double>(tracks.size() - 1);
    const auto count = std::count(expand.begin(), expand.end(), true);
    // Tracks never shrink: in too little room they keep their minimums and run past the edge.
    if (count == 0 || room <= used) return;
    // Tracks of 20 and 30 with a separation of 4 use 54; in a room of 100, a single expanding
    // track gains all 46.
    const double each = (room - used) / static_cast<double>(count);
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (expand[i]) tracks[i] += each;
    }
}

}  // namespace

void GridContainer::sort_children() {
    const std::vector<Control*> kids = layout_children();
    if (kids.empty()) return;
    Tracks t = measure(kids);
    spread(t.widths, t.expand_cols, size().x, h_separation());
    spread(t.heights, t.expand_rows, size().y, v_separation());
    const size_t cols = t.widths.size();
    double y = 0.0;
    for (size_t row = 0; row < t.heights.size(); ++row) {
        double x = 0.0;
        for (size_t col = 0; col < cols; ++col) {
            const size_t i = row * cols + col;
            // The last row may be only partly filled.
            if (i >= kids.size()) break;
            fit_child_in_rect(*kids[i], {x, y, t.widths[col], t.heights[row]});
            x += t.widths[col] + h_separation();
        }
        y += t.heights[row] + v_separation();
    }
}
