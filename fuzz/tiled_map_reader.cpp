// Map files are read as untrusted input: a damaged or hostile map must be
// refused, never crash the reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "world/tiled_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    (void)TiledMap::parse(text, "scenes/maps/fuzz.tmj", &error);
    return 0;
}
