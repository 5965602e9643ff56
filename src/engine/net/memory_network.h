#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/net/net_transport.h"

// A network inside one process for deterministic runs under fake time: its
// transports keep every rule of the ENet ones (peer ids, channels, size
// limits, the order of events) but nothing travels on its own. A packet
// sent and flushed is delivered by the receiver's next poll, a connection
// request is answered by the server's next poll, and a server that is never
// polled never answers, exactly as a silent one would not. A client of a port
// where nobody listens fails at its next poll.
//
// Reliable packets always arrive, as ENet's retransmission makes them;
// unreliable ones pass the loss rule a test sets. Transports may outlive
// the network object and each other in any order.
class MemoryNetwork : public NetTransportFactory {
public:
    // Whether one unreliable packet is lost. `receiver` is the end it was
    // going to; `packet.peer` is the sender as the receiver knows it.
    using Loss = std::function<bool(NetRole receiver, const NetEvent& packet)>;

    MemoryNetwork();
    ~MemoryNetwork() override;
    MemoryNetwork(const MemoryNetwork&) = delete;
    MemoryNetwork& operator=(const MemoryNetwork&) = delete;

    // Port 0 takes a free port from 49152 up; a port already listened on
    // gives EADDRINUSE.
    NetTransportResult create_server(int port, int max_peers) override;
    // `address` must be an IPv4 literal; every address reaches this
    // network's servers, by port.
    NetTransportResult create_client(const std::string& address, int port) override;

    void set_loss(Loss loss);

    struct State;

private:
    std::shared_ptr<State> _state;
};
