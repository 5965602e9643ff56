// Chest transfers on the server and their smaller receipt. A chest request
// counts against the action limit only once it is known to be new, so every
// new request inside the id window is answered, an overflow included; the
// receipt carries only the six progress keys a transfer can change, which
// the requesting side merges into its own progress.
#include "actors/player/prototype_player.h"
#include "client/prototype_game.h"
#include "housing/talvane_storage.h"
#include "multiplayer/talvane_network.h"
#include "professions/prototype_progress.h"

namespace {

constexpr const char* TOO_MANY = "Trop de transferts. Attendez un instant.";
constexpr const char* STORAGE_SAVE_FAILED = "Sauvegarde serveur impossible : transfert annulé.";

// Each key the receipt carries, with the kind its value must have.
struct PayloadKey {
    const char* name;
    bool (*fits)(const Value&);
};
const PayloadKey PAYLOAD_KEYS[] = {
    {"items", [](const Value& v) { return v.is_object(); }},
    {"containers", [](const Value& v) { return v.is_object(); }},
    {"storage_revision", [](const Value& v) { return v.is_number_integer(); }},
    {"position", [](const Value& v) { return v.is_array(); }},
    {"elevation", [](const Value& v) { return v.is_number_integer(); }},
    {"elevation_slot", [](const Value& v) { return v.is_number_integer(); }},
};

}  // namespace

Value TalvaneNetwork::storage_payload(const PrototypeProgress& progress) {
    const Value data = progress.to_data();
    Value payload = Value::object();
    for (const PayloadKey& key : PAYLOAD_KEYS) {
        const auto found = data.find(key.name);
        if (found != data.end()) payload[key.name] = *found;
    }
    return payload;
}

void TalvaneNetwork::_accept_storage(int id, int64_t request_id, int64_t slot, int64_t level, Vec2i cell,
                                     const std::string& operation, const std::string& item, int64_t amount,
                                     int64_t revision) {
    AccountRecord* record = account(id);
    if (record == nullptr) return;
    if (const std::string* cached = record->result(request_id)) {
        if (_rate_limit(id, false, ACTION_LIMIT)) _send_storage_receipt(id, request_id, *cached);
        return;
    }
    if (request_id <= record->last_request || request_id > record->last_request + REQUEST_WINDOW) return;
    record->last_request = request_id;

    std::string answer;
    const PrototypePlayer* actor = actor_of(id);
    if (!_rate_limit(id, false, ACTION_LIMIT)) {
        answer = TOO_MANY;
    } else if (actor == nullptr) {
        answer = TalvaneStorage::access_error(*record->progress, slot, level, cell, {}, -1, -1);
    } else {
        answer = TalvaneStorage::access_error(*record->progress, slot, level, cell, actor->position(),
                                              actor->floor_index, actor->housing_slot);
    }
    // No gesture gap: a transfer is a panel's button.
    if (answer.empty()) {
        const Value before = record->progress->to_data();
        const RuleResult result =
            PrototypeGame::chest_transfer(*record->progress, level, cell, operation, item, amount, revision);
        answer = result.message;
        if (result.changed && _save_account(id) != 0) {
            record->progress->apply_data(before);
            answer = STORAGE_SAVE_FAILED;
        }
    }
    record->remember(request_id, answer);
    _send_storage_receipt(id, request_id, answer);
}

void TalvaneNetwork::_send_storage_receipt(int id, int64_t request_id, const std::string& message) {
    const AccountRecord* record = account(id);
    if (record == nullptr) return;
    const Value payload = storage_payload(*record->progress);
    if (id == 1 && !dedicated) {
        _storage_receipt_local(request_id, message, payload);
    } else {
        send(id, "_storage_receipt", Value::array({request_id, message, payload}));
    }
}

void TalvaneNetwork::_storage_receipt_local(int64_t request_id, const std::string& message, const Value& payload) {
    if (game == nullptr || game->progress == nullptr) return;
    // Only what is there and of the right kind is taken; the merged record
    // is then applied whole or not at all, like any receipt, so a bad
    // payload leaves the progress as it was while the message still shows.
    Value state = game->progress->to_data();
    for (const PayloadKey& key : PAYLOAD_KEYS) {
        const auto found = payload.find(key.name);
        if (found != payload.end() && key.fits(*found)) state[key.name] = *found;
    }
    _receipt_local(request_id, message, state);
}

void TalvaneNetwork::_register_housing_handlers() {
    RpcDispatcher& d = *_dispatcher;
    const auto i = [](const Value& v) { return v.get<int64_t>(); };
    const auto t = [](const Value& v) { return v.get<std::string>(); };
    // The call table has checked a cell's two parts as 32-bit whole numbers.
    const auto cell = [](const Value& v) { return Vec2i{v[0].get<int>(), v[1].get<int>()}; };
    d.on("_build_command", [=, this](int id, const Value& a) {
        _accept_build(id, i(a[0]), t(a[1]), i(a[2]), cell(a[3]), t(a[4]), i(a[5]), i(a[6]), i(a[7]));
    });
    d.on("_build_batch_command", [=, this](int id, const Value& a) {
        _accept_build_batch(id, i(a[0]), t(a[1]), i(a[2]), a[3], t(a[4]), i(a[5]), i(a[6]));
    });
    d.on("_climb_command", [=, this](int id, const Value& a) {
        _accept_climb(id, i(a[0]), i(a[1]), cell(a[2]), i(a[3]), i(a[4]), i(a[5]));
    });
    d.on("_home_command", [=, this](int id, const Value& a) {
        _accept_home(id, i(a[0]), t(a[1]), i(a[2]), i(a[3]), cell(a[4]), i(a[5]));
    });
    d.on("_storage_command", [=, this](int id, const Value& a) {
        _accept_storage(id, i(a[0]), i(a[1]), i(a[2]), cell(a[3]), t(a[4]), t(a[5]), i(a[6]), i(a[7]));
    });
    // Client side.
    d.on("_storage_receipt", [=, this](int, const Value& a) { _storage_receipt_local(i(a[0]), t(a[1]), a[2]); });
}
