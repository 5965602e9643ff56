#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/net/wire_codec.h"

struct _ENetHost;
struct _ENetPeer;

// A client for tests that speaks ENet and the wire codec directly, below the
// game's transport, so that it can do what no honest client does: connect
// with too few channels, send any call number with any arguments on any
// channel and delivery, or send raw bytes. It waits in real time (loopback
// only) and records everything it receives.
class ScriptedClient {
public:
    struct Received {
        int channel = 0;
        bool reliable = true;
        std::string data;
        // The packet read by the codec under the default limits, if it reads.
        std::optional<WireMessage> message;
    };

    // Starts connecting to 127.0.0.1 (or `address`) on `port`.
    explicit ScriptedClient(int port, int channels = 3, const std::string& address = "127.0.0.1");
    ~ScriptedClient();
    ScriptedClient(const ScriptedClient&) = delete;
    ScriptedClient& operator=(const ScriptedClient&) = delete;

    // Services the host until the connection is open (true), fails, or
    // `seconds` pass.
    bool wait_connected(double seconds = 5.0);
    // Services the host until the server has dropped the connection.
    bool wait_disconnected(double seconds = 5.0);
    // Services the host until `count` packets in all were received.
    bool wait_received(std::size_t count, double seconds = 5.0);
    // Services the host for `seconds` (0: one pass), whatever comes.
    void pump(double seconds = 0.0);

    // How long the peer waits for an acknowledgement before it gives up
    // (3 to 5 s by default). Through a lossy link on a loaded machine the
    // estimated round trip grows, and a few losses of one packet in a row
    // then reach a short limit, so the lossy suites wait as long as the
    // server's own peers do.
    void set_patience(uint32_t least_ms, uint32_t most_ms);

    bool connected() const { return _connected; }
    bool disconnected() const { return _disconnected; }
    // The number of channels the server granted.
    int channels() const;

    // [number, args...] written with to_msgpack, with nothing checked: any
    // number, any Value. `args` must be an array.
    static std::string encode_unchecked(int64_t number, const Value& args);
    bool send_call(int64_t number, const Value& args, int channel = 0, bool reliable = true);
    bool send_raw(std::string_view bytes, int channel = 0, bool reliable = true);

    // The call numbers received, in order (packets the codec refuses are left out).
    std::vector<int64_t> numbers() const;
    const std::vector<Received>& received() const { return _received; }

    // Tells the server; pump() then sees it agree.
    void request_disconnect();
    // Tells the server and waits (up to 1 s) for it to agree, for a server
    // in another process.
    void disconnect();
    // Destroys the host without a word to the server, as a client whose
    // process died: the server only learns of it by its own time-out.
    void vanish();

private:
    void service_once();

    _ENetHost* _host = nullptr;
    _ENetPeer* _peer = nullptr;
    bool _connected = false;
    bool _disconnected = false;
    std::vector<Received> _received;
};
