/*
 * Makes, stores and reads back the secret that identifies a device to one server, and derives the
 * account key and the key file's name from SHA-256 digests. secret_for joins the parts: it
 * prepares the folder, then returns a stored secret that passes valid_secret or creates a new one.
 * Failures come back as an empty string.
 */
#include "multiplayer/talvane_identity.h"

#include <filesystem>
#include <system_error>

#include "engine/core/crypto.h"
#include "engine/core/files.h"
#include "engine/core/utf8.h"

namespace {

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool restrict_to_owner(const std::string& path, std::filesystem::perms perms) {
    std::error_code error;
    std::filesystem::permissions(files::native(path), perms, std::filesystem::perm_options::replace, error);
    return !error;
}

}  // namespace

bool TalvaneIdentity::valid_secret(std::string_view secret) {
    if (secret.size() != SECRET_LENGTH) return false;
    for (char c : secret) {
        if (!is_hex_digit(c)) return false;
    }
    return true;
}

// The digest is of the text, so the same secret in upper case gives another key.
std::string TalvaneIdentity::account_key(std::string_view secret) { return crypto::sha256_hex(secret); }

std::string TalvaneIdentity::file_name(std::string_view endpoint, std::string_view profile) {
    // Only the endpoint ignores case: profiles "Ann" and "ann" get separate files.
    std::string text = utf8::to_lower(endpoint);
    text += '\n';
    text += profile;
    return crypto::sha256_hex(text) + ".key";
}

std::string TalvaneIdentity::secret_for(const std::string& directory, std::string_view profile,
                                        std::string_view endpoint) {
    using std::filesystem::perms;
    if (directory.empty() || files::make_dirs(directory) != 0) return {};
    if (!restrict_to_owner(directory, perms::owner_all)) return {};
    const std::string path = files::join(directory, file_name(endpoint, profile));

    if (files::exists(path)) {
        const auto stored = files::read_file(path, MAX_FILE);
        if (!stored) return {};
        const std::string secret = utf8::trim(*stored);
        // An invalid file is never replaced: the player may still want what it held.
        return valid_secret(secret) ? secret : std::string();
    }
    // Each byte becomes two digits, so 32 bytes give the 64 that valid_secret demands.
    const auto bytes = crypto::random_bytes(SECRET_BYTES);
    if (!bytes) return {};
    const std::string secret = crypto::to_hex(*bytes);
    if (files::write_atomic(path, secret) != 0) return {};
    // If the permissions cannot be set, the new file is removed and its secret is not handed out.
    if (!restrict_to_owner(path, perms::owner_read | perms::owner_write)) {
        files::remove_file(path);
        return {};
    }
    return secret;
}
