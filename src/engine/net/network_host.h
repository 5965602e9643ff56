#pragma once

#include "engine/net/enet_network.h"
#include "engine/net/net_transport.h"

// The network service of one scene tree (EngineServices::network_host): how
// the tree's session makes its transports. The program's host makes ENet
// ones; a test hands in a MemoryNetwork, so two sessions in one process (a
// host and a client, each with its own tree) talk in memory under fake time.
// A tree with no host uses ENet too.
//
// The session polls its transport in its fixed update and flushes it in the
// tree's frame_end phase, so what a frame queued leaves in one go.
class NetworkHost {
public:
    // Makes ENet transports.
    NetworkHost() : _factory(&_enet) {}
    // Makes transports with `factory`, which must outlive the host.
    explicit NetworkHost(NetTransportFactory& factory) : _factory(&factory) {}
    NetworkHost(const NetworkHost&) = delete;
    NetworkHost& operator=(const NetworkHost&) = delete;

    NetTransportFactory& factory() { return *_factory; }

    NetTransportResult create_server(int port, int max_peers) { return _factory->create_server(port, max_peers); }
    NetTransportResult create_client(const std::string& address, int port) {
        return _factory->create_client(address, port);
    }

private:
    EnetNetwork _enet;
    NetTransportFactory* _factory;
};
