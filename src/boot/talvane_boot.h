#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/json.h"

// The boot screen: before the game scene opens it looks for a content update
// on the maker's server, downloads and checks it, and mounts it over the
// packaged game files. These are its constants and its manifest rules.
//
// The update host is a build setting (TALVANE_UPDATE_HOST). The project has
// no public host, so it is empty by default, and an empty host means no
// manifest address at all: no request is ever made.
class TalvaneBoot {
public:
    static constexpr std::string_view MANIFEST_FOLDER = "/wp-content/uploads/zudevudo/";
    static constexpr std::string_view MANIFEST_NAME = "update.json";
    static const std::string_view UPDATE_HOST;
    // The version of the game as built (TALVANE_BASE_VERSION), which a
    // manifest's "minimum_base" is checked against. It must stay equal to
    // TalvaneVersion::VERSION; a test says so.
    static const std::string_view BASE_VERSION;
    static constexpr std::string_view PACKAGE_EXTENSION = ".zip";
    static constexpr int64_t MAX_BYTES = int64_t{200} * 1024 * 1024;
    static constexpr double CHECK_TIMEOUT = 6.0;
    static constexpr double DOWNLOAD_TIMEOUT = 180.0;

    // The words of validate_manifest, shown as "Mise à jour ignorée (%s).".
    static constexpr std::string_view UNREADABLE = "manifeste illisible";
    static constexpr std::string_view BAD_VERSION = "version invalide";
    static constexpr std::string_view NO_PLATFORM = "plateforme absente";
    static constexpr std::string_view BAD_ADDRESS = "adresse refusée";
    static constexpr std::string_view BAD_DIGEST = "empreinte invalide";
    static constexpr std::string_view BAD_SIZE = "taille invalide";

    // "https://<host>/wp-content/uploads/zudevudo/update.json", or empty
    // without a host. The host is the build's unless a test gives one.
    static std::string manifest_url(std::string_view host = UPDATE_HOST);
    // The folder of manifest_url(), with its trailing "/"; empty without a host.
    static std::string trusted_prefix(std::string_view host = UPDATE_HOST);
    // Packages must lie under the folder of the manifest they came from:
    // trusted_prefix() for the built-in address, else the given address (an
    // "update-url") up to and with its last "/".
    static std::string trusted_prefix_for(std::string_view url, std::string_view host = UPDATE_HOST);

    // An empty text when `data` is a usable manifest for `platform` with its
    // package under `trusted`, else the first rule's word that it breaks.
    static std::string validate_manifest(const Value& data, std::string_view platform,
                                         std::string_view trusted);
    // The same with trusted_prefix().
    static std::string validate_manifest(const Value& data, std::string_view platform);

    // A package address passes only when it is https under `trusted`, ends
    // with the package extension, and holds no "..", "%2e" in either case,
    // backslash, blank or control character, any of which could leave the
    // trusted folder once a server or a proxy decodes the path.
    static bool package_url_allowed(std::string_view url, std::string_view trusted);

    // Hashing reads the package in blocks of this size, never whole.
    static constexpr size_t VERIFY_BLOCK = 65'536;
    // True when the file at `path` is exactly `bytes` long and its SHA-256,
    // in hexadecimal, is `sha256` in either letter case. An empty path, a
    // missing or unreadable file, or a negative size (an absent one) is false.
    static bool verify(std::string_view path, std::string_view sha256, int64_t bytes);
    // The package name for a version: "talvane-<version>-<platform>.zip".
    static std::string package_name(std::string_view version, std::string_view platform);
    // The recorded "file" of installed.json is trusted only when it names a
    // package directly in "updates" ("updates/talvane-<valid version>-
    // <platform>.zip", relative to the data folder); anything else names no
    // file, so a tampered record can make the boot screen neither delete nor
    // mount a file elsewhere.
    static bool recorded_file_allowed(std::string_view file, std::string_view platform);

    // The installed record ("updates/installed.json") is a handful of
    // fields; a larger file is no record of ours.
    static constexpr size_t MAX_RECORD_BYTES = 64 * 1024;
    struct Record {
        std::string version;
        std::string file;  // relative to the data folder, "updates/talvane-…zip"
        std::string sha256;
        int64_t bytes = 0;
        std::string base;
    };
    // The record as a JSON object, or an empty object when the file is
    // missing, too large, not JSON or not an object: an unreadable record
    // counts as no record.
    static Value read_record(std::string_view path);
    // Writes the record with the shared atomic write, so a crash leaves the
    // old record or the new one; 0 or the error of files::write_atomic.
    static int write_record(std::string_view path, const Record& record);
};
