#pragma once

#include "engine/net/net_transport.h"

// Makes the real transports: ENet hosts on UDP.
class EnetNetwork final : public NetTransportFactory {
public:
    NetTransportResult create_server(int port, int max_peers) override;
    NetTransportResult create_client(const std::string& address, int port) override;
};
