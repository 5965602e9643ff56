/*
 * Makes arbitrary text printable. Both functions decode a bounded prefix with utf8::decode(),
 * which drops invalid bytes, then walk the code points and let append() write each as UTF-8 or as
 * an escape. control() picks the escaped characters for both; shown_text() adds the quote and the
 * backslash to them.
 */
#include "engine/core/shown_text.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "engine/core/utf8.h"

namespace {

constexpr std::string_view ELLIPSIS = "\xE2\x80\xA6";

bool control(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
           c == 0xFEFF;
}

void append(std::string& out, char32_t c, bool escape) {
    if (escape) {
        out += fmt::format("\\u{:04X}", static_cast<uint32_t>(c));
    } else {
        out += utf8::encode(std::u32string_view(&c, 1));
    }
}

}  // namespace

std::string shown_text(std::string_view text, std::size_t max_points) {
    // Four bytes per code point at most, and one more point to see the cut.
    const std::size_t window = (max_points + 1) * 4;
    // The window may split the last character, whose broken tail decode() drops. With max_points
    // 40 it is 164 bytes, room for 41 four-byte characters.
    const std::u32string points = utf8::decode(text.substr(0, std::min(text.size(), window)));
    // Bytes beyond the window count as a cut even when dropped invalid bytes left few points.
    const bool cut = points.size() > max_points || text.size() > window;
    std::string out = "\"";
    for (std::size_t i = 0; i < std::min(points.size(), max_points); ++i) {
        const char32_t c = points[i];
        append(out, c, control(c) || c == U'"' || c == U'\\');
    }
    out += '"';
    if (cut) out += ELLIPSIS;
    return out;
}

std::string shown_line(std::string_view line, std::size_t max_bytes) {
    bool cut = line.size() > max_bytes;
    const std::u32string points = utf8::decode(line.substr(0, std::min(line.size(), max_bytes)));
    std::string out;
    out.reserve(std::min(line.size(), max_bytes) + 8);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Escapes make the line longer than what was read.
        if (out.size() >= max_bytes) {
            cut = true;
            break;
        }
        const char32_t c = points[i];
        if (c == U'\n' || c == U'\r') {
            out += ' ';
        } else {
            append(out, c, control(c));
        }
    }
    if (cut) out += ELLIPSIS;
    return out;
}
