/*
 * Turns a version text into three bounded numbers, orders two such texts, and holds the single
 * process-wide record of the mounted content's version. Ordering parses both sides first, so a
 * malformed text sorts below 0.0.0 instead of failing. The record starts empty, and readers get
 * VERSION until a non-empty text is stored.
 */
#include "client/talvane_version.h"

#include <optional>

#ifndef TALVANE_ONLINE_HOST
#define TALVANE_ONLINE_HOST ""
#endif

const std::string_view TalvaneVersion::ONLINE_HOST = TALVANE_ONLINE_HOST;

namespace {

// Built on the first call, so code that runs while another file's globals are being initialised
// still finds it constructed.
std::string& mounted_content_version() {
    static std::string version;
    return version;
}

// One piece of a version text. The value stops growing the moment it passes
// the limit, so a run of any length is refused without ever overflowing.
std::optional<int> parse_piece(std::string_view piece) {
    bool negative = false;
    if (!piece.empty() && (piece.front() == '+' || piece.front() == '-')) {
        negative = piece.front() == '-';
        piece.remove_prefix(1);
    }
    if (piece.empty()) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : piece) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // The value is at most 9999 here, so the result is at most 99999 and fits an int.
        value = value * 10 + (c - '0');
        if (value > TalvaneVersion::MAX_PART) {
            return std::nullopt;
        }
    }
    if (negative && value != 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

TalvaneVersion::Parts TalvaneVersion::parse(std::string_view value) {
    Parts parts{};
    size_t count = 0;
    while (true) {
        size_t point = value.find('.');
        std::string_view piece = value.substr(0, point);
        if (count == parts.size()) {
            return INVALID;
        }
        std::optional<int> read = parse_piece(piece);
        if (!read) {
            return INVALID;
        }
        parts[count++] = *read;
        if (point == std::string_view::npos) {
            break;
        }
        value.remove_prefix(point + 1);
    }
    // "1.2" ends the loop with a count of 2 and is INVALID.
    return count == parts.size() ? parts : INVALID;
}

int TalvaneVersion::compare(std::string_view a, std::string_view b) {
    Parts left = parse(a);
    Parts right = parse(b);
    for (size_t i = 0; i < left.size(); ++i) {
        if (left[i] != right[i]) {
            return left[i] < right[i] ? -1 : 1;
        }
    }
    return 0;
}

std::string TalvaneVersion::content_version() {
    const std::string& mounted = mounted_content_version();
    return mounted.empty() ? std::string(VERSION) : mounted;
}

void TalvaneVersion::set_content_version(std::string_view version) {
    mounted_content_version() = std::string(version);
}
