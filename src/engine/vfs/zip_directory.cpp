/*
 * Parses a zip archive's tail and central directory through a single reader callback, so the
 * in-memory and on-disk entry points share the same checks. read_from finds the end record,
 * requires the directory to stop exactly where that record starts, then walks the directory's
 * records in order and hands each to entry_error. The first failure ends the walk and returns a
 * listing with an error and no entries. Local headers and entry data are not read; only the room
 * they need before the directory is checked.
 */
#include "engine/vfs/zip_directory.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <set>

#include "engine/core/files.h"
#include "engine/vfs/game_data.h"

namespace {

constexpr uint32_t END_SIGNATURE = 0x06054b50;
constexpr uint32_t CENTRAL_SIGNATURE = 0x02014b50;
// Sizes of the fixed parts of the records, without the name, extra field and comment that may
// follow.
constexpr size_t END_BYTES = 22;
constexpr size_t CENTRAL_BYTES = 46;
constexpr size_t LOCAL_BYTES = 30;
constexpr size_t MAX_COMMENT = 0xFFFF;
constexpr uint16_t UNIX_HOST = 3;
constexpr uint32_t FILE_TYPE_MASK = 0170000;
constexpr uint32_t SYMBOLIC_LINK = 0120000;

// Reads `length` bytes at `offset`; nullopt when they are not all there.
using ReadAt = std::function<std::optional<std::string>(uint64_t offset, size_t length)>;

// Low byte first, whatever the machine's own order. The casts to unsigned char keep a byte of 0x80
// or more from sign-extending over the other half. The caller must make sure that `at + 1` lies
// inside `bytes`.
uint16_t get16(std::string_view bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                 (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

uint32_t get32(std::string_view bytes, size_t at) {
    return static_cast<uint32_t>(get16(bytes, at)) | (static_cast<uint32_t>(get16(bytes, at + 2)) << 16);
}

ZipListing refuse(std::string why) {
    ZipListing listing;
    listing.error = std::move(why);
    return listing;
}

// The end record is the last one whose comment runs exactly to the end of
// the file; nullopt when there is none.
std::optional<uint64_t> find_end_record(std::string_view tail, uint64_t tail_start) {
    if (tail.size() < END_BYTES) {
        return std::nullopt;
    }
    // Goes backwards from the last place where a whole record fits, so the fields read below stay
    // in range. For a tail of exactly 22 bytes `at` starts at 1 and the body sees 0, the one
    // possible place.
    for (size_t at = tail.size() - END_BYTES + 1; at-- > 0;) {
        if (get32(tail, at) == END_SIGNATURE && at + END_BYTES + get16(tail, at + 20) == tail.size()) {
            return tail_start + at;
        }
    }
    return std::nullopt;
}

// Fills `entry` from one central record and returns why it is refused, or an empty text. `record`
// must hold at least CENTRAL_BYTES. After a refusal the entry may be half filled, so the caller
// drops it.
std::string entry_error(std::string_view record, std::string_view raw_name, ZipEntry& entry) {
    uint16_t flags = get16(record, 8);
    if (flags & 0x0001) {
        return "encrypted entry";
    }
    entry.method = get16(record, 10);
    if (entry.method != 0 && entry.method != 8) {
        return "unsupported compression method";
    }
    entry.compressed_size = get32(record, 20);
    entry.size = get32(record, 24);
    // All bits set marks a value that zip64 keeps elsewhere. Offset 42 holds the local header's
    // position and 34 the disk the entry starts on.
    if (entry.compressed_size == 0xFFFFFFFFu || entry.size == 0xFFFFFFFFu ||
        get32(record, 42) == 0xFFFFFFFFu || get16(record, 34) != 0) {
        return "zip64 or multi-disk entry";
    }
    // The high byte tells which system wrote the attributes; their upper half is read as a Unix
    // mode only when that is UNIX_HOST.
    uint16_t host = get16(record, 4) >> 8;
    uint32_t unix_mode = get32(record, 38) >> 16;
    if (host == UNIX_HOST && (unix_mode & FILE_TYPE_MASK) == SYMBOLIC_LINK) {
        return "symbolic link";
    }
    std::string_view name = raw_name;
    // Only one slash comes off, so "a//" still has an empty segment when path_error sees it.
    if (!name.empty() && name.back() == '/') {
        entry.folder = true;
        name.remove_suffix(1);
    }
    if (std::string why = GameData::path_error(name); !why.empty()) {
        return why;
    }
    entry.name = std::string(name);
    return {};
}

ZipListing read_from(uint64_t archive_size, const ReadAt& read_at) {
    if (archive_size < END_BYTES) {
        return refuse("not a zip archive");
    }
    // The comment takes at most 65535 bytes, so an end record must start within the last 22 +
    // 65535 = 65557 bytes. A smaller archive is read whole.
    uint64_t tail_size = std::min<uint64_t>(archive_size, END_BYTES + MAX_COMMENT);
    uint64_t tail_start = archive_size - tail_size;
    std::optional<std::string> tail = read_at(tail_start, static_cast<size_t>(tail_size));
    if (!tail) {
        return refuse("cannot read the archive's end");
    }
    std::optional<uint64_t> end_at = find_end_record(*tail, tail_start);
    if (!end_at) {
        return refuse("not a zip archive");
    }
    std::string_view end =
        std::string_view(*tail).substr(static_cast<size_t>(*end_at - tail_start), END_BYTES);
    uint16_t disk = get16(end, 4);
    uint16_t directory_disk = get16(end, 6);
    uint16_t entries_here = get16(end, 8);
    uint16_t entries_total = get16(end, 10);
    uint32_t directory_size = get32(end, 12);
    uint32_t directory_offset = get32(end, 16);
    if (disk != 0 || directory_disk != 0 || entries_here != entries_total) {
        return refuse("multi-disk archive");
    }
    // An archive of exactly 65535 entries is refused too, since that count is also the zip64
    // marker.
    if (entries_total == 0xFFFF || directory_size == 0xFFFFFFFFu || directory_offset == 0xFFFFFFFFu) {
        return refuse("zip64 archive");
    }
    // The directory lies right before the end record: nothing may hide
    // between them, and the entries' data lies before it.
    if (static_cast<uint64_t>(directory_offset) + directory_size != *end_at) {
        return refuse("directory does not end at the end record");
    }
    // Checked before the read, because the reader allocates the full length it is asked for.
    if (directory_size > ZipDirectory::MAX_DIRECTORY_BYTES) {
        return refuse("directory too large");
    }
    std::optional<std::string> directory = read_at(directory_offset, directory_size);
    if (!directory) {
        return refuse("cannot read the directory");
    }

    ZipListing listing;
    std::set<std::string, std::less<>> seen;
    std::string_view rest = *directory;
    for (uint32_t i = 0; i < entries_total; ++i) {
        if (rest.size() < CENTRAL_BYTES || get32(rest, 0) != CENTRAL_SIGNATURE) {
            return refuse("broken directory record");
        }
        size_t name_length = get16(rest, 28);
        // The step to the next record: a 10-byte name, no extra field and a 5-byte comment make 46
        // + 10 + 0 + 5 = 61 bytes.
        size_t record_length = CENTRAL_BYTES + name_length + get16(rest, 30) + get16(rest, 32);
        if (record_length > rest.size()) {
            return refuse("directory record runs past the directory");
        }
        ZipEntry entry;
        std::string_view raw_name = rest.substr(CENTRAL_BYTES, name_length);
        if (std::string why = entry_error(rest, raw_name, entry); !why.empty()) {
            return refuse(why + ": " + std::string(raw_name.substr(0, GameData::MAX_PATH_BYTES)));
        }
        uint64_t local_offset = get32(rest, 42);
        // Summed in 64 bits, so large 32-bit fields cannot wrap. An entry at offset 0 with a
        // 5-byte name and 100 bytes of data needs 30 + 5 + 100 = 135 bytes before the directory.
        if (local_offset + LOCAL_BYTES + name_length + entry.compressed_size > directory_offset) {
            return refuse("entry data runs into the directory: " + entry.name);
        }
        // The folder's slash is already gone, so a file "a" and a folder "a/" clash here. The name
        // is copied into the set before the entry is moved away.
        if (!seen.insert(entry.name).second) {
            return refuse("entry named twice: " + entry.name);
        }
        listing.entries.push_back(std::move(entry));
        rest.remove_prefix(record_length);
    }
    if (!rest.empty()) {
        return refuse("bytes left over in the directory");
    }
    return listing;
}

}  // namespace

ZipListing ZipDirectory::read(std::string_view archive) {
    return read_from(archive.size(), [archive](uint64_t offset, size_t length) -> std::optional<std::string> {
        // Subtracting the offset, once it is known to fit, avoids the overflow that `offset +
        // length` could have.
        if (offset > archive.size() || length > archive.size() - offset) {
            return std::nullopt;
        }
        return std::string(archive.substr(static_cast<size_t>(offset), length));
    });
}

ZipListing ZipDirectory::read_file(std::string_view path) {
    std::optional<uint64_t> size = files::file_size(path);
    if (!size) {
        return refuse("not a readable file");
    }
    std::ifstream in(files::native(path), std::ios::binary);
    if (!in) {
        return refuse("not a readable file");
    }
    return read_from(*size, [&in, &size](uint64_t offset, size_t length) -> std::optional<std::string> {
        if (offset > *size || length > *size - offset) {
            return std::nullopt;
        }
        std::string bytes(length, '\0');
        // seekg does nothing while the fail bit is set, so any state left by an earlier read is
        // cleared first.
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        // A file that shrank after its size was taken gives a short read, which counts as a
        // failure.
        if (!in.read(bytes.data(), static_cast<std::streamsize>(length))) {
            return std::nullopt;
        }
        return bytes;
    });
}
