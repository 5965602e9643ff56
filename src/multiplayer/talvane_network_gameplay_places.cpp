// Gameplay requests that move the player or keep something going on the
// server: the crypt and the breach, the boat and the landings, and fishing,
// whose reel the server judges on its own time of the cast.
#include <climits>

#include "actors/player/prototype_player.h"
#include "combat/talvane_enemy.h"
#include "engine/core/clock.h"
#include "multiplayer/talvane_network_serve.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_fishing.h"
#include "world/prototype_world.h"
#include "world/talvane_breach.h"
#include "world/talvane_crypt.h"
#include "world/talvane_island.h"
#include "world/talvane_sea.h"

namespace {

constexpr double DISTANCE_TOLERANCE = TalvaneNetwork::REACH_TOLERANCE;

constexpr const char* CRYPT_UPSTAIRS = "Descendez au rez-de-chaussée.";
constexpr const char* ENTRANCE_TOO_FAR = "Approchez-vous de l'entrée.";
constexpr const char* EXIT_TOO_FAR = "Approchez-vous de la sortie.";
constexpr const char* ENTERED = "Vous descendez dans la crypte de Talvane. Le Veilleur vous attend.";
constexpr const char* LEFT = "Retour au grand air.";
constexpr const char* RIFT_ENTERED =
    "Vous franchissez la faille : l'Abysse ! Dissipez les Ombres, puis refermez le cœur.";
constexpr const char* RIFT_LEFT = "Retour au bourg.";
constexpr const char* CRYPT_SAVE_FAILED = "Sauvegarde serveur impossible.";
constexpr const char* BOARDED = "En barque ! Conduisez-la jusqu'à un ponton pour accoster.";
constexpr const char* LANDING_SAVE_FAILED = "Sauvegarde serveur impossible : voyage annulé.";
constexpr const char* CAST_FIRST = "Lancez d'abord la ligne.";
constexpr const char* CATCH_SAVE_FAILED = "Sauvegarde serveur impossible. Prise perdue.";

bool within(const PrototypePlayer& actor, Vec2 point, double limit) {
    return actor.position().distance_to(point) <= limit + DISTANCE_TOLERANCE;
}

// Outdoors at `place`, standing still until the next input.
void put_outdoors(PrototypePlayer& actor, Vec2 place) {
    actor.set_elevation(0, -1);
    actor.set_position(place);
    actor.command_direction = {};
}

}  // namespace

// --- the crypt and the breach ---------------------------------------------------------

void TalvaneNetwork::_accept_crypt(int id, int64_t request_id, const std::string& op) {
    serve_request(id, request_id, [&](AccountRecord& record) -> std::string {
        PrototypePlayer* actor = actor_of(id);
        PrototypeWorld* w = world();
        if (actor == nullptr || w == nullptr || actor->floor_index != 0) return CRYPT_UPSTAIRS;
        if (!_gesture_ready(record, CRYPT_GAP)) return GESTURE_WAIT;
        const Vec2 at = actor->position();
        const double unix = Clock::current().unix_time();

        // The four moves: the place is saved at once, its result left to the periodic save.
        const auto move = [&](Vec2 place, const char* answer) -> std::string {
            record.last_action = elapsed;
            put_outdoors(*actor, place);
            record.progress->player_position = place;
            record.progress->player_level = 0;
            record.progress->player_plot_slot = -1;
            _save_account(id);
            return answer;
        };
        if (op == "enter") {
            const double reach = TalvaneCrypt::ENTRANCE_RANGE + SERVER_SLACK;
            if (!within(*actor, TalvaneCrypt::ENTRANCE(), reach)) return ENTRANCE_TOO_FAR;
            return move(TalvaneCrypt::center(TalvaneCrypt::ARRIVAL()), ENTERED);
        }
        if (op == "leave") {
            const double reach = TalvaneCrypt::RANGE + SERVER_SLACK;
            if (!within(*actor, TalvaneCrypt::center(TalvaneCrypt::EXIT()), reach)) return EXIT_TOO_FAR;
            return move(TalvaneCrypt::ENTRANCE() + Vec2{0, TalvaneCrypt::EXIT_DROP}, LEFT);
        }
        if (op == "rift_enter") {
            std::string error = TalvaneBreach::enter_error(w->breach, at, unix);
            if (!error.empty()) return error;
            return move(TalvaneBreach::arrival(), RIFT_ENTERED);
        }
        if (op == "rift_leave") {
            std::string error = TalvaneBreach::leave_error(at);
            if (!error.empty()) return error;
            return move(TalvaneBreach::outside(w->breach.cycle), RIFT_LEFT);
        }
        if (op == "seal") {
            // Set whatever the outcome: a refused seal holds the next one back too.
            record.last_action = elapsed;
            w->update_breach(unix);
            const RuleResult sealed =
                TalvaneBreach::seal(w->breach, *record.progress, at, unix, w->breach_guards_alive());
            std::string answer = sealed.message;
            if (!sealed.changed) return answer;
            const int64_t cycle = w->breach.cycle;
            for (const int other : accounts.keys()) {
                PrototypePlayer* inside = actor_of(other);
                if (inside == nullptr || !TalvaneBreach::arena_contains(inside->position())) continue;
                AccountRecord& rewarded = *account(other);
                const std::string text = TalvaneBreach::reward(*rewarded.progress, cycle);
                if (text.empty()) continue;
                _save_account(other);
                _push_progress(other);
                if (other == id) {
                    answer += " " + text;
                } else {
                    _combat_message(other, text);
                }
            }
            w->update_breach(unix);
            _broadcast_breach();
            _eject_arena();
            return answer;
        }

        record.last_action = elapsed;
        std::vector<Vec2> people;
        for (const auto& [other, inside] : actor_map) {
            if (inside != nullptr && TalvaneCrypt::contains(inside->position())) people.push_back(inside->position());
        }
        const Value before = record.progress->to_data();
        const CryptState crypt_before = w->crypt;
        const bool guardian = w->crypt_boss != nullptr && w->crypt_boss->alive();
        const CryptResult result = TalvaneCrypt::act(*record.progress, w->crypt, op, at, people, unix, guardian);
        if (result.step_back) actor->set_position(*result.step_back);
        if (result.progress && _save_account(id) != 0) {
            record.progress->apply_data(before);
            w->crypt = crypt_before;
            return CRYPT_SAVE_FAILED;
        }
        if (result.changed) {
            const CryptState now = w->crypt;
            w->apply_crypt(now, false);
            _broadcast_crypt();
        }
        return result.message;
    });
}

// --- the boat ------------------------------------------------------------------------

void TalvaneNetwork::_accept_travel(int id, int64_t request_id, int64_t destination) {
    serve_request(id, request_id, [&](AccountRecord& record) -> std::string {
        PrototypePlayer* actor = actor_of(id);
        if (actor == nullptr) return TalvaneSea::embark_error({}, 0, true);
        const bool embark = destination == TalvaneSea::EMBARK;
        // Beyond the slots the landing rule knows: its own refusal, never a wrapped slot.
        const int dock = destination >= TalvaneIsland::HUB && destination < TalvaneIsland::TOTAL
                             ? static_cast<int>(destination)
                             : TalvaneIsland::TOTAL;
        std::string error;
        if (embark) {
            error = TalvaneSea::embark_error(actor->position(), actor->floor_index, actor->boating());
        } else {
            std::vector<int> occupied;
            for (const auto& [slot, held] : plot_records) occupied.push_back(slot);
            for (const int slot : open_wild()) occupied.push_back(slot);
            error = TalvaneSea::land_error(actor->position(), actor->boating(), dock, occupied);
        }
        if (!error.empty()) return error;
        if (!_gesture_ready(record, ACTION_COOLDOWN)) return GESTURE_WAIT;
        record.last_action = elapsed;

        if (embark) {
            // Not saved now: while sailing every save stores the boat's dock.
            const int from = TalvaneIsland::dock_near(actor->position(), TalvaneSea::EMBARK_SLACK);
            actor->set_boating(true, TalvaneIsland::arrival(from));
            actor->set_position(TalvaneSea::launch_point(from));
            actor->command_direction = {};
            return BOARDED;
        }
        const Value before = record.progress->to_data();
        const Vec2 was = actor->position();
        const std::optional<Vec2> boat_dock = actor->boat_dock;
        const Vec2 arrival = TalvaneIsland::arrival(dock);
        actor->set_boating(false);
        put_outdoors(*actor, arrival);
        actor->command_running = false;
        record.progress->player_position = arrival;
        record.progress->player_level = 0;
        record.progress->player_plot_slot = -1;
        if (_save_account(id) != 0) {
            actor->set_boating(true, boat_dock);
            actor->set_position(was);
            record.progress->apply_data(before);
            return LANDING_SAVE_FAILED;
        }
        return TalvaneIsland::arrival_message(dock, static_cast<int>(record.progress->plot.slot));
    });
}

// --- fishing -------------------------------------------------------------------------

void TalvaneNetwork::_accept_fish(int id, int64_t request_id, const std::string& operation,
                                  const std::string& water) {
    serve_request(id, request_id, [&](AccountRecord& record) -> std::string {
        const bool cast = operation == "cast";
        if ((!cast && operation != "reel") || TalvaneFishing::WATERS().find(water) == nullptr) {
            return TalvaneFishing::NO_WATER;
        }
        const PrototypePlayer* actor = actor_of(id);
        if (actor == nullptr || actor->floor_index != 0 ||
            !TalvaneFishing::reachable(water, actor->position(), TalvaneFishing::SERVER_REACH_SLACK)) {
            record.fishing = Value::object();
            return TalvaneFishing::NO_WATER;
        }
        if (cast) {
            if (!_gesture_ready(record, ACTION_COOLDOWN)) return GESTURE_WAIT;
            record.last_action = elapsed;
            // A line already out is replaced; the receipt shows nothing.
            record.fishing = Value{{"water", water}, {"at", elapsed}};
            return "";
        }
        const auto line_water = record.fishing.find("water");
        const auto line_at = record.fishing.find("at");
        if (line_water == record.fishing.end() || line_at == record.fishing.end() || *line_water != water ||
            !line_at->is_number()) {
            return CAST_FIRST;
        }
        const double waited = elapsed - line_at->get<double>();
        record.fishing = Value::object();
        const Value before = record.progress->to_data();
        const FishingResult result = TalvaneFishing::reel(*record.progress, water, waited, TalvaneFishing::SLACK);
        if (result.changed && _save_account(id) != 0) {
            record.progress->apply_data(before);
            return CATCH_SAVE_FAILED;
        }
        return result.message;
    });
}
