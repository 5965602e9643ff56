/*
 * Passes both factory calls straight to EnetTransport's static creators, which check the arguments
 * and build the host.
 */
#include "engine/net/enet_network.h"

#include "engine/net/enet_transport.h"

NetTransportResult EnetNetwork::create_server(int port, int max_peers) {
    return EnetTransport::create_server(port, max_peers);
}

NetTransportResult EnetNetwork::create_client(const std::string& address, int port) {
    return EnetTransport::create_client(address, port);
}
