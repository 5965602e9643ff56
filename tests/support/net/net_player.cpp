/*
 * Takes one player through connecting, the hello and the server's answer, then reads the scripted
 * client's packet log as typed views. join() creates the client the other methods work on. The
 * readers consume nothing: they scan the log from its start on every call, so an answer that came
 * during another wait is still found. Packets come in only while something pumps, and receipts(),
 * last_snapshot(), calls() and own_row() look just at what is already there.
 */
#include "support/net/net_player.h"

#include <chrono>
#include <thread>

namespace {

using Steady = std::chrono::steady_clock;

bool before(Steady::time_point deadline) { return Steady::now() < deadline; }

Steady::time_point after(double seconds) {
    return Steady::now() + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

NetPlayer::NetPlayer(int port, std::string profile, std::string secret, std::string look)
    : _port(port), _profile(std::move(profile)), _secret(std::move(secret)), _look(std::move(look)) {}

bool NetPlayer::join(double seconds, const std::function<void()>& meanwhile) {
    // A second join() replaces the client and with it the packet log, while the request and input
    // counters carry on.
    _client = std::make_unique<ScriptedClient>(_port);
    if (patient) _client->set_patience(5'000, 30'000);
    // One deadline covers both waits: with 10 s given and 4 s spent connecting, 6 s are left for
    // the answer.
    const auto deadline = after(seconds);
    while (before(deadline) && !_client->connected() && !_client->disconnected()) {
        _client->pump();
        if (meanwhile) meanwhile();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!_client->connected()) return false;
    // connected() stays true after a drop, so a link that opened and closed within one pump passes
    // the check above; the send then fails and ends the join here.
    if (!_client->send_call(HELLO, Value::array({PROTOCOL, _profile, _secret, _look}))) return false;
    while (before(deadline) && !_client->disconnected()) {
        _client->pump();
        if (meanwhile) meanwhile();
        for (const ScriptedClient::Received& packet : _client->received()) {
            if (!packet.message) continue;
            if (packet.message->number == WELCOME && packet.message->args.size() > 0) {
                _welcome = packet.message->args;
                _id = packet.message->args[0].get<int64_t>();
                return true;
            }
            if (packet.message->number == REJECT && packet.message->args.size() > 0 &&
                packet.message->args[0].is_string()) {
                _rejected = packet.message->args[0].get<std::string>();
                return false;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Puts the id in front of the elements of `rest`: with the counter at 7, [1, -1] goes out as [7,
// 1, -1], 7 is returned and the counter becomes 8. A failed send leaves the counter alone, so the
// next request takes the same id.
int64_t NetPlayer::request(int64_t number, const Value& rest) {
    if (!_client) return 0;
    Value args = Value::array({_next_id});
    for (const Value& arg : rest) args.push_back(arg);
    if (!_client->send_call(number, args)) return 0;
    return _next_id++;
}

bool NetPlayer::input(double x, double y, bool running) {
    if (!_client) return false;
    // Unlike a request id, the sequence moves on even when the send fails.
    return _client->send_call(INPUT, Value::array({_input_sequence++, Value::array({x, y}), running}), 1, false);
}

std::vector<NetPlayer::Receipt> NetPlayer::receipts() const {
    std::vector<Receipt> out;
    if (!_client) return out;
    for (const ScriptedClient::Received& packet : _client->received()) {
        if (!packet.message) continue;
        const WireMessage& m = *packet.message;
        if ((m.number != RECEIPT && m.number != STORAGE_RECEIPT) || m.args.size() < 3) continue;
        if (!m.args[0].is_number_integer() || !m.args[1].is_string()) continue;
        out.push_back({m.number, m.args[0].get<int64_t>(), m.args[1].get<std::string>(), m.args[2]});
    }
    return out;
}

std::optional<NetPlayer::Receipt> NetPlayer::wait_receipt(int64_t id, double seconds) {
    const auto deadline = after(seconds);
    // The body runs before the deadline is looked at, so 0 seconds still gives one pump and one
    // look. If an id was answered twice, the first receipt wins.
    do {
        _client->pump();
        for (const Receipt& receipt : receipts()) {
            if (receipt.id == id) return receipt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (before(deadline) && !_client->disconnected());
    return std::nullopt;
}

int64_t NetPlayer::last_snapshot() const {
    int64_t last = -1;
    if (!_client) return last;
    for (const ScriptedClient::Received& packet : _client->received()) {
        if (packet.message && packet.message->number == PLAYERS && !packet.message->args.empty() &&
            packet.message->args[0].is_number_integer()) {
            // The maximum, not the latest arrival: after 12 then 11, the result stays 12.
            last = std::max(last, packet.message->args[0].get<int64_t>());
        }
    }
    return last;
}

bool NetPlayer::wait_snapshot_after(int64_t sequence, double seconds) {
    const auto deadline = after(seconds);
    do {
        _client->pump();
        if (last_snapshot() > sequence) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (before(deadline) && !_client->disconnected());
    return false;
}

std::vector<Value> NetPlayer::calls(int64_t number) const {
    std::vector<Value> out;
    if (!_client) return out;
    for (const ScriptedClient::Received& packet : _client->received()) {
        if (packet.message && packet.message->number == number) out.push_back(packet.message->args);
    }
    return out;
}

std::optional<Value> NetPlayer::own_row() const {
    const std::vector<Value> snapshots = calls(PLAYERS);
    // Goes from the newest arrival backwards and passes over snapshots without this player's row,
    // so the row may come from an older snapshot than the last one.
    for (auto it = snapshots.rbegin(); it != snapshots.rend(); ++it) {
        if (it->size() < 2 || !(*it)[1].is_array()) continue;
        for (const Value& row : (*it)[1]) {
            if (row.is_array() && !row.empty() && row[0] == _id) return row;
        }
    }
    return std::nullopt;
}
