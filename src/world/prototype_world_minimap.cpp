// What the map view reads of the world.
#include "combat/talvane_enemy.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"
#include "world/talvane_npc.h"

// Resources that are currently unavailable are listed too, with a flag, so the map view can tell
// them apart. A node counts as a station when its station id is not empty.
std::vector<MinimapWorld::Resource> PrototypeWorld::map_resources() const {
    std::vector<Resource> out;
    out.reserve(resources.size());
    for (const PrototypeResource* r : resources) {
        if (r == nullptr) continue;
        out.push_back({r->position(), !r->station_id().empty(), r->available(),
                       r->kind == PrototypeResource::Kind::CHEST});
    }
    return out;
}

// Draws on the full enemy list, so the crypt lord and the breach guards are included whenever they
// are alive.
std::vector<Vec2> PrototypeWorld::living_enemies() const {
    std::vector<Vec2> out;
    for (const TalvaneEnemy* enemy : enemies) {
        if (enemy != nullptr && enemy->alive()) out.push_back(enemy->position());
    }
    return out;
}

std::vector<Vec2> PrototypeWorld::villagers() const {
    std::vector<Vec2> out;
    out.reserve(npcs.size());
    for (const TalvaneNpc* npc : npcs) {
        if (npc != nullptr) out.push_back(npc->position());
    }
    return out;
}

// Empty both before the crypt is built and while its boss is dead.
std::optional<Vec2> PrototypeWorld::crypt_guardian() const {
    if (crypt_boss == nullptr || !crypt_boss->alive()) return std::nullopt;
    return crypt_boss->position();
}
