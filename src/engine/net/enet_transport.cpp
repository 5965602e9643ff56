/*
 * Runs one ENet host as a server or client and turns its events into NetEvents. The create
 * functions check their arguments, set the host's limits and hand it to a transport that owns it
 * until close. A peer's id is kept both in its ENet data field and as the key in _peers; id 0
 * marks a peer whose later events are ignored. Incoming traffic is read only in poll, which also
 * delivers the disconnects that disconnect_now queued.
 */
#include "engine/net/enet_transport.h"

#include <enet/enet.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <utility>

#include "engine/net/address_resolver.h"
#include "engine/net/net_error.h"

namespace {

// The transport whose host is being serviced on this thread: ENet's
// intercept callback carries only the host.
thread_local EnetTransport* t_servicing = nullptr;

// Names the transport for the length of one service pass. It restores the earlier value instead of
// null, so a nested pass on the same thread leaves the outer one intact.
class ServicingScope {
public:
    explicit ServicingScope(EnetTransport* transport) : _previous(t_servicing) { t_servicing = transport; }
    ~ServicingScope() { t_servicing = _previous; }

private:
    EnetTransport* _previous;
};

// Returning 0 lets ENet read the datagram as usual, which is also the answer when no transport is
// being serviced.
int ENET_CALLBACK intercept(ENetHost*, ENetEvent*) {
    return t_servicing != nullptr ? t_servicing->intercept_datagram() : 0;
}

// Initializes ENet once per process, even when threads race to create hosts. A failure is
// remembered and not retried.
bool enet_ready() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = enet_initialize() == 0; });
    return ready;
}

// The id is stored in the pointer value itself, so nothing is allocated or freed, and a null data
// field reads as id 0.
int peer_id(const ENetPeer* peer) { return static_cast<int>(reinterpret_cast<intptr_t>(peer->data)); }

void set_peer_id(ENetPeer* peer, int id) { peer->data = reinterpret_cast<void*>(static_cast<intptr_t>(id)); }

// Callers set errno to 0 just before creating the host, so an older error is not reported as this
// one.
int creation_error() { return errno != 0 ? errno : NetError::CANNOT_CREATE; }

}  // namespace

EnetTransport::EnetTransport(ENetHost* host, NetRole role, int port) : _host(host), _role(role), _port(port) {}

EnetTransport::~EnetTransport() { close(); }

NetTransportResult EnetTransport::create_server(int port, int max_peers) {
    if (port < 0 || port > 65'535 || max_peers < 1 || max_peers > ENET_PROTOCOL_MAXIMUM_PEER_ID) {
        return {nullptr, NetError::INVALID_PARAMETER};
    }
    if (!enet_ready()) return {nullptr, NetError::CANNOT_CREATE};
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = static_cast<enet_uint16>(port);
    errno = 0;
    ENetHost* host = enet_host_create(&address, static_cast<size_t>(max_peers), CHANNELS, 0, 0);
    if (host == nullptr) return {nullptr, creation_error()};
    // Set after creation because enet_host_create fills in ENet's own defaults.
    host->maximumPacketSize = SERVER_INCOMING_BYTES;
    host->maximumWaitingData = MAX_WAITING_BYTES;
    // Port 0 asked the system for a free port; report the one it gave.
    ENetAddress bound{};
    if (enet_socket_get_address(host->socket, &bound) == 0) port = bound.port;
    return {std::unique_ptr<NetTransport>(new EnetTransport(host, NetRole::Server, port)), NetError::OK};
}

NetTransportResult EnetTransport::create_client(const std::string& address, int port) {
    const auto literal = AddressResolver::ipv4_literal(address);
    if (!literal || port < 1 || port > 65'535) return {nullptr, NetError::INVALID_PARAMETER};
    if (!enet_ready()) return {nullptr, NetError::CANNOT_CREATE};
    ENetAddress server{};
    if (enet_address_set_host_ip(&server, literal->c_str()) != 0) return {nullptr, NetError::INVALID_PARAMETER};
    server.port = static_cast<enet_uint16>(port);
    errno = 0;
    ENetHost* host = enet_host_create(nullptr, 1, CHANNELS, 0, 0);
    if (host == nullptr) return {nullptr, creation_error()};
    host->maximumPacketSize = MAX_MESSAGE_BYTES;
    host->maximumWaitingData = MAX_WAITING_BYTES;
    ENetPeer* peer = enet_host_connect(host, &server, CHANNELS, 0);
    if (peer == nullptr) {
        enet_host_destroy(host);
        return {nullptr, NetError::CANNOT_CREATE};
    }
    // The 0 keeps ENet's default retry limit. The other two bound the wait: 7000 * 5 / 7 gives
    // 5000 ms as the earliest moment to give up and 7000 ms as the latest.
    enet_peer_timeout(peer, 0, CLIENT_TIMEOUT_MS * 5 / 7, CLIENT_TIMEOUT_MS);
    // Set before any connection exists, so a failed attempt arrives in handle with a known id that
    // is not yet in _peers, which is how it is told from a lost connection.
    set_peer_id(peer, SERVER_PEER);
    return {std::unique_ptr<NetTransport>(new EnetTransport(host, NetRole::Client, port)), NetError::OK};
}

std::vector<NetEvent> EnetTransport::poll() {
    // Queued disconnects come first, as they happened before anything this pass reads.
    std::vector<NetEvent> events = std::move(_pending);
    _pending.clear();
    if (_host == nullptr) return events;
    {
        const ServicingScope scope(this);
        ENetEvent event;
        // Time-out 0: take what is there, never wait; a socket error ends the pass.
        while (enet_host_service(_host, &event, 0) > 0) handle(event, events);
    }
    // Sends what is still queued now instead of leaving it for the next poll.
    enet_host_flush(_host);
    return events;
}

void EnetTransport::handle(const ENetEvent& event, std::vector<NetEvent>& events) {
    ENetPeer* peer = event.peer;
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            if (peer->channelCount < CHANNELS) {
                set_peer_id(peer, 0);
                enet_peer_disconnect_now(peer, 0);
                return;
            }
            // The server counts ids up and does not reuse them, so an id kept from a peer that
            // left cannot come to mean a newcomer in the same ENet slot.
            const int id = _role == NetRole::Server ? _next_id++ : SERVER_PEER;
            set_peer_id(peer, id);
            _peers[id] = peer;
            events.push_back({NetEventType::Connected, id, 0, true, {}});
            return;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            const int id = peer_id(peer);
            // ENet reuses peer slots, so the old id must not stay behind in this one.
            set_peer_id(peer, 0);
            if (id == 0) return;
            // Being in _peers means Connected was reported, so each Disconnected has its Connected
            // before it. A client's peer missing from the map never got that far.
            if (_peers.erase(id) > 0) {
                events.push_back({NetEventType::Disconnected, id, 0, true, {}});
            } else if (_role == NetRole::Client) {
                events.push_back({NetEventType::ConnectFailed, SERVER_PEER, 0, true, {}});
            }
            return;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            ENetPacket* packet = event.packet;
            const int id = peer_id(peer);
            if (id != 0 && _peers.contains(id)) {
                NetEvent received;
                received.type = NetEventType::Received;
                received.peer = id;
                received.channel = event.channelID;
                received.reliable = (packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0;
                received.data.assign(reinterpret_cast<const char*>(packet->data), packet->dataLength);
                events.push_back(std::move(received));
            }
            // A received packet belongs to the caller, so it is freed even when its sender is
            // unknown; the event holds its own copy of the bytes.
            enet_packet_destroy(packet);
            return;
        }
        case ENET_EVENT_TYPE_NONE:
            return;
    }
}

void EnetTransport::flush() {
    if (_host != nullptr) enet_host_flush(_host);
}

bool EnetTransport::send_packet(int peer, int channel, std::string_view bytes, bool reliable) {
    if (!is_connected(peer) || channel < 0 || channel >= CHANNELS) return false;
    if (bytes.empty() || bytes.size() > MAX_MESSAGE_BYTES) return false;
    // Unreliable and sequenced; above the MTU its fragments stay unreliable
    // too, or a large snapshot would turn reliable and stall its channel.
    const enet_uint32 flags = reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (packet == nullptr) return false;
    const size_t incoming_limit = _host->maximumPacketSize;
    // enet_peer_send refuses a packet above the host's limit. The old limit is put back before the
    // result is looked at, so a failed send restores it too.
    if (bytes.size() > incoming_limit) _host->maximumPacketSize = MAX_MESSAGE_BYTES;
    const int sent = enet_peer_send(_peers.at(peer), static_cast<enet_uint8>(channel), packet);
    _host->maximumPacketSize = incoming_limit;
    if (sent < 0) {
        // ENet takes over the packet only when the send succeeds; after a failure it is still ours
        // to free.
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

// Being in _peers is not enough: a peer that is being disconnected later stays there until ENet
// reports the end, but its state has changed, so it takes no more sends.
bool EnetTransport::is_connected(int peer) const {
    if (_host == nullptr) return false;
    const auto found = _peers.find(peer);
    return found != _peers.end() && found->second->state == ENET_PEER_STATE_CONNECTED &&
           found->second->channelCount >= CHANNELS;
}

std::vector<int> EnetTransport::peers() const {
    std::vector<int> ids;
    for (const auto& [id, peer] : _peers) {
        if (is_connected(id)) ids.push_back(id);
    }
    return ids;
}

// ENet first delivers what is already queued for the peer. Its entry in _peers goes when the
// disconnect event reaches handle.
void EnetTransport::disconnect_later(int peer) {
    if (is_connected(peer)) enet_peer_disconnect_later(_peers.at(peer), 0);
}

void EnetTransport::disconnect_now(int peer) {
    if (_host == nullptr) return;
    const auto found = _peers.find(peer);
    if (found == _peers.end()) {
        // A client still connecting to the server: give up on it quietly.
        if (_role == NetRole::Client && peer == SERVER_PEER) {
            // No Connected event was reported, so the peer is not in _peers and has to be found by
            // the id create_client gave it.
            for (size_t i = 0; i < _host->peerCount; ++i) {
                ENetPeer* candidate = &_host->peers[i];
                if (peer_id(candidate) == SERVER_PEER) {
                    set_peer_id(candidate, 0);
                    enet_peer_disconnect_now(candidate, 0);
                }
            }
        }
        return;
    }
    ENetPeer* enet_peer = found->second;
    _peers.erase(found);
    set_peer_id(enet_peer, 0);
    enet_peer_disconnect_now(enet_peer, 0);
    // ENet raises no event for a peer dropped this way, so the transport queues its own. The peer
    // already counts as gone before the next poll reports it.
    _pending.push_back({NetEventType::Disconnected, peer, 0, true, {}});
}

void EnetTransport::close() {
    if (_host == nullptr) return;
    // Every peer is told at once, so clients see the loss without waiting
    // for a time-out.
    for (size_t i = 0; i < _host->peerCount; ++i) {
        ENetPeer* peer = &_host->peers[i];
        if (peer->state != ENET_PEER_STATE_DISCONNECTED) enet_peer_disconnect_now(peer, 0);
    }
    enet_host_flush(_host);
    enet_host_destroy(_host);
    _host = nullptr;
    // These pointers led into the destroyed host. Queued events are dropped as well, so a poll
    // after close returns nothing.
    _peers.clear();
    _pending.clear();
}

uint64_t EnetTransport::sent_bytes() const { return _host != nullptr ? _host->totalSentData : 0; }

void EnetTransport::set_datagram_hook(DatagramHook hook) {
    _hook = std::move(hook);
    // Without a hook ENet gets no callback at all, so ordinary traffic skips the copying in
    // intercept_datagram.
    if (_host != nullptr) _host->intercept = _hook ? &intercept : nullptr;
}

int EnetTransport::intercept_datagram() {
    if (!_hook || _host == nullptr) return 0;
    std::string datagram(reinterpret_cast<const char*>(_host->receivedData), _host->receivedDataLength);
    const std::string before = datagram;
    // Returning 1 tells ENet the datagram has been dealt with, which drops it.
    if (!_hook(datagram)) return 1;
    if (datagram != before) {
        if (datagram.empty() || datagram.size() > ENET_PROTOCOL_MAXIMUM_MTU) return 1;
        // ENet reads the data after this function returns, so the new bytes must live in a member
        // and not in the local string.
        _rewritten.assign(datagram.begin(), datagram.end());
        _host->receivedData = _rewritten.data();
        _host->receivedDataLength = _rewritten.size();
    }
    return 0;
}
