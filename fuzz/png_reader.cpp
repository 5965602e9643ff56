// Pictures come from the packaged game and from downloaded update packages.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/canvas/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto image = Image::load_png(bytes, &error)) {
        (void)image->resized(7, 5);
    }
    return 0;
}
