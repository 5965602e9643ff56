#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/net_role.h"

enum class NetEventType {
    // A peer's connection is open: on a server a new client (id 2, 3, ...),
    // on a client the server (id 1).
    Connected,
    // A peer reported Connected is gone, whoever ended it (the peer, a
    // time-out, disconnect_later or disconnect_now). Each Connected peer
    // gets exactly one.
    Disconnected,
    // Client only: the server never answered or refused the connection.
    // Nothing else is reported for that peer.
    ConnectFailed,
    // A packet from a connected peer.
    Received,
};

// One thing that happened on the transport since the last poll. `channel`,
// `reliable` and `data` are set for Received only; `reliable` is how the
// packet travelled, which the dispatcher holds against the call's entry.
struct NetEvent {
    NetEventType type = NetEventType::Received;
    int peer = 0;
    int channel = 0;
    bool reliable = true;
    std::string data;
};

// The host of one end of a session: a server with room for a number of
// clients, or a client with the server as its only peer. Peer ids belong to
// this layer and never to a packet: a client sees the server as 1, a server
// numbers its clients 2, 3, ... in connection order and never gives an id
// twice in its life, so a late packet or event can never be taken for a
// newcomer's.
//
// Everything runs on the caller's thread: nothing happens between calls.
// poll() delivers what arrived and sends what was queued; send() only
// queues, and flush() (or the next poll) puts it on the wire, so the game
// polls between frames and flushes at the frame's end.
//
// Channel 0 is reliable and ordered; channels 1 and 2 are unreliable and
// sequenced, so a packet older than one already delivered on its channel
// is dropped, and a packet larger than one datagram still stays unreliable
// (losing any piece loses it whole).
class NetTransport {
public:
    static constexpr int CHANNELS = 3;
    static constexpr int RELIABLE_CHANNEL = 0;
    static constexpr int INPUT_CHANNEL = 1;
    static constexpr int SNAPSHOT_CHANNEL = 2;

    static constexpr int SERVER_PEER = 1;
    static constexpr int FIRST_CLIENT_PEER = 2;
    static constexpr int MAX_PEERS = 16;

    // No message of either side may be larger. Clients accept messages of
    // this size; a server refuses any incoming one above SERVER_INCOMING_BYTES
    // (no call a client makes comes near it).
    static constexpr std::size_t MAX_MESSAGE_BYTES = std::size_t{4} << 20;
    static constexpr std::size_t SERVER_INCOMING_BYTES = std::size_t{16} << 10;
    // What one peer may hold in packets waiting to be delivered or joined.
    static constexpr std::size_t MAX_WAITING_BYTES = std::size_t{4} << 20;

    // The delivery each channel is made for.
    static constexpr bool reliable_channel(int channel) { return channel == RELIABLE_CHANNEL; }

    virtual ~NetTransport() = default;

    virtual NetRole role() const = 0;
    // The UDP port the server listens on (the one the system chose when it
    // was asked for port 0), or the server's port for a client.
    virtual int port() const = 0;

    // Takes every waiting event, in arrival order, then flushes. The events
    // are a copy: a handler may send, disconnect or even close and drop the
    // transport while the caller walks them.
    virtual std::vector<NetEvent> poll() = 0;
    // Puts queued packets on the wire.
    virtual void flush() = 0;

    // Queues `bytes` for a connected peer with the channel's own delivery.
    // False, and nothing sent, for an unknown or unconnected peer, a channel
    // outside 0..2, an empty message or one above MAX_MESSAGE_BYTES.
    bool send(int peer, int channel, std::string_view bytes) {
        return send_packet(peer, channel, bytes, reliable_channel(channel));
    }
    // As send(), with the delivery given; the game never needs another than
    // the channel's, tests and hostile clients do.
    virtual bool send_packet(int peer, int channel, std::string_view bytes, bool reliable) = 0;

    // The peer's connection is open with all 3 channels: a send can reach it.
    virtual bool is_connected(int peer) const = 0;
    // Ids of the open connections, in increasing order.
    virtual std::vector<int> peers() const = 0;

    // Ends the connection once the packets already queued for it are
    // delivered. Disconnected follows when the peer confirms or times out.
    virtual void disconnect_later(int peer) = 0;
    // Ends the connection at once, dropping what was queued for it; the
    // peer is told. Disconnected comes with the next poll.
    virtual void disconnect_now(int peer) = 0;
    // Ends every connection at once, tells the peers and releases the
    // socket. No event follows; the transport then refuses everything.
    virtual void close() = 0;
    virtual bool is_open() const = 0;
};

// A transport just made, or why none could be: `error` is 0 or a NetError
// code (an errno value such as EADDRINUSE passes through).
struct NetTransportResult {
    std::unique_ptr<NetTransport> transport;
    int error = 0;
};

// Makes transports, so that the session runs the same over ENet and over the
// in-memory network of tests.
class NetTransportFactory {
public:
    virtual ~NetTransportFactory() = default;
    // A server on `port` of every IPv4 interface (0: any free port) with
    // room for `max_peers` clients.
    virtual NetTransportResult create_server(int port, int max_peers) = 0;
    // A client of the server at `address`, an IPv4 literal (AddressResolver
    // turns a host name into one), and `port`. The result is connecting:
    // Connected or ConnectFailed follows from poll().
    virtual NetTransportResult create_client(const std::string& address, int port) = 0;
};
