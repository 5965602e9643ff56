// The local player's fighting, healing and talking. Solo play runs the
// combat rules on the local record and the world's enemies; in a session the
// gesture plays at once and the server decides.
#include <algorithm>

#include "actors/player/prototype_player.h"
#include "audio/talvane_audio.h"
#include "client/hud_port.h"
#include "client/input/prototype_input.h"
#include "client/prototype_game.h"
#include "client/session_port.h"
#include "combat/talvane_combat.h"
#include "combat/talvane_enemy.h"
#include "combat/talvane_soul.h"
#include "professions/prototype_progress.h"
#include "world/prototype_world.h"

namespace {

// Aiming looks a little past the blow's reach, so a target about to come in reach steers it.
constexpr double AIM_SLACK = 6.0;
// Nearer than this an enemy has no direction to aim at.
constexpr double AIM_MIN = 0.5;
// A dodge follows the stick only when it is pushed this far.
constexpr double DODGE_STEER = 0.2;

bool session_active(const SessionPort* network) { return network != nullptr && network->is_active(); }

}  // namespace

Vec2 PrototypeGame::attack_direction() const {
    if (player == nullptr) return Vec2{0.0, 1.0};
    Vec2 answer = player->facing;
    if (world == nullptr) return answer;
    double search = TalvaneCombat::ATTACK_RANGE + AIM_SLACK;
    const Vec2 here = player->position();
    for (const TalvaneEnemy* enemy : world->enemies) {
        if (!enemy->alive()) continue;
        const double distance = enemy->position().distance_to(here);
        if (distance < search && distance > AIM_MIN) {
            answer = (enemy->position() - here).normalized();
            search = distance;
        }
    }
    return answer;
}

void PrototypeGame::attack() {
    if (player == nullptr || player->down() || building_active()) return;
    if (hud != nullptr && hud->modal_open()) return;
    const std::string refusal = TalvaneCombat::attack_error(player->floor_index, attack_cooldown);
    if (!refusal.empty()) {
        // Outdoors the only refusal is the swing still running, which a player sees.
        if (player->floor_index != 0 && hud != nullptr) hud->toast(refusal);
        return;
    }
    attack_cooldown = TalvaneCombat::ATTACK_COOLDOWN;
    const Vec2 direction = attack_direction();
    player->animate_action(direction, false, "sword");
    if (session_active(network)) {
        network->request_attack(direction);
        return;
    }
    combat_time = TalvaneCombat::COMBAT_DURATION;
    if (world == nullptr) return;
    const std::vector<TalvaneCombat::Kill> kills = TalvaneCombat::strike(
        *progress, TalvaneCombat::attack_targets(player->position(), direction, world->enemies),
        TalvaneCombat::ATTACK_DAMAGE, TalvaneEnemy::Key{std::string("local")});
    for (const TalvaneCombat::Kill& kill : kills) {
        if (hud != nullptr) hud->toast(kill.message);
    }
    if (!kills.empty()) _progress_changed();
}

void PrototypeGame::_step_solo_combat(double delta) {
    combat_time = std::max(0.0, combat_time - delta);
    if (world != nullptr && player != nullptr) {
        std::vector<TalvaneEnemy::Target> targets;
        if (player->floor_index == 0) targets.push_back({TalvaneEnemy::Key{std::string("local")}, player->position()});
        for (const TalvaneEnemy::Hit& hit : world->step_enemies(delta, targets)) damage_player(hit.damage);
    }
    const bool regenerating = combat_time <= 0.0 && progress->health < TalvaneSoul::max_health(*progress);
    TalvaneCombat::regenerate(*progress, regen_time, delta, combat_time > 0.0);
    if (regenerating && player != nullptr) player->set_health(progress->health);
}

void PrototypeGame::damage_player(int64_t amount) {
    if (player == nullptr || player->invulnerable()) return;
    TalvaneCombat::take_hit(*progress, buffs, amount, skill_clock);
    // Even a blow the shield takes whole keeps the player in combat.
    combat_time = TalvaneCombat::COMBAT_DURATION;
    player->set_health(progress->health);
    if (progress->health > 0) return;

    const std::string message = TalvaneSoul::defeat(*progress);
    combat_time = 0.0;
    player->respawn(TalvaneCombat::RESPAWN(), progress->health);
    _save();
    TalvaneAudio::sfx("knockout");
    if (hud != nullptr) {
        hud->reset_shown_health();
        hud->toast(message);
    }
}

void PrototypeGame::dodge() {
    if (player == nullptr || player->down() || building_active() || dodge_cooldown > 0.0) return;
    if (hud != nullptr && hud->modal_open()) return;
    const Vec2 steer = controls != nullptr ? controls->movement() : Vec2{};
    const Vec2 direction = steer.length() > DODGE_STEER ? steer.normalized() : player->facing;
    dodge_cooldown = TalvaneCombat::DODGE_COOLDOWN;
    player->start_dodge(direction);
    if (session_active(network)) network->request_dodge(direction);
}

std::string PrototypeGame::best_balm() const { return TalvaneCombat::best_balm(*progress); }

void PrototypeGame::use_item(const std::string& item) {
    // The bag panel is the one view an item is used from.
    if (hud != nullptr && hud->modal_open() && !hud->inventory_shown()) return;
    if (session_active(network)) {
        if (network->request_use(item) < 0) {
            if (hud != nullptr) hud->toast(CONNECTING);
        } else {
            TalvaneAudio::sfx("heal");
        }
        return;
    }
    const std::string refusal = TalvaneCombat::use_error(*progress, item, use_cooldown);
    if (!refusal.empty()) {
        if (hud != nullptr) hud->toast(refusal);
        TalvaneAudio::sfx("error");
        return;
    }
    use_cooldown = TalvaneCombat::USE_COOLDOWN;
    const std::string message = TalvaneCombat::use_item(*progress, item);
    if (player != nullptr) player->set_health(progress->health);
    TalvaneAudio::sfx("heal");
    if (hud != nullptr) hud->toast(message);
    _progress_changed();
}

void PrototypeGame::send_chat(const std::string& text) {
    // Solo play has no one to talk to.
    if (!session_active(network)) return;
    if (network->request_chat(text)) TalvaneAudio::sfx("chat");
}
