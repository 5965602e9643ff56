// Class skills, talents, the choice of class and emotes. In solo play a cast
// applies its effect here; in a session the cost and the cooldown are spent
// at once, so the HUD answers the key, and the server decides the effect.
#include <fmt/printf.h>

#include "actors/player/prototype_player.h"
#include "client/hud_port.h"
#include "client/prototype_game.h"
#include "client/session_port.h"
#include "combat/talvane_combat.h"
#include "combat/talvane_enemy.h"
#include "combat/talvane_skill_fx.h"
#include "combat/talvane_skills.h"
#include "combat/talvane_talents.h"
#include "engine/scene/y_sort.h"
#include "multiplayer/talvane_party.h"
#include "professions/prototype_progress.h"
#include "world/prototype_world.h"

namespace {

constexpr const char* EMOTE_LINE = "* %s %s *";
// How an emote names a player who never made a character.
constexpr const char* NAMELESS = "Vous";

bool session_active(const SessionPort* network) { return network != nullptr && network->is_active(); }

}  // namespace

void PrototypeGame::cast_skill(int slot) {
    if (player == nullptr || building_active()) return;
    if (hud != nullptr && hud->modal_open()) return;
    const std::string skill = TalvaneSkills::skill_at(*progress, slot);
    const std::optional<SkillRow> figures = TalvaneTalents::spec(*progress, skill);
    const double* ready = skill_ready.find(skill);
    // skill_ready holds the skill_clock time at which a skill is free again. Cast at 40 with a
    // cooldown of 6, it stores 46: at 43 the wait is 3, at 50 it is -4. A skill not cast yet waits
    // 0.
    const double wait = ready != nullptr ? *ready - skill_clock : 0.0;
    const std::string refusal = TalvaneSkills::cast_error(skill, player->floor_index, energy, wait, player->down(),
                                                          figures ? figures->cost : -1);
    // Everything below reads figures without testing it again, so a skill without figures must
    // stop here. Energy and cooldown are still unspent at this point.
    if (!refusal.empty() || !figures) {
        if (hud != nullptr) hud->toast(refusal);
        return;
    }
    // Taken once, so the animation, the request, the strike and the dash all point the same way.
    const Vec2 direction = attack_direction();
    energy -= static_cast<double>(figures->cost);
    skill_ready.set(skill, skill_clock + figures->cooldown);
    player->animate_action(direction, false, "sword");
    // The return keeps the local strike, dash, guard and support out of a session, where they
    // would come on top of the server's own result.
    if (session_active(network)) {
        network->request_skill(slot, direction);
        return;
    }

    if (world != nullptr && world->actors != nullptr) {
        TalvaneSkillFx::spawn(*world->actors, player->position() + Vec2{0.0, -TalvaneSkillFx::CASTER_LIFT}, skill,
                              direction, TalvaneSkills::class_of(*progress));
    }
    std::string message(figures->label);
    if (figures->damage && world != nullptr) {
        // Set before the strike and whether or not anything is hit. While it lasts, the solo
        // talent and class requests are told that the player is in combat.
        combat_time = TalvaneCombat::COMBAT_DURATION;
        const std::vector<TalvaneCombat::Kill> kills = TalvaneCombat::strike(
            *progress,
            TalvaneSkills::targets(skill, player->position(), direction, world->enemies, &*figures),
            *figures->damage, TalvaneEnemy::Key{std::string("local")}, figures->slow);
        if (!kills.empty()) {
            // Several kills in one cast leave only the last one's message, which replaces the
            // skill's label in the toast.
            message = kills.back().message;
            _progress_changed();
        }
    }
    if (figures->dash) player->start_dodge(direction);
    // Stored as a moment on skill_clock, like the cooldowns, not as a remaining duration.
    if (figures->guard) buffs.guard_until = skill_clock + *figures->guard;
    // Alone, the player is the only ally in reach.
    if (TalvaneSkills::supports(*figures) &&
        TalvaneSkills::support(*progress, buffs, *figures, skill_clock) > 0) {
        // The support changes the record's health; the player in the scene has to be given the new
        // value.
        player->set_health(progress->health);
    }
    if (hud != nullptr) hud->toast(message);
}

RuleResult PrototypeGame::apply_talent(PrototypeProgress& state, const std::string& id, bool in_combat) {
    return TalvaneTalents::apply_talent(state, id, in_combat);
}

void PrototypeGame::request_talent(const std::string& talent_id) {
    if (session_active(network)) {
        // A negative return means that the request did not go out, and the player is told so.
        // Otherwise nothing changes here: the record is replaced when the server's state arrives.
        if (network->request_talent(talent_id) < 0 && hud != nullptr) hud->toast(CONNECTING);
        return;
    }
    // Sessions have returned above, so the local combat_time is the whole answer here.
    const RuleResult result = apply_talent(*progress, talent_id, combat_time > 0.0);
    // Only a real change is saved, but the view is refreshed and shows the rule's message after a
    // refusal too.
    if (result.changed) _save();
    if (hud == nullptr) return;
    hud->refresh_classes(progress);
    hud->set_class_result(result.message);
}

void PrototypeGame::request_class(const std::string& class_id) {
    if (session_active(network)) {
        if (network->request_class(class_id) < 0 && hud != nullptr) hud->toast(CONNECTING);
        // The view closes without waiting for an answer, even when the request was turned down.
        if (hud != nullptr) hud->hide_classes();
        return;
    }
    // An unknown class id is dropped without a message, before the rule sees it.
    if (TalvaneSkills::class_row(class_id) == nullptr) return;
    // Energy, cooldowns and every class's talents stay as they are.
    const RuleResult result = TalvaneSkills::choose_class(*progress, class_id, combat_time > 0.0);
    if (result.changed) {
        _save();
        if (hud != nullptr) hud->refresh_classes(progress);
    }
    if (hud != nullptr) hud->set_class_result(result.message);
}

void PrototypeGame::send_emote(const std::string& command) {
    const std::string_view verb = TalvaneParty::emote_text(command);
    // Not an emote: the chat bar stays open with what was typed.
    if (verb.empty()) return;
    if (session_active(network)) {
        // The command comes without its slash, which is put back for the chat: "x" is sent as
        // "/x".
        network->request_chat("/" + command);
    } else if (player != nullptr) {
        const std::string name = own_name();
        player->say(fmt::sprintf(EMOTE_LINE, name.empty() ? NAMELESS : name, std::string(verb)));
    }
    if (hud != nullptr) hud->close_chat();
}
