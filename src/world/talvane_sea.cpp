#include "world/talvane_sea.h"

#include "engine/core/det.h"
#include "world/talvane_hub_layout.h"
#include "world/talvane_maps.h"

namespace {

constexpr int LAUNCH_FIRST_RADIUS = 16;
constexpr int LAUNCH_LAST_RADIUS = 108;
constexpr int LAUNCH_RADIUS_STEP = 4;
constexpr int LAUNCH_DIRECTIONS = 24;
constexpr int APPROACH_FIRST = 12;
constexpr int APPROACH_LAST = 110;
constexpr int APPROACH_STEP = 2;

// The hub's own rectangle, from the world origin.
constexpr Rect2 HUB_BOUNDS{0, 0, TalvaneHubLayout::SIZE.x, TalvaneHubLayout::SIZE.y};

}  // namespace

bool TalvaneSea::water(Vec2 point) {
    if (!AREA.has_point(point)) return false;
    if (HUB_BOUNDS.has_point(point)) return TalvaneMaps::water_at(point);
    const int slot = TalvaneIsland::slot_at(point);
    if (slot >= 0) {
        const Rect2 square = TalvaneIsland::rect(slot);
        if (square.has_point(point)) {
            const Vec2 local = point - square.position;
            const auto x = static_cast<int>(det::floor_div(local.x, double{TalvaneIslandGen::TILE}));
            const auto y = static_cast<int>(det::floor_div(local.y, double{TalvaneIslandGen::TILE}));
            return TalvaneIslandGen::class_at(TalvaneIsland::grid(slot), x, y) == TalvaneIslandGen::SEA;
        }
    }
    // The margins around the island squares, the hub block around the hub
    // and the open sea.
    return true;
}

bool TalvaneSea::navigable(Vec2 point) {
    for (const Vec2 probe : HULL) {
        if (!water(point + probe)) return false;
    }
    return true;
}

Vec2 TalvaneSea::step(Vec2 from, Vec2 motion) {
    if (motion.x == 0.0 && motion.y == 0.0) return from;
    for (const Vec2 move : {motion, Vec2{motion.x, 0.0}, Vec2{0.0, motion.y}}) {
        if (navigable(from + move)) return from + move;
    }
    return from;
}

Vec2 TalvaneSea::launch_point(int dock) {
    const Vec2 centre = TalvaneIsland::arrival(dock);
    for (int radius = LAUNCH_FIRST_RADIUS; radius <= LAUNCH_LAST_RADIUS; radius += LAUNCH_RADIUS_STEP) {
        for (int i = 0; i < LAUNCH_DIRECTIONS; ++i) {
            const double angle = det::TAU * i / LAUNCH_DIRECTIONS;
            const Vec2 candidate{det::round_half_away(centre.x + radius * det::cos(angle)),
                                 det::round_half_away(centre.y + radius * det::sin(angle))};
            if (navigable(candidate)) return candidate;
        }
    }
    return Vec2::no_point();
}

Vec2 TalvaneSea::approach_point(int destination) {
    const Vec2 dock = TalvaneIsland::arrival(destination);
    for (int up = APPROACH_FIRST; up <= APPROACH_LAST; up += APPROACH_STEP) {
        const Vec2 candidate = dock - Vec2{0.0, static_cast<double>(up)};
        if (navigable(candidate)) return candidate;
    }
    return launch_point(destination);
}

int TalvaneSea::dock_in_reach(Vec2 point) {
    if (point.distance_to(TalvaneIsland::HUB_DOCK()) <= DOCK_REACH) return TalvaneIsland::HUB;
    for (int slot = 0; slot < TalvaneIsland::TOTAL; ++slot) {
        if (point.distance_to(TalvaneIsland::dock(slot)) <= DOCK_REACH) return slot;
    }
    return TalvaneIsland::NO_DOCK;
}
