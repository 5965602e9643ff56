/*
 * Builds a zip archive as a byte string, with file data stored uncompressed. For each entry the
 * local header, name and data go to the output while a matching directory record gathers in a
 * second string. That string is appended after the last entry, followed by the end record that
 * locates it.
 */
#include "engine/vfs/zip_writer.h"

#include <cstdint>

namespace {

uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    // Unsigned, because a signed byte such as 0x80 would widen to 0xFFFFFF80 and spoil the upper
    // bits.
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // Subtracting the low bit from 0 gives a mask of all ones or all zeros, so the polynomial
        // is applied only when that bit is set.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends the low byte first; bits above 16 are dropped, so names and counts must stay below
// 65536.
void put16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The fields shared by a local header and a central directory record, from
// "version needed" to the extra-field length.
void put_common(std::string& out, const std::string& name, const std::string& data) {
    put16(out, 20);          // version needed: 2.0
    put16(out, 0);           // flags
    put16(out, 0);           // method: stored
    put16(out, 0);           // time
    put16(out, 0x21);        // date: 1980-01-01
    put32(out, crc32(data));
    // Compressed and original size, equal because nothing is compressed.
    put32(out, static_cast<uint32_t>(data.size()));
    put32(out, static_cast<uint32_t>(data.size()));
    put16(out, static_cast<uint32_t>(name.size()));
    put16(out, 0);           // extra field length
}

}  // namespace

std::string make_stored_zip(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out, central;
    for (const auto& [name, data] : entries) {
        // Taken before the header is appended, so it points at the header's first byte.
        const uint32_t local_offset = static_cast<uint32_t>(out.size());
        put32(out, 0x04034b50);
        put_common(out, name, data);
        out += name;
        out += data;

        put32(central, 0x02014b50);
        put16(central, 20);  // made by
        put_common(central, name, data);
        put16(central, 0);   // comment length
        put16(central, 0);   // disk
        put16(central, 0);   // internal attributes
        put32(central, 0);   // external attributes
        put32(central, local_offset);
        central += name;
    }
    const uint32_t central_offset = static_cast<uint32_t>(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<uint32_t>(entries.size()));
    put16(out, static_cast<uint32_t>(entries.size()));
    put32(out, static_cast<uint32_t>(central.size()));
    put32(out, central_offset);
    put16(out, 0);  // comment length
    return out;
}
