// Update packages come from a server: their directory is read before any
// mount, so no byte of it may crash the reader or make it read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/vfs/game_data.h"
#include "engine/vfs/zip_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ZipListing listing = ZipDirectory::read(bytes);
    if (listing.ok()) {
        for (const ZipEntry& entry : listing.entries) {
            // Every accepted name is a confined game path.
            if (!GameData::path_error(entry.name).empty()) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
