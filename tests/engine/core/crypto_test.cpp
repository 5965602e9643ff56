/*
 * Checks SHA-256 through its three routes (whole string, successive blocks, file) against the same
 * table of digests, then random bytes and hex text. All routes must agree for each input.
 */
#include "engine/core/crypto.h"

#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "support/temp_dir.h"

namespace {

struct Vector {
    std::string input;
    const char* digest;
};

const std::vector<Vector>& known_vectors() {
    static const std::vector<Vector> vectors = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    return vectors;
}

TEST(CryptoTest, DigestsMatchKnownVectorsWholeInBlocksAndFromFiles) {
    TempDir dir;
    for (const Vector& v : known_vectors()) {
        SCOPED_TRACE(v.input.substr(0, 16));
        EXPECT_EQ(crypto::sha256_hex(v.input), v.digest);

        // Uneven blocks, as a download delivers them.
        Sha256 digest;
        // 4093 is 63 * 64 + 61, so pieces do not line up with SHA-256's 64-byte blocks and the
        // remainder must carry over between calls. With the empty input the loop does not run, and
        // finish works on no data.
        for (size_t at = 0; at < v.input.size(); at += 4093) {
            ASSERT_TRUE(digest.update(std::string_view(v.input).substr(at, 4093)));
        }
        EXPECT_EQ(digest.finish(), v.digest);
        // finish ends the digest: a second call gives nothing and further data is refused.
        EXPECT_EQ(digest.finish(), std::nullopt);
        EXPECT_FALSE(digest.update("late"));

        const std::string path = dir.file("package.pck");
        ASSERT_EQ(files::write_atomic(path, v.input), 0);
        EXPECT_EQ(crypto::sha256_file(path), v.digest);
    }
}

TEST(CryptoTest, FileDigestOfWhatCannotBeReadIsAbsent) {
    TempDir dir;
    EXPECT_EQ(crypto::sha256_file(dir.file("missing")), std::nullopt);
    // A folder exists but has no bytes to read, so it counts as unreadable too.
    EXPECT_EQ(crypto::sha256_file(dir.path()), std::nullopt);
}

TEST(CryptoTest, RandomBytesAndHex) {
    const std::optional<std::string> a = crypto::random_bytes(32);
    const std::optional<std::string> b = crypto::random_bytes(32);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 32u);
    EXPECT_NE(*a, *b);
    // Asking for nothing succeeds with an empty string, which is distinct from failure.
    EXPECT_EQ(crypto::random_bytes(0), std::string());

    // The explicit length is needed because the text starts with a zero byte.
    EXPECT_EQ(crypto::to_hex(std::string("\x00\x0f\xa0\xff", 4)), "000fa0ff");
    EXPECT_EQ(crypto::to_hex(*a).size(), 64u);
}

}  // namespace
