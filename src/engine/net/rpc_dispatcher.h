#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <map>
#include <span>

#include "engine/net/net_role.h"
#include "engine/net/net_transport.h"
#include "engine/net/rpc_table.h"
#include "engine/net/wire_codec.h"

// How one packet reached us, as the transport saw it. The sender is the
// transport's peer id, never anything the packet says: a client sees the
// server as 1, a server numbers its peers from 2.
struct RpcArrival {
    int sender = 0;
    int channel = 0;
    bool reliable = true;
};

// Why a packet was dropped; the dispatcher drops silently, the reason is for
// tests and counters only.
enum class RpcDrop {
    None,
    Undecodable,
    UnknownNumber,
    WrongSide,
    WrongSender,
    WrongMode,
    WrongChannel,
    BadArguments,
    NoHandler,
};

// Decodes received packets and runs their handlers. Every check runs before
// any handler: a call from the wrong side, the wrong peer, the wrong channel
// or delivery, outside its acting modes or with arguments its schema refuses
// never reaches one.
class RpcDispatcher {
public:
    // The sender is the transport's peer id; args are checked and carry
    // their defaults.
    using Handler = std::function<void(int sender, const Value& args)>;

    RpcDispatcher(const RpcTable& table, NetRole role, WireLimits limits = {});

    // False when the table has no such call.
    bool on(std::string_view name, Handler handler);

    // The session's present mode, which the acting-mode check reads.
    void set_mode(int mode) { _mode = mode; }
    int mode() const { return _mode; }

    RpcDrop receive(const RpcArrival& arrival, std::span<const uint8_t> packet);
    RpcDrop receive(const RpcArrival& arrival, std::string_view packet);
    // A Received event of the transport, with the sender, channel and
    // delivery the transport saw; any other event is Undecodable.
    RpcDrop receive(const NetEvent& event);

    // The id a client gives the server.
    static constexpr int SERVER_PEER = 1;

private:
    RpcDrop admit(const RpcEntry& entry, const RpcArrival& arrival) const;

    const RpcTable& _table;
    NetRole _role;
    WireLimits _limits;
    int _mode = 0;
    std::map<int64_t, Handler> _handlers;
};
