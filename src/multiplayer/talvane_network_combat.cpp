// The server's fighting: the combat step (enemies on the players, energy and
// health regeneration), a player's damage, the down state and the defeat,
// and the sword swing. The rules are the combat rules solo play runs; this
// applies them to every admitted account and tells the players.
#include <fmt/printf.h>

#include "actors/player/prototype_player.h"
#include "client/prototype_game.h"
#include "combat/talvane_combat.h"
#include "combat/talvane_enemy.h"
#include "combat/talvane_skills.h"
#include "combat/talvane_soul.h"
#include "engine/core/log.h"
#include "multiplayer/talvane_network.h"
#include "world/prototype_world.h"

namespace {
// Session times are sums of fixed steps; a limit reached to the last bit
// counts as reached.
constexpr double TIME_TOLERANCE = 1e-9;

// The wire form of a vector, x at index 0 and y at index 1; the v reader in
// _register_combat_handlers takes it apart in the same order.
Value vector_value(Vec2 v) {
    return Value::array({v.x, v.y});
}
}  // namespace

// Runs one step in a fixed order: expired down states end in defeat, enemies strike, energy and
// health regenerate, and the host's own copy is refreshed last. Defeats come first so that the
// target list below is built from players already respawned.
void TalvaneNetwork::_step_combat(double delta) {
    for (const int id : accounts.keys()) {
        const AccountRecord* record = account(id);
        // Zero means "not down". Without the first test every standing player would be defeated at
        // each step, since 0.0 <= elapsed holds for them too.
        if (record != nullptr && record->down_until > 0.0 && record->down_until <= elapsed) _defeat(id);
    }

    std::vector<TalvaneEnemy::Target> targets;
    for (const auto& [id, record] : accounts) {
        const PrototypePlayer* actor = actor_of(id);
        // Enemies ignore players on any floor but 0 and players who are down, so the wait for help
        // isn't cut short by a fresh attack.
        if (actor == nullptr || actor->floor_index != 0 || elapsed < record.down_until) continue;
        targets.push_back({TalvaneEnemy::Key{int64_t{id}}, actor->position()});
    }
    if (PrototypeWorld* w = world()) {
        for (const TalvaneEnemy::Hit& hit : w->step_enemies(delta, targets)) {
            // The key is a variant, and player targets were entered above under their peer id as
            // int64_t; a hit whose key holds another type is passed over.
            const int64_t* peer_id = std::get_if<int64_t>(&hit.key);
            if (peer_id != nullptr && account(static_cast<int>(*peer_id)) != nullptr) {
                _damage_player(static_cast<int>(*peer_id), hit.damage);
            }
        }
    }

    for (const int id : accounts.keys()) {
        AccountRecord& record = *account(id);
        record.energy = TalvaneSkills::regen_energy(record.energy, delta);
        const bool in_combat = elapsed < record.combat_until;
        const bool down = elapsed < record.down_until;
        // Runs after the hits, so a blow taken in this step already counts as combat here.
        // record.regen is kept per account between steps, and _defeat sets it back to zero.
        const int64_t gained =
            TalvaneCombat::regenerate(*record.progress, record.regen, delta, in_combat, down);
        if (PrototypePlayer* actor = actor_of(id); actor != nullptr && gained > 0) {
            actor->set_health(record.progress->health);
        }
    }

    // Peer 1 is the hosting player, whose local game keeps its own progress. Its health is copied
    // from the account only now, when damage and regeneration for the step are both settled.
    if (!dedicated && game != nullptr) {
        if (const AccountRecord* host = account(1)) {
            game->progress->health = host->progress->health;
            own_combat = elapsed < host->combat_until;
        }
    }
}

// Applies one blow to the account's progress, then shows the result on the actor. At zero health
// the player goes down if an ally can help, and is defeated at once otherwise.
void TalvaneNetwork::_damage_player(int id, int64_t amount) {
    AccountRecord* record = account(id);
    PrototypePlayer* actor = actor_of(id);
    // A dodge's window lets the blow through untaken.
    if (record == nullptr || actor == nullptr || actor->invulnerable()) return;
    TalvaneCombat::take_hit(*record->progress, record->buffs, amount, elapsed);
    record->combat_until = elapsed + TalvaneCombat::COMBAT_DURATION;
    actor->set_health(record->progress->health);
    if (record->progress->health > 0) return;

    const bool down = elapsed < record->down_until;
    // A blow landing on a player already down, with health still at zero, ends the wait early
    // rather than starting a new one.
    if (down || !_ally_near(id)) {
        _defeat(id);
        return;
    }
    // Nothing else is scheduled: the first loop of _step_combat calls _defeat once elapsed reaches
    // this time.
    record->down_until = elapsed + TalvaneSoul::DOWN_TIME;
    actor->set_down(true);
    _combat_message(id, fmt::sprintf(DOWN_NOTICE, static_cast<int>(TalvaneSoul::DOWN_TIME)));
    const std::string call = fmt::sprintf(ALLY_DOWN, record->name);
    for (const auto& [other, other_actor] : actor_map) {
        if (other == id || account(other) == nullptr) continue;
        if (other_actor->position().distance_to(actor->position()) <=
            TalvaneSoul::ALLY_RANGE + TIME_TOLERANCE) {
            _combat_message(other, call);
        }
    }
}

bool TalvaneNetwork::_ally_near(int id) const {
    const PrototypePlayer* actor = actor_of(id);
    if (actor == nullptr) return false;
    for (const auto& [other, record] : accounts) {
        const PrototypePlayer* ally = actor_of(other);
        // An ally who is down can't help, so two players falling side by side don't keep each
        // other waiting.
        if (other == id || ally == nullptr || elapsed < record.down_until) continue;
        if (ally->floor_index != actor->floor_index) continue;
        if (ally->position().distance_to(actor->position()) <= TalvaneSoul::ALLY_RANGE + TIME_TOLERANCE)
            return true;
    }
    return false;
}

void TalvaneNetwork::_defeat(int id) {
    AccountRecord* record = account(id);
    if (record == nullptr) return;
    // Cleared first, so the next step doesn't find the same expired limit and defeat the player
    // again.
    record->down_until = 0.0;
    // Must come before the respawn and the save, which both use the progress as the defeat leaves
    // it.
    const std::string message = TalvaneSoul::defeat(*record->progress);
    record->combat_until = 0.0;
    record->regen = 0.0;
    if (PrototypePlayer* actor = actor_of(id))
        actor->respawn(TalvaneCombat::RESPAWN(), record->progress->health);
    // The 5-second save writes the record again.
    if (_save_account(id) != 0) logging::warning(DEFEAT_NOT_SAVED);
    _combat_message(id, message);
}

void TalvaneNetwork::_accept_attack(int id, int64_t sequence, Vec2 direction) {
    AccountRecord* record = account(id);
    if (record == nullptr || !_rate_limit(id, false, ACTION_LIMIT) || elapsed < record->down_until) return;
    // Numbers must rise, but may skip ahead within the window. After 7, a repeated 7 or a late 6
    // is dropped, while 9 is accepted and makes 8 too old.
    if (sequence <= record->attack_sequence || sequence > record->attack_sequence + SEQUENCE_WINDOW) return;
    // Taken before the remaining checks, so a swing refused for its direction or cooldown has
    // still used up its number.
    record->attack_sequence = sequence;
    if (!TalvaneCombat::valid_direction(direction)) return;
    PrototypePlayer* actor = actor_of(id);
    PrototypeWorld* w = world();
    if (actor == nullptr || w == nullptr) return;
    const double left = TalvaneCombat::ATTACK_COOLDOWN - (elapsed - record->last_attack);
    // A remainder within the tolerance is passed as zero: 5e-10 seconds left lets the swing
    // through, 0.1 is handed on as it is.
    if (!TalvaneCombat::attack_error(actor->floor_index, left > TIME_TOLERANCE ? left : 0.0).empty()) return;
    record->last_attack = elapsed;
    // Swinging counts as combat even when nothing is hit.
    record->combat_until = elapsed + TalvaneCombat::COMBAT_DURATION;

    const std::vector<TalvaneCombat::Kill> kills = TalvaneCombat::strike(
        *record->progress, TalvaneCombat::attack_targets(actor->position(), direction, w->enemies),
        TalvaneCombat::ATTACK_DAMAGE, TalvaneEnemy::Key{int64_t{id}});
    for (const TalvaneCombat::Kill& kill : kills) _share_kill(id, kill.kind, kill.position);
    // The host played its own swing when it struck.
    if (id != 1 || dedicated) actor->animate_action(direction, false, "sword");
    send_all("_action_effect", Value::array({id, vector_value(direction), "sword"}), id);
    // The effect has been sent by now, hit or miss; only a kill leads to a save and a push of the
    // progress.
    if (kills.empty()) return;
    if (_save_account(id) != 0) logging::warning(LOOT_NOT_SAVED);
    _push_progress(id);
    // When one swing kills several enemies, only the last one's message is shown.
    _combat_message(id, kills.back().message);
}

int64_t TalvaneNetwork::request_attack(Vec2 direction) {
    // The arguments carry the direction alone, whereas the "_attack_command" handler reads the
    // sequence at index 0 and the direction at index 1. The lambda swings as peer 1 and borrows
    // direction by reference, so it's valid only during this call.
    return _request(attack_sequence, "_attack_command", Value::array({vector_value(direction)}),
                    [&](int64_t sequence) { _accept_attack(1, sequence, direction); });
}

// Ties message names to their methods. The handlers outlive this call, so they copy the small
// readers i, t and v instead of referring to them. Commands act for the peer id the dispatcher
// supplies, not for one named in the arguments.
void TalvaneNetwork::_register_combat_handlers() {
    RpcDispatcher& d = *_dispatcher;
    const auto i = [](const Value& v) { return v.get<int64_t>(); };
    const auto t = [](const Value& v) { return v.get<std::string>(); };
    const auto v = [](const Value& a) { return Vec2{a[0].get<double>(), a[1].get<double>()}; };
    d.on("_attack_command", [=, this](int id, const Value& a) { _accept_attack(id, i(a[0]), v(a[1])); });
    d.on("_skill_command",
         [=, this](int id, const Value& a) { _accept_skill(id, i(a[0]), i(a[1]), v(a[2])); });
    d.on("_class_command", [=, this](int id, const Value& a) { _accept_class(id, i(a[0]), t(a[1])); });
    d.on("_talent_command", [=, this](int id, const Value& a) { _accept_talent(id, i(a[0]), t(a[1])); });
    d.on("_revive_command", [=, this](int id, const Value& a) { _accept_revive(id, i(a[0]), i(a[1])); });
    // Here the acting player is named in the arguments and the sender is ignored. Without the
    // range test, 4294967298 would be cast to 2 and play the effect on peer 2.
    d.on("_skill_effect", [=, this](int, const Value& a) {
        // An id no peer can have shows nothing rather than wrapping onto one.
        if (i(a[0]) > 0 && i(a[0]) <= INT32_MAX)
            _skill_effect_local(static_cast<int>(i(a[0])), t(a[1]), v(a[2]));
    });
}
