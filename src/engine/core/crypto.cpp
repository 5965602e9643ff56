/*
 * Computes SHA-256 digests through OpenSSL's EVP interface and draws random bytes from its
 * generator. A Sha256 is live while `_context` is set; a failed step, finish() or being moved from
 * clears it, and later calls then report failure. The one-shot helpers for text and files run on
 * the same class, so they share that rule.
 */
#include "engine/core/crypto.h"

#include <climits>
#include <fstream>
#include <vector>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "engine/core/files.h"

namespace {

EVP_MD_CTX* context_of(void* context) { return static_cast<EVP_MD_CTX*>(context); }

}  // namespace

Sha256::Sha256() {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    if (context != nullptr && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1) {
        EVP_MD_CTX_free(context);
        context = nullptr;
    }
    _context = context;
}

Sha256::~Sha256() { release(); }

Sha256::Sha256(Sha256&& other) noexcept : _context(other._context) { other._context = nullptr; }

Sha256& Sha256::operator=(Sha256&& other) noexcept {
    // Without this test a self-move would free the context and then lose it.
    if (this != &other) {
        release();
        _context = other._context;
        other._context = nullptr;
    }
    return *this;
}

// Works on an already empty digest too, since EVP_MD_CTX_free ignores null.
void Sha256::release() {
    EVP_MD_CTX_free(context_of(_context));
    _context = nullptr;
}

bool Sha256::update(std::string_view data) {
    if (_context == nullptr) {
        return false;
    }
    // Empty data skips the library call, as its pointer may be null, and still counts as success.
    if (!data.empty() && EVP_DigestUpdate(context_of(_context), data.data(), data.size()) != 1) {
        release();
        return false;
    }
    return true;
}

std::optional<std::string> Sha256::finish() {
    if (_context == nullptr) {
        return std::nullopt;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    const bool ok = EVP_DigestFinal_ex(context_of(_context), digest, &size) == 1;
    release();
    if (!ok) {
        return std::nullopt;
    }
    return crypto::to_hex(std::string_view(reinterpret_cast<const char*>(digest), size));
}

namespace crypto {

std::string sha256_hex(std::string_view data) {
    Sha256 digest;
    // The result can be ignored: a failed update drops the context, so finish() gives nullopt and
    // the text comes out empty.
    digest.update(data);
    return digest.finish().value_or(std::string());
}

std::optional<std::string> sha256_file(std::string_view path) {
    // Some platforms let a directory be opened as a file stream, so it is turned away first.
    if (files::is_dir(path)) {
        return std::nullopt;
    }
    std::ifstream in(files::native(path), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    Sha256 digest;
    std::vector<char> block(64 * 1024);
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        // The last block is usually short and sets the stream's fail state, yet its bytes count: a
        // file of 100000 bytes arrives as 65536 and then 34464.
        const std::streamsize got = in.gcount();
        if (got > 0 && !digest.update(std::string_view(block.data(), static_cast<size_t>(got)))) {
            return std::nullopt;
        }
    }
    // End of file sets failbit with eofbit; failbit alone or badbit is a read error.
    if (in.bad() || !in.eof()) {
        return std::nullopt;
    }
    return digest.finish();
}

std::optional<std::string> random_bytes(size_t count) {
    // RAND_bytes takes its length as an int, so a larger count would be cut by the cast.
    if (count > static_cast<size_t>(INT_MAX)) {
        return std::nullopt;
    }
    std::string bytes(count, '\0');
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
        return std::nullopt;
    }
    return bytes;
}

std::string to_hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // A plain char may be negative, and shifting it would index before the digit table.
        const auto byte = static_cast<unsigned char>(c);
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
    }
    return out;
}

}  // namespace crypto
