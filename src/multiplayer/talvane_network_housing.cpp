// Housing requests on the server: one building operation or a batch (lamps
// and doors also on another player's plot, everything else on one's own),
// the house doors and stairs, and the home bed. A building operation runs on
// the plot owner's record, online or not, and the changed plot goes whole to
// every client.
#include <climits>
#include <algorithm>
#include <array>
#include <optional>

#include "actors/player/prototype_player.h"
#include "client/prototype_game.h"
#include "combat/talvane_combat.h"
#include "housing/talvane_building.h"
#include "housing/talvane_home.h"
#include "housing/talvane_housing.h"
#include "housing/talvane_interaction.h"
#include "housing/talvane_plot.h"
#include "housing/talvane_stairs.h"
#include "multiplayer/talvane_network_serve.h"
#include "professions/prototype_progress.h"
#include "world/prototype_world.h"

namespace {

// Slack added to INTERACTION_RANGE when the distance to a door or lamp is checked in
// _accept_build. The range check on the plot as a whole does not use it.
constexpr double DISTANCE_TOLERANCE = TalvaneNetwork::REACH_TOLERANCE;

constexpr const char* UNKNOWN_PLOT = "Parcelle inconnue.";
constexpr const char* NOT_YOURS = "Cette parcelle ne vous appartient pas.";
constexpr const char* SWITCH_WRONG_FLOOR = "Rejoignez l'objet au bon étage.";
constexpr const char* PLOT_TOO_FAR = "Approchez-vous de la parcelle.";
constexpr const char* DOOR_TOO_FAR = "Approchez-vous de la porte.";
constexpr const char* LAMP_TOO_FAR = "Approchez-vous de la lampe.";
constexpr const char* BLOCKED = "Un mur ou une porte fermée bloque l'interaction.";
constexpr const char* BUILD_DONE = "Modification validée.";
// This text and the three other save-failure texts say the change was undone, so each is returned
// only after apply_data has put the earlier progress back.
constexpr const char* BUILD_SAVE_FAILED = "Sauvegarde serveur impossible : modification annulée.";
constexpr const char* BATCH_INVALID = "Sélection invalide.";
constexpr const char* BATCH_UNKNOWN = "Opération groupée inconnue.";
constexpr const char* BATCH_SAVE_FAILED = "Sauvegarde serveur impossible : modifications annulées.";
constexpr const char* UNKNOWN_HOUSE = "Logement inconnu.";
constexpr const char* CLIMB_SAVE_FAILED = "Sauvegarde serveur impossible : changement d'étage annulé.";
constexpr const char* HOME_UNKNOWN = "Action de foyer inconnue.";
constexpr const char* HOME_SAVE_FAILED = "Sauvegarde serveur impossible : action de foyer annulée.";
constexpr const char* HOME_BOUND = "Foyer enregistré. Menu → Retour au foyer.";
constexpr const char* HOME_WELCOME = "Bienvenue chez vous !";

// The only operations a batch accepts. Neither toggle is listed, which is why _accept_build_batch
// can demand ownership with no exception for switches.
constexpr std::array<std::string_view, 6> BATCH_OPERATIONS{"place", "remove", "room", "enclose", "blueprint",
                                                           "terrain"};

// Levels run from 0 to FLOORS - 1. Passing this check also makes the later narrowing of level to
// int harmless.
bool valid_level(int64_t level) { return level >= 0 && level < TalvanePlot::FLOORS; }

// The two operations that skip the ownership check. In exchange they must pass the floor, reach
// and line-of-sight checks that other operations do not face.
bool is_switch(const std::string& operation) { return operation == "toggle" || operation == "toggle_light"; }

// The door's edge; none for turns that name no side.
std::string door_edge(Vec2i cell, int64_t turns) {
    // A side is 0 to 3. Anything else, such as 4 or -1, gives an empty key, which callers must
    // test before asking edge_center for a point.
    return turns >= 0 && turns <= 3 ? TalvanePlot::edge_key(cell, static_cast<int>(turns)) : std::string();
}

// The middle of the lamp's cell, with cells 16 units wide: cell (3, 2) lies at 3 * 16 + 8 = 56 and
// 2 * 16 + 8 = 40 from the level's origin. The level is narrowed to int, so callers make sure
// beforehand that it fits.
Vec2 lamp_point(int slot, int64_t level, Vec2i cell) {
    return TalvanePlot::level_origin(slot, static_cast<int>(level)) + Vec2{cell.x * 16.0 + 8.0, cell.y * 16.0 + 8.0};
}

// An actor's whole place. Position, level and slot are taken and put back together, because a
// position alone does not say which floor or plot it belongs to.
struct Stand {
    Vec2 position;
    int level = 0;
    int slot = -1;
};

Stand stand_of(const PrototypePlayer& actor) { return {actor.position(), actor.floor_index, actor.housing_slot}; }

// Used both for the move and for undoing it, so the two cannot drift apart in what they set.
void put(PrototypePlayer& actor, const Stand& place) {
    actor.set_elevation(place.level, place.slot);
    actor.set_position(place.position);
}

}  // namespace

// Tells whether nothing stands between the actor and the lamp or door being switched. Every
// operation other than "toggle_light" is handled as a door, so call it for switches only. A bad
// level, a bad side or an edge without a centre gives false, which the caller reports as blocked.
bool TalvaneNetwork::_build_interaction_clear(const PrototypePlayer& actor, const TalvanePlot& plot,
                                              const std::string& operation, Vec2i cell, int64_t turns,
                                              int64_t level) {
    if (!valid_level(level)) return false;
    const int slot = static_cast<int>(plot.slot);
    if (operation == "toggle_light") {
        return TalvaneInteraction::line_open(plot, actor.position(), lamp_point(slot, level, cell), level);
    }
    const std::string edge = door_edge(cell, turns);
    const std::optional<Vec2> door = edge.empty() ? std::nullopt : TalvanePlot::edge_center(slot, edge);
    // The door's own edge is what is being switched, so it never blocks.
    return door && TalvaneInteraction::line_open(plot, actor.position(), *door, level, edge);
}

// --- building --------------------------------------------------------------------------

void TalvaneNetwork::_accept_build(int id, int64_t request_id, const std::string& operation, int64_t slot,
                                   Vec2i cell, const std::string& piece, int64_t turns, int64_t revision,
                                   int64_t level) {
    // The lambda's returned text is the answer to the request. It captures the parameters by
    // reference, so it must run before this method returns.
    serve_request(id, request_id, [&](AccountRecord& record) -> std::string {
        // The range is tested before the cast because narrowing would wrap: slot 4294967297 would
        // become 1 and find somebody else's plot.
        const auto held = slot >= INT_MIN && slot <= INT_MAX ? plot_records.find(static_cast<int>(slot))
                                                             : plot_records.end();
        if (held == plot_records.end() || game == nullptr) return UNKNOWN_PLOT;
        const int plot_slot = held->first;
        const bool toggle = is_switch(operation);
        if (!toggle && held->second.key != record.key) return NOT_YOURS;
        PrototypePlayer* actor = actor_of(id);
        if (actor == nullptr) return PLOT_TOO_FAR;
        // The actor must be on the floor of the thing switched. Above the ground floor it must
        // also be in this very plot: at level 1, a housing_slot of another plot is refused, while
        // at level 0 the slot is not compared. Since level now equals floor_index, it also fits
        // the int that lamp_point casts it to.
        if (toggle && (actor->floor_index != level || (level > 0 && actor->housing_slot != plot_slot))) {
            return SWITCH_WRONG_FLOOR;
        }
        if (!TalvaneBuilding::in_range(actor->position(), plot_slot, actor->floor_index, actor->housing_slot)) {
            return PLOT_TOO_FAR;
        }
        // Being in range of the plot is not enough for a switch: the door's centre or the lamp's
        // cell must itself lie within this distance.
        const double reach = PrototypeGame::INTERACTION_RANGE + DISTANCE_TOLERANCE;
        if (operation == "toggle") {
            const std::string edge = door_edge(cell, turns);
            const std::optional<Vec2> door = edge.empty() ? std::nullopt : TalvanePlot::edge_center(plot_slot, edge);
            if (!door || actor->position().distance_to(*door) > reach) return DOOR_TOO_FAR;
        }
        if (operation == "toggle_light" && actor->position().distance_to(lamp_point(plot_slot, level, cell)) > reach) {
            return LAMP_TOO_FAR;
        }
        // From here two people may be involved: owner is the progress that changes, while record
        // belongs to the requester, who pays the cooldown.
        PrototypeProgress& owner = *held->second.progress;
        if (toggle && !_build_interaction_clear(*actor, owner.plot, operation, cell, turns, level)) return BLOCKED;
        // Checked after the place and ownership tests, so those refusals cost no gesture. A
        // refusal by apply_build does, because last_action is set before it runs.
        if (!_gesture_ready(record, ACTION_COOLDOWN)) return GESTURE_WAIT;
        record.last_action = elapsed;

        // The snapshot must come before apply_build, as it is what a failed save restores.
        const Value before = owner.to_data();
        std::string answer = game->apply_build(owner, operation, plot_slot, cell, piece, turns, revision, level);
        // Here an empty answer means success. A refusal leaves at once, with no restore, save or
        // publication, so it relies on apply_build having changed nothing.
        if (!answer.empty()) return answer;
        // The owner's file, online or not; an online owner's place goes in with it.
        int owner_id = 0;
        // Looks for the owner among the connected accounts by key. If owner_id stays 0 the owner
        // is offline, and the progress is written straight to the plot record's path.
        for (const auto& [other, account_record] : accounts) {
            if (account_record.key == held->second.key) owner_id = other;
        }
        const int saved = owner_id != 0 ? _save_account(owner_id) : owner.save_to(held->second.path);
        if (saved != 0) {
            owner.apply_data(before);
            answer = BUILD_SAVE_FAILED;
        }
        // Published either way: the clients draw the plot as the server now holds it.
        if (PrototypeWorld* w = world(); w != nullptr && w->housing != nullptr) w->housing->configure(owner.plot);
        _publish_plot(plot_slot);
        return answer.empty() ? std::string(BUILD_DONE) : answer;
    });
}

void TalvaneNetwork::_accept_build_batch(int id, int64_t request_id, const std::string& operation, int64_t slot,
                                         const Value& entries, const std::string& piece, int64_t revision,
                                         int64_t level) {
    serve_request(id, request_id, [&](AccountRecord& record) -> std::string {
        // Works on the entries batch_entries returns, never on the raw value from the client. If
        // none are left, the request ends before any plot is looked up.
        const std::vector<BatchEntry> cleaned = TalvaneBuilding::batch_entries(entries);
        if (cleaned.empty()) return BATCH_INVALID;
        if (std::find(BATCH_OPERATIONS.begin(), BATCH_OPERATIONS.end(), operation) == BATCH_OPERATIONS.end() ||
            !valid_level(level)) {
            return BATCH_UNKNOWN;
        }
        const auto held = slot >= INT_MIN && slot <= INT_MAX ? plot_records.find(static_cast<int>(slot))
                                                             : plot_records.end();
        if (held == plot_records.end() || game == nullptr) return UNKNOWN_PLOT;
        if (held->second.key != record.key) return NOT_YOURS;
        const int plot_slot = held->first;
        const PrototypePlayer* actor = actor_of(id);
        if (actor == nullptr ||
            !TalvaneBuilding::in_range(actor->position(), plot_slot, actor->floor_index, actor->housing_slot)) {
            return PLOT_TOO_FAR;
        }
        if (!_gesture_ready(record, ACTION_COOLDOWN)) return GESTURE_WAIT;
        record.last_action = elapsed;

        PrototypeProgress& owner = *held->second.progress;
        const Value before = owner.to_data();
        // Unlike apply_build, the message is filled on success too, so the changed flag decides:
        // without a change there is nothing to save or publish, and the message alone goes back.
        const RuleResult result = game->apply_build_batch(owner, operation, plot_slot, cleaned, piece, revision, level);
        if (!result.changed) return result.message;
        std::string answer = result.message;
        // The owner is the requester, whose account file is the plot's.
        if (_save_account(id) != 0) {
            owner.apply_data(before);
            answer = BATCH_SAVE_FAILED;
        }
        if (PrototypeWorld* w = world(); w != nullptr && w->housing != nullptr) w->housing->configure(owner.plot);
        _publish_plot(plot_slot);
        return answer;
    });
}

// --- stairs and house doors --------------------------------------------------------------

void TalvaneNetwork::_accept_climb(int id, int64_t request_id, int64_t slot, Vec2i cell, int64_t expected_level,
                                   int64_t source_level, int64_t destination) {
    serve_request(id, request_id, [&](AccountRecord& record) -> std::string {
        // Any known plot will do: ownership is not compared, so visitors can use the stairs as
        // well.
        const auto held = slot >= INT_MIN && slot <= INT_MAX ? plot_records.find(static_cast<int>(slot))
                                                             : plot_records.end();
        PrototypeWorld* w = world();
        PrototypePlayer* actor = actor_of(id);
        if (held == plot_records.end() || w == nullptr || w->housing == nullptr || actor == nullptr) {
            return UNKNOWN_HOUSE;
        }
        // The gesture is spent before the stair rule runs, so a climb refused for a blocked
        // landing still starts the cooldown.
        if (!_gesture_ready(record, ACTION_COOLDOWN)) return GESTURE_WAIT;
        record.last_action = elapsed;
        // The stair rule solo play runs, its blocked landing included.
        const ClimbPlan plan =
            TalvaneStairs::climb(held->second.progress->plot, *w->housing, actor->position(), actor->floor_index,
                                 actor->housing_slot, cell, expected_level, source_level, destination);
        if (!plan.error.empty()) return plan.error;
        // Two things need undoing if the save fails, the stored progress and the live actor, so
        // both are captured before the move.
        const Value before = record.progress->to_data();
        const Stand was = stand_of(*actor);
        put(*actor, {plan.position, static_cast<int>(plan.level), static_cast<int>(plan.slot)});
        // Drops the movement command given before the climb, so that it does not carry the actor
        // on from the landing. A failed save does not bring it back.
        actor->command_direction = {};
        // The save comes after the move so that it can record the new place; a nonzero result
        // means failure.
        if (_save_account(id) != 0) {
            put(*actor, was);
            record.progress->apply_data(before);
            return CLIMB_SAVE_FAILED;
        }
        return TalvanePlot::level_name(static_cast<int>(plan.level));
    });
}

// --- the home bed -------------------------------------------------------------------------

void TalvaneNetwork::_accept_home(int id, int64_t request_id, const std::string& operation, int64_t slot,
                                  int64_t level, Vec2i cell, int64_t revision) {
    serve_request(id, request_id, [&](AccountRecord& record) -> std::string {
        // Only tested here. last_action is written once the bind or return has been accepted, so a
        // refused home request starts no new cooldown.
        if (!_gesture_ready(record, ACTION_COOLDOWN)) return GESTURE_WAIT;
        PrototypePlayer* actor = actor_of(id);
        const PrototypeWorld* w = world();
        if (actor == nullptr) return HOME_UNKNOWN;
        // Filled by "return" only. For "bind" it keeps its defaults and must not be used to move
        // the actor.
        ClimbPlan plan;
        if (operation == "bind") {
            std::string error = TalvaneHome::bind_error(*record.progress, slot, level, cell, revision,
                                                        actor->position(), actor->floor_index, actor->housing_slot);
            if (!error.empty()) return error;
        } else if (operation == "return") {
            // The flag is true while combat is still running: with combat_until at 120, it holds
            // at 119.5 and ends at 120 exactly.
            std::string error = TalvaneCombat::home_error(elapsed < record.combat_until);
            if (!error.empty()) return error;
            // The housing is needed only to plan the return, so binding a bed works without it.
            if (w == nullptr || w->housing == nullptr) return HOME_UNKNOWN;
            plan = TalvaneHome::return_plan(*record.progress, *w->housing);
            if (!plan.error.empty()) return plan.error;
        } else {
            return HOME_UNKNOWN;
        }
        record.last_action = elapsed;
        const Value before = record.progress->to_data();
        const Stand was = stand_of(*actor);
        if (operation == "bind") {
            record.progress->home = TalvaneHome::record(level, cell);
        } else {
            put(*actor, {plan.position, static_cast<int>(plan.level), static_cast<int>(plan.slot)});
            actor->command_direction = {};
            actor->command_running = false;
        }
        if (_save_account(id) != 0) {
            // One undo serves both operations. After a failed bind the actor has not been moved,
            // so this sets the place it already had, and apply_data restores the previous home.
            put(*actor, was);
            record.progress->apply_data(before);
            return HOME_SAVE_FAILED;
        }
        return operation == "bind" ? HOME_BOUND : HOME_WELCOME;
    });
}
