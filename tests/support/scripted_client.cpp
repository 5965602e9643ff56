/*
 * Runs one ENet host with a single peer, by hand and without a thread of its own. Everything
 * received passes through service_once(), which turns ENet events into the two connection flags
 * and the packet log; the waits and pump() call it in a loop until their condition or deadline.
 * Nothing arrives and no time-out is noticed between those calls. Both flags only ever go from
 * false to true, so an open link is one where _connected is set and _disconnected is not.
 */
#include "scripted_client.h"

#include <enet/enet.h>

#include <chrono>
#include <thread>

#include "engine/net/net_transport.h"

namespace {

using Steady = std::chrono::steady_clock;

Steady::time_point deadline_after(double seconds) {
    return Steady::now() + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

ScriptedClient::ScriptedClient(int port, int channels, const std::string& address) {
    // ENet is initialised once per process, by the first client made. If that or a later step here
    // fails, the pointers stay null, sends return false and wait_connected() runs to its deadline.
    static const bool ready = enet_initialize() == 0;
    if (!ready) return;
    _host = enet_host_create(nullptr, 1, static_cast<size_t>(channels), 0, 0);
    if (_host == nullptr) return;
    // It must take whatever a server may send, a full welcome included.
    _host->maximumPacketSize = NetTransport::MAX_MESSAGE_BYTES;
    // ENet limits a peer's data waiting for delivery separately from the size of one packet, so
    // both limits are raised.
    _host->maximumWaitingData = NetTransport::MAX_WAITING_BYTES;
    ENetAddress server{};
    enet_address_set_host_ip(&server, address.c_str());
    server.port = static_cast<enet_uint16>(port);
    // This only queues the connection request; the link opens while the host is serviced.
    _peer = enet_host_connect(_host, &server, static_cast<size_t>(channels), 0);
    // The 0 keeps ENet's default limit on retries; the other two are the shortest and longest wait
    // in milliseconds.
    if (_peer != nullptr) enet_peer_timeout(_peer, 0, 3'000, 5'000);
}

ScriptedClient::~ScriptedClient() {
    if (_host == nullptr) return;
    // Tells the server at once without waiting for its agreement, so that it need not find out by
    // its own time-out.
    if (_peer != nullptr && _connected && !_disconnected) enet_peer_disconnect_now(_peer, 0);
    enet_host_flush(_host);
    enet_host_destroy(_host);
}

void ScriptedClient::service_once() {
    if (_host == nullptr) return;
    ENetEvent event;
    // A time-out of 0 never blocks, and the loop drains every event that is ready.
    while (enet_host_service(_host, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                _connected = true;
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                // Also reached when the connection attempt itself fails, in which case _connected
                // was never set.
                _disconnected = true;
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                Received received;
                received.channel = event.channelID;
                received.reliable = (event.packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0;
                received.data.assign(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength);
                received.message = WireCodec::decode(received.data);
                _received.push_back(std::move(received));
                // A received packet belongs to the receiver; its bytes were copied into the log
                // above, so it can go.
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    enet_host_flush(_host);
}

// With 0 seconds the deadline has passed by the first check: one pass, no sleep.
void ScriptedClient::pump(double seconds) {
    const auto deadline = deadline_after(seconds);
    do {
        service_once();
        if (seconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (Steady::now() < deadline);
}

bool ScriptedClient::wait_connected(double seconds) {
    const auto deadline = deadline_after(seconds);
    while (!_connected && !_disconnected && Steady::now() < deadline) {
        service_once();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return _connected && !_disconnected;
}

bool ScriptedClient::wait_disconnected(double seconds) {
    const auto deadline = deadline_after(seconds);
    while (!_disconnected && Steady::now() < deadline) {
        service_once();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return _disconnected;
}

// `count` is a total since the client was made, not a number of new packets: after one answer,
// waiting for the next takes 2. Packets that came before a drop still count.
bool ScriptedClient::wait_received(std::size_t count, double seconds) {
    const auto deadline = deadline_after(seconds);
    while (_received.size() < count && !_disconnected && Steady::now() < deadline) {
        service_once();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return _received.size() >= count;
}

void ScriptedClient::set_patience(uint32_t least_ms, uint32_t most_ms) {
    if (_peer != nullptr) enet_peer_timeout(_peer, 0, least_ms, most_ms);
}

// ENet lowers this count when the server accepts fewer; until the link is open it is the number
// asked for.
int ScriptedClient::channels() const { return _peer != nullptr ? static_cast<int>(_peer->channelCount) : 0; }

// Number 5 with [1, [2, 3]] becomes [5, 1, [2, 3]]: only the outer array is opened up.
std::string ScriptedClient::encode_unchecked(int64_t number, const Value& args) {
    Value message = Value::array();
    message.push_back(number);
    if (args.is_array()) {
        for (const Value& arg : args) message.push_back(arg);
    }
    std::string bytes;
    Value::to_msgpack(message, nlohmann::detail::output_adapter<char>(bytes));
    return bytes;
}

bool ScriptedClient::send_call(int64_t number, const Value& args, int channel, bool reliable) {
    return send_raw(encode_unchecked(number, args), channel, reliable);
}

bool ScriptedClient::send_raw(std::string_view bytes, int channel, bool reliable) {
    if (_peer == nullptr || !_connected || _disconnected) return false;
    // Without the fragment flag, ENet would send an unreliable packet too large for one datagram
    // as reliable fragments.
    const enet_uint32 flags = reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (enet_peer_send(_peer, static_cast<enet_uint8>(channel), packet) < 0) {
        // ENet takes over the packet only when the send succeeds, so a refused one is freed here.
        enet_packet_destroy(packet);
        return false;
    }
    enet_host_flush(_host);
    return true;
}

std::vector<int64_t> ScriptedClient::numbers() const {
    std::vector<int64_t> out;
    for (const Received& received : _received) {
        if (received.message) out.push_back(received.message->number);
    }
    return out;
}

void ScriptedClient::request_disconnect() {
    if (_peer == nullptr || !_connected || _disconnected) return;
    enet_peer_disconnect(_peer, 0);
    enet_host_flush(_host);
}

void ScriptedClient::disconnect() {
    if (_peer == nullptr || !_connected || _disconnected) return;
    request_disconnect();
    wait_disconnected(1.0);
    if (!_disconnected) {
        // A reset raises no disconnect event, so the flag is set by hand.
        enet_peer_reset(_peer);
        _disconnected = true;
    }
}

void ScriptedClient::vanish() {
    if (_host == nullptr) return;
    enet_host_destroy(_host);
    // With both pointers null, later sends, passes and the destructor do nothing; the packet log
    // stays readable.
    _host = nullptr;
    _peer = nullptr;
    _disconnected = true;
}
