// The update manifest comes from a server: whatever body arrives, validation
// gives one of its words or accepts, and an accepted manifest holds only what
// the download may rely on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "boot/talvane_boot.h"
#include "client/talvane_version.h"
#include "engine/core/json.h"
#include "fuzz_support.h"

// Parses the input as JSON and puts it through TalvaneBoot::validate_manifest once per platform,
// then re-reads what an accepted manifest holds with separate version, address and size checks. A
// check that fails aborts the process inside fuzz::expect, so returning 0 means that they all
// held. The log is silenced here, before the first input runs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<Value> parsed = parse_json(text);
    // Text that does not parse becomes a default Value, so validation still runs on it and must
    // answer with one of its words.
    const Value manifest = parsed ? *parsed : Value();
    const std::string trusted = "https://updates.talvane.test/wp-content/uploads/zudevudo/";
    for (std::string_view platform : {"linux", "windows", "android"}) {
        std::string word = TalvaneBoot::validate_manifest(manifest, platform, trusted);
        fuzz::expect(word.empty() || word == TalvaneBoot::UNREADABLE || word == TalvaneBoot::BAD_VERSION ||
                         word == TalvaneBoot::NO_PLATFORM || word == TalvaneBoot::BAD_ADDRESS ||
                         word == TalvaneBoot::BAD_DIGEST || word == TalvaneBoot::BAD_SIZE,
                     "validation gives one of its words", word);
        // An empty word means accepted. The reads below take version and url as strings without
        // testing their type, so they must stay behind this check.
        if (!word.empty()) {
            continue;
        }
        const Value& entry = manifest["files"][std::string(platform)];
        fuzz::expect(TalvaneVersion::parse(manifest["version"].get<std::string>()) != TalvaneVersion::INVALID,
                     "an accepted manifest names a valid version");
        fuzz::expect(TalvaneBoot::package_url_allowed(entry["url"].get<std::string>(), trusted),
                     "an accepted package address is allowed");
        // Both bounds count: an accepted size of 0, or one above MAX_BYTES, leaves this empty and
        // stops the run.
        std::optional<int64_t> bytes = num::whole(entry["bytes"], 1, TalvaneBoot::MAX_BYTES);
        fuzz::expect(bytes.has_value(), "an accepted size is within the limit");
    }
    return 0;
}
