#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// SHA-256 digests and secure random bytes. Digests are given as 64 lower-case
// hexadecimal characters, the form in which the game names files and compares
// package checksums.
namespace crypto {

// Empty only if the crypto library itself fails.
std::string sha256_hex(std::string_view data);
// The digest of a file, read in blocks; nullopt when it cannot be read.
std::optional<std::string> sha256_file(std::string_view path);

// `count` bytes from the system's secure generator; nullopt when it cannot
// give them.
std::optional<std::string> random_bytes(size_t count);

// Lower-case hexadecimal, two characters per byte.
std::string to_hex(std::string_view bytes);

}  // namespace crypto

// A SHA-256 digest fed in blocks, for downloads checked as they arrive.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    Sha256(Sha256&& other) noexcept;
    Sha256& operator=(Sha256&& other) noexcept;

    // False once the digest failed or was finished; the data is then ignored.
    bool update(std::string_view data);
    // The digest in hexadecimal; nullopt when any step failed. A digest is
    // finished once: later calls give nullopt.
    std::optional<std::string> finish();

private:
    void release();

    void* _context = nullptr;  // EVP_MD_CTX, kept out of this header
};
