#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 text as the game counts it: in code points, never in bytes.
//
// Every function reads its input as the sequence of its valid code points.
// Invalid sequences (overlong forms, encoded surrogates, values above U+10FFFF,
// stray continuation bytes, sequences cut short) are dropped, byte run by byte
// run, and the text that comes back is always valid UTF-8. Text from outside
// goes through is_valid() or sanitize() before it is stored.
namespace utf8 {

std::u32string decode(std::string_view text);
// Surrogates and values above U+10FFFF are dropped.
std::string encode(std::u32string_view code_points);
// The valid text kept: decode then encode, in one pass.
std::string sanitize(std::string_view text);
bool is_valid(std::string_view text);

// Number of valid code points.
std::size_t length(std::string_view text);
// At most `max_code_points` code points from the start; a character is kept
// whole or not at all.
std::string cut(std::string_view text, std::size_t max_code_points);

// ASCII whitespace and the Unicode spaces (no-break, the U+2000 family,
// ideographic, line and paragraph separators).
bool is_space(char32_t c);
// Spaces removed from both ends.
std::string trim(std::string_view text);

// Case mapping for ASCII, Latin-1 and Latin Extended-A, which covers French
// ("ÉCOLE" -> "école", "ŒUVRE" -> "œuvre"); other characters are kept.
char32_t to_lower(char32_t c);
char32_t to_upper(char32_t c);
std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);

}  // namespace utf8
