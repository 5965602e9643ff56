#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A strict, bounded reading of a zip archive's central directory, made
// before an update package is mounted: the package comes from a server, and
// what PhysicsFS would quietly skip or resolve must refuse the whole package.
//
// Refused: anything that is not one plain zip archive (no end record, several
// disks, zip64, a directory that does not tile its space exactly, records
// pointing past it, encryption, a method other than stored or deflate), and
// any entry whose name is not a confined game path (GameData::path_error:
// absolute, drive letter or colon, backslash, empty, "." or ".." segment,
// control character), that is a symbolic link, or whose name comes twice.
// A folder entry is its name with one trailing "/".
//
// Only the archive's end and its directory are read, each bounded, so a
// hostile file costs at most MAX_DIRECTORY_BYTES whatever its size.
struct ZipEntry {
    std::string name;  // without a folder's trailing "/"
    bool folder = false;
    uint16_t method = 0;  // 0 stored, 8 deflate
    uint32_t compressed_size = 0;
    uint32_t size = 0;
};

struct ZipListing {
    // Empty when the archive is accepted, else why not (for a log line).
    std::string error;
    std::vector<ZipEntry> entries;

    bool ok() const { return error.empty(); }
};

class ZipDirectory {
public:
    ZipDirectory() = delete;

    static constexpr uint64_t MAX_DIRECTORY_BYTES = 16 * 1024 * 1024;

    static ZipListing read(std::string_view archive);
    static ZipListing read_file(std::string_view path);
};
