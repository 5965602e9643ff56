#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/arg_schema.h"

// Who sends a call. An also-local call is one the server sends to its
// clients and also runs for its own host player by a direct call; from the
// wire it is a plain server-to-client call.
enum class RpcDirection { ClientToServer, ServerToClient, ServerToClientAlsoLocal };

enum class RpcDelivery { Reliable, Unreliable };

// One remote call, the same on both sides of a connection. Acting modes are
// the session's own modes (small numbers the game defines), one bit each:
// a call received while the session is in a mode outside the mask is dropped.
struct RpcEntry {
    int64_t number = 0;
    std::string name;
    RpcDirection direction = RpcDirection::ClientToServer;
    uint32_t acting_modes = 0;
    int channel = 0;
    RpcDelivery delivery = RpcDelivery::Reliable;
    ArgSchema schema;

    bool acts_in(int mode) const { return mode >= 0 && mode < 32 && (acting_modes >> mode & 1u) != 0; }
};

// The call table both sides share.
class RpcTable {
public:
    // The mask of acting modes made from a list of modes.
    static uint32_t modes(std::initializer_list<int> list);

    // Refuses (false) an entry whose number or name is taken, whose number
    // the codec cannot carry, or whose schema is not well formed.
    bool add(RpcEntry entry);

    const RpcEntry* find(int64_t number) const;
    const RpcEntry* find(std::string_view name) const;
    std::size_t size() const { return _by_number.size(); }

private:
    std::map<int64_t, RpcEntry> _by_number;
    std::map<std::string, int64_t, std::less<>> _by_name;
};
