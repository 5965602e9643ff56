// Every packet a peer sends is read by the codec before anything else sees it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/net/arg_schema.h"
#include "engine/net/wire_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto message = WireCodec::decode(std::span<const uint8_t>(data, size));
    if (!message) return 0;
    // What was accepted must write back and read back the same.
    const std::string again = WireCodec::encode(message->number, message->args);
    const auto reread = WireCodec::decode(again);
    if (!reread || reread->number != message->number || reread->args != message->args) std::abort();
    static const ArgSchema schemas[] = {
        ArgSchema({{"a", ArgType::Int, {}}, {"b", ArgType::Text, Value("")}}),
        ArgSchema({{"p", ArgType::Vec2, {}}, {"c", ArgType::Cell, Value::array({0, 0})}, {"r", ArgType::Real, Value(0.0)}}),
        ArgSchema({{"row", ArgType::Array, {}}, {"d", ArgType::Dictionary, Value::object()}, {"f", ArgType::Bool, Value(false)}}),
    };
    for (const ArgSchema& schema : schemas) (void)schema.check(message->args);
    return 0;
}
