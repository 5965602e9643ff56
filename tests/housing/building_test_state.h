#pragma once

#include <string>

#include "housing/talvane_plot.h"
#include "plot_test_plots.h"
#include "professions/prototype_progress.h"

// The owner of the slot-1 plot of plot_test: a cabin at (2, 2) (its door
// cell (3, 4)), nothing placed, and a bag with enough for most pieces.
namespace building_test {

using plot_test::SLOT;

inline PrototypeProgress owner() {
    PrototypeProgress state;
    state.plot = plot_test::housed();
    state.plot.revision = 7;
    state.items = {{"planks", 300}, {"wood", 100}, {"iron_ingot", 60}};
    return state;
}

// The middle of a cell of a level of the plot: a player standing there
// covers that cell and no other.
inline Vec2 standing_in(int level, Vec2i cell) {
    return TalvanePlot::level_origin(SLOT, level) + cell.to_vec2() * 16.0 + Vec2{8.0, 8.0};
}

inline void put_chest(PrototypeProgress& state, int level, Vec2i cell, ItemCounts contents = {}) {
    plot_test::put(state.plot, level, "chest", cell);
    state.containers.set(TalvanePlot::chest_key(level, cell), std::move(contents));
}

}  // namespace building_test
