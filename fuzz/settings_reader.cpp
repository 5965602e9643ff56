// The settings file is edited by players by hand.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    SettingsFile settings;
    if (settings.parse(text)) {
        SettingsFile again;
        (void)again.parse(settings.to_text());
    }
    return 0;
}
