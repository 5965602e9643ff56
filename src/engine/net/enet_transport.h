#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/net/net_transport.h"

struct _ENetEvent;
struct _ENetHost;
struct _ENetPeer;

// The transport over ENet (UDP, IPv4). A server listens on every interface
// with room for its clients; a client has one peer, the server. Both use 3
// channels, and a peer that connects asking for fewer is dropped before it
// is reported, since nothing could be sent to it on channels 1 and 2.
//
// Limits are set by hand, never left at ENet's 32 MiB: a message is at most
// MAX_MESSAGE_BYTES, a peer holds at most MAX_WAITING_BYTES waiting, and a
// server takes no incoming message above SERVER_INCOMING_BYTES. ENet checks
// one field for both directions, so a server raises it only for the
// duration of its own send of a larger message (one thread: no packet can
// arrive meanwhile). A client's oversized message is not even acknowledged:
// its connection times out.
//
// A client's peer gives up after about 7 s without an answer, so a server
// that cannot be reached is reported as ConnectFailed before the session's
// 10-second wait for a welcome ends.
class EnetTransport final : public NetTransport {
public:
    // Tests only: sees every datagram this host receives, before ENet reads
    // it. Returning false drops it; a datagram the hook rewrote (for instance
    // into one it held back earlier) is read in its place.
    using DatagramHook = std::function<bool(std::string& datagram)>;

    // What the client's peer waits for an acknowledgement before it gives up.
    static constexpr uint32_t CLIENT_TIMEOUT_MS = 7'000;

    static NetTransportResult create_server(int port, int max_peers);
    static NetTransportResult create_client(const std::string& address, int port);

    ~EnetTransport() override;
    EnetTransport(const EnetTransport&) = delete;
    EnetTransport& operator=(const EnetTransport&) = delete;

    NetRole role() const override { return _role; }
    int port() const override { return _port; }
    bool is_open() const override { return _host != nullptr; }

    std::vector<NetEvent> poll() override;
    void flush() override;
    bool send_packet(int peer, int channel, std::string_view bytes, bool reliable) override;
    bool is_connected(int peer) const override;
    std::vector<int> peers() const override;
    void disconnect_later(int peer) override;
    void disconnect_now(int peer) override;
    void close() override;

    void set_datagram_hook(DatagramHook hook);
    // Every byte this host has sent, ENet's headers included (for the
    // server benchmarks' per-client rate).
    uint64_t sent_bytes() const;

    // Called by ENet through the host's intercept callback.
    int intercept_datagram();

private:
    EnetTransport(_ENetHost* host, NetRole role, int port);
    void handle(const _ENetEvent& event, std::vector<NetEvent>& events);

    _ENetHost* _host = nullptr;
    NetRole _role;
    int _port = 0;
    int _next_id = FIRST_CLIENT_PEER;
    // Connected peers (and those being disconnected later) by layer id; the
    // id also rides in the peer's data field.
    std::map<int, _ENetPeer*> _peers;
    // Disconnected events of disconnect_now, for the next poll.
    std::vector<NetEvent> _pending;
    DatagramHook _hook;
    std::vector<uint8_t> _rewritten;
};
