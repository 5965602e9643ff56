#pragma once

#include <cstdint>

#include "engine/net/rpc_table.h"
#include "engine/net/wire_codec.h"

// The game's remote calls: one table that client and server share, numbered
// for ever. The hello, the welcome and the refusal keep numbers 1, 2 and 3
// and their shapes whatever the protocol becomes, so a client of another
// protocol still reads the version refusal.
class TalvaneNetCalls {
public:
    TalvaneNetCalls() = delete;

    // The protocol number a client's hello must carry exactly.
    static constexpr int64_t PROTOCOL = 52;
    // Unreliable calls: client input, then the snapshots.
    static constexpr int INPUT_CHANNEL = 1;
    static constexpr int SNAPSHOT_CHANNEL = 2;

    static const RpcTable& table();

    // Bounds of a received packet. The deepest message is a welcome whose
    // plots keep an older house's upper walls with their refunds (packet,
    // plot list, plot, upper levels, level, walls, wall, refund: 8); the
    // limit is that depth plus a margin of 2, and nothing a peer sends
    // raises it.
    static constexpr int WELCOME_DEPTH = 8;
    static constexpr int DEPTH_MARGIN = 2;
    static WireLimits limits();
};
