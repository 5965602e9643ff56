// Every save, account file, map and received message starts as JSON text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto value = parse_json(text)) {
        (void)num::valid_integer(*value);
        (void)num::finite(*value);
        (void)dump_json(*value);
    }
    return 0;
}
