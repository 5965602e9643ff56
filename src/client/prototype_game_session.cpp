// Into a network session and back: the solo record is parked aside (the very
// object, not a copy) and restored, and the state the server sends replaces
// the record in use. Also the services the session and the build rules ask
// of the controller about the players around.
#include <fmt/printf.h>

#include "actors/player/prototype_player.h"
#include "client/hud_port.h"
#include "client/input/prototype_input.h"
#include "client/prototype_game.h"
#include "client/session_port.h"
#include "combat/talvane_enemy.h"
#include "engine/net/net_error.h"
#include "engine/core/utf8.h"
#include "housing/talvane_housing.h"
#include "housing/talvane_plot.h"
#include "professions/prototype_progress.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"
#include "world/talvane_interaction_marker.h"

void PrototypeGame::_leave_what_was_open() {
    chosen_target.clear();
    interaction_choices.clear();
    if (target_marker != nullptr) target_marker->set_visible(false);
    stop_building();
    if (hud == nullptr) return;
    if (hud->inventory_shown()) hud->hide_inventory();
    if (hud->chest_shown()) hud->hide_chest();
    hud->hide_shop();
    hud->hide_gift();
}

void PrototypeGame::_mark_world_replicas(bool replica) {
    if (world == nullptr) return;
    for (PrototypeResource* node : world->resources) node->network_replica = replica;
    for (TalvaneEnemy* enemy : world->enemies) {
        enemy->network_replica = replica;
        enemy->reset();
    }
}

void PrototypeGame::begin_network() {
    _leave_what_was_open();
    solo_progress = progress;
    _store_player_place(*solo_progress);
    // The session goes on even when this write fails; the next solo save tries again.
    if (save_enabled) solo_progress->save_to(_save_path);
    progress = std::make_shared<PrototypeProgress>();
    // The session sends the plots it knows; clear() also drops the own slot.
    if (world != nullptr && world->housing != nullptr) world->housing->clear();

    if (player != nullptr) {
        player->simulation_mode = "replica";
        player->replica_initialized = false;
        player->set_elevation(0, -1);
        player->set_velocity({});
        player->command_direction = {};
    }
    if (controls != nullptr) controls->touch_direction = {};
    // In case a modal view had stopped it: during a session the world never stops.
    if (world != nullptr) world->set_process_mode(ProcessMode::inherit);
    _mark_world_replicas(!network->is_server());
    combat_time = 0.0;
    was_complete = false;
    awaiting_first_state = true;
    if (hud != nullptr) {
        hud->update_progress(progress);
        hud->set_session(SESSION_CONNECTING, network->online());
    }
}

void PrototypeGame::end_network() {
    awaiting_first_state = false;
    _leave_what_was_open();
    progress = solo_progress ? solo_progress : std::make_shared<PrototypeProgress>();
    solo_progress.reset();
    if (world != nullptr && world->housing != nullptr) world->housing->clear();
    _show_own_plot();

    if (player != nullptr) {
        player->simulation_mode = "local";
        player->replica_initialized = false;
    }
    // Solo play owns its world again, resource nodes included: a node left a
    // replica would never be harvested.
    _mark_world_replicas(false);
    combat_time = 0.0;
    if (player != nullptr) {
        player->set_health(progress->health, true);
        const PrototypeWorld::Placement place =
            world->safe_elevation(progress->player_position, static_cast<int>(progress->player_level),
                                  static_cast<int>(progress->player_plot_slot));
        player->set_elevation(place.level, place.slot);
        player->set_position(place.position);
        player->set_velocity({});
        player->command_direction = {};
    }
    if (controls != nullptr) {
        controls->touch_direction = {};
        controls->touch_interact = false;
    }
    was_complete = first_steps_done(*progress);
    if (hud != nullptr) {
        hud->update_progress(progress);
        hud->set_session(SESSION_SOLO, false);
    }
    _set_modal(hud != nullptr && hud->modal_open());
}

bool PrototypeGame::apply_network_progress(const Value& data) {
    if (!progress->apply_data(data)) return false;
    // The plots themselves come from the session's plot states.
    if (world != nullptr && world->housing != nullptr) world->housing->own_slot = static_cast<int>(progress->plot.slot);
    if (player != nullptr) player->set_health(progress->health);
    // The account's totals arriving in the fresh record are not rises.
    if (hud != nullptr && awaiting_first_state) hud->forget_progress_shown();
    awaiting_first_state = false;
    if (hud != nullptr) hud->update_progress(progress);
    was_complete = first_steps_done(*progress);
    return true;
}

bool PrototypeGame::in_combat() const {
    if (network != nullptr && network->is_active()) return network->own_in_combat();
    return combat_time > 0.0;
}

std::vector<Vec2> PrototypeGame::build_positions(int level, int slot) const {
    std::vector<PrototypePlayer*> actors;
    if (network != nullptr && network->is_active()) {
        actors = network->actors();
    } else if (player != nullptr) {
        actors.push_back(player);
    }
    std::vector<Vec2> positions;
    for (const PrototypePlayer* actor : actors) {
        if (actor == nullptr || actor->floor_index != level) continue;
        // Outdoors every player counts, whatever slot is asked.
        if (level > 0 && actor->housing_slot != slot) continue;
        positions.push_back(actor->position());
    }
    return positions;
}

std::vector<std::vector<Vec2>> PrototypeGame::building_occupants(int slot) const {
    std::vector<std::vector<Vec2>> levels;
    for (int level = 0; level < TalvanePlot::FLOORS; ++level) levels.push_back(build_positions(level, slot));
    return levels;
}

void PrototypeGame::_join_network(const std::string& address, int64_t port, const std::string& profile) {
    if (hud != nullptr) {
        hud->set_lan_address(address);
        hud->set_lan_port(port);
        hud->set_lan_profile(profile);
    }
    _session_started(network->join_server(address, port, profile), JOIN_FAILED);
}

void PrototypeGame::_host_network(int64_t port, const std::string& profile) {
    if (utf8::trim(profile).empty()) {
        if (hud != nullptr) hud->show_network_error(PROFILE_MISSING);
        return;
    }
    if (hud != nullptr) {
        hud->set_lan_port(port);
        hud->set_lan_profile(profile);
    }
    _session_started(network->start_server(port, profile, "", false), HOST_FAILED);
}

bool PrototypeGame::_session_started(int error, const char* line) {
    if (error == NetError::OK) return true;
    if (hud != nullptr) hud->show_network_error(fmt::sprintf(line, NetError::error_text(error)));
    return false;
}

bool PrototypeGame::player_in_boat() const { return player != nullptr && player->boating(); }

TalvaneColorGrade* PrototypeGame::colour_grade() const { return world != nullptr ? world->color_grade : nullptr; }
