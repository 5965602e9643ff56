/*
 * Measures a package against an expected size and SHA-256, makes and checks package names, and
 * reads and writes the JSON record of the installed package. The name layout lives in two places:
 * package_name builds what recorded_file_allowed takes apart, so they have to change together.
 * Failures come back as false, an empty object or a non-zero code.
 */
#include <fstream>
#include <optional>
#include <string>

#include "boot/talvane_boot.h"
#include "client/talvane_version.h"
#include "engine/core/crypto.h"
#include "engine/core/files.h"
#include "engine/core/json.h"

namespace {

constexpr std::string_view FOLDER_PREFIX = "updates/";
constexpr std::string_view NAME_PREFIX = "talvane-";

// Ignores ASCII case, because a manifest may give its digest in either: "AB" matches "ab".
bool same_digest(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool TalvaneBoot::verify(std::string_view path, std::string_view sha256, int64_t bytes) {
    // Callers pass -1 for an unknown size, which the cast below would turn into a huge number.
    if (path.empty() || bytes < 0) {
        return false;
    }
    std::optional<uint64_t> size = files::file_size(path);
    if (!size || *size != static_cast<uint64_t>(bytes)) {
        return false;
    }
    std::ifstream in(files::native(path), std::ios::binary);
    if (!in) {
        return false;
    }
    Sha256 digest;
    std::string block(VERIFY_BLOCK, '\0');
    uint64_t read_total = 0;
    // The last read can come up short and end the loop, yet gcount still reports its bytes. With
    // blocks of 4, a 10-byte file gives 4, 4 and 2; an 8-byte file gives 4, 4 and 0, which leaves
    // nothing to hash.
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        std::streamsize got = in.gcount();
        if (got > 0 && !digest.update(std::string_view(block.data(), static_cast<size_t>(got)))) {
            return false;
        }
        read_total += static_cast<uint64_t>(got);
    }
    // A file that changed length while it was read is not the one measured.
    if (in.bad() || read_total != *size) {
        return false;
    }
    std::optional<std::string> hex = digest.finish();
    return hex && same_digest(*hex, sha256);
}

std::string TalvaneBoot::package_name(std::string_view version, std::string_view platform) {
    return std::string(NAME_PREFIX) + std::string(version) + "-" + std::string(platform) +
           std::string(PACKAGE_EXTENSION);
}

bool TalvaneBoot::recorded_file_allowed(std::string_view file, std::string_view platform) {
    if (!file.starts_with(FOLDER_PREFIX)) {
        return false;
    }
    std::string_view name = file.substr(FOLDER_PREFIX.size());
    std::string suffix = "-" + std::string(platform) + std::string(PACKAGE_EXTENSION);
    // Prefix and suffix can share a dash: for platform "x", "talvane-x" plus the extension passes
    // both text tests with no version in it. The length test refuses it and keeps the subtraction
    // below from wrapping.
    if (!name.starts_with(NAME_PREFIX) || !name.ends_with(suffix) ||
        name.size() <= NAME_PREFIX.size() + suffix.size()) {
        return false;
    }
    std::string_view version =
        name.substr(NAME_PREFIX.size(), name.size() - NAME_PREFIX.size() - suffix.size());
    // A valid version has no "/", so the name sits directly in the folder.
    return TalvaneVersion::parse(version) != TalvaneVersion::INVALID;
}

// An unreadable file, bad JSON and a non-object all give an empty object, so callers find fields
// missing and need no error path.
Value TalvaneBoot::read_record(std::string_view path) {
    std::optional<std::string> text = files::read_file(path, MAX_RECORD_BYTES);
    if (!text) {
        return Value::object();
    }
    JsonLimits limits;
    limits.depth = 4;
    limits.members = 64;
    limits.values = 256;
    std::optional<Value> parsed = parse_json(*text, limits);
    if (!parsed || !parsed->is_object()) {
        return Value::object();
    }
    return *parsed;
}

int TalvaneBoot::write_record(std::string_view path, const Record& record) {
    Value object = Value::object();
    object["version"] = record.version;
    object["file"] = record.file;
    object["sha256"] = record.sha256;
    object["bytes"] = record.bytes;
    object["base"] = record.base;
    return files::write_atomic(path, dump_json(object, 2) + "\n");
}
