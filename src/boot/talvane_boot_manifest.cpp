/*
 * Builds the manifest's address from a host and decides whether a received manifest may be acted
 * on. validate_manifest goes from the whole object down to the platform's entry, and passes the
 * package address to package_url_allowed together with the folder it must lie in. Once it returns
 * an empty string, the boot code reads the version, address, digest and size without checking
 * their form again.
 */
#include <algorithm>

#include "boot/talvane_boot.h"
#include "client/talvane_version.h"

#ifndef TALVANE_UPDATE_HOST
#define TALVANE_UPDATE_HOST ""
#endif

#ifndef TALVANE_BASE_VERSION
#define TALVANE_BASE_VERSION "0.0.0"
#endif

const std::string_view TalvaneBoot::UPDATE_HOST = TALVANE_UPDATE_HOST;
const std::string_view TalvaneBoot::BASE_VERSION = TALVANE_BASE_VERSION;

namespace {

constexpr std::string_view HTTPS = "https://";

bool valid_version_text(const Value& manifest, std::string_view key) {
    std::string text = json_text(manifest, key).value_or(std::string());
    return TalvaneVersion::parse(text) != TalvaneVersion::INVALID;
}

// A SHA-256 is 32 bytes, hence 64 hex digits. The type test has to come first, since get_ref
// throws on a value that is not a string.
bool is_digest(const Value* value) {
    if (!value || !value->is_string()) {
        return false;
    }
    const std::string& text = value->get_ref<const std::string&>();
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](unsigned char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

// Finds "%2e" in either case, which a plain search for ".." misses. The bound keeps a trailing "%"
// or "%2" from being read past the end.
bool contains_encoded_dot(std::string_view url) {
    for (size_t at = url.find('%'); at != std::string_view::npos; at = url.find('%', at + 1)) {
        if (at + 2 < url.size() && url[at + 1] == '2' && (url[at + 2] == 'e' || url[at + 2] == 'E')) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string TalvaneBoot::manifest_url(std::string_view host) {
    if (host.empty()) {
        return {};
    }
    return std::string(HTTPS) + std::string(host) + std::string(MANIFEST_FOLDER) + std::string(MANIFEST_NAME);
}

std::string TalvaneBoot::trusted_prefix(std::string_view host) {
    if (host.empty()) {
        return {};
    }
    return std::string(HTTPS) + std::string(host) + std::string(MANIFEST_FOLDER);
}

std::string TalvaneBoot::trusted_prefix_for(std::string_view url, std::string_view host) {
    if (!url.empty() && url == manifest_url(host)) {
        return trusted_prefix(host);
    }
    // The slash stays in the prefix: "h/x/m.json" gives "h/x/", which does not match "h/xy/p" as
    // "h/x" would. Without a slash the result is empty, and package_url_allowed refuses that.
    size_t slash = url.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(url.substr(0, slash + 1));
}

bool TalvaneBoot::package_url_allowed(std::string_view url, std::string_view trusted) {
    // A trusted folder that is not itself https vouches for nothing.
    if (!trusted.starts_with(HTTPS) || !url.starts_with(HTTPS) || !url.starts_with(trusted)) {
        return false;
    }
    // A ".." could pass the prefix test and still resolve outside the trusted folder. Requiring
    // the extension at the very end also refuses a query or fragment after it.
    if (!url.ends_with(PACKAGE_EXTENSION) || url.find("..") != std::string_view::npos ||
        contains_encoded_dot(url)) {
        return false;
    }
    return std::none_of(url.begin(), url.end(),
                        [](unsigned char c) { return c <= ' ' || c == 0x7F || c == '\\'; });
}

// Returns the reason for the first failed check, which _manifest_received puts into its message,
// or an empty string when the manifest is accepted.
std::string TalvaneBoot::validate_manifest(const Value& data, std::string_view platform,
                                           std::string_view trusted) {
    if (!data.is_object()) {
        return std::string(UNREADABLE);
    }
    if (!valid_version_text(data, "version") || !valid_version_text(data, "minimum_base")) {
        return std::string(BAD_VERSION);
    }
    const Value* files = json_field(data, "files");
    const Value* entry = files ? json_field(*files, platform) : nullptr;
    if (!entry || !entry->is_object()) {
        return std::string(NO_PLATFORM);
    }
    std::optional<std::string> url = json_text(*entry, "url");
    if (!url || !package_url_allowed(*url, trusted)) {
        return std::string(BAD_ADDRESS);
    }
    if (!is_digest(json_field(*entry, "sha256"))) {
        return std::string(BAD_DIGEST);
    }
    const Value* bytes = json_field(*entry, "bytes");
    // Zero is refused too. Past this check bytes_of cannot yield its -1, which _download would
    // cast to an enormous limit.
    if (!bytes || !num::whole(*bytes, 1, MAX_BYTES)) {
        return std::string(BAD_SIZE);
    }
    return {};
}

std::string TalvaneBoot::validate_manifest(const Value& data, std::string_view platform) {
    return validate_manifest(data, platform, trusted_prefix());
}
