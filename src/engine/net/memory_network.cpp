/*
 * Runs clients and servers inside one process by moving items between per-endpoint queues.
 * Transports hold an index into a shared state, where endpoints and links live in vectors that
 * only grow. Sending fills the sender's outbox, a flush moves it into the receiver's inbox, and
 * the receiver's poll hands it over. A connection starts as a request in the server's inbox and is
 * accepted or refused when that server polls. Every way of ending a link goes through end_link,
 * which clears both ends and posts the closing events.
 */
#include "engine/net/memory_network.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <map>
#include <utility>

#include "engine/net/address_resolver.h"
#include "engine/net/net_error.h"

namespace {

constexpr int FIRST_FREE_PORT = 49'152;
constexpr int LAST_PORT = 65'535;

// A link starts Requested, becomes Open in answer_request, may pass through Closing after
// disconnect_later, and finishes Closed. Closed is final: end_link returns at once on such a link,
// so its events are posted only once.
enum class LinkState { Requested, Open, Closing, Closed };

// One connection between a client endpoint and a server endpoint.
struct Link {
    // Stays -1 when nobody listened on the port at the time the client was made; post and end_link
    // skip a negative end.
    int server = -1;
    int client = -1;
    // The id the server gives the client; the client sees the server as 1.
    int client_id = 0;
    LinkState state = LinkState::Requested;
};

// Something waiting in an endpoint's inbox or outbox.
struct Item {
    // ConnectRequest is only put in a server's inbox and CloseAfterQueue only in an outbox, so
    // neither is handed out by poll as an event.
    enum class Kind { Event, ConnectRequest, CloseAfterQueue } kind = Kind::Event;
    // Stays -1 for events made by post, which is why cutting a link removes its unread packets but
    // leaves a waiting Connected or Disconnected in place.
    int link = -1;
    NetEvent event;
};

struct Endpoint {
    NetRole role = NetRole::Server;
    int port = 0;
    // Read only when a server answers a request.
    int max_peers = 0;
    bool open = true;
    // Only goes up, and only for accepted clients: a refused request uses no id.
    int next_id = NetTransport::FIRST_CLIENT_PEER;
    std::deque<Item> inbox;
    std::deque<Item> outbox;
    // Own peer id to link.
    std::map<int, int> links;
};

}  // namespace

// Held through a shared_ptr by the network and by each transport, so it lives until the last of
// them is gone. Endpoints and links refer to each other by index, because a reference into a
// vector may dangle after a push_back; closed entries are kept so that old indices stay valid.
struct MemoryNetwork::State {
    std::vector<Endpoint> endpoints;
    std::vector<Link> links;
    std::map<int, int> listening;  // port to endpoint
    Loss loss;

    // The id under which `endpoint` knows the opposite end of the link, not its own id.
    int peer_id_at(const Link& link, int endpoint) const {
        return endpoint == link.server ? link.client_id : NetTransport::SERVER_PEER;
    }
    int other_end(const Link& link, int endpoint) const { return endpoint == link.server ? link.client : link.server; }

    void post(int endpoint, NetEventType type, int peer) {
        if (endpoint < 0) return;
        NetEvent event;
        event.type = type;
        event.peer = peer;
        endpoints[endpoint].inbox.push_back({Item::Kind::Event, -1, std::move(event)});
    }

    // Ends a link. Each end that had it open, and that `silent_end` is not,
    // gets Disconnected; a client still waiting gets ConnectFailed instead.
    // The end that cut the link (`cutting_end`) also loses the packets from
    // it that it had not taken yet; the other end still reads what arrived.
    void end_link(int index, int silent_end, int cutting_end = -1) {
        Link& link = links[index];
        if (link.state == LinkState::Closed) return;
        const bool was_open = link.state != LinkState::Requested;
        // Set before anything is posted; the earlier state is kept in `was_open`, since it decides
        // between Disconnected and ConnectFailed.
        link.state = LinkState::Closed;
        for (const int end : {link.server, link.client}) {
            if (end < 0) continue;
            Endpoint& endpoint = endpoints[end];
            endpoint.links.erase(peer_id_at(link, end));
            std::erase_if(endpoint.outbox, [index](const Item& item) { return item.link == index; });
            if (end == cutting_end) {
                std::erase_if(endpoint.inbox, [index](const Item& item) {
                    return item.link == index && item.kind == Item::Kind::Event;
                });
            }
            if (end == silent_end) continue;
            if (was_open) {
                post(end, NetEventType::Disconnected, peer_id_at(link, end));
            } else if (end == link.client) {
                post(end, NetEventType::ConnectFailed, NetTransport::SERVER_PEER);
            }
        }
    }

    // Closing links count too, so a client on its way out keeps its place until the link is
    // Closed. With max_peers 2, one Open and one Closing link, a third request is refused.
    int open_links(int endpoint) const {
        int count = 0;
        for (const auto& [id, index] : endpoints[endpoint].links) {
            if (links[index].state != LinkState::Requested) ++count;
        }
        return count;
    }

    void answer_request(int index) {
        Link& link = links[index];
        // The client may have closed or disconnected before the server polled; its request is
        // still in the inbox but the link is already Closed.
        if (link.state != LinkState::Requested) return;
        Endpoint& server = endpoints[link.server];
        if (open_links(link.server) >= server.max_peers) {
            // With no silent end, the waiting client gets ConnectFailed; the server, which never
            // saw this peer, gets nothing.
            end_link(index, -1);
            return;
        }
        link.state = LinkState::Open;
        link.client_id = server.next_id++;
        server.links[link.client_id] = index;
        post(link.server, NetEventType::Connected, link.client_id);
        post(link.client, NetEventType::Connected, NetTransport::SERVER_PEER);
    }

    void flush(int endpoint) {
        // Works on a queue moved out of the endpoint, because end_link erases from the endpoint's
        // outbox and would otherwise invalidate this loop.
        std::deque<Item> queued = std::move(endpoints[endpoint].outbox);
        endpoints[endpoint].outbox.clear();
        for (Item& item : queued) {
            Link& link = links[item.link];
            // An earlier CloseAfterQueue item in this same batch may have closed the link;
            // end_link cannot reach items already moved into `queued`.
            if (link.state == LinkState::Closed) continue;
            if (item.kind == Item::Kind::CloseAfterQueue) {
                // Packets queued ahead of this item are already in the peer's inbox, so the peer
                // reads them before its Disconnected.
                end_link(item.link, -1);
                continue;
            }
            const int to = other_end(link, endpoint);
            // The loss rule is asked only about unreliable packets, and the event's peer is
            // already the id the receiver uses for the sender.
            if (!item.event.reliable && loss && loss(endpoints[to].role, item.event)) continue;
            endpoints[to].inbox.push_back(std::move(item));
        }
    }

    void close(int endpoint) {
        Endpoint& self = endpoints[endpoint];
        if (!self.open) return;
        self.open = false;
        // Indices are copied first, since end_link erases from `links` while it runs.
        std::vector<int> owned;
        for (const auto& [id, index] : self.links) owned.push_back(index);
        // Requests not yet answered fail at their clients.
        for (const Item& item : self.inbox) {
            if (item.kind == Item::Kind::ConnectRequest) owned.push_back(item.link);
        }
        // This endpoint is the silent end, so only the other ends are told. What it had flushed
        // stays readable there; what it had only queued is lost.
        for (const int index : owned) end_link(index, endpoint);
        self.inbox.clear();
        self.outbox.clear();
        // Frees the port, so a later create_server can take it again.
        if (self.role == NetRole::Server) listening.erase(self.port);
    }
};

namespace {

class MemoryTransport final : public NetTransport {
public:
    MemoryTransport(std::shared_ptr<MemoryNetwork::State> state, int endpoint)
        : _state(std::move(state)), _endpoint(endpoint) {}
    // Harmless after an explicit close(), which leaves the endpoint marked as not open.
    ~MemoryTransport() override { close(); }

    NetRole role() const override { return self().role; }
    int port() const override { return self().port; }
    bool is_open() const override { return self().open; }

    std::vector<NetEvent> poll() override {
        std::vector<NetEvent> events;
        if (!self().open) return events;
        // Answering a request posts into this inbox, so take items one by one.
        while (!self().inbox.empty()) {
            Item item = std::move(self().inbox.front());
            self().inbox.pop_front();
            if (item.kind == Item::Kind::ConnectRequest) {
                // An accepted request posts Connected at the back of this inbox, so the same loop
                // picks it up and the server reports it in this very poll.
                _state->answer_request(item.link);
                continue;
            }
            events.push_back(std::move(item.event));
        }
        flush();
        return events;
    }

    void flush() override {
        if (self().open) _state->flush(_endpoint);
    }

    bool send_packet(int peer, int channel, std::string_view bytes, bool reliable) override {
        // A Closing link is refused here at both ends, so no packet can be queued behind a
        // CloseAfterQueue item.
        if (!is_connected(peer) || channel < 0 || channel >= CHANNELS) return false;
        if (bytes.empty() || bytes.size() > MAX_MESSAGE_BYTES) return false;
        const int index = self().links.at(peer);
        const Link& link = _state->links[index];
        // A server takes no large message from a client; it never arrives.
        if (role() == NetRole::Client && bytes.size() > SERVER_INCOMING_BYTES) return true;
        Item item;
        item.link = index;
        item.event.type = NetEventType::Received;
        // Written from the receiver's side: a client sees the server as 1, a server sees the
        // client under its client_id.
        item.event.peer = role() == NetRole::Server ? SERVER_PEER : link.client_id;
        item.event.channel = channel;
        item.event.reliable = reliable;
        item.event.data.assign(bytes);
        self().outbox.push_back(std::move(item));
        return true;
    }

    bool is_connected(int peer) const override {
        const auto found = self().links.find(peer);
        return self().open && found != self().links.end() && _state->links[found->second].state == LinkState::Open;
    }

    std::vector<int> peers() const override {
        std::vector<int> ids;
        for (const auto& [id, index] : self().links) {
            if (_state->links[index].state == LinkState::Open) ids.push_back(id);
        }
        return ids;
    }

    void disconnect_later(int peer) override {
        if (!is_connected(peer)) return;
        const int index = self().links.at(peer);
        _state->links[index].state = LinkState::Closing;
        self().outbox.push_back({Item::Kind::CloseAfterQueue, index, {}});
    }

    void disconnect_now(int peer) override {
        if (!self().open) return;
        const auto found = self().links.find(peer);
        // Looks the link up directly rather than through is_connected, so it also cuts a Closing
        // link, or a client's unanswered request, which then ends in ConnectFailed.
        if (found != self().links.end()) _state->end_link(found->second, -1, _endpoint);
    }

    void close() override { _state->close(_endpoint); }

private:
    // Looked up afresh on each call, because creating another endpoint may move the vector's
    // storage.
    Endpoint& self() { return _state->endpoints[_endpoint]; }
    const Endpoint& self() const { return _state->endpoints[_endpoint]; }

    std::shared_ptr<MemoryNetwork::State> _state;
    int _endpoint;
};

}  // namespace

MemoryNetwork::MemoryNetwork() : _state(std::make_shared<State>()) {}

MemoryNetwork::~MemoryNetwork() = default;

void MemoryNetwork::set_loss(Loss loss) { _state->loss = std::move(loss); }

NetTransportResult MemoryNetwork::create_server(int port, int max_peers) {
    if (port < 0 || port > LAST_PORT || max_peers < 1) return {nullptr, NetError::INVALID_PARAMETER};
    if (port == 0) {
        // Takes the lowest port not listened on: with 49152 and 49153 in use, the result is 49154.
        port = FIRST_FREE_PORT;
        while (port <= LAST_PORT && _state->listening.contains(port)) ++port;
        if (port > LAST_PORT) return {nullptr, EADDRINUSE};
    } else if (_state->listening.contains(port)) {
        return {nullptr, EADDRINUSE};
    }
    Endpoint endpoint;
    endpoint.role = NetRole::Server;
    endpoint.port = port;
    endpoint.max_peers = max_peers;
    const int index = static_cast<int>(_state->endpoints.size());
    _state->endpoints.push_back(std::move(endpoint));
    _state->listening[port] = index;
    return {std::make_unique<MemoryTransport>(_state, index), NetError::OK};
}

NetTransportResult MemoryNetwork::create_client(const std::string& address, int port) {
    if (!AddressResolver::ipv4_literal(address) || port < 1 || port > LAST_PORT) {
        return {nullptr, NetError::INVALID_PARAMETER};
    }
    Endpoint endpoint;
    endpoint.role = NetRole::Client;
    endpoint.port = port;
    endpoint.max_peers = 1;
    const int index = static_cast<int>(_state->endpoints.size());
    _state->endpoints.push_back(std::move(endpoint));

    Link link;
    link.client = index;
    const int link_index = static_cast<int>(_state->links.size());
    const auto server = _state->listening.find(port);
    // The server is looked up once, here; one created later on this port does not receive the
    // request.
    link.server = server != _state->listening.end() ? server->second : -1;
    _state->links.push_back(link);
    // Registered before the request is answered, but is_connected stays false until the link is
    // Open. It must precede end_link below, which erases this entry.
    _state->endpoints[index].links[NetTransport::SERVER_PEER] = link_index;
    if (link.server >= 0) {
        _state->endpoints[link.server].inbox.push_back({Item::Kind::ConnectRequest, link_index, {}});
    } else {
        // The caller still gets a transport and OK; the failure arrives as ConnectFailed from its
        // first poll.
        _state->end_link(link_index, -1);
    }
    return {std::make_unique<MemoryTransport>(_state, index), NetError::OK};
}
