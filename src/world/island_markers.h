#pragma once

#include <optional>

#include "engine/core/vec2.h"
#include "world/talvane_island_gen.h"

// What the island slots read from the map scenes: the model island's plot
// and dock markers, the hub's port, and the optional drawn island of a slot.
// Each is read once per run and kept until forget().
namespace island_markers {

inline constexpr Vec2 PLOT_FALLBACK{96.0, 80.0};
inline constexpr Vec2 DOCK_FALLBACK{224.0, 40.0};
inline constexpr Vec2 HUB_DOCK_FALLBACK{1286.0, 532.0};

Vec2 plot();
Vec2 dock();
Vec2 hub_dock();
// The "Classes" layer of the slot's packaged island map, cell by cell: sea
// for a cell without a tile or with a class other than 0, 2 or 3. Nothing
// for a slot outside 0 to 15, or without a map or without that layer.
std::optional<IslandGrid> island_map_classes(int slot);

void forget();

}  // namespace island_markers
