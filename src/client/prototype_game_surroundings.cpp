// What the controller works out about the player's surroundings: the floor
// on view and the crafting station within reach of the bag.
#include "actors/player/prototype_player.h"
#include "client/hud_port.h"
#include "client/prototype_game.h"
#include "client/session_port.h"
#include "housing/talvane_build_controller.h"
#include "housing/talvane_housing.h"
#include "professions/prototype_progress.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"

// Works out which floor and housing slot are on view, finds the station within reach for the bag,
// and turns the player's cycled choice back into a list index. While building, the builder's level
// and the plot's slot replace the player's own, so the housing view, the HUD and the actors'
// visibility follow one level. The choice lives in chosen_target and choice_position:
// cycle_interaction sets both, and _chosen_index drops the id once it no longer applies.
void PrototypeGame::sync_elevation_view() {
    if (player == nullptr) return;
    // Build mode shows the floor it edits, as a preview.
    const bool building = building_active();
    const int level = building ? builder->level : player->floor_index;
    const int slot = building ? static_cast<int>(progress->plot.slot) : player->housing_slot;
    if (world != nullptr && world->housing != nullptr) {
        world->housing->set_view(level, slot);
        world->housing->set_observer(player->position(), player->floor_index, player->housing_slot);
    }
    if (hud != nullptr) hud->set_floor(level, building);
    std::vector<PrototypePlayer*> actors;
    if (network != nullptr && network->is_active()) {
        actors = network->actors();
    } else {
        actors.push_back(player);
    }
    for (PrototypePlayer* actor : actors) {
        if (actor == nullptr) continue;
        // Slots separate actors only above level 0: with level 1 of slot 3 on view, an actor on
        // floor 1 of slot 4 is hidden.
        actor->set_visible(actor->floor_index == level && (level == 0 || actor->housing_slot == slot));
    }
}

PrototypeResource* PrototypeGame::nearest_station() const {
    if (player == nullptr || world == nullptr || player->floor_index != 0) return nullptr;
    PrototypeResource* nearest = nullptr;
    // Starting at the range makes it exclusive, so a station exactly that far away is not found.
    double best = INTERACTION_RANGE;
    for (PrototypeResource* node : world->resources) {
        if (node->station_id().empty()) continue;
        const double distance = (node->position() - player->position()).length();
        // Strictly nearer: among equal distances the first in the world's list stays.
        if (distance < best) {
            best = distance;
            nearest = node;
        }
    }
    return nearest;
}

void PrototypeGame::_toggle_inventory() {
    stop_building();
    if (hud == nullptr) return;
    if (hud->inventory_shown()) {
        hud->hide_inventory();
        return;
    }
    const PrototypeResource* station = nearest_station();
    // An id of -1 with an empty name opens the bag without a station.
    hud->show_inventory(progress, station != nullptr ? station->net_id : -1,
                        station != nullptr ? station->station_id() : std::string());
}

size_t PrototypeGame::_chosen_index(Vec2 player_position) {
    if (player_position.distance_to(choice_position) > CHOICE_KEEP_DISTANCE) chosen_target.clear();
    if (chosen_target.empty()) return 0;
    for (size_t i = 0; i < interaction_choices.size(); ++i) {
        if (interaction_choices[i].id == chosen_target) return i;
    }
    // Forgetting a vanished target keeps it from being picked again when it comes back.
    chosen_target.clear();
    return 0;
}
