/*
 * Converts colours between hexadecimal text and float channels, going through whole bytes 0 to 255
 * both ways.
 */
#include "engine/core/color.h"

#include <algorithm>
#include <cmath>

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int to_byte(float channel) {
    return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::optional<Color> Color::from_hex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha starts at 255, so six digits give an opaque colour. Each pair fills one byte: "2f" is
    // 2 * 16 + 15 = 47.
    int bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        int hi = hex_digit(text[2 * i]), lo = hex_digit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i] = hi * 16 + lo;
    }
    return from_rgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
}

Color Color::hex(std::string_view text) {
    return from_hex(text).value_or(Color(1, 0, 1, 1));
}

std::string Color::to_hex() const {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    int channels[4] = {to_byte(r), to_byte(g), to_byte(b), to_byte(a)};
    // Opacity is judged after rounding: an alpha of 0.999 becomes 255 and is left out of the text.
    int count = channels[3] == 255 ? 3 : 4;
    for (int i = 0; i < count; ++i) {
        out += digits[channels[i] >> 4];
        out += digits[channels[i] & 15];
    }
    return out;
}
