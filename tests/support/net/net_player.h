#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "support/scripted_client.h"

// An honest player for the network suites, spoken over the scripted client:
// it says hello, numbers its requests from one counter as the game does, and
// reads what comes back as receipts (by request id), snapshots (by sequence)
// and other calls. Everything received stays in the scripted client.
class NetPlayer {
public:
    // The call numbers the suites read.
    static constexpr int64_t HELLO = 1, WELCOME = 2, REJECT = 3, INPUT = 4, ACTION = 5, RECEIPT = 7,
                             PLAYERS = 9, PROGRESS_PUSH = 11, DODGE = 12, CHAT_MESSAGE = 31, STORAGE_RECEIPT = 38,
                             PARTY_STATE = 45, PARTY_INVITE = 46, COMBAT_NOTICE = 48;
    static constexpr int64_t PROTOCOL = 52;

    NetPlayer(int port, std::string profile, std::string secret, std::string look = "court_brun");

    // Connects and says hello; true once welcomed. A refusal's message is
    // kept in `rejected`. `meanwhile` runs on every pass of the wait, so
    // that a suite keeps its other players' connections serviced.
    bool join(double seconds = 10.0, const std::function<void()>& meanwhile = {});
    bool welcomed() const { return _id > 0; }
    // Set before join(): the connection waits as long as the server's peers
    // do (ENet's 5 to 30 s) before it gives up, for the lossy suites.
    bool patient = false;
    int64_t id() const { return _id; }
    const Value& welcome() const { return _welcome; }
    const std::optional<std::string>& rejected() const { return _rejected; }

    // Sends a call whose first argument is a request id taken from the
    // counter; the id, or 0 when it could not be sent.
    int64_t request(int64_t number, const Value& rest);
    // The next id the counter gives, for ids a suite chooses itself.
    int64_t next_id() const { return _next_id; }
    void take_ids(int64_t count) { _next_id += count; }

    // Input on the unreliable channel, with the next input sequence.
    bool input(double x, double y, bool running = false);

    // Receipts (both kinds) by request id, in arrival order.
    struct Receipt {
        int64_t number = 0;  // RECEIPT or STORAGE_RECEIPT
        int64_t id = 0;
        std::string message;
        Value payload;
    };
    std::vector<Receipt> receipts() const;
    // Pumps until the receipt for `id` came; it, or nothing.
    std::optional<Receipt> wait_receipt(int64_t id, double seconds);
    // The highest snapshot sequence received so far (-1: none).
    int64_t last_snapshot() const;
    // Pumps until a snapshot with a sequence above `sequence` came.
    bool wait_snapshot_after(int64_t sequence, double seconds);
    // The argument lists of every received call with this number.
    std::vector<Value> calls(int64_t number) const;
    // This player's own row in the last snapshot, if there was one.
    std::optional<Value> own_row() const;

    // Only after join() was called.
    ScriptedClient& client() { return *_client; }
    const std::string& secret() const { return _secret; }
    const std::string& profile() const { return _profile; }
    void pump(double seconds = 0.0) {
        if (_client) _client->pump(seconds);
    }

private:
    int _port;
    std::string _profile, _secret, _look;
    std::unique_ptr<ScriptedClient> _client;
    int64_t _id = 0;
    Value _welcome;
    std::optional<std::string> _rejected;
    int64_t _next_id = 1;
    int64_t _input_sequence = 1;
};
