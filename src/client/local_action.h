#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/vec2.h"

class PrototypeProgress;
class SessionPort;

// What the rule of a player's action answered, as the controller's action
// template reads it.
struct ActionOutcome {
    // The record changed, so it is saved (when saving is on).
    bool changed = false;
    // Shown last where the action answers; "" shows nothing.
    std::string message;
    // The rule refused: the message is shown at once and nothing else runs
    // (no save, no effects, no HUD refresh).
    bool refused = false;
    // The HUD is shown the record before the message.
    bool refresh = true;
    // Where the action puts the player: written as the record's place before
    // the save, instead of where the player stands now.
    struct Place {
        Vec2 position;
        int level = 0;
        int slot = -1;
    };
    std::optional<Place> destination;
    // This outcome's own choice of the action's `carries_on`.
    std::optional<bool> carries_on;
};

// One player action, carried out by PrototypeGame::run_action in this order:
//  1. `first` (both paths): checks that answer online too and steps of the
//     controller's own state; a text refuses.
//  2. With an active session and a `forward`: the session's request of the
//     same name; `unsent` is shown when it answers below 0, `forwarded`
//     hears the id either way; then stop. The server judges the rest.
//  3. `checks` (solo), in the member's order; a text refuses.
//  4. A snapshot of the record (only with a `save_failed` text), then `rule`.
//  5. When the rule changed the record and saving is on: the player's place
//     (the outcome's destination, or where it stands with `writes_place`) is
//     written and the record saved. A failed save puts the snapshot back,
//     runs `undo` and shows `save_failed`, then stops, or with `carries_on`
//     takes that text as the message and goes on.
//  6. `effects`, 7. HUD refresh (unless the outcome says not), the message.
// Every text goes to `answer`; an empty one is not shown.
struct LocalAction {
    std::function<void(const std::string&)> answer;
    std::function<std::string()> first;
    // The request id, or below 0 when the session cannot take it. None: the
    // action never leaves this program.
    std::function<int64_t(SessionPort&)> forward;
    std::string unsent = "Connexion en cours. Patientez.";
    std::function<void(int64_t request_id)> forwarded;
    std::function<std::string()> checks;
    std::function<ActionOutcome(PrototypeProgress&)> rule;
    // Empty: no snapshot and no save here (crafting saves through
    // _progress_changed, which keeps the change when the save fails).
    std::string save_failed;
    bool carries_on = false;
    bool writes_place = false;
    // What a failed save must also take back beyond the record.
    std::function<void()> undo;
    std::function<void(const ActionOutcome&)> effects;
};
