// Gameplay requests on the server: item use, crafting at a home station,
// the rune pedestals, gifts, deliveries, the help board, the farm, the own
// garden and the market. Each runs the request template, then its own checks
// in their order (the first failing one answers), then the rule solo play
// runs, with the requester's account saved or rolled back.
#include <algorithm>
#include <climits>
#include <optional>

#include <fmt/printf.h>

#include "actors/player/prototype_player.h"
#include "client/prototype_game.h"
#include "combat/talvane_combat.h"
#include "commerce/talvane_board.h"
#include "commerce/talvane_commission.h"
#include "commerce/talvane_gift.h"
#include "commerce/talvane_shop.h"
#include "engine/core/clock.h"
#include "engine/core/utf8.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_garden.h"
#include "housing/talvane_housing.h"
#include "housing/talvane_plot.h"
#include "multiplayer/talvane_network_serve.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_runes.h"
#include "world/prototype_world.h"
#include "world/talvane_farm.h"
#include "world/talvane_npc.h"
#include "world/talvane_ranch.h"

namespace {

// Session times are sums of fixed steps, and places sums of moves: a limit
// reached to the last bit counts as reached.
constexpr double TIME_TOLERANCE = 1e-9;
constexpr double DISTANCE_TOLERANCE = TalvaneNetwork::REACH_TOLERANCE;

constexpr const char* USE_SAVE_FAILED = "Sauvegarde serveur impossible : objet conservé.";
constexpr const char* TABLE_NOT_YOURS = "Cet établi appartient à un autre joueur.";
constexpr const char* TABLE_REMOVED = "Cet atelier a été retiré.";
constexpr const char* TABLE_WRONG_FLOOR = "Rejoignez l'établi à son étage.";
constexpr const char* TABLE_TOO_FAR = "Approchez-vous de l'établi.";
constexpr const char* TABLE_SAVE_FAILED = "Sauvegarde serveur impossible. Fabrication annulée.";
constexpr const char* RUNE_NOTHING = "Rien ne se passe.";
constexpr const char* RUNE_TOO_FAR = "Approchez-vous de la rune.";
constexpr const char* NOBODY_WAITS = "Personne n'attend cette livraison.";
constexpr const char* GARDEN_PRIVATE = "Potager privé.";
constexpr const char* GARDEN_CELL = "Choisissez une case du potager.";
constexpr const char* GARDEN_TOO_FAR = "Approchez-vous de la case du potager.";
constexpr const char* GARDEN_SAVE_FAILED = "Sauvegarde serveur impossible. Potager inchangé.";

bool outdoors_within(const PrototypePlayer* actor, Vec2 point, double limit) {
    return actor != nullptr && actor->floor_index == 0 &&
           actor->position().distance_to(point) <= limit + DISTANCE_TOLERANCE;
}

// A slot from the wire that names a plot record, or none; no wrap-around.
std::optional<int> slot_of(int64_t slot) {
    if (slot < INT_MIN || slot > INT_MAX) return std::nullopt;
    return static_cast<int>(slot);
}

std::vector<int64_t> stored_sequence(const Value& runes, int64_t period) {
    std::vector<int64_t> sequence;
    if (!runes.is_object()) return sequence;
    const auto at = runes.find("period");
    const auto list = runes.find("sequence");
    if (at == runes.end() || !at->is_number_integer() || at->get<int64_t>() != period || list == runes.end() ||
        !list->is_array()) {
        return sequence;
    }
    for (const Value& index : *list) {
        if (index.is_number_integer()) sequence.push_back(index.get<int64_t>());
    }
    return sequence;
}

}  // namespace

bool TalvaneNetwork::_gesture_ready(const AccountRecord& record, double gap) const {
    return elapsed - record.last_action >= gap - TIME_TOLERANCE;
}

// --- item use and station crafting ----------------------------------------------

void TalvaneNetwork::_accept_use(int id, int64_t request_id, const std::string& item) {
    serve_request(id, request_id, [&](AccountRecord& record) -> std::string {
        const double left = TalvaneCombat::USE_COOLDOWN - (elapsed - record.last_use) - TIME_TOLERANCE;
        std::string error = TalvaneCombat::use_error(*record.progress, item, left > 0.0 ? left : 0.0);
        if (!error.empty()) return error;
        const Value before = record.progress->to_data();
        std::string message = TalvaneCombat::use_item(*record.progress, item);
        if (_save_account(id) != 0) {
            record.progress->apply_data(before);
            return USE_SAVE_FAILED;
        }
        record.last_use = elapsed;
        // Snapshots carry the actor's health.
        if (PrototypePlayer* actor = actor_of(id)) actor->set_health(record.progress->health);
        return message;
    });
}

void TalvaneNetwork::_accept_table(int id, int64_t request_id, int64_t slot, int64_t level, Vec2i cell,
                                   const std::string& recipe_id, int64_t batches, const std::string& kind) {
    serve_request(id, request_id, [&](AccountRecord& record) -> std::string {
        const std::optional<int> plot_slot = slot_of(slot);
        const auto held = plot_slot ? plot_records.find(*plot_slot) : plot_records.end();
        if (held == plot_records.end() || held->second.key != record.key) return TABLE_NOT_YOURS;
        const TalvanePlot& plot = held->second.progress->plot;
        if (TalvaneFurniture::STATIONS().find(kind) == nullptr || level < 0 || level >= TalvanePlot::FLOORS ||
            plot.furniture[static_cast<std::size_t>(level)].find(TalvaneFurniture::key(kind, cell)) == nullptr) {
            return TABLE_REMOVED;
        }
        PrototypePlayer* actor = actor_of(id);
        if (actor == nullptr || actor->floor_index != level || (level > 0 && actor->housing_slot != *plot_slot)) {
            return TABLE_WRONG_FLOOR;
        }
        const Vec2 bench = TalvanePlot::level_origin(*plot_slot, static_cast<int>(level)) +
                           Vec2{cell.x * 16.0 + 16.0, cell.y * 16.0 + 8.0};
        const double reach = PrototypeGame::INTERACTION_RANGE + WORKBENCH_SLACK;
        if (actor->position().distance_to(bench) > reach + DISTANCE_TOLERANCE) return TABLE_TOO_FAR;
        if (!_gesture_ready(record, ACTION_COOLDOWN)) return GESTURE_WAIT;
        record.last_action = elapsed;
        const Value before = record.progress->to_data();
        const RuleResult result = PrototypeGame::table_craft(*record.progress, kind, recipe_id, batches);
        if (result.changed && _save_account(id) != 0) {
            record.progress->apply_data(before);
            return TABLE_SAVE_FAILED;
        }
        return result.message;
    });
}

// --- the rune pedestals ------------------------------------------------------------

void TalvaneNetwork::_accept_rune(int id, int64_t request_id, int64_t index) {
    serve_request(id, request_id, [&](AccountRecord& record) -> std::string {
        const std::vector<Vec2> pedestals = TalvaneRunes::PEDESTALS();
        if (index < 0 || index >= static_cast<int64_t>(pedestals.size())) return RUNE_NOTHING;
        if (!outdoors_within(actor_of(id), pedestals[static_cast<std::size_t>(index)], TalvaneRunes::SERVER_RANGE)) {
            return RUNE_TOO_FAR;
        }
        if (!_gesture_ready(record, ACTION_COOLDOWN)) return GESTURE_WAIT;
        record.last_action = elapsed;
        // The server judges the puzzle from its own sequence, never the client's.
        const int64_t now = TalvaneGarden::now();
        const int64_t period = TalvaneRunes::period(now);
        const RunePress press = TalvaneRunes::press(stored_sequence(record.runes, period), index, now);
        const bool solved = press.status == TalvaneRunes::SOLVED;
        Value kept = Value::array();
        if (!solved) {
            for (const int64_t touched : press.sequence) kept.push_back(touched);
        }
        record.runes = Value{{"period", period}, {"sequence", kept}};
        std::string answer =
            TalvaneRunes::feedback(index, press.status, static_cast<int64_t>(press.sequence.size()));
        if (!solved) return answer;
        const Value before = record.progress->to_data();
        const RuleResult claim = TalvaneRunes::claim(*record.progress, now);
        if (claim.changed && _save_account(id) != 0) {
            record.progress->apply_data(before);
            return TalvaneRunes::SERVER_SAVE_FAILED;
        }
        return claim.message;
    });
}

// --- gifts -------------------------------------------------------------------------

void TalvaneNetwork::_accept_gift(int id, int64_t request_id, int64_t target, const std::string& item,
                                  int64_t amount) {
    serve_request(id, request_id, [&](AccountRecord& record) -> std::string {
        const int receiver_id = target > 0 && target <= INT_MAX ? static_cast<int>(target) : 0;
        AccountRecord* receiver = receiver_id != id ? account(receiver_id) : nullptr;
        PrototypePlayer* actor = actor_of(id);
        PrototypePlayer* other = actor_of(receiver_id);
        if (receiver == nullptr || actor == nullptr || other == nullptr) return TalvaneGift::GONE;
        const double reach = TalvaneGift::RANGE + SERVER_SLACK;
        if (actor->floor_index != other->floor_index || actor->housing_slot != other->housing_slot ||
            actor->position().distance_to(other->position()) > reach + DISTANCE_TOLERANCE) {
            return fmt::sprintf(TalvaneGift::TOO_FAR, receiver->name);
        }
        if (!_gesture_ready(record, GIFT_GAP)) return TalvaneGift::WAIT;
        record.last_action = elapsed;
        const Value giver_before = record.progress->to_data();
        const Value receiver_before = receiver->progress->to_data();
        std::string error = TalvaneGift::apply(*record.progress, *receiver->progress, item, amount);
        if (!error.empty()) return error;
        if (_save_account(id) != 0 || _save_account(receiver_id) != 0) {
            record.progress->apply_data(giver_before);
            receiver->progress->apply_data(receiver_before);
            // Both files are written back as they were; a second failure is
            // left to the periodic save.
            _save_account(id);
            _save_account(receiver_id);
            return TalvaneGift::SERVER_SAVE_FAILED;
        }
        const std::string label = TalvaneGift::label(item, amount);
        _push_progress(receiver_id);
        _combat_message(receiver_id, fmt::sprintf(TalvaneGift::RECEIVED, record.name, label));
        return fmt::sprintf(TalvaneGift::GIVEN, receiver->name, label);
    });
}

// --- deliveries, the help board, the farm ---------------------------------------------

void TalvaneNetwork::_accept_deliver(int id, int64_t request_id, const std::string& giver) {
    serve_request(id, request_id, [&](AccountRecord& record) -> std::string {
        const TalvaneNpc* npc = TalvaneCommission::is_giver(giver) && game != nullptr ? game->commission_npc(giver)
                                                                                      : nullptr;
        if (npc == nullptr) return NOBODY_WAITS;
        if (!outdoors_within(actor_of(id), npc->position(), TalvaneCommission::RANGE + SERVER_SLACK)) {
            return TalvaneCommission::TOO_FAR;
        }
        if (!_gesture_ready(record, ACTION_COOLDOWN)) return GESTURE_WAIT;
        record.last_action = elapsed;
        const Value before = record.progress->to_data();
        const RuleResult result = TalvaneCommission::deliver(*record.progress, giver, TalvaneGarden::now());
        if (result.changed && _save_account(id) != 0) {
            record.progress->apply_data(before);
            return TalvaneCommission::SERVER_SAVE_FAILED;
        }
        return result.message;
    });
}

void TalvaneNetwork::_accept_board(int id, int64_t request_id) {
    serve_request(id, request_id, [&](AccountRecord& record) -> std::string {
        PrototypeWorld* w = world();
        if (w == nullptr || !outdoors_within(actor_of(id), TalvaneBoard::POINT(), TalvaneBoard::SERVER_RANGE)) {
            return TalvaneBoard::SERVER_TOO_FAR;
        }
        if (!_gesture_ready(record, ACTION_COOLDOWN)) return GESTURE_WAIT;
        record.last_action = elapsed;
        const Value before = record.progress->to_data();
        const BoardState board_before = w->board;
        const BoardResult result = TalvaneBoard::act(*record.progress, w->board, Clock::current().unix_time(), true);
        // A board only moved to the new goal is sent by the periodic rotation.
        if (!result.changed) return result.message;
        if (_save_account(id) != 0) {
            record.progress->apply_data(before);
            w->board = board_before;
            return TalvaneBoard::SERVER_SAVE_FAILED;
        }
        _save_board();
        _broadcast_board();
        return result.message;
    });
}

void TalvaneNetwork::_accept_farm(int id, int64_t request_id, const std::string& source) {
    serve_request(id, request_id, [&](AccountRecord& record) -> std::string {
        const std::vector<std::string> sources = TalvaneFarm::SOURCES();
        const bool village = std::find(sources.begin(), sources.end(), source) != sources.end();
        if (!village && !(TalvaneRanch::is_source(source) && TalvaneRanch::exists(*record.progress, source))) {
            return TalvaneFarm::NOTHING_HERE;
        }
        const Vec2 point = TalvaneFarm::point(source, record.progress.get());
        if (!outdoors_within(actor_of(id), point, TalvaneFarm::reach(source) + SERVER_SLACK)) {
            return TalvaneFarm::TOO_FAR;
        }
        if (!_gesture_ready(record, ACTION_COOLDOWN)) return GESTURE_WAIT;
        record.last_action = elapsed;
        const Value before = record.progress->to_data();
        const RuleResult result = TalvaneFarm::collect(*record.progress, source, TalvaneGarden::now());
        if (result.changed && _save_account(id) != 0) {
            record.progress->apply_data(before);
            return TalvaneFarm::SERVER_SAVE_FAILED;
        }
        return result.message;
    });
}

// --- the own garden and the market ---------------------------------------------------

void TalvaneNetwork::_accept_garden(int id, int64_t request_id, int64_t slot, Vec2i cell, const std::string& crop) {
    serve_request(id, request_id, [&](AccountRecord& record) -> std::string {
        const std::optional<int> plot_slot = slot_of(slot);
        const auto held = plot_slot ? plot_records.find(*plot_slot) : plot_records.end();
        if (held == plot_records.end() || held->second.key != record.key) return GARDEN_PRIVATE;
        if (!TalvanePlot::valid_garden_cell(cell)) return GARDEN_CELL;
        const Vec2 centre = TalvanePlot::garden_cell_center(*plot_slot, cell);
        if (!outdoors_within(actor_of(id), centre, PrototypeGame::INTERACTION_RANGE)) return GARDEN_TOO_FAR;
        if (!_gesture_ready(record, ACTION_COOLDOWN)) return GESTURE_WAIT;
        record.last_action = elapsed;
        const std::string sown = utf8::length(crop) > TalvaneGarden::MAX_CROP_NAME ? UNKNOWN_CROP : crop;
        PrototypeProgress& owner = *held->second.progress;
        const Value before = owner.to_data();
        const GardenResult result = TalvaneGarden::apply(owner, cell, TalvaneGarden::now(), sown);
        if (!result.error.empty()) return result.error;
        std::string answer = result.message;
        if (_save_account(id) != 0) {
            owner.apply_data(before);
            answer = GARDEN_SAVE_FAILED;
        }
        // Sent whichever way the save went: clients draw the plot as the server now holds it.
        if (PrototypeWorld* w = world(); w != nullptr && w->housing != nullptr) w->housing->configure(owner.plot);
        _publish_plot(*plot_slot);
        return answer;
    });
}

void TalvaneNetwork::_accept_trade(int id, int64_t request_id, const std::string& operation, const std::string& item,
                                   int64_t amount) {
    serve_request(id, request_id, [&](AccountRecord& record) -> std::string {
        const PrototypeWorld* w = world();
        if (w == nullptr || !outdoors_within(actor_of(id), w->market_point, TalvaneShop::RANGE)) {
            return TalvaneShop::TOO_FAR;
        }
        // No gesture gap: a trade is a panel's button, not a gesture.
        const Value before = record.progress->to_data();
        const RuleResult result = TalvaneShop::trade(*record.progress, operation, item, amount);
        if (result.changed && _save_account(id) != 0) {
            record.progress->apply_data(before);
            return TalvaneShop::SERVER_SAVE_FAILED;
        }
        return result.message;
    });
}

// --- the calls --------------------------------------------------------------------------

namespace {
int64_t whole(const Value& v) { return v.get<int64_t>(); }
std::string text(const Value& v) { return v.get<std::string>(); }
// The call table has checked a cell's two parts as 32-bit whole numbers.
Vec2i cell_of(const Value& v) { return {v[0].get<int>(), v[1].get<int>()}; }
}  // namespace

void TalvaneNetwork::_register_gameplay_handlers() {
    RpcDispatcher& d = *_dispatcher;
    // The sender is always the transport's, never the message's.
    d.on("_use_command", [this](int id, const Value& a) { _accept_use(id, whole(a[0]), text(a[1])); });
    d.on("_table_command", [this](int id, const Value& a) {
        _accept_table(id, whole(a[0]), whole(a[1]), whole(a[2]), cell_of(a[3]), text(a[4]), whole(a[5]), text(a[6]));
    });
    d.on("_rune_command", [this](int id, const Value& a) { _accept_rune(id, whole(a[0]), whole(a[1])); });
    d.on("_gift_command", [this](int id, const Value& a) {
        _accept_gift(id, whole(a[0]), whole(a[1]), text(a[2]), whole(a[3]));
    });
    d.on("_crypt_command", [this](int id, const Value& a) { _accept_crypt(id, whole(a[0]), text(a[1])); });
    d.on("_board_command", [this](int id, const Value& a) { _accept_board(id, whole(a[0])); });
    d.on("_farm_command", [this](int id, const Value& a) { _accept_farm(id, whole(a[0]), text(a[1])); });
    d.on("_travel_command", [this](int id, const Value& a) { _accept_travel(id, whole(a[0]), whole(a[1])); });
    d.on("_deliver_command", [this](int id, const Value& a) { _accept_deliver(id, whole(a[0]), text(a[1])); });
    d.on("_fish_command", [this](int id, const Value& a) { _accept_fish(id, whole(a[0]), text(a[1]), text(a[2])); });
    d.on("_garden_command", [this](int id, const Value& a) {
        _accept_garden(id, whole(a[0]), whole(a[1]), cell_of(a[2]), text(a[3]));
    });
    d.on("_trade_command", [this](int id, const Value& a) {
        _accept_trade(id, whole(a[0]), text(a[1]), text(a[2]), whole(a[3]));
    });
}
