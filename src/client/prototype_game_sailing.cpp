// Sailing between the hub and the islands: where the boat may land, the
// course and its autopilot, boarding and landing, the discovery of wild
// islands within sight, and the two duties that follow the player's place
// (the music, the spent look of the own island's trees and rocks).
#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "actors/player/prototype_player.h"
#include "audio/talvane_audio.h"
#include "client/hud_port.h"
#include "client/input/prototype_input.h"
#include "client/local_action.h"
#include "client/prototype_game.h"
#include "client/session_port.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/y_sort.h"
#include "housing/talvane_furnishing.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_housing.h"
#include "housing/talvane_plot.h"
#include "professions/prototype_progress.h"
#include "world/prototype_world.h"
#include "world/talvane_crypt.h"
#include "world/talvane_day_cycle.h"
#include "world/talvane_island.h"
#include "world/talvane_ranch.h"
#include "world/talvane_sea.h"

namespace {

constexpr const char* MANUAL_HELM = "Pilotage manuel.";
constexpr const char* AUTOPILOT_ON = "Pilotage automatique : %s. Touchez le joystick pour reprendre la barre.";
constexpr const char* BOARDED = "En barque ! Conduisez-la jusqu'à un ponton pour accoster.";
constexpr const char* LANDING_SAVE_FAILED = "Sauvegarde impossible : voyage annulé.";
constexpr const char* ISLAND_SIGHTED = "Terre en vue ! Une île sauvage est maintenant sur votre carte.";
constexpr std::string_view LABEL_PREFIX = "Accoster : ";
// Course points this close to the boat are passed already.
constexpr double GUIDE_PASSED = 28.0;
// Manual input beyond this takes the helm back from the autopilot.
constexpr double MANUAL_TAKEOVER = 0.2;

}  // namespace

// The islands a boat may land on, as request_travel hands them to the landing check: the own one,
// in a session those whose plot has an owner label, and the wild ones.
std::vector<int> PrototypeGame::occupied_islands() const {
    std::vector<int> slots;
    // The own slot can turn up again among the session's plots, so a slot already listed is
    // skipped.
    auto add = [&slots](int slot) {
        if (std::find(slots.begin(), slots.end(), slot) == slots.end()) slots.push_back(slot);
    };
    if (progress->plot.slot >= 0) add(progress->plot.slot);
    if (network != nullptr && network->is_active() && world != nullptr && world->housing != nullptr) {
        for (const auto& [slot, plot] : world->housing->plots) {
            if (!plot.owner_label.empty()) add(slot);
        }
    }
    // Wild islands have no owner to wait for, so they are listed in solo play and in a session
    // alike.
    for (int slot = TalvaneIsland::COUNT; slot < TalvaneIsland::TOTAL; ++slot) add(slot);
    return slots;
}

namespace {

// The owner label of the housing view's plot at that slot, "" for none.
std::string owner_label_at(const PrototypeWorld* world, int slot) {
    if (world == nullptr || world->housing == nullptr) return {};
    const TalvanePlot* plot = world->housing->plot(slot);
    return plot != nullptr ? plot->owner_label : std::string();
}

}  // namespace

// From the hub the course leads to the own island, from anywhere else back to the hub. Without an
// own plot the target is NO_DOCK, which update_course and steer_autopilot both treat as no course.
void PrototypeGame::choose_default_course(int64_t here) {
    if (here == TalvaneIsland::HUB) {
        sail_target = progress->plot.slot >= 0 ? progress->plot.slot : TalvaneIsland::NO_DOCK;
    } else {
        sail_target = TalvaneIsland::HUB;
    }
}

// Chooses the point the boat should head for now, and leaves it on the player, where
// steer_autopilot reads it.
void PrototypeGame::update_course() {
    if (player == nullptr) return;
    if (!player->boating() || sail_target == TalvaneIsland::NO_DOCK) {
        player->guide_point.reset();
        return;
    }
    const Vec2 here = player->position();
    std::vector<Vec2> points = TalvaneSea::route(here, static_cast<int>(sail_target));
    const Vec2 arrival = TalvaneIsland::arrival(static_cast<int>(sail_target));
    points.push_back(arrival);
    // Starting from the arrival keeps a guide even when every point is within the passed distance.
    Vec2 guide = arrival;
    for (const Vec2 point : points) {
        // The first point farther than 28 wins. With points at distances 10, 25 and 90 from the
        // boat, the first two count as passed and the third becomes the guide.
        if (point.distance_to(here) > GUIDE_PASSED) {
            guide = point;
            break;
        }
    }
    player->guide_point = guide;
}

// Decides first whether the autopilot stays on, then writes the direction into the controls. Each
// way out leaves that direction at zero, so the boat does not go on drifting under an old heading.
void PrototypeGame::steer_autopilot() {
    if (player == nullptr || controls == nullptr) return;
    if (autopilot) {
        // Leaving the boat, losing the course or going down ends the autopilot without a message;
        // only a manual takeover is announced.
        if (!player->boating() || sail_target == TalvaneIsland::NO_DOCK || player->down()) {
            autopilot = false;
        } else if (controls->raw_movement().length() > MANUAL_TAKEOVER) {
            autopilot = false;
            if (hud != nullptr) hud->toast(MANUAL_HELM);
        } else if (TalvaneSea::dock_in_reach(player->position()) == sail_target) {
            // Switched off before the landing is asked for. If the landing is refused, later calls
            // do not ask again until a course is set anew.
            autopilot = false;
            controls->autopilot = {};
            request_travel(static_cast<int>(sail_target));
            return;
        }
    }
    const Vec2 here = player->position();
    // The distance test keeps a boat exactly on its guide point from normalizing a zero vector.
    if (autopilot && player->guide_point && player->guide_point->distance_to(here) > 0.0) {
        controls->autopilot = (*player->guide_point - here).normalized();
    } else {
        controls->autopilot = {};
    }
}

// Sets the target and turns the autopilot on, but does not board: outside the boat the next
// steer_autopilot turns it off again.
void PrototypeGame::set_course(int64_t destination) {
    sail_target = destination;
    autopilot = true;
    std::string label = TalvaneSea::dock_label(destination, progress->plot.slot, owner_label_at(world, destination));
    // rfind from position 0 tests only the start of the label. "Accoster : X" becomes "X", so the
    // toast names the place and not the action; a label without the prefix is shown whole.
    if (label.rfind(LABEL_PREFIX, 0) == 0) label.erase(0, LABEL_PREFIX.size());
    if (hud != nullptr) hud->toast(fmt::sprintf(AUTOPILOT_ON, label));
}

// Handles boarding and landing alike, EMBARK as the destination meaning boarding. The check, the
// session request, the change to the record and the effects on the player are put into one
// LocalAction and handed to run_action.
void PrototypeGame::request_travel(int64_t destination) {
    if (player == nullptr) return;
    const bool embark = destination == TalvaneSea::EMBARK;
    // Found once, at the time of the request, and captured by value, so the course, the saved dock
    // and the launch point all refer to the same dock.
    const int dock = TalvaneIsland::dock_near(player->position(), TalvaneSea::EMBARK_SLACK);
    LocalAction action;
    action.answer = [this](const std::string& text) {
        if (hud != nullptr) hud->toast(text);
    };
    // The position is read when the check runs, not when the action is built.
    action.first = [this, embark, destination] {
        const Vec2 here = player->position();
        return embark ? TalvaneSea::embark_error(here, player->floor_index, player->boating())
                      : TalvaneSea::land_error(here, player->boating(), static_cast<int>(destination),
                                               occupied_islands());
    };
    action.forward = [this, embark, dock, destination](SessionPort& session) {
        // The course is the client's own: the server only moves the player.
        if (embark) choose_default_course(dock);
        return session.request_travel(destination);
    };
    if (embark) {
        // Nothing is saved: in the boat the saved place is the boat's dock.
        action.rule = [](PrototypeProgress&) {
            ActionOutcome outcome;
            outcome.message = BOARDED;
            outcome.refresh = false;
            return outcome;
        };
        action.effects = [this, dock](const ActionOutcome&) {
            choose_default_course(dock);
            // The boat gets the dock's arrival as its place ashore, while the player itself is
            // moved to the launch point on the water.
            player->set_boating(true, TalvaneIsland::arrival(dock));
            player->set_position(TalvaneSea::launch_point(dock));
            player->set_velocity({});
            if (controls != nullptr) controls->touch_direction = {};
            TalvaneAudio::sfx("success");
        };
    } else {
        const Vec2 arrival = TalvaneIsland::arrival(static_cast<int>(destination));
        action.save_failed = LANDING_SAVE_FAILED;
        // The rule leaves the record it receives untouched and returns the landing place in the
        // outcome, at level 0 and with slot -1 for no house. The effects below put the player at
        // the same place.
        action.rule = [this, arrival, destination](PrototypeProgress&) {
            ActionOutcome outcome;
            outcome.changed = true;
            outcome.refresh = false;
            outcome.destination = ActionOutcome::Place{arrival, 0, -1};
            outcome.message = TalvaneIsland::arrival_message(static_cast<int>(destination), progress->plot.slot);
            return outcome;
        };
        action.effects = [this, arrival](const ActionOutcome&) {
            player->set_boating(false);
            player->set_elevation(0, -1);
            player->set_position(arrival);
            player->set_velocity({});
            if (controls != nullptr) controls->touch_direction = {};
            sync_elevation_view();
            TalvaneAudio::sfx("success");
        };
    }
    run_action(action);
}

bool PrototypeGame::island_known(int slot) const {
    if (!TalvaneIsland::is_wild(slot)) return true;
    const std::string key = discovery_key(slot);
    return std::find(progress->discovered.begin(), progress->discovered.end(), key) != progress->discovered.end();
}

// The key joins slot and seed, so an island whose seed changes counts as unknown again. For slot
// COUNT + 2 the index is 2; a seed of 7 there gives the slot number followed by ":7".
std::string PrototypeGame::discovery_key(int slot) {
    const auto& seeds = TalvaneIsland::wild_seeds();
    const int index = slot - TalvaneIsland::COUNT;
    // Only wild slots have a seed; any other slot keys on 0 and is never asked for.
    const int64_t seed = index >= 0 && index < static_cast<int>(seeds.size()) ? seeds[static_cast<size_t>(index)] : 0;
    return fmt::format("{}:{}", slot, seed);
}

// Returns false for a key already held, leaving the list and its order unchanged.
bool PrototypeGame::remember_discovery(PrototypeProgress& state, int slot) {
    const std::string key = discovery_key(slot);
    std::vector<std::string>& keys = state.discovered;
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) return false;
    keys.push_back(key);
    if (keys.size() > PrototypeProgress::MAX_DISCOVERED) {
        // New keys go to the end, so cutting from the front drops the oldest. One key over the
        // limit removes one; a list that was far too long is cut to the limit in one go.
        keys.erase(keys.begin(), keys.end() - static_cast<std::ptrdiff_t>(PrototypeProgress::MAX_DISCOVERED));
    }
    return true;
}

void PrototypeGame::discover_islands() {
    if (player == nullptr) return;
    const Vec2 here = player->position();
    for (int slot = TalvaneIsland::COUNT; slot < TalvaneIsland::TOTAL; ++slot) {
        if (island_known(slot)) continue;
        // Measured to the centre of the island's rectangle, not to its shore.
        if (TalvaneIsland::rect(slot).center().distance_to(here) > DISCOVER_RANGE) continue;
        // Remembered before anything is sent or written. The next call then finds the island
        // known, so the request, the toast and the sound are not repeated.
        remember_discovery(*progress, slot);
        if (network != nullptr && network->is_active()) {
            network->request_discover(slot);
        } else if (save_enabled) {
            // Silent on failure: the key stays in memory and goes with the next save.
            progress->player_position = player->saved_position();
            progress->save_to(save_path());
        }
        if (hud != nullptr) hud->toast(ISLAND_SIGHTED);
        TalvaneAudio::sfx("success");
    }
}

// The first match wins, so the order sets the priority: the character screen, an upper floor or
// the night come before any place, and the crypt is tested before the ordinary islands.
std::string PrototypeGame::music_for_place() const {
    if (player == nullptr) return "clairiere";
    const bool night = world != nullptr && world->day_cycle != nullptr && world->day_cycle->is_night();
    const bool screen = hud != nullptr && hud->character_screen_shown();
    if (screen || player->floor_index > 0 || night) return "veillee";
    const Vec2 here = player->position();
    const int slot = TalvaneIsland::slot_at(here);
    if (TalvaneCrypt::contains(here) || TalvaneIsland::is_wild(slot)) return "exploration";
    if (slot >= 0) return "ile";
    return "clairiere";
}

// Matches the furnishings in the scene with the own plot's record by rebuilding each one's key
// from its position. Only trees and ore rocks on the ground floor are looked at.
void PrototypeGame::refresh_island_resources() {
    const int own = progress->plot.slot;
    if (own < 0 || world == nullptr || world->actors == nullptr) return;
    const FurnitureLevel& ground = progress->plot.furniture[0];
    const Vec2 origin = TalvanePlot::origin(own);
    const int64_t now = tree()->clock().unix_seconds();
    for (Node* child : world->actors->children()) {
        auto* piece = dynamic_cast<TalvaneFurnishing*>(child);
        if (piece == nullptr || piece->floor_index != 0) continue;
        if (piece->kind != "tree" && piece->kind != "ore_rock") continue;
        const Vec2i size = TalvaneFurniture::size_of(piece->kind, piece->turns);
        // Cells are 16 units wide, so size times 8 is half the piece: this goes from its centre to
        // its top left corner. A 2 by 3 piece centred at (48, 56) from the plot's origin has its
        // corner at (32, 32), which is cell (2, 2).
        const Vec2 corner = piece->position() - Vec2{size.x * 8.0, size.y * 8.0} - origin;
        // Rounded, not truncated: a corner at 31.99 must still give cell 2, or the key would not
        // match.
        const Vec2i cell{static_cast<int>(std::lround(corner.x / 16.0)), static_cast<int>(std::lround(corner.y / 16.0))};
        const std::string key = TalvaneFurniture::key(piece->kind, cell);
        // A piece whose kind and cell are not in the own record, such as one on another plot,
        // keeps its look.
        if (!ground.contains(key)) continue;
        // Set in both directions, so a piece looks whole again once it no longer counts as
        // collected.
        piece->set_spent(TalvaneRanch::collected(*progress, std::string(TalvaneRanch::SOURCE_PREFIX) + key, now));
    }
}
