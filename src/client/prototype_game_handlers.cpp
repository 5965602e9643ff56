// The one road of a player's action (run_action), and the actions of the
// village: deliveries, the rune pedestals, the help board, the farm and the
// own garden.
#include <algorithm>

#include <fmt/printf.h>

#include "actors/player/prototype_player.h"
#include "audio/talvane_audio.h"
#include "client/hud_port.h"
#include "client/local_action.h"
#include "client/prototype_game.h"
#include "client/session_port.h"
#include "commerce/talvane_board.h"
#include "commerce/talvane_commission.h"
#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "housing/talvane_garden.h"
#include "housing/talvane_housing.h"
#include "housing/talvane_plot.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_runes.h"
#include "world/prototype_world.h"
#include "world/talvane_farm.h"
#include "world/talvane_npc.h"
#include "world/talvane_rune_pedestal.h"

namespace {

// Answers of the rune and garden actions when the player is out of reach, the plot is not theirs
// or the save fails.
constexpr const char* RUNE_TOO_FAR = "Approchez-vous de la rune.";
constexpr const char* GARDEN_PRIVATE = "Potager privé.";
constexpr const char* GARDEN_TOO_FAR = "Approchez-vous de la case du potager.";
constexpr const char* GARDEN_SAVE_FAILED = "Sauvegarde impossible : potager inchangé.";
constexpr const char* FARM_SAVE_FAILED = TalvaneFarm::SAVE_FAILED;

}  // namespace

// Runs the steps of an action in a fixed order: first, then either the server's road (forward,
// forwarded) or the local one (checks, rule, save, effects). It finishes before returning and
// keeps no reference to the action, so callers may capture their own locals by reference.
void PrototypeGame::run_action(const LocalAction& action) {
    // Empty texts are dropped here, so a step can return an empty string for "nothing to say"
    // without raising a blank toast.
    auto answer = [&action](const std::string& text) {
        if (!text.empty() && action.answer) action.answer(text);
    };
    // Runs online and offline alike, so it holds what must happen on both roads. A non-empty text
    // stops the action before anything is sent or changed.
    if (action.first) {
        const std::string refusal = action.first();
        if (!refusal.empty()) return answer(refusal);
    }
    // With an active session the local rule, save and effects are all skipped; the record is not
    // touched here. An action without a forward step takes the local road even online.
    if (action.forward && network != nullptr && network->is_active()) {
        const int64_t request_id = action.forward(*network);
        // A negative id means the request did not leave. The forwarded step is still called with
        // that id, so it must cope with a failed send.
        if (request_id < 0) answer(action.unsent);
        if (action.forwarded) action.forwarded(request_id);
        return;
    }
    // Tested only on the local road. Conditions that must also hold back an online request belong
    // in the first step.
    if (action.checks) {
        const std::string refusal = action.checks();
        if (!refusal.empty()) return answer(refusal);
    }
    if (!action.rule) return;

    // A save-failure text is what marks an action as saved and reversible. Without one, the rule's
    // change stays in memory and this function writes nothing to disk.
    const bool undoable = !action.save_failed.empty();
    // The copy must be taken before the rule runs, as the rule edits the record in place.
    const Value previous = undoable ? progress->to_data() : Value();
    ActionOutcome outcome = action.rule(*progress);
    // Leaves without restoring the copy, so a rule that reports a refusal must not have changed
    // the record.
    if (outcome.refused) return answer(outcome.message);

    if (undoable && outcome.changed && save_enabled) {
        // The place goes into the record before the save, so the file holds the change and the new
        // position together. Since the copy is older than both, a failed save takes both back.
        if (outcome.destination) {
            progress->player_position = outcome.destination->position;
            progress->player_level = outcome.destination->level;
            progress->player_plot_slot = outcome.destination->slot;
        } else if (action.writes_place) {
            _store_player_place(*progress);
        }
        // Zero means success. On any other code the record is put back from the copy, so memory
        // does not run ahead of the file.
        if (const int error = progress->save_to(_save_path); error != 0) {
            logging::warning(fmt::sprintf(SAVE_FAILED_WARNING, files::error_text(error)));
            std::string refusal;
            // The record's own stored form; a refusal would leave the change in place.
            if (!progress->apply_data(previous, &refusal)) {
                logging::warning("Annulation impossible : " + refusal);
            }
            // The copy covers only the record; whatever else the rule altered has to be put back
            // by the action's own undo step.
            if (action.undo) action.undo();
            // The outcome's own choice, if it made one, wins over the action's default. When
            // carrying on, effects still run after the rollback, but the message becomes the
            // save-failure text.
            if (!outcome.carries_on.value_or(action.carries_on)) return answer(action.save_failed);
            outcome.message = action.save_failed;
        }
    }
    // Comes after the save, so by default sounds and world changes are not shown for a change that
    // was just rolled back.
    if (action.effects) action.effects(outcome);
    if (outcome.refresh && hud != nullptr) hud->update_progress(progress);
    answer(outcome.message);
}

namespace {

// The player's floor and place, as every reach check reads them.
bool outdoors_within(const PrototypePlayer* player, Vec2 point, double limit) {
    // The null test comes first, so callers may pass a missing player and get false. A distance
    // exactly equal to the limit is within reach, and any floor other than 0 fails.
    return player != nullptr && player->floor_index == 0 && player->position().distance_to(point) <= limit;
}

// Copies the change flag and the message but does not set refused. A rule that declines this way
// still reaches the effects step, which is why those steps test the changed flag themselves.
ActionOutcome from_rule(const RuleResult& result) {
    ActionOutcome outcome;
    outcome.changed = result.changed;
    outcome.message = result.message;
    return outcome;
}

}  // namespace

// --- deliveries -------------------------------------------------------------

TalvaneNpc* PrototypeGame::commission_npc(const std::string& giver) const {
    if (world == nullptr) return nullptr;
    for (TalvaneNpc* npc : world->npcs) {
        // The first villager of that kind is taken; null comes back if the world is missing or has
        // none.
        if (npc->kind == giver) return npc;
    }
    return nullptr;
}

void PrototypeGame::request_deliver(const std::string& giver) {
    TalvaneNpc* npc = commission_npc(giver);
    LocalAction action;
    action.answer = [this](const std::string& text) {
        if (hud != nullptr) hud->toast(text);
    };
    // A missing villager gets the same answer as one too far away. As this step runs before all
    // others, the effects below can use npc without testing it again.
    action.first = [this, npc] {
        const bool near =
            npc != nullptr && outdoors_within(player, npc->position(), TalvaneCommission::RANGE);
        return near ? std::string() : std::string(TalvaneCommission::TOO_FAR);
    };
    action.forward = [giver](SessionPort& session) { return session.request_deliver(giver); };
    action.rule = [giver](PrototypeProgress& record) {
        return from_rule(TalvaneCommission::deliver(record, giver, TalvaneGarden::now()));
    };
    action.save_failed = TalvaneCommission::SAVE_FAILED;
    // A delivery that changed nothing still shows its message, but brings no sound, no thanks and
    // no new markers.
    action.effects = [this, npc](const ActionOutcome& outcome) {
        if (!outcome.changed) return;
        TalvaneAudio::sfx("success");
        npc->say(TalvaneCommission::THANKS);
        // Its next talk opens with its next request line.
        npc->asked = false;
        _refresh_commissions();
    };
    run_action(action);
}

void PrototypeGame::_refresh_commissions() {
    if (world != nullptr && progress != nullptr) {
        const bool open = TalvaneCommission::unlocked(*progress);
        const int64_t now = TalvaneGarden::now();
        for (TalvaneNpc* npc : world->npcs) {
            // A villager is marked only while commissions are unlocked, its kind gives them and
            // the current one is not done. The others are passed false, which clears an earlier
            // mark.
            npc->set_commission(open && TalvaneCommission::is_giver(npc->kind) &&
                                !TalvaneCommission::done(*progress, npc->kind, now));
        }
    }
    if (hud != nullptr && progress != nullptr) hud->update_objective(progress);
}

// --- the rune pedestals -------------------------------------------------------

void PrototypeGame::_show_runes(const std::string& status) {
    if (world == nullptr) return;
    const bool solved = status == TalvaneRunes::SOLVED;
    for (size_t index = 0; index < world->rune_pedestals.size(); ++index) {
        TalvaneRunePedestal* pedestal = world->rune_pedestals[index];
        // A pedestal is lit when its index stands anywhere in rune_sequence; the order of the
        // presses does not show. Every pedestal is set on each call, so runes dropped from the
        // sequence go dark.
        const bool lit = std::find(rune_sequence.begin(), rune_sequence.end(), static_cast<int64_t>(index)) !=
                         rune_sequence.end();
        pedestal->set_lit(lit);
        if (solved) pedestal->flash();
    }
}

void PrototypeGame::request_rune(int64_t index) {
    // Filled by the first step and read by the later ones, which capture it by reference. That
    // works because run_action is done with them before this function returns.
    std::string status;
    LocalAction action;
    action.answer = [this](const std::string& text) {
        if (hud != nullptr) hud->toast(text);
    };
    // The press runs on both paths, so the pedestals answer at once online
    // too; the server keeps its own sequence.
    action.first = [this, index, &status] {
        const std::vector<Vec2> pedestals = TalvaneRunes::PEDESTALS();
        const bool known = index >= 0 && index < static_cast<int64_t>(pedestals.size());
        // The index is checked before it is used to read the pedestal list, so a negative or too
        // large one gives the same refusal as being too far.
        if (!known || !outdoors_within(player, pedestals[static_cast<size_t>(index)], TalvaneRunes::RANGE)) {
            return std::string(RUNE_TOO_FAR);
        }
        const int64_t now = TalvaneGarden::now();
        const int64_t period = TalvaneRunes::period(now);
        // Runes pressed in an earlier period do not count towards the present one: the sequence is
        // emptied before the new press is added.
        if (period != rune_period) {
            rune_period = period;
            rune_sequence.clear();
        }
        const RunePress press = TalvaneRunes::press(rune_sequence, index, now);
        rune_sequence = press.sequence;
        status = press.status;
        _show_runes(status);
        TalvaneAudio::sfx(status == TalvaneRunes::WRONG    ? "error"
                          : status == TalvaneRunes::SOLVED ? "success"
                                                           : "select");
        return std::string();
    };
    action.forward = [index](SessionPort& session) { return session.request_rune(index); };
    // Online the rule below never runs, so the solved sequence is cleared here instead. It is
    // cleared even if the send failed.
    action.forwarded = [this, &status](int64_t) {
        if (status == TalvaneRunes::SOLVED) rune_sequence.clear();
    };
    // Offline, only a solved sequence goes on to the rule. For any other press the feedback text
    // is returned as a refusal, which shows it and ends the action before the claim.
    action.checks = [this, index, &status] {
        if (status == TalvaneRunes::SOLVED) return std::string();
        return TalvaneRunes::feedback(index, status, static_cast<int64_t>(rune_sequence.size()));
    };
    action.rule = [this](PrototypeProgress& record) {
        // Cleared before the claim, so the next attempt starts from nothing whatever the claim
        // answers.
        rune_sequence.clear();
        return from_rule(TalvaneRunes::claim(record, TalvaneGarden::now()));
    };
    action.save_failed = TalvaneRunes::SAVE_FAILED;
    run_action(action);
}

// --- the help board -------------------------------------------------------------

void PrototypeGame::request_board() {
    LocalAction action;
    action.answer = [this](const std::string& text) {
        if (hud != nullptr) hud->toast(text);
    };
    // Reach is tested on both roads, so a press from too far away sends nothing to the server.
    action.first = [this] {
        return outdoors_within(player, TalvaneBoard::POINT(), TalvaneBoard::RANGE) ? std::string()
                                                                                   : TalvaneBoard::TOO_FAR;
    };
    action.forward = [](SessionPort& session) { return session.request_board(); };
    action.rule = [this](PrototypeProgress& record) {
        // Rebuilt from the record at each call: the record holds the solo board.
        BoardState board = current_board();
        return from_rule(TalvaneBoard::act(record, board, Clock::current().unix_time(), false));
    };
    action.save_failed = TalvaneBoard::SAVE_FAILED;
    action.effects = [](const ActionOutcome& outcome) {
        if (outcome.changed) TalvaneAudio::sfx("success");
    };
    run_action(action);
}

// --- the farm -------------------------------------------------------------------

void PrototypeGame::request_farm(const std::string& source) {
    LocalAction action;
    action.answer = [this](const std::string& text) {
        if (hud != nullptr) hud->toast(text);
    };
    action.first = [this, source] {
        // Both the point and the reach depend on the source, and the point also on the progress,
        // so they are worked out when the action runs.
        const Vec2 point = TalvaneFarm::point(source, progress.get());
        return outdoors_within(player, point, TalvaneFarm::reach(source)) ? std::string()
                                                                          : TalvaneFarm::TOO_FAR;
    };
    action.forward = [source](SessionPort& session) { return session.request_farm(source); };
    action.rule = [source](PrototypeProgress& record) {
        return from_rule(TalvaneFarm::collect(record, source, TalvaneGarden::now()));
    };
    action.save_failed = FARM_SAVE_FAILED;
    // The sound and the halt of the player belong to a successful collection only; a source with
    // nothing to give just shows its message.
    action.effects = [this](const ActionOutcome& outcome) {
        if (!outcome.changed) return;
        TalvaneAudio::sfx("success");
        if (player != nullptr) player->set_velocity({});
    };
    run_action(action);
}

// --- the own garden -------------------------------------------------------------

void PrototypeGame::request_garden(int64_t slot, Vec2i cell, const std::string& crop) {
    // Worked out once, so the reach check and the watering animation refer to the same spot.
    const Vec2 center = TalvanePlot::garden_cell_center(static_cast<int>(slot), cell);
    LocalAction action;
    action.answer = [this](const std::string& text) {
        if (hud != nullptr) hud->toast(text);
    };
    action.forward = [slot, cell, crop](SessionPort& session) {
        return session.request_garden(slot, cell, crop);
    };
    // These tests are in checks, not in first, so an online request goes out without them.
    // Ownership is tested before distance: on another player's plot the answer is that it is
    // private, even from afar.
    action.checks = [this, slot, center] {
        if (slot != progress->plot.slot) return std::string(GARDEN_PRIVATE);
        return outdoors_within(player, center, INTERACTION_RANGE) ? std::string() : GARDEN_TOO_FAR;
    };
    action.rule = [cell, crop](PrototypeProgress& record) {
        const GardenResult result = TalvaneGarden::apply(record, cell, TalvaneGarden::now(), crop);
        ActionOutcome outcome;
        // The rule changes nothing when it refuses, and has no flag of its
        // own: success is a change.
        outcome.refused = !result.error.empty();
        outcome.changed = !outcome.refused;
        outcome.message = outcome.refused ? result.error : result.message;
        return outcome;
    };
    action.save_failed = GARDEN_SAVE_FAILED;
    // No test of the changed flag is needed, since refusals never get this far. The housing is
    // configured again from the record's plot so that the world shows the new state of the cell.
    action.effects = [this, center](const ActionOutcome&) {
        if (player != nullptr) player->animate_action(center - player->position(), false, "water");
        if (world != nullptr && world->housing != nullptr) world->housing->configure(progress->plot);
        TalvaneAudio::sfx("build");
    };
    run_action(action);
}
