// Update packages come from a server: their directory is read before any
// mount, so no byte of it may crash the reader or make it read out of bounds,
// and every name it accepts must be a confined game path.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/vfs/game_data.h"
#include "engine/vfs/zip_directory.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ZipListing listing = ZipDirectory::read(bytes);
    if (listing.ok()) {
        for (const ZipEntry& entry : listing.entries) {
            fuzz::expect(GameData::path_error(entry.name).empty(), "an accepted entry name is a confined game path",
                         entry.name);
        }
    }
    return 0;
}
