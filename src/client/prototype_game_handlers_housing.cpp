// Actions on the own plot, its house and chests: chest transfers, building
// and furnishing, the stairs and doors, and the home bed.
#include "actors/player/prototype_player.h"
#include "client/hud_port.h"
#include "client/input/prototype_input.h"
#include "client/local_action.h"
#include "client/prototype_game.h"
#include "client/session_port.h"
#include "combat/talvane_combat.h"
#include "housing/talvane_blueprint.h"
#include "housing/talvane_building.h"
#include "housing/talvane_home.h"
#include "housing/talvane_housing.h"
#include "housing/talvane_interaction.h"
#include "housing/talvane_plot.h"
#include "housing/talvane_stairs.h"
#include "housing/talvane_storage.h"
#include "professions/prototype_progress.h"
#include "world/prototype_world.h"

namespace {

// The lambdas below have no declared return type, so all their return statements must give the
// same one. That is why these texts are wrapped in std::string there, while plot_error, which
// declares its type, returns them bare.
constexpr const char* STORAGE_SAVE_FAILED = "Sauvegarde impossible : transfert annulé.";
constexpr const char* NOT_YOUR_PLOT = "Cette parcelle ne vous appartient pas.";
constexpr const char* PLOT_TOO_FAR = "Approchez-vous de votre parcelle.";
constexpr const char* LAMP_WRONG_FLOOR = "Rejoignez l'objet au bon étage.";
constexpr const char* LAMP_TOO_FAR = "Approchez-vous de l'objet.";
constexpr const char* LAMP_BEHIND_WALL = "Un mur ou une porte fermée bloque l'interaction.";
constexpr const char* BUILD_DONE = "Modification validée.";
constexpr const char* BUILD_SAVE_FAILED = "Sauvegarde impossible : construction annulée.";
constexpr const char* BATCH_INVALID = "Sélection invalide.";
constexpr const char* UNKNOWN_HOUSE = "Logement inconnu.";
constexpr const char* CLIMB_SAVE_FAILED = "Sauvegarde impossible : changement d'étage annulé.";
constexpr const char* HOME_UNKNOWN = "Action de foyer inconnue.";
constexpr const char* HOME_SAVE_FAILED = "Sauvegarde impossible : action de foyer annulée.";
constexpr const char* HOME_BOUND = "Foyer enregistré. Menu → Retour au foyer.";
constexpr const char* HOME_WELCOME = "Bienvenue chez vous !";

// The index in the list becomes the floor number: three inner lists give the keys 0, 1 and 2. A
// floor with nobody on it keeps its key with an empty list, and an empty input gives an empty map.
FloorPositions by_floor(const std::vector<std::vector<Vec2>>& levels) {
    FloorPositions floors;
    for (size_t level = 0; level < levels.size(); ++level)
        floors[static_cast<int64_t>(level)] = levels[level];
    return floors;
}

}  // namespace

// --- the rules solo play and the server share -----------------------------------

std::vector<Vec2> PrototypeGame::floor_positions(int64_t level, int slot) const {
    // A level from a request is narrowed only once known; the rule refuses the others.
    if (level < 0 || level >= TalvanePlot::FLOORS) return {};
    return build_positions(static_cast<int>(level), slot);
}

// Works on the record it is handed and on no game state, so the caller decides which record
// changes. Success is an empty error text; the message is then the storage's own confirmation,
// otherwise the error itself.
RuleResult PrototypeGame::chest_transfer(PrototypeProgress& record, int64_t level, Vec2i cell,
                                         const std::string& operation, const std::string& item, int64_t amount,
                                         int64_t revision) {
    std::string error;
    // A single transfer that succeeds is reported with the amount asked for. Depositing everything
    // replaces this with the count that apply_all returns, since the requested amount plays no
    // part in that operation.
    int64_t moved = amount;
    if (operation == TalvaneStorage::DEPOSIT_ALL) {
        const StoreAllResult result = TalvaneStorage::apply_all(record, level, cell, revision);
        error = result.error;
        moved = result.moved;
    } else {
        error = TalvaneStorage::apply(record, level, cell, operation, item, amount, revision);
    }
    RuleResult result;
    // Judged by the error alone, not by the count moved: a deposit of everything that returns no
    // error counts as a change even if moved is 0.
    result.changed = error.empty();
    result.message = error.empty() ? TalvaneStorage::done_message(operation, item, moved) : error;
    return result;
}

// Returns an empty text on success, otherwise the reason for the refusal. The method is const: it
// reads who stands where from the game and leaves the writing to the rule, on the given record.
// The positions on floor 1 go along whatever the level asked for, so a request on level 0 carries
// the lists of both floors.
std::string PrototypeGame::apply_build(PrototypeProgress& record, const std::string& operation, int64_t slot,
                                       Vec2i cell, const std::string& piece, int64_t turns, int64_t revision,
                                       int64_t level) const {
    const int plot_slot = static_cast<int>(slot);
    return TalvaneBuilding::apply(record, operation, cell, piece, turns, revision, floor_positions(level, plot_slot),
                                  level, build_positions(1, plot_slot), by_floor(building_occupants(plot_slot)));
}

// Same inputs as apply_build, but for a list of entries that may succeed in part. One applied
// entry is enough to count as a change: with 3 of 5 applied, changed is true and the message is
// built from the whole batch result.
RuleResult PrototypeGame::apply_build_batch(PrototypeProgress& record, const std::string& operation, int64_t slot,
                                            const std::vector<BatchEntry>& entries, const std::string& piece,
                                            int64_t revision, int64_t level) const {
    const int plot_slot = static_cast<int>(slot);
    const BatchResult batch = TalvaneBuilding::apply_batch(
        record, operation, entries, piece, revision, floor_positions(level, plot_slot), level,
        build_positions(1, plot_slot), by_floor(building_occupants(plot_slot)));
    RuleResult result;
    result.changed = batch.applied > 0;
    // The blueprint message is looked up by piece, the two others by operation, so the arguments
    // differ on purpose between the branches.
    if (operation == "blueprint") {
        result.message = TalvaneBlueprint::message(piece, batch);
    } else if (operation == "room" || operation == "enclose") {
        result.message = TalvaneBuilding::walls_message(batch, operation);
    } else {
        result.message = TalvaneBuilding::batch_message(batch, operation);
    }
    return result;
}

// --- chests -----------------------------------------------------------------

void PrototypeGame::request_storage(const std::string& operation, const std::string& item, int64_t amount) {
    // The answer callback below uses hud without testing it again, so this guard must stay ahead
    // of it. With no chest shown there is no place to act on, and the request ends without a
    // message.
    if (hud == nullptr || !hud->chest_shown()) return;
    // Copied now and captured by value, so the forwarded request, the checks and the rule all name
    // the same chest even if the panel shows another one by the time they run.
    const HudPort::ChestPlace chest = hud->chest_place();
    LocalAction action;
    action.answer = [this](const std::string& text) { hud->finish_request(HudPort::Panel::storage, text); };
    // The session is sent the storage revision this client holds when the callback runs. The local
    // rule below takes the revision from the record it is about to change instead, so it cannot
    // pass an outdated number.
    action.forward = [this, chest, operation, item, amount](SessionPort& session) {
        return session.request_storage(chest.slot, chest.level, chest.cell, operation, item, amount,
                                       progress->storage_revision);
    };
    // The same access test that _check_open_chest repeats while the panel is open. It is needed
    // here too, because the player may have moved since the last pass of the loop.
    action.checks = [this, chest] {
        return TalvaneStorage::access_error(*progress, chest.slot, chest.level, chest.cell,
                                            player->position(), player->floor_index, player->housing_slot);
    };
    action.rule = [chest, operation, item, amount](PrototypeProgress& record) {
        const RuleResult result =
            chest_transfer(record, chest.level, chest.cell, operation, item, amount, record.storage_revision);
        ActionOutcome outcome;
        outcome.changed = result.changed;
        outcome.message = result.message;
        return outcome;
    };
    action.save_failed = STORAGE_SAVE_FAILED;
    action.carries_on = true;
    action.writes_place = true;
    run_action(action);
}

// --- building -----------------------------------------------------------------

namespace {

// Checks 2 and 3 of every build request: the own plot, within reach.
std::string plot_error(const PrototypeProgress& record, const PrototypePlayer& player, int64_t slot) {
    // Ownership comes before distance, so somebody else's plot is refused as such even when the
    // player stands beside it. An empty result means that both tests passed.
    if (slot != record.plot.slot) return NOT_YOUR_PLOT;
    if (!TalvaneBuilding::in_range(player.position(), slot, player.floor_index, player.housing_slot)) {
        return PLOT_TOO_FAR;
    }
    return {};
}

}  // namespace

// The caller's revision is used as given on both paths, sent to the session or handed to
// apply_build, so it must be the one the player's view was based on. The result comes back through
// build_result rather than through a panel of the HUD.
void PrototypeGame::request_build(const std::string& operation, int64_t slot, Vec2i cell,
                                  const std::string& piece, int64_t turns, int64_t revision, int64_t level) {
    LocalAction action;
    action.answer = [this](const std::string& text) { build_result(text); };
    // The arguments are captured by copy, so the request does not depend on the caller's strings
    // staying alive.
    action.forward = [=](SessionPort& session) {
        return session.request_build(operation, slot, cell, piece, turns, revision, level);
    };
    action.unsent = BUILD_CONNECTING;
    action.checks = [this, operation, slot, cell, level] {
        std::string error = plot_error(*progress, *player, slot);
        // This one return serves two cases: a plot error ends the checks for any operation, and an
        // empty text ends them for everything but a lamp. What follows applies to toggle_light
        // alone.
        if (!error.empty() || operation != "toggle_light") return error;
        // Equal floor numbers are not enough upstairs, since floor 1 exists in more than one
        // house. A player on floor 1 with housing_slot 2 is refused a lamp on floor 1 of slot 3.
        // On level 0 the house is not compared.
        if (level != player->floor_index || (level > 0 && player->housing_slot != slot)) {
            return std::string(LAMP_WRONG_FLOOR);
        }
        // Cells are 16 units wide and the added 8 reaches the middle: cell (3, 2) lies at (56, 40)
        // from the origin of its floor. The level equals the player's floor by now, so narrowing
        // it to int loses nothing.
        const Vec2 lamp = TalvanePlot::level_origin(static_cast<int>(slot), static_cast<int>(level)) +
                          Vec2{cell.x * 16.0 + 8.0, cell.y * 16.0 + 8.0};
        if (player->position().distance_to(lamp) > INTERACTION_RANGE) return std::string(LAMP_TOO_FAR);
        // Distance alone would let a lamp be switched from the next room, so the straight line to
        // it is tested as well, on the lamp's own floor.
        if (!TalvaneInteraction::line_open(progress->plot, player->position(), lamp, level)) {
            return std::string(LAMP_BEHIND_WALL);
        }
        return std::string();
    };
    action.rule = [this, operation, slot, cell, piece, turns, revision, level](PrototypeProgress& record) {
        const std::string error = apply_build(record, operation, slot, cell, piece, turns, revision, level);
        ActionOutcome outcome;
        // The text from apply_build is verdict and message in one: empty means the record was
        // changed, and the player then gets the fixed confirmation.
        outcome.changed = error.empty();
        outcome.message = error.empty() ? std::string(BUILD_DONE) : error;
        return outcome;
    };
    action.save_failed = BUILD_SAVE_FAILED;
    action.carries_on = true;
    action.writes_place = true;
    // Whatever the outcome, the view is drawn from the record as it now is.
    action.effects = [this](const ActionOutcome&) {
        if (world != nullptr && world->housing != nullptr) world->housing->configure(progress->plot);
    };
    run_action(action);
}

void PrototypeGame::request_build_batch(const std::string& operation, int64_t slot, const Value& entries,
                                        const std::string& piece, int64_t revision, int64_t level) {
    // Filled by the checks and read by the rule, both by reference. The checks must therefore run
    // before the rule, and neither callback may be called after this function returns, when the
    // list no longer exists.
    std::vector<BatchEntry> cleaned;
    LocalAction action;
    action.answer = [this](const std::string& text) { build_result(text); };
    // The session gets the entries as received, copied into the callback. Turning them into
    // BatchEntry values happens on the local path only.
    action.forward = [=](SessionPort& session) {
        return session.request_build_batch(operation, slot, entries, piece, revision, level);
    };
    action.unsent = BUILD_CONNECTING;
    action.checks = [this, slot, &entries, &cleaned] {
        std::string error = plot_error(*progress, *player, slot);
        if (!error.empty()) return error;
        // Done after the plot test, so a refused plot costs no parsing. If nothing usable is left,
        // the request is refused here instead of reaching the rule as an empty batch.
        cleaned = TalvaneBuilding::batch_entries(entries);
        return cleaned.empty() ? std::string(BATCH_INVALID) : std::string();
    };
    action.rule = [this, operation, slot, &cleaned, piece, revision, level](PrototypeProgress& record) {
        const RuleResult result = apply_build_batch(record, operation, slot, cleaned, piece, revision, level);
        ActionOutcome outcome;
        outcome.changed = result.changed;
        outcome.message = result.message;
        return outcome;
    };
    action.save_failed = BUILD_SAVE_FAILED;
    action.carries_on = true;
    action.writes_place = true;
    action.effects = [this](const ActionOutcome&) {
        if (world != nullptr && world->housing != nullptr) world->housing->configure(progress->plot);
    };
    run_action(action);
}

// --- stairs and doors ------------------------------------------------------------

void PrototypeGame::request_climb(int64_t slot, Vec2i cell, int64_t expected_level, int64_t source_level,
                                  int64_t destination) {
    // Where the player stood before the climb. The rule fills it and undo reads it, so undo has
    // meaning only once the rule has run; the defaults are not a recorded place.
    struct Stand {
        Vec2 position;
        int level = 0;
        int slot = -1;
    } before;
    // The checks write the plan and the rule carries it out, both through a reference to this
    // local. The callbacks must be finished before the function returns.
    ClimbPlan plan;
    LocalAction action;
    action.answer = [this](const std::string& text) {
        if (hud != nullptr) hud->toast(text);
    };
    action.forward = [=](SessionPort& session) {
        return session.request_climb(slot, cell, expected_level, source_level, destination);
    };
    // The request id is not examined: a climb that cannot be sent says nothing.
    action.unsent.clear();
    action.checks = [this, slot, cell, expected_level, source_level, destination, &plan] {
        // The plot is looked up by the requested slot and, unlike in building, not compared with
        // the player's own. A plot that was found also proves that world and housing exist, which
        // the call to climb relies on when it dereferences them.
        const TalvanePlot* plot = world != nullptr && world->housing != nullptr
                                      ? world->housing->plot(static_cast<int>(slot))
                                      : nullptr;
        if (plot == nullptr) return std::string(UNKNOWN_HOUSE);
        plan = TalvaneStairs::climb(*plot, *world->housing, player->position(), player->floor_index,
                                    player->housing_slot, cell, expected_level, source_level, destination);
        return plan.error;
    };
    // The player moves first, so the record takes the new place; a failed
    // save moves it back.
    action.rule = [this, &plan, &before](PrototypeProgress&) {
        // Must come before the two setters, which overwrite the values kept here.
        before = {player->position(), player->floor_index, player->housing_slot};
        player->set_elevation(static_cast<int>(plan.level), static_cast<int>(plan.slot));
        player->set_position(plan.position);
        ActionOutcome outcome;
        // Set although the record is not touched here: the player's place is what changed, and it
        // still has to be saved.
        outcome.changed = true;
        outcome.refresh = false;
        outcome.message = TalvanePlot::level_name(static_cast<int>(plan.level));
        return outcome;
    };
    action.save_failed = CLIMB_SAVE_FAILED;
    action.writes_place = true;
    // Floor, house and position go back together; restoring the position alone would leave the
    // player at the old spot with the new floor number.
    action.undo = [this, &before] {
        player->set_elevation(before.level, before.slot);
        player->set_position(before.position);
    };
    // The loop makes the same call at the start of its pass. Making it here too brings the view to
    // the new floor at once.
    action.effects = [this](const ActionOutcome&) { sync_elevation_view(); };
    run_action(action);
}

// --- the home bed ------------------------------------------------------------------

void PrototypeGame::request_home(const std::string& operation, int64_t slot, int64_t level, Vec2i cell,
                                 int64_t revision) {
    // Used for a return only: the checks fill it, then the rule and the effects read it. A bind
    // leaves it at its defaults, and no branch for a bind looks at it.
    ClimbPlan plan;
    LocalAction action;
    action.answer = [this](const std::string& text) {
        if (hud != nullptr) hud->toast(text);
    };
    action.forward = [=](SessionPort& session) {
        return session.request_home(operation, slot, level, cell, revision);
    };
    // A negative id leaves the menu open, as does a bind. In solo play the menu is closed by the
    // effects instead.
    action.forwarded = [this, operation](int64_t request_id) {
        if (request_id >= 0 && operation == "return" && hud != nullptr) hud->hide_menu();
    };
    action.checks = [this, operation, slot, level, cell, revision, &plan] {
        // A bind is judged by the bed named in the request and by where the player stands. A
        // return ignores slot, level, cell and revision, and works from the stored home.
        if (operation == "bind") {
            return TalvaneHome::bind_error(*progress, slot, level, cell, revision, player->position(),
                                           player->floor_index, player->housing_slot);
        }
        if (operation != "return") return std::string(HOME_UNKNOWN);
        // Tested before any plan is made: as long as combat_time is above 0 the player counts as
        // fighting, and home_error decides what that means for the return.
        std::string error = TalvaneCombat::home_error(combat_time > 0.0);
        if (!error.empty()) return error;
        // Keeps the next line from dereferencing a missing world or housing; the player gets the
        // same text as for an unknown operation.
        if (world == nullptr || world->housing == nullptr) return std::string(HOME_UNKNOWN);
        plan = TalvaneHome::return_plan(*progress, *world->housing);
        return plan.error;
    };
    action.rule = [this, operation, level, cell, &plan](PrototypeProgress& record) {
        ActionOutcome outcome;
        outcome.changed = true;
        if (operation == "bind") {
            // The one write to the record in this action. The slot is not part of what is stored,
            // only the level and the cell.
            record.home = TalvaneHome::record(level, cell);
            outcome.message = HOME_BOUND;
        } else {
            // The player is not moved yet; the outcome merely names the place to be saved. The
            // move waits for the effects, so unlike the climb this action needs no undo.
            outcome.destination = ActionOutcome::Place{plan.position, static_cast<int>(plan.level),
                                                       static_cast<int>(plan.slot)};
            outcome.message = HOME_WELCOME;
        }
        return outcome;
    };
    action.save_failed = HOME_SAVE_FAILED;
    // A bind stores where the player stands; a return where it will stand.
    action.writes_place = operation == "bind";
    action.effects = [this, operation, &plan](const ActionOutcome&) {
        if (operation != "return") return;
        player->set_elevation(static_cast<int>(plan.level), static_cast<int>(plan.slot));
        player->set_position(plan.position);
        // Speed and touch direction date from the place just left. Without clearing them the
        // player could go on walking on arrival.
        player->set_velocity({});
        if (controls != nullptr) controls->touch_direction = {};
        if (hud != nullptr) hud->hide_menu();
        sync_elevation_view();
    };
    run_action(action);
}
