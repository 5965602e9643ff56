/*
 * Pins down how a player's secret is checked, hashed, named on disk and stored. The first tests
 * work on plain text; the later ones run secret_for in a temporary folder, through first use,
 * later reads, damaged files and failed writes. In each failure the result must be an empty
 * secret, and an existing key file must stay as it was.
 */
#include "multiplayer/talvane_identity.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/core/files.h"
#include "support/temp_dir.h"

namespace {

// Keeps only the permission bits, dropping the file type. A failed stat is reported, and the
// zeroed struct then gives 0.
mode_t mode_of(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

TEST(TalvaneIdentity, SecretsAreSixtyFourHexDigitsOfEitherCase) {
    // The "0x" case is 64 characters long, so it is refused for its x and not for its length.
    const struct {
        std::string text;
        bool valid;
    } cases[] = {
        {std::string(64, 'a'), true},
        {std::string(32, 'F') + std::string(32, '9'), true},
        {std::string(63, 'a'), false},
        {std::string(65, 'a'), false},
        {"0x" + std::string(62, 'a'), false},
        {std::string(63, 'a') + "g", false},
        {std::string(63, 'a') + " ", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TalvaneIdentity::valid_secret(c.text), c.valid);
    }
}

TEST(TalvaneIdentity, KeysAndFileNamesAreSha256InLowerCaseHex) {
    // The digest of "abc", the standard's own example.
    EXPECT_EQ(TalvaneIdentity::account_key("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // The endpoint is lower-cased, the profile kept as typed.
    EXPECT_EQ(TalvaneIdentity::file_name("HOST:24980", "Ana"), TalvaneIdentity::file_name("host:24980", "Ana"));
    // Names that differ only in case are different profiles, with a key file each.
    EXPECT_NE(TalvaneIdentity::file_name("host:24980", "Ana"), TalvaneIdentity::file_name("host:24980", "ana"));
    // The hashed text is the endpoint, a line feed, then the profile. Changing that form would
    // give existing key files new names, and they would no longer be found.
    EXPECT_EQ(TalvaneIdentity::file_name("127.0.0.1:24980", "Ana"),
              TalvaneIdentity::account_key("127.0.0.1:24980\nAna") + ".key");
}

TEST(TalvaneIdentity, TheFirstUseWritesAPrivateKeyFileThatLaterUsesRead) {
    TempDir dir;
    // Neither level of this folder exists yet, so secret_for has to create both.
    const std::string folder = files::join(dir.path(), "network/identities");
    const std::string secret = TalvaneIdentity::secret_for(folder, "Ana", "127.0.0.1:24980");
    ASSERT_TRUE(TalvaneIdentity::valid_secret(secret));
    // Stricter than valid_secret, which also takes upper case: a generated secret is lower case
    // throughout.
    for (char c : secret) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    const std::string path = files::join(folder, TalvaneIdentity::file_name("127.0.0.1:24980", "Ana"));
    EXPECT_EQ(files::read_file(path, 1024), secret);  // no line end
    EXPECT_EQ(mode_of(path), 0600u);
    EXPECT_EQ(mode_of(folder), 0700u);
    EXPECT_FALSE(files::exists(path + ".tmp"));

    // The same profile and endpoint get the stored secret back; another profile gets its own.
    EXPECT_EQ(TalvaneIdentity::secret_for(folder, "Ana", "127.0.0.1:24980"), secret);
    EXPECT_NE(TalvaneIdentity::secret_for(folder, "Bea", "127.0.0.1:24980"), secret);
}

TEST(TalvaneIdentity, AStoredFileIsTrimmedAndAnInvalidOneIsNeverReplaced) {
    TempDir dir;
    const std::string path = files::join(dir.path(), TalvaneIdentity::file_name("h:1", "Ana"));
    const std::string secret(64, 'b');
    ASSERT_EQ(files::write_atomic(path, secret + "\n"), 0);
    EXPECT_EQ(TalvaneIdentity::secret_for(dir.path(), "Ana", "h:1"), secret);

    // One digit short. Asking twice shows that the first refusal did not put a fresh secret in
    // place, and the file keeps its 63 characters.
    ASSERT_EQ(files::write_atomic(path, std::string(63, 'b')), 0);
    EXPECT_EQ(TalvaneIdentity::secret_for(dir.path(), "Ana", "h:1"), "");
    EXPECT_EQ(TalvaneIdentity::secret_for(dir.path(), "Ana", "h:1"), "");
    EXPECT_EQ(files::read_file(path, 1024), std::string(63, 'b'));
}

TEST(TalvaneIdentity, AFailedWriteGivesNoSecretAndLeavesNoFile) {
    TempDir dir;
    const std::string path = files::join(dir.path(), TalvaneIdentity::file_name("h:1", "Ana"));
    // A folder where the temporary file must go.
    ASSERT_EQ(files::make_dirs(path + ".tmp"), 0);
    EXPECT_EQ(TalvaneIdentity::secret_for(dir.path(), "Ana", "h:1"), "");
    EXPECT_FALSE(files::exists(path));
    // A file where the folder must go.
    const std::string blocked = files::join(dir.path(), "blocked");
    // A regular file stands in the path, so the identities folder cannot be made beneath it.
    ASSERT_EQ(files::write_atomic(blocked, "x"), 0);
    EXPECT_EQ(TalvaneIdentity::secret_for(files::join(blocked, "identities"), "Ana", "h:1"), "");
}

}  // namespace
