#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/core/json.h"

// Bounds on one received packet, checked while it is read so that a hostile
// peer is refused before it makes us allocate or recurse. `depth` counts the
// packet's own array as 1; it is raised only for the deepest message the game
// sends (its depth + 2), never to fit a peer.
struct WireLimits {
    static constexpr int DEFAULT_DEPTH = 8;

    int depth = DEFAULT_DEPTH;
    std::size_t array_items = 4'096;
    std::size_t map_members = 1'024;
    std::size_t text_bytes = 4'096;
};

// One remote call as it travels: its number and its arguments, in order.
struct WireMessage {
    int64_t number = 0;
    Value args = Value::array();
};

// One MessagePack array [call number, arg1, ...] per packet. Decoding checks
// the packet's shape only (limits, types MessagePack may carry, valid UTF-8);
// the arguments' own types are the call's schema's business.
class WireCodec {
public:
    // Largest call number a packet may carry.
    static constexpr int64_t MAX_NUMBER = 0xFFFF;

    // `args` is the argument list (an array). Empty when the message cannot
    // be written (a number out of range, args not an array).
    static std::string encode(int64_t number, const Value& args);

    // Nothing for a packet that is not one whole MessagePack array headed by
    // a call number, or that passes a limit, or holds a binary or extension
    // value, invalid UTF-8, a non-finite real, an unsigned above INT64_MAX or
    // a map key given twice.
    static std::optional<WireMessage> decode(std::span<const uint8_t> packet, const WireLimits& limits = {});
    static std::optional<WireMessage> decode(std::string_view packet, const WireLimits& limits = {});
};
