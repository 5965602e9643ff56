// The server's casts, class choice, talents and revival, and how a cast is
// shown on every peer. Casts and swings answer by notice; class, talent and
// revival run the request template and answer by receipt.
#include <fmt/printf.h>

#include "actors/player/prototype_player.h"
#include "client/prototype_game.h"
#include "combat/talvane_combat.h"
#include "combat/talvane_enemy.h"
#include "combat/talvane_skill_fx.h"
#include "combat/talvane_skills.h"
#include "combat/talvane_soul.h"
#include "combat/talvane_talents.h"
#include "engine/scene/y_sort.h"
#include "multiplayer/talvane_network_serve.h"
#include "world/prototype_world.h"

namespace {
constexpr double TIME_TOLERANCE = 1e-9;

Value vector_value(Vec2 v) {
    return Value::array({v.x, v.y});
}
}  // namespace

void TalvaneNetwork::_accept_skill(int id, int64_t request_id, int64_t slot, Vec2 direction) {
    AccountRecord* record = account(id);
    if (record == nullptr || !_rate_limit(id, false, ACTION_LIMIT)) return;
    // No answer cache: a repeated id is only ignored.
    if (request_id <= record->last_request || request_id > record->last_request + REQUEST_WINDOW) return;
    record->last_request = request_id;
    if (!TalvaneCombat::valid_direction(direction)) return;
    PrototypePlayer* actor = actor_of(id);
    if (actor == nullptr) return;

    PrototypeProgress& progress = *record->progress;
    const std::string skill = TalvaneSkills::skill_at(progress, slot);
    const std::optional<SkillRow> figures = TalvaneTalents::spec(progress, skill);
    const double* ready = record->ready.find(skill);
    // A ready time reached to the last bit of a sum of steps is reached, and
    // one a hair past a whole second reads as that second.
    const double wait = ready != nullptr ? *ready - elapsed - TIME_TOLERANCE : 0.0;
    const std::string refusal =
        TalvaneSkills::cast_error(skill, actor->floor_index, record->energy, std::max(wait, 0.0),
                                  elapsed < record->down_until, figures ? figures->cost : -1);
    if (!refusal.empty() || !figures) {
        _combat_message(id, refusal);
        return;
    }
    record->energy -= static_cast<double>(figures->cost);
    record->ready.set(skill, elapsed + figures->cooldown);
    std::string message(figures->label);

    if (PrototypeWorld* w = world(); figures->damage && w != nullptr) {
        record->combat_until = elapsed + TalvaneCombat::COMBAT_DURATION;
        const std::vector<TalvaneCombat::Kill> kills = TalvaneCombat::strike(
            progress, TalvaneSkills::targets(skill, actor->position(), direction, w->enemies, &*figures),
            *figures->damage, TalvaneEnemy::Key{int64_t{id}}, figures->slow);
        for (const TalvaneCombat::Kill& kill : kills) _share_kill(id, kill.kind, kill.position);
        if (!kills.empty()) {
            // Not reported: the 5-second save writes it again.
            _save_account(id);
            _push_progress(id);
            message = kills.back().message;
        }
    }
    if (figures->dash) actor->start_dodge(direction);
    if (figures->guard) record->buffs.guard_until = elapsed + *figures->guard;

    if (TalvaneSkills::supports(*figures)) {
        std::vector<TalvaneSkills::Candidate> candidates;
        for (const auto& [other, other_record] : accounts) {
            const PrototypePlayer* other_actor = actor_of(other);
            if (other_actor == nullptr || other_actor->floor_index != actor->floor_index) continue;
            if (elapsed < other_record.down_until) continue;
            if (figures->shape == "self" && other != id) continue;
            candidates.push_back({int64_t{other}, other_record.progress.get(), other_actor->position()});
        }
        const std::vector<TalvaneSkills::Candidate> chosen =
            figures->shape == "self" ? candidates
                                     : TalvaneSkills::allies(skill, actor->position(), candidates, &*figures);
        const std::string verb = figures->heal ? HEALS : SHIELDS;
        for (const TalvaneSkills::Candidate& candidate : chosen) {
            const int other = static_cast<int>(std::get<int64_t>(candidate.key));
            AccountRecord* other_record = account(other);
            if (other_record == nullptr) continue;
            // Written by the 5-second save.
            TalvaneSkills::support(*other_record->progress, other_record->buffs, *figures, elapsed);
            if (PrototypePlayer* other_actor = actor_of(other))
                other_actor->set_health(other_record->progress->health);
            if (other != id) {
                _combat_message(other,
                                fmt::sprintf(SUPPORTED, std::string(figures->label), record->name, verb));
            }
        }
    }

    if (!dedicated) _skill_effect_local(id, skill, direction);
    send_all("_skill_effect", Value::array({id, skill, vector_value(direction)}));
    _combat_message(id, message);
}

void TalvaneNetwork::_skill_effect_local(int id, const std::string& skill, Vec2 direction) {
    PrototypePlayer* actor = actor_of(id);
    PrototypeWorld* w = world();
    if (actor == nullptr || TalvaneSkills::skill(skill) == nullptr || w == nullptr || w->actors == nullptr)
        return;
    TalvaneSkillFx::spawn(*w->actors, actor->position() + Vec2{0.0, -TalvaneSkillFx::CASTER_LIFT}, skill,
                          direction, TalvaneSkills::owner(skill));
    // The screen's own player swung when it cast.
    if (game == nullptr || actor != game->player) actor->animate_action(direction, false, "sword");
}

void TalvaneNetwork::_accept_class(int id, int64_t request_id, const std::string& class_id) {
    serve_request(id, request_id, [&](AccountRecord& record) -> std::string {
        const RuleResult result =
            TalvaneSkills::choose_class(*record.progress, class_id, elapsed < record.combat_until);
        // Not reported: the 5-second save writes it again.
        if (result.changed) _save_account(id);
        return result.message;
    });
}

void TalvaneNetwork::_accept_talent(int id, int64_t request_id, const std::string& talent) {
    serve_request(id, request_id, [&](AccountRecord& record) -> std::string {
        const RuleResult result =
            PrototypeGame::apply_talent(*record.progress, talent, elapsed < record.combat_until);
        if (result.changed) {
            _save_account(id);
            _push_progress(id);
        }
        return result.message;
    });
}

void TalvaneNetwork::_accept_revive(int id, int64_t request_id, int64_t target) {
    serve_request(id, request_id, [&](AccountRecord& record) -> std::string {
        const bool peer_id = target > 0 && target <= INT32_MAX && target != id;
        const int other = peer_id ? static_cast<int>(target) : 0;
        AccountRecord* fallen = peer_id ? account(other) : nullptr;
        if (fallen == nullptr || !(elapsed < fallen->down_until)) return NOBODY_TO_REVIVE;
        if (elapsed < record.down_until) return REVIVER_DOWN;
        PrototypePlayer* actor = actor_of(id);
        PrototypePlayer* fallen_actor = actor_of(other);
        const double reach = TalvaneSoul::REVIVE_RANGE + TalvaneSoul::REVIVE_SLACK;
        if (actor == nullptr || fallen_actor == nullptr ||
            actor->position().distance_to(fallen_actor->position()) > reach + TIME_TOLERANCE) {
            return fmt::sprintf(REVIVE_CLOSER, fallen->name);
        }
        fallen->down_until = 0.0;
        fallen->progress->health = TalvaneSoul::REVIVE_HEALTH;
        fallen_actor->set_down(false);
        fallen_actor->set_health(fallen->progress->health);
        // Not reported: the 5-second save writes it again.
        _save_account(other);
        _push_progress(other);
        _combat_message(other, fmt::sprintf(REVIVED_BY, record.name));
        return fmt::sprintf(REVIVED, fallen->name);
    });
}

// --- the requests ---------------------------------------------------------------

int64_t TalvaneNetwork::request_skill(int64_t slot, Vec2 direction) {
    return _request(action_sequence, "_skill_command", Value::array({slot, vector_value(direction)}),
                    [&](int64_t id) { _accept_skill(1, id, slot, direction); });
}

int64_t TalvaneNetwork::request_talent(const std::string& talent_id) {
    return _request(action_sequence, "_talent_command", Value::array({talent_id}),
                    [&](int64_t id) { _accept_talent(1, id, talent_id); });
}

int64_t TalvaneNetwork::request_class(const std::string& class_id) {
    return _request(action_sequence, "_class_command", Value::array({class_id}),
                    [&](int64_t id) { _accept_class(1, id, class_id); });
}

void TalvaneNetwork::request_revive(int64_t peer) {
    _request(action_sequence, "_revive_command", Value::array({peer}),
             [&](int64_t id) { _accept_revive(1, id, peer); });
}
