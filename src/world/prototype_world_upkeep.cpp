// The world's state after the build: the breach clock and guards, the night
// lights, the crypt, the enemies' step, and where a player may be put.
#include <algorithm>
#include <cmath>

#include "engine/scene/point_light_2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite_2d.h"
#include "housing/talvane_housing.h"
#include "housing/talvane_plot.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"
#include "world/talvane_arena_view.h"
#include "world/talvane_breach.h"
#include "world/talvane_breach_marker.h"
#include "world/talvane_crypt.h"
#include "world/talvane_crypt_lever.h"
#include "world/talvane_crypt_view.h"
#include "world/talvane_day_cycle.h"
#include "world/talvane_hub.h"
#include "world/talvane_island.h"
#include "world/talvane_island_gen.h"
#include "world/talvane_maps.h"

void PrototypeWorld::_process(double delta) {
    breach_clock += delta;
    // The clock restarts at zero instead of keeping the remainder. With frames of 0.1 s the update
    // comes at 0.3 s and then every 0.3 s, and one long frame causes a single update, not several.
    if (breach_clock >= BREACH_INTERVAL && breach_view) {
        breach_clock = 0.0;
        update_breach(tree()->clock().unix_time());
    }
    const double energy = TalvaneDayCycle::night_light_energy();
    for (PointLight2D* light : night_lights) {
        light->set_energy(energy);
        light->set_visible(TalvaneDayCycle::night_light_shown());
    }
}

void PrototypeWorld::update_breach(double unix) {
    const int64_t current = TalvaneBreach::cycle(unix);
    // A new cycle replaces the whole state, so nothing recorded for the last breach carries over.
    if (breach.cycle != current) breach = {current, false};
    const std::string phase = TalvaneBreach::phase(unix);
    const bool awake = TalvaneBreach::active(breach, unix);
    // Wakes the guards once per cycle. This method runs several times a second, and without the
    // remembered cycle each run would reset the guards in the middle of a fight.
    if (awake && breach_shown_cycle != current) {
        breach_shown_cycle = current;
        const auto points = TalvaneBreach::guard_points(current);
        for (size_t i = 0; i < breach_guards.size(); ++i) {
            TalvaneEnemy* guard = breach_guards[i];
            if (!guard) continue;
            guard->spawn = points[i];
            guard->set_dormant(false);
            guard->reset();
        }
    }
    if (!awake) {
        for (TalvaneEnemy* guard : breach_guards)
            if (guard && !guard->dormant()) guard->set_dormant(true);
        // While the phase is still open the cycle stays remembered, so a breach that stops being
        // active early does not go through the wake step again.
        if (phase != "open") breach_shown_cycle = NO_CYCLE;
    }
    if (breach_view) {
        breach_view->set_position(TalvaneBreach::spot(current));
        // The marker also shows in a phase that is neither calm nor open, with its open flag off,
        // until the breach is sealed.
        breach_view->set_visible(phase != "calm" && !breach.sealed);
        breach_view->open = phase == "open";
        breach_view->queue_redraw();
    }
    if (arena_view) {
        arena_view->active = awake;
        arena_view->queue_redraw();
    }
}

int PrototypeWorld::breach_guards_alive() const {
    return static_cast<int>(std::count_if(breach_guards.begin(), breach_guards.end(),
                                          [](const TalvaneEnemy* guard) { return guard && guard->alive(); }));
}

// Checks the state in its data form before storing it, so the member and the view change together
// or not at all.
void PrototypeWorld::apply_crypt(const CryptState& state, bool claimed) {
    if (!TalvaneCrypt::valid_state(state.to_data())) return;
    crypt = state;
    if (crypt_view) crypt_view->apply(crypt, tree()->clock().unix_time(), claimed);
}

void PrototypeWorld::reset_crypt() {
    crypt = TalvaneCrypt::fresh();
    if (crypt_boss) crypt_boss->reset();
    apply_crypt(crypt, false);
}

// Steps the enemies in list order, so the hits come back grouped by enemy, in order of network
// number.
std::vector<TalvaneEnemy::Hit> PrototypeWorld::step_enemies(
    double delta, const std::vector<TalvaneEnemy::Target>& targets) {
    std::vector<TalvaneEnemy::Hit> hits;
    for (TalvaneEnemy* enemy : enemies) {
        for (TalvaneEnemy::Hit& hit : enemy->step(delta, targets)) hits.push_back(std::move(hit));
    }
    return hits;
}

// --- safe places ---------------------------------------------------------------

bool PrototypeWorld::blocked(Vec2 point, int level, int slot) const {
    return housing->blocked(point, level, slot);
}

bool PrototypeWorld::on_island_ground(int slot, Vec2 point) {
    const Vec2 local = point - TalvaneIsland::rect(slot).position;
    // floor, not a plain cast: a point half a unit left of the island gives column -1, where a
    // cast would give 0 and count it as part of the first column.
    const int x = static_cast<int>(std::floor(local.x / TalvaneIslandGen::TILE));
    const int y = static_cast<int>(std::floor(local.y / TalvaneIslandGen::TILE));
    const uint8_t tile = TalvaneIslandGen::class_at(TalvaneIsland::grid(slot), x, y);
    return tile == TalvaneIslandGen::GRASS || tile == TalvaneIslandGen::BRIDGE;
}

// The first region that contains the point decides. Crypt and islands are tested before the hub,
// because each has its own fallback (the crypt arrival, the island's dock) and the hub's bounds
// would otherwise judge their points.
Vec2 PrototypeWorld::safe_spawn(Vec2 point) const {
    const Vec2 arrival = TalvaneHub::RESPAWN();
    if (TalvaneCrypt::contains(point)) {
        return TalvaneCrypt::walkable(point) ? point : TalvaneCrypt::center(TalvaneCrypt::ARRIVAL());
    }
    if (const int slot = TalvaneIsland::slot_at(point); slot >= 0) {
        // Only dry land of the island as it stands now (a wild island's shape
        // follows its seed): the sea, a cliff or a piece of furniture send the
        // player to the dock instead of leaving them stuck there.
        return on_island_ground(slot, point) && !blocked(point, 0, -1) ? point : TalvaneIsland::dock(slot);
    }
    // The edge of 8 equals how far the hub walls reach inwards (24 - 16), so an accepted point is
    // not inside a wall.
    if (!BOUNDS.grow(-SPAWN_EDGE).has_point(point) || TalvaneHub::is_water(point) || blocked(point, 0, -1)) {
        return arrival;
    }
    for (const Rect2& solid : TalvaneMaps::hub_solids()) {
        // A solid from x = 100 to 120 refuses points from about 96 to 124, which leaves some room
        // beside it.
        if (solid.grow(SPAWN_SOLID_MARGIN).has_point(point)) return arrival;
    }
    for (const PrototypeResource* node : resources) {
        // Checks depleted nodes as well as available ones. A distance of exactly 19 is accepted.
        if (node->position().distance_to(point) < SPAWN_NODE_CLEARANCE) return arrival;
    }
    return point;
}

// Keeps an upper floor only if the level exists and the spot is free there. Level 0 goes through
// safe_spawn and loses its slot. A blocked spot upstairs, a negative level or one at or above
// FLOORS leads to the hub's respawn point, without trying the same point on the ground.
PrototypeWorld::Placement PrototypeWorld::safe_elevation(Vec2 point, int level, int slot) const {
    if (level > 0 && level < TalvanePlot::FLOORS && !blocked(point, level, slot)) return {point, level, slot};
    return {level == 0 ? safe_spawn(point) : TalvaneHub::RESPAWN(), 0, -1};
}
