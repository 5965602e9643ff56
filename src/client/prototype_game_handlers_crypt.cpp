// The crypt under the mine and the breach to the Abyss: going in and out,
// the crypt's puzzles and rituals, and sealing the breach.
#include "actors/player/prototype_player.h"
#include "client/hud_port.h"
#include "client/local_action.h"
#include "client/prototype_game.h"
#include "client/session_port.h"
#include "combat/talvane_enemy.h"
#include "commerce/talvane_commission.h"
#include "engine/core/clock.h"
#include "housing/talvane_garden.h"
#include "professions/prototype_progress.h"
#include "world/prototype_world.h"
#include "world/talvane_breach.h"
#include "world/talvane_crypt.h"

namespace {

constexpr const char* CRYPT_SAVE_FAILED = "Sauvegarde impossible.";
constexpr const char* ENTRANCE_TOO_FAR = "Approchez-vous de l'entrée.";
constexpr const char* EXIT_TOO_FAR = "Approchez-vous de la sortie.";
constexpr const char* ENTERED = "Vous descendez dans la crypte de Talvane. Le Veilleur vous attend.";
constexpr const char* LEFT = "Retour au grand air, au-dessus de la mine.";
constexpr const char* RIFT_ENTERED =
    "Vous franchissez la faille : l'Abysse ! Dissipez les Ombres, puis refermez le cœur.";
constexpr const char* RIFT_LEFT = "Retour au bourg.";

ActionOutcome refusal(std::string text) {
    ActionOutcome outcome;
    outcome.refused = true;
    outcome.message = std::move(text);
    return outcome;
}

// A move out of or into the crypt or the arena: the record's place becomes
// the destination outdoors, and the player follows only once it is saved.
ActionOutcome move_to(Vec2 destination, std::string message) {
    ActionOutcome outcome;
    outcome.changed = true;
    outcome.refresh = false;
    outcome.message = std::move(message);
    outcome.destination = ActionOutcome::Place{destination, 0, -1};
    return outcome;
}

}  // namespace

void PrototypeGame::request_crypt(const std::string& operation) {
    if (player == nullptr || world == nullptr) return;
    LocalAction action;
    action.answer = [this](const std::string& text) {
        if (hud != nullptr) hud->toast(text);
    };
    action.forward = [operation](SessionPort& session) { return session.request_crypt(operation); };
    // What the rules change in the world (a crypt reset, a sealed breach)
    // stays even when the record is rolled back.
    action.rule = [this, operation](PrototypeProgress& record) {
        const Vec2 at = player->position();
        const double unix = Clock::current().unix_time();
        if (operation == "enter") {
            if (at.distance_to(TalvaneCrypt::ENTRANCE()) > TalvaneCrypt::ENTRANCE_RANGE)
                return refusal(ENTRANCE_TOO_FAR);
            return move_to(TalvaneCrypt::center(TalvaneCrypt::ARRIVAL()), ENTERED);
        }
        if (operation == "leave") {
            if (at.distance_to(TalvaneCrypt::center(TalvaneCrypt::EXIT())) > TalvaneCrypt::RANGE) {
                return refusal(EXIT_TOO_FAR);
            }
            world->reset_crypt();
            return move_to(TalvaneCrypt::ENTRANCE() + Vec2{0, TalvaneCrypt::EXIT_DROP}, LEFT);
        }
        if (operation == "rift_enter") {
            std::string error = TalvaneBreach::enter_error(world->breach, at, unix);
            if (!error.empty()) return refusal(std::move(error));
            return move_to(TalvaneBreach::arrival(), RIFT_ENTERED);
        }
        if (operation == "rift_leave") {
            std::string error = TalvaneBreach::leave_error(at);
            if (!error.empty()) return refusal(std::move(error));
            return move_to(TalvaneBreach::outside(world->breach.cycle), RIFT_LEFT);
        }
        if (operation == "seal") {
            const RuleResult sealed =
                TalvaneBreach::seal(world->breach, record, at, unix, world->breach_guards_alive());
            if (!sealed.changed) return refusal(sealed.message);
            const int64_t cycle = world->breach.cycle;
            ActionOutcome outcome = move_to(TalvaneBreach::outside(cycle),
                                            sealed.message + " " + TalvaneBreach::reward(record, cycle));
            world->update_breach(unix);
            outcome.refresh = true;
            return outcome;
        }
        const bool guardian = world->crypt_boss != nullptr && world->crypt_boss->alive();
        const CryptResult result =
            TalvaneCrypt::act(record, world->crypt, operation, at, {at}, unix, guardian);
        if (result.step_back) player->set_position(*result.step_back);
        if (result.changed) _apply_crypt_state();
        ActionOutcome outcome;
        outcome.changed = result.progress;
        outcome.refresh = result.progress;
        outcome.message = result.message;
        // A ritual undone by a failed save still answers, with the save's text.
        outcome.carries_on = true;
        return outcome;
    };
    action.save_failed = CRYPT_SAVE_FAILED;
    action.effects = [this](const ActionOutcome& outcome) {
        if (outcome.destination) {
            player->set_elevation(0, -1);
            player->set_position(outcome.destination->position);
            player->set_velocity({});
            sync_elevation_view();
        } else if (outcome.changed) {
            _apply_crypt_state();
            // A soul ritual changes the maximum health.
            if (hud != nullptr) hud->reset_shown_health();
        }
    };
    run_action(action);
}

void PrototypeGame::_apply_crypt_state() {
    // The chest shows as taken once this period's is claimed.
    const bool claimed = progress->crypt_claimed == TalvaneCommission::period(TalvaneGarden::now());
    const CryptState state = world->crypt;
    world->apply_crypt(state, claimed);
}
