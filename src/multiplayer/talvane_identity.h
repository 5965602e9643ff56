#pragma once

#include <string>
#include <string_view>

// A device's identity towards one server: a random secret kept in a key file
// per endpoint and profile, which the hello presents. The server keeps only
// the secret's digest (the account key), never the secret.
class TalvaneIdentity {
public:
    TalvaneIdentity() = delete;

    static constexpr std::size_t SECRET_BYTES = 32;
    static constexpr std::size_t SECRET_LENGTH = 64;
    // A key file is a secret and perhaps a line end; anything longer is not one.
    static constexpr std::size_t MAX_FILE = 4096;

    // Exactly 64 hexadecimal digits, either case, no "0x".
    static bool valid_secret(std::string_view secret);
    // The account key: SHA-256 of the secret's text, in lower-case hexadecimal.
    static std::string account_key(std::string_view secret);
    // The key file's name for an endpoint ("address:port") and a profile:
    // the digest of the endpoint lower-cased, a line feed and the profile.
    static std::string file_name(std::string_view endpoint, std::string_view profile);

    // The secret stored in `directory` for that endpoint and profile, made
    // and written on first use; "" when the folder or the file cannot be
    // made, or when the file holds no valid secret (it is then left as it
    // is). The folder is kept at 0700 and a new file written at 0600, so no
    // other user of the machine can read the secret.
    static std::string secret_for(const std::string& directory, std::string_view profile,
                                  std::string_view endpoint);
};
