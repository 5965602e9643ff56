/*
 * Checks the static helpers that decide whether a package and its record on the device may be
 * used. A package is compared with an announced size and digest, a recorded file name is judged by
 * its text alone, and a record is written and read back as JSON. The tests run tables of cases
 * against the real functions, with files in a temporary folder where one is needed, and start no
 * boot screen. They share no state, so their order does not matter.
 */
#include <cctype>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "boot/talvane_boot.h"
#include "engine/core/crypto.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "support/temp_dir.h"

namespace {

std::string upper(std::string text) {
    for (char& c : text) {
        // std::toupper is undefined for a negative value, which a plain char may hold, hence the
        // step through unsigned char.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

TEST(TalvaneBootFilesTest, VerifyChecksTheExactSizeAndTheDigestInEitherCase) {
    TempDir folder;
    // Two whole blocks and a short one, so the last block's length counts.
    std::string body;
    for (size_t i = 0; i < 2 * TalvaneBoot::VERIFY_BLOCK + 7; ++i) {
        // The pattern repeats every 251 bytes, so unless the block size is a multiple of 251 the
        // two whole blocks differ, and hashing one of them twice would change the digest.
        body.push_back(static_cast<char>(i * 31 % 251));
    }
    const std::string path = folder.file("talvane-0.68.0-linux.zip");
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before
    // verify() opens the file.
    std::ofstream(path, std::ios::binary) << body;
    const std::string digest = crypto::sha256_hex(body);
    const int64_t size = static_cast<int64_t>(body.size());
    std::string other_digest = digest;
    // The result still has the form of a digest, so that case can fail on the comparison alone.
    other_digest[0] = other_digest[0] == '0' ? '1' : '0';

    struct Case {
        std::string path;
        std::string digest;
        int64_t bytes;
        bool expected;
        const char* why;
    };
    // The sizes one above and one below pin an exact match, not a limit. The last three rows carry
    // the right digest and size, so the path alone must refuse them.
    const Case cases[] = {
        {path, digest, size, true, "the package as announced"},
        {path, upper(digest), size, true, "a digest written in capitals"},
        {path, digest, size + 1, false, "one byte more announced"},
        {path, digest, size - 1, false, "one byte less announced"},
        {path, other_digest, size, false, "another digest"},
        {path, digest, -1, false, "an absent size"},
        {"", digest, size, false, "no path"},
        {folder.file("missing.zip"), digest, size, false, "no file"},
        {folder.path(), digest, size, false, "a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(TalvaneBoot::verify(c.path, c.digest, c.bytes), c.expected);
    }
}

TEST(TalvaneBootFilesTest, ARecordedFileMustBeAPackageDirectlyInTheUpdatesFolder) {
    EXPECT_EQ(TalvaneBoot::package_name("0.68.0", "linux"), "talvane-0.68.0-linux.zip");
    struct Case {
        const char* file;
        bool expected;
        const char* why;
    };
    // The row with "talvane-0.68/../../x" has the right beginning and the right "-linux.zip"
    // ending; it is refused only if the part between them must be a version.
    const Case cases[] = {
        {"updates/talvane-0.68.0-linux.zip", true, "a package of this platform"},
        {"updates/talvane-0.68.0-windows.zip", false, "another platform's package"},
        {"/home/player/.local/share/talvane/updates/talvane-0.68.0-linux.zip", false, "an absolute path"},
        {"updates/../settings.cfg", false, "a way out of the folder"},
        {"updates/talvane-0.68/../../x-linux.zip", false, "a version that hides a path"},
        {"updates/sub/talvane-0.68.0-linux.zip", false, "a sub-folder"},
        {"talvane-0.68.0-linux.zip", false, "outside the updates folder"},
        {"updates/talvane-0.68-linux.zip", false, "an invalid version"},
        {"updates/talvane--linux.zip", false, "no version"},
        {"updates/talvane-0.68.0-linux.zip.part", false, "a partial download"},
        {"", false, "no file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(TalvaneBoot::recorded_file_allowed(c.file, "linux"), c.expected);
    }
}

TEST(TalvaneBootFilesTest, AnUnreadableRecordIsNoRecordAndAWrittenOneReadsBack) {
    TempDir folder;
    const std::string path = folder.file("installed.json");
    struct Case {
        std::string text;
        const char* why;
    };
    const Case unreadable[] = {
        {"[1, 2]", "an array"},
        {"{\"version\": ", "cut short"},
        {"\"0.68.0\"", "a bare text"},
        {"{\"pad\": \"" + std::string(TalvaneBoot::MAX_RECORD_BYTES, 'x') + "\"}", "past the size limit"},
    };
    // Asked before the loop, which creates the file.
    EXPECT_EQ(TalvaneBoot::read_record(path), Value::object()) << "a missing record";
    for (const Case& c : unreadable) {
        SCOPED_TRACE(c.why);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_EQ(TalvaneBoot::read_record(path), Value::object());
    }

    TalvaneBoot::Record record{"0.68.0", "updates/talvane-0.68.0-linux.zip", std::string(64, 'A'),
                               209'715'200, "0.67.0"};
    // The last refused text still lies at this path, so the write must also replace an existing
    // file.
    ASSERT_EQ(TalvaneBoot::write_record(path, record), 0);
    Value read = TalvaneBoot::read_record(path);
    EXPECT_EQ(read["version"], "0.68.0");
    EXPECT_EQ(read["file"], "updates/talvane-0.68.0-linux.zip");
    EXPECT_EQ(read["sha256"], std::string(64, 'A')) << "the digest is kept as the manifest gave it";
    EXPECT_EQ(read["bytes"], 209'715'200);
    EXPECT_EQ(read["base"], "0.67.0");
    // A finished write leaves no temporary file beside the record.
    EXPECT_FALSE(files::exists(path + std::string(files::TEMP_SUFFIX)));
}

}  // namespace
