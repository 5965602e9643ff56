#include "engine/core/utf8.h"

#include <cstdint>

namespace utf8 {
namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

// Reads one sequence at `pos` and moves past it. A bad sequence gives
// kInvalid and moves past its longest bad prefix only (never past a byte that
// could start the next character), so "é" after a truncated lead survives.
char32_t next(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos++);
    if (lead < 0x80) return lead;

    int extra = 0;
    char32_t cp = 0;
    // The allowed range of the second byte rules out overlongs, surrogates
    // and values above U+10FFFF in one check.
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        return kInvalid;  // stray continuation byte, C0, C1 or F5..FF
    }

    for (int i = 0; i < extra; ++i) {
        if (pos >= s.size()) return kInvalid;
        const unsigned char b = byte(pos);
        if (b < lo || b > hi) return kInvalid;
        lo = 0x80;
        hi = 0xBF;
        cp = (cp << 6) | (b & 0x3F);
        ++pos;
    }
    return cp;
}

bool encodable(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

template <typename Map>
std::string map_text(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = next(text, pos);
        if (c != kInvalid) append(out, map(c));
    }
    return out;
}

// Latin Extended-A pairs its capitals and small letters by parity, but the
// parity flips twice: capitals are even in U+0100..U+0137 and U+014A..U+0177
// and odd in U+0139..U+0148 and U+0179..U+017E.
bool extended_a_capital(char32_t c) {
    if ((c >= 0x0100 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177)) return c % 2 == 0;
    if ((c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E)) return c % 2 == 1;
    return false;
}

bool extended_a_small(char32_t c) {
    if ((c >= 0x0100 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177)) return c % 2 == 1;
    if ((c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E)) return c % 2 == 0;
    return false;
}

}  // namespace

std::u32string decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = next(text, pos);
        if (c != kInvalid) out += c;
    }
    return out;
}

std::string encode(std::u32string_view code_points) {
    std::string out;
    out.reserve(code_points.size());
    for (char32_t c : code_points) {
        if (encodable(c)) append(out, c);
    }
    return out;
}

std::string sanitize(std::string_view text) {
    return map_text(text, [](char32_t c) { return c; });
}

bool is_valid(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        if (next(text, pos) == kInvalid) return false;
    }
    return true;
}

std::size_t length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        if (next(text, pos) != kInvalid) ++count;
    }
    return count;
}

std::string cut(std::string_view text, std::size_t max_code_points) {
    std::string out;
    std::size_t kept = 0;
    for (std::size_t pos = 0; pos < text.size() && kept < max_code_points;) {
        const std::size_t start = pos;
        if (next(text, pos) == kInvalid) continue;
        out.append(text.substr(start, pos - start));
        ++kept;
    }
    return out;
}

bool is_space(char32_t c) {
    return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::string trim(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Spaces are held back until a non-space proves they are inside the text.
    std::size_t held_from = std::string::npos;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t c = next(text, pos);
        if (c == kInvalid) continue;
        if (is_space(c)) {
            if (!out.empty() && held_from == std::string::npos) held_from = out.size();
            if (!out.empty()) out.append(text.substr(start, pos - start));
            continue;
        }
        held_from = std::string::npos;
        out.append(text.substr(start, pos - start));
    }
    if (held_from != std::string::npos) out.resize(held_from);
    return out;
}

char32_t to_lower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (c < 0xC0) return c;
    if (c <= 0xDE) return c == 0xD7 ? c : c + 0x20;  // U+00D7 is the sign ×
    if (c == 0x0130) return 'i';                      // İ
    if (c == 0x0178) return 0xFF;                     // Ÿ
    if (extended_a_capital(c)) return c + 1;
    return c;
}

char32_t to_upper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 0x20;
    if (c < 0xE0) return c;
    if (c <= 0xFE) return c == 0xF7 ? c : c - 0x20;  // U+00F7 is the sign ÷
    if (c == 0xFF) return 0x0178;                     // ÿ
    if (c == 0x0131) return 'I';                      // dotless ı
    if (c == 0x017F) return 'S';                      // long ſ
    if (extended_a_small(c)) return c - 1;
    return c;
}

std::string to_lower(std::string_view text) {
    return map_text(text, [](char32_t c) { return to_lower(c); });
}

std::string to_upper(std::string_view text) {
    return map_text(text, [](char32_t c) { return to_upper(c); });
}

}  // namespace utf8
