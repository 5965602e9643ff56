#include "world/island_markers.h"

namespace island_markers {

namespace {

struct Read {
    std::optional<Vec2> plot;
    std::optional<Vec2> dock;
    std::optional<Vec2> hub_dock;
};

Read& read() {
    static Read r;
    return r;
}

}  // namespace

// The map reader is not part of the build yet: until it is, the islands use
// the values every peer falls back to when a marker is missing.
Vec2 plot() {
    Read& r = read();
    if (!r.plot) r.plot = PLOT_FALLBACK;
    return *r.plot;
}

Vec2 dock() {
    Read& r = read();
    if (!r.dock) r.dock = DOCK_FALLBACK;
    return *r.dock;
}

Vec2 hub_dock() {
    Read& r = read();
    if (!r.hub_dock) r.hub_dock = HUB_DOCK_FALLBACK;
    return *r.hub_dock;
}

std::optional<IslandGrid> island_map_classes(int slot) {
    if (slot < 0 || slot > 15) return std::nullopt;
    return std::nullopt;
}

void forget() { read() = Read{}; }

}  // namespace island_markers
