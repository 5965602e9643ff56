/*
 * Checks that an archive's directory is either listed in full or refused as a whole. Most cases
 * build a valid archive in memory, then overwrite single header fields at their fixed offsets in
 * the zip format, so each differs from an accepted archive in one respect. The patches keep the
 * length unchanged, so offsets found earlier stay valid. The last test repeats the check through
 * files on disk.
 */
#include "engine/vfs/zip_directory.h"

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/vfs/zip_writer.h"
#include "support/temp_dir.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Overwrites two bytes in place, low byte first as zip requires. Both bytes must already exist in
// the string.
void put16(std::string& bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& bytes, size_t at, uint32_t value) {
    put16(bytes, at, value & 0xFFFF);
    put16(bytes, at + 2, value >> 16);
}

// The first directory record of an archive.
size_t first_record(const std::string& zip) {
    // Local headers begin with PK\x03\x04, so the search passes over them to the directory.
    return zip.find(std::string("PK\x01\x02", 4));
}

// A Unix symbolic link, as zip tools store one: the host in "made by" and
// the file type in the high half of the external attributes.
std::string with_link(std::string zip) {
    size_t at = first_record(zip);
    // The high byte 3 names Unix as the host, which gives the attributes below their Unix meaning;
    // the low byte 20 is version 2.0.
    put16(zip, at + 4, (3u << 8) | 20u);
    // 0120000 is the link type and 0777 its permissions; the shift puts them in the upper 16 bits.
    put32(zip, at + 38, 0120777u << 16);
    return zip;
}

TEST(ZipDirectoryTest, ListsAPlainArchive) {
    ZipListing listing = ZipDirectory::read(make_stored_zip(
        {{"data/items/wood.json", "{}"}, {"assets/", ""}, {"assets/ui/panel.png", "png bytes"}}));
    ASSERT_TRUE(listing.ok()) << listing.error;
    ASSERT_EQ(listing.entries.size(), 3u);
    EXPECT_EQ(listing.entries[0].name, "data/items/wood.json");
    EXPECT_EQ(listing.entries[0].size, 2u);
    EXPECT_FALSE(listing.entries[0].folder);
    // The trailing slash marks a folder in the archive; the listing drops it and sets the flag
    // instead.
    EXPECT_EQ(listing.entries[1].name, "assets");
    EXPECT_TRUE(listing.entries[1].folder);
    // A regular Unix file is fine; only the link type is refused.
    std::string regular = make_stored_zip({{"a.txt", "x"}});
    put16(regular, first_record(regular) + 4, (3u << 8) | 20u);
    put32(regular, first_record(regular) + 38, 0100644u << 16);
    EXPECT_TRUE(ZipDirectory::read(regular).ok());
}

TEST(ZipDirectoryTest, RefusesEntriesThatLeaveThePackageOrHideTheirName) {
    struct Case {
        std::string name;
        const char* why;
    };
    // The NUL case gives its length, 4 + 1 + 4 = 9, or the name would end at "evil".
    const Case cases[] = {
        {"../evil.txt", "a parent segment"},
        {"data/../../evil.txt", "a parent segment further in"},
        {"/etc/passwd", "an absolute name"},
        {"C:/talvane/evil.txt", "a drive letter"},
        {"C:evil.txt", "a drive-relative name"},
        {"data\\evil.txt", "a backslash"},
        {"data//evil.txt", "an empty segment"},
        {"./evil.txt", "a dot segment"},
        {"data/.", "a trailing dot segment"},
        {"", "an empty name"},
        {"data//", "a folder with an empty segment"},
        {"evil\x01.txt", "a control character"},
        {"evil\x7f.txt", "delete"},
        {std::string("evil\0.txt", 9), "a NUL byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The bad entry comes second, so an empty listing shows that the good entry before it was
        // dropped as well.
        ZipListing listing = ZipDirectory::read(make_stored_zip({{"data/fine.txt", "ok"}, {c.name, "x"}}));
        EXPECT_FALSE(listing.ok());
        EXPECT_TRUE(listing.entries.empty()) << "a refusal lists nothing";
    }
}

TEST(ZipDirectoryTest, RefusesWhatIsNotOnePlainArchive) {
    const std::string good = make_stored_zip({{"data/a.txt", "alpha"}, {"data/b.txt", "beta"}});
    std::string encrypted = good;
    // Offset 8 of a directory record holds the flags, and bit 0 marks encryption.
    put16(encrypted, first_record(encrypted) + 8, 0x0001);
    std::string bzip2 = good;
    // Offset 10 holds the compression method; 12 is bzip2.
    put16(bzip2, first_record(bzip2) + 10, 12);
    std::string broken_record = good;
    broken_record[first_record(broken_record) + 1] = 'X';
    std::string past_data = good;
    put32(past_data, first_record(past_data) + 20, 100000);  // compressed size runs into the directory
    std::string two_disks = good;
    // The writer adds no comment, so the end record is exactly the last 22 bytes. Its field at 4
    // is the number of this disk.
    put16(two_disks, good.size() - 22 + 4, 1);
    std::string more_entries = good;
    // The counts for this disk and for the whole archive are changed together. They agree with
    // each other, so only comparing them with the two real records can show the error.
    put16(more_entries, good.size() - 22 + 8, 3);
    put16(more_entries, good.size() - 22 + 10, 3);
    std::string fewer_entries = good;
    put16(fewer_entries, good.size() - 22 + 8, 1);
    put16(fewer_entries, good.size() - 22 + 10, 1);

    struct Case {
        std::string bytes;
        const char* why;
    };
    const Case cases[] = {
        {"", "an empty file"},
        {"PK\x03\x04 but nothing more", "no end record"},
        {good.substr(0, good.size() - 1), "cut short by one byte"},
        {good + "trailing", "bytes after the end record"},
        {with_link(good), "a symbolic link"},
        {encrypted, "an encrypted entry"},
        {bzip2, "a method PhysicsFS cannot read"},
        {broken_record, "a directory record without its signature"},
        {past_data, "an entry whose data would run into the directory"},
        {two_disks, "a multi-disk archive"},
        {more_entries, "more entries announced than the directory holds"},
        {fewer_entries, "fewer entries announced than the directory holds"},
        {make_stored_zip({{"data/a.txt", "1"}, {"data/a.txt", "2"}}), "a name given twice"},
    };
    // The unpatched archive must pass, or the refusals below would prove nothing about the
    // patches.
    ASSERT_TRUE(ZipDirectory::read(good).ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(ZipDirectory::read(c.bytes).ok());
    }
}

TEST(ZipDirectoryTest, ReadsAFileOnDiskTheSameWay) {
    TempDir folder;
    // The temporary stream closes at the end of the statement, so the whole archive is on disk
    // before it is read.
    std::ofstream(folder.file("good.zip"), std::ios::binary) << make_stored_zip({{"data/a.txt", "alpha"}});
    std::ofstream(folder.file("link.zip"), std::ios::binary)
        << with_link(make_stored_zip({{"data/a.txt", "x"}}));
    ZipListing good = ZipDirectory::read_file(folder.file("good.zip"));
    ASSERT_TRUE(good.ok()) << good.error;
    ASSERT_EQ(good.entries.size(), 1u);
    EXPECT_EQ(good.entries[0].name, "data/a.txt");
    EXPECT_FALSE(ZipDirectory::read_file(folder.file("link.zip")).ok());
    EXPECT_FALSE(ZipDirectory::read_file(folder.file("missing.zip")).ok());
    EXPECT_FALSE(ZipDirectory::read_file(folder.path()).ok()) << "a folder is not a package";
}

}  // namespace
