#include <filesystem>
#include <optional>
#include <system_error>

#include <fmt/printf.h>

#include "boot/talvane_boot.h"
#include "client/talvane_version.h"
#include "engine/core/files.h"
#include "engine/http/http_request.h"
#include "engine/ui/progress_bar.h"
#include "engine/vfs/game_data.h"
#include "engine/vfs/zip_directory.h"

// The decision, the download and the mounts of the boot screen.

namespace {

constexpr std::string_view PART_SUFFIX = ".part";

// A regular file itself, not a link to one: the record and the packages are
// ours, and a link there is somebody steering our deletes or mounts.
bool plain_file(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(files::native(path), ec));
}

std::string text_of(const Value& object, std::string_view key) {
    return json_text(object, key).value_or(std::string());
}

// An absent or unreadable size counts as -1, which never verifies.
int64_t bytes_of(const Value& object) {
    const Value* bytes = json_field(object, "bytes");
    return bytes ? num::whole(*bytes, 0, TalvaneBoot::MAX_BYTES).value_or(-1) : -1;
}

}  // namespace

std::string TalvaneBoot::_recorded_file(const Value& record) const {
    std::string file = text_of(record, "file");
    return recorded_file_allowed(file, _platform) ? file : std::string();
}

void TalvaneBoot::_manifest_received(const HttpResult& result) {
    // A body over the cap is no manifest either: the server is not one we can use.
    if (result.outcome != HttpOutcome::ok || result.status != 200) {
        _fallback(UNREACHABLE);
        return;
    }
    const Value data = parse_json(result.body).value_or(Value());
    const std::string word = validate_manifest(data, _platform, _trusted);
    if (!word.empty()) {
        _fallback(fmt::sprintf(IGNORED, word));
        return;
    }
    _manifest = data;
    const std::string target = text_of(data, "version");
    const Value& entry = data["files"][_platform];
    if (compare(target, _base_version) <= 0) {
        _clear_patches();
        _say(fmt::sprintf(UP_TO_DATE, _base_version));
        _start();
        return;
    }
    if (compare(_base_version, text_of(data, "minimum_base")) < 0) {
        _say(fmt::sprintf(FULL_RELEASE, target));
        _load_installed();
        _wait = FULL_RELEASE_WAIT;
        return;
    }
    Value record = read_record(_native(STATE));
    const std::string file = _recorded_file(record);
    const std::string digest = text_of(entry, "sha256");
    if (!file.empty() && text_of(record, "version") == target && text_of(record, "sha256") == digest &&
        plain_file(_native(file)) && verify(_native(file), digest, bytes_of(entry))) {
        // The manifest's "minimum_base" has just admitted this base, so the
        // package is recorded as made on it: offline, the next start still
        // loads the same content.
        if (text_of(record, "base") != _base_version) {
            record["base"] = _base_version;
            files::write_atomic(_native(STATE), dump_json(record, 2) + "\n");
        }
        _load_pack(file, target);
        return;
    }
    _download(entry, target);
}

void TalvaneBoot::_download(const Value& entry, const std::string& target) {
    _download_path = files::join(FOLDER, package_name(target, _platform));
    const std::string part = _native(_download_path) + std::string(PART_SUFFIX);
    files::remove_file(part);
    _request->set_timeout(DOWNLOAD_TIMEOUT);
    _request->set_download_file(part);
    // The client stops at the announced size, so a server cannot fill the disk.
    _request->set_max_bytes(static_cast<uint64_t>(bytes_of(entry)));
    if (_bar != nullptr) {
        _bar->set_value(0.0);
        _bar->set_visible(true);
    }
    _say(fmt::sprintf(DOWNLOADING, target));
    const bool begun = _request->get(text_of(entry, "url"), [this, entry, target](const HttpResult& result) {
        _downloaded(result, entry, target);
    });
    if (!begun) {
        files::remove_file(part);
        _fallback(DOWNLOAD_CANNOT_START);
    }
}

void TalvaneBoot::_downloaded(const HttpResult& result, const Value& entry, const std::string& target) {
    const std::string final_path = _native(_download_path);
    const std::string part = final_path + std::string(PART_SUFFIX);
    if (result.outcome != HttpOutcome::ok || result.status != 200 ||
        !verify(part, text_of(entry, "sha256"), bytes_of(entry))) {
        files::remove_file(part);
        _fallback(DOWNLOAD_INCOMPLETE);
        return;
    }
    // The archive is checked before it takes any name of ours.
    const ZipListing listing = ZipDirectory::read_file(part);
    if (!listing.ok() || listing.entries.empty()) {
        files::remove_file(part);
        _fallback(UNREADABLE_PACKAGE);
        return;
    }
    files::remove_file(final_path);
    if (files::rename(part, final_path) != 0) {
        files::remove_file(part);
        _fallback(CANNOT_STORE);
        return;
    }
    // The previous record, byte for byte, to put back if the new one fails.
    const std::string state = _native(STATE);
    const std::optional<std::string> previous_bytes = files::read_file(state, MAX_RECORD_BYTES);
    const Value previous = read_record(state);
    Record record;
    record.version = target;
    record.file = _download_path;
    record.sha256 = text_of(entry, "sha256");
    record.bytes = bytes_of(entry);
    record.base = _base_version;
    if (write_record(state, record) != 0) {
        // Unrecorded, the package would stay on the device for ever.
        files::remove_file(final_path);
        _fallback(CANNOT_STORE);
        return;
    }
    if (!_mount(_download_path, target)) {
        files::remove_file(final_path);
        if (previous_bytes) {
            files::write_atomic(state, *previous_bytes);
        } else {
            files::remove_file(state);
        }
        _fallback(UNREADABLE_PACKAGE);
        return;
    }
    const std::string previous_file = _recorded_file(previous);
    if (!previous_file.empty() && previous_file != _download_path && plain_file(_native(previous_file))) {
        files::remove_file(_native(previous_file));
    }
    _say(fmt::sprintf(READY, target));
    _start();
}

bool TalvaneBoot::_mount(const std::string& relative_file, const std::string& version) {
    const std::string path = _native(relative_file);
    const ZipListing listing = ZipDirectory::read_file(path);
    if (!listing.ok() || listing.entries.empty()) return false;
    const std::string error = _setup.mount_package ? _setup.mount_package(path) : GameData::mount_package(path);
    if (!error.empty()) return false;
    TalvaneVersion::set_content_version(version);
    return true;
}

void TalvaneBoot::_load_pack(const std::string& file, const std::string& version) {
    if (_mount(file, version)) {
        _say(fmt::sprintf(READY, version));
    } else {
        _say(UNREADABLE_PACKAGE);
    }
    _start();
}

bool TalvaneBoot::_load_installed() {
    const Value record = read_record(_native(STATE));
    const std::string version = text_of(record, "version");
    if (version.empty() || compare(version, _base_version) <= 0) return false;
    if (text_of(record, "base") != _base_version) return false;
    const std::string file = _recorded_file(record);
    if (file.empty() || !plain_file(_native(file))) return false;
    if (!verify(_native(file), text_of(record, "sha256"), bytes_of(record))) return false;
    return _mount(file, version);
}

void TalvaneBoot::_fallback(const std::string& line) {
    _say(line);
    if (_load_installed()) {
        _say(fmt::sprintf(LOADED_FROM_DEVICE, text_of(read_record(_native(STATE)), "version")));
    }
    _start();
}

void TalvaneBoot::_clear_patches() {
    const std::string file = _recorded_file(read_record(_native(STATE)));
    if (!file.empty() && plain_file(_native(file))) files::remove_file(_native(file));
    files::remove_file(_native(STATE));
}
