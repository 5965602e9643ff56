// Every save, account file, map and received message starts as JSON text.
// What the reader accepts must write out as JSON that reads back to the same
// value and the same bytes, and a text holding a NUL byte is never accepted.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/json.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<Value> value = parse_json(text);
    if (!value) return 0;
    fuzz::expect(text.find('\0') == std::string_view::npos, "a text holding a NUL byte is refused");
    (void)num::valid_integer(*value);
    (void)num::finite(*value);

    const std::string written = dump_json(*value);
    fuzz::expect(!written.empty(), "an accepted value writes a text");
    const std::optional<Value> again = parse_json(written);
    fuzz::expect(again.has_value(), "what is written reads back", written);
    fuzz::expect(*again == *value, "what is written reads back to the same value", written);
    fuzz::expect(dump_json(*again) == written, "a value read back writes the same bytes", written);
    return 0;
}
