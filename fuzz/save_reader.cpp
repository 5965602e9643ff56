// The save file is the player's own and may have been edited, truncated or
// written by another build. Whatever one load accepts, the autosave writes
// back, and the next load must accept that text and write the same bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/json.h"
#include "fuzz_support.h"
#include "professions/prototype_progress.h"
#include "professions/save_limits.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    fuzz::mount_game();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Read with the bounds the game reads a save with.
    const std::optional<Value> parsed = parse_json(text, save_limits::JSON);
    if (!parsed) return 0;
    PrototypeProgress first;
    if (!first.apply_data(*parsed)) return 0;

    const std::string written = dump_json(first.to_data());
    fuzz::expect(!written.empty(), "an accepted save writes a text");
    const std::optional<Value> reread = parse_json(written, save_limits::JSON);
    fuzz::expect(reread.has_value(), "the written save reads within the save's bounds", written);
    PrototypeProgress second;
    std::string refusal;
    fuzz::expect(second.apply_data(*reread, &refusal), "the written save loads again", refusal + "\n" + written);
    fuzz::expect(dump_json(second.to_data()) == written, "the second save writes the same bytes", written);
    return 0;
}
