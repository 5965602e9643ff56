/*
 * Checks the UTF-8 helpers against byte sequences written out by hand. One rule ties them
 * together: invalid bytes are dropped and the valid characters around them stay, whether a text is
 * sanitized, decoded, measured or cut. Lengths and cuts count code points, not bytes. Case mapping
 * and trimming are checked for the letters and spaces outside ASCII that names and French texts
 * use, and the last test covers formatting with such text.
 */
#include "engine/core/utf8.h"

#include <fmt/printf.h>
#include <gtest/gtest.h>

#include <string>

namespace {

struct SanitizeCase {
    const char* what;
    std::string input;
    std::string kept;
};

TEST(Utf8, InvalidSequencesAreDroppedAndTheRestKept) {
    // Some literals are split after a hex escape because the escape takes in every hex digit that
    // follows: "\x9Fb" would be read as one oversized escape, not as a byte and the letter b.
    const SanitizeCase cases[] = {
        {"plain ascii", "abc", "abc"},
        {"french letters", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {"four-byte emoji", "a\xF0\x9F\x90\x9F" "b", "a\xF0\x9F\x90\x9F" "b"},
        {"largest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"stray continuation", "a\x80" "b", "ab"},
        {"overlong slash C0", "a\xC0\xAF" "b", "ab"},
        {"overlong three bytes", "a\xE0\x80\xAF" "b", "ab"},
        {"overlong four bytes", "\xF0\x80\x80\xAF" "x", "x"},
        {"encoded surrogate", "a\xED\xA0\x80" "b", "ab"},
        {"above U+10FFFF", "a\xF4\x90\x80\x80" "b", "ab"},
        {"F5 lead", "\xF5\x80\x80\x80" "z", "z"},
        {"byte FF", "\xFF" "z", "z"},
        {"truncated at end", "ab\xE2\x82", "ab"},
        // The bad prefix goes, the character that interrupts it stays.
        {"truncated before a letter", "\xE2\x82\xC3\xA9", "\xC3\xA9"},
        {"truncated before ascii", "\xF0\x9F" "a", "a"},
        {"empty", "", ""},
    };
    for (const SanitizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8::sanitize(c.input), c.kept);
        // A text is valid exactly when sanitizing changes nothing.
        EXPECT_EQ(utf8::is_valid(c.input), c.input == c.kept);
        // decode() must skip the same bytes as sanitize(), so a round trip gives the sanitized
        // text.
        EXPECT_EQ(utf8::encode(utf8::decode(c.input)), c.kept);
        EXPECT_EQ(utf8::length(c.input), utf8::decode(c.kept).size());
    }
}

TEST(Utf8, DecodeGivesCodePointsAndEncodeDropsUnencodable) {
    EXPECT_EQ(utf8::decode("\xC3\x89" "a\xE2\x82\xAC\xF0\x9F\x90\x9F"), (std::u32string{0xC9, 'a', 0x20AC, 0x1F41F}));
    // Surrogates (0xD800, 0xDFFF) and values above 0x10FFFF have no valid UTF-8 form, so only the
    // two letters remain.
    EXPECT_EQ(utf8::encode(std::u32string{'a', 0xD800, 0xDFFF, 0x110000, 0xE9}), "a\xC3\xA9");
    // The values on both sides of the points where the encoding grows: 0x7F is the last in one
    // byte, 0x7FF the last in two and 0xFFFF the last in three.
    EXPECT_EQ(utf8::encode(std::u32string{0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000}),
              "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80");
}

TEST(Utf8, LengthCountsCodePoints) {
    EXPECT_EQ(utf8::length(""), 0u);
    EXPECT_EQ(utf8::length("abc"), 3u);
    EXPECT_EQ(utf8::length("\xC3\x89" "cole"), 5u);        // École
    EXPECT_EQ(utf8::length("\xC3\x97" "3"), 2u);            // ×3
    EXPECT_EQ(utf8::length("\xE2\x80\xA6"), 1u);            // …
    // Eight bytes, but two characters of four bytes each.
    EXPECT_EQ(utf8::length("\xF0\x9F\x90\x9F\xF0\x9F\x90\x9F"), 2u);
}

TEST(Utf8, CutKeepsWholeCharacters) {
    // The characters take 1, 2, 3, 4 and 1 bytes, so a cut counted in bytes would split one:
    // keeping 3 characters keeps 6 bytes.
    const std::string mixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x90\x9F" "b";  // a é € 🐟 b
    const struct {
        std::size_t n;
        std::string kept;
    } cases[] = {
        {0, ""},
        {1, "a"},
        {2, "a\xC3\xA9"},
        {3, "a\xC3\xA9\xE2\x82\xAC"},
        {4, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x90\x9F"},
        {5, mixed},
        {50, mixed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        // A limit at or above the 5 characters returns the text whole.
        EXPECT_EQ(utf8::cut(mixed, c.n), c.kept);
    }
    // Invalid bytes neither count nor survive.
    EXPECT_EQ(utf8::cut("\x80" "a\xFF" "bc", 2), "ab");
}

TEST(Utf8, TrimRemovesAsciiAndUnicodeSpacesAtTheEndsOnly) {
    const struct {
        std::string input;
        std::string trimmed;
    } cases[] = {
        {"  Lou  ", "Lou"},
        {"\t\n\r Lou\n", "Lou"},
        {"\xC2\xA0Lou\xC2\xA0", "Lou"},                      // no-break space
        {"\xE2\x80\x83Lou\xE3\x80\x80", "Lou"},              // em space, ideographic space
        {"\xE2\x80\x8A\xE2\x80\x80Lou", "Lou"},              // hair space, en quad
        {"  Jean  Paul ", "Jean  Paul"},                     // inner spaces stay
        {"Jean\xC2\xA0Paul", "Jean\xC2\xA0Paul"},
        {"   ", ""},
        {"", ""},
        {"\xE2\x80\x8BLou", "\xE2\x80\x8BLou"},              // zero-width space is not a space
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(utf8::trim(c.input), c.trimmed);
    }
}

TEST(Utf8, CaseMappingCoversFrenchLetters) {
    const struct {
        std::string upper;
        std::string lower;
    } pairs[] = {
        {"\xC3\x89" "COLE", "\xC3\xA9" "cole"},                        // ÉCOLE
        {"\xC5\x92" "UVRE", "\xC5\x93" "uvre"},                        // ŒUVRE
        {"\xC3\x80\xC3\x82\xC3\x84\xC3\x87\xC3\x88\xC3\x8A\xC3\x8B",  // ÀÂÄÇÈÊË
         "\xC3\xA0\xC3\xA2\xC3\xA4\xC3\xA7\xC3\xA8\xC3\xAA\xC3\xAB"},
        {"\xC3\x8E\xC3\x8F\xC3\x94\xC3\x96\xC3\x99\xC3\x9B\xC3\x9C",  // ÎÏÔÖÙÛÜ
         "\xC3\xAE\xC3\xAF\xC3\xB4\xC3\xB6\xC3\xB9\xC3\xBB\xC3\xBC"},
        {"\xC5\xB8", "\xC3\xBF"},                                      // Ÿ ÿ
        {"\xC3\x86", "\xC3\xA6"},                                      // Æ æ
        {"\xC4\x80\xC4\xB6", "\xC4\x81\xC4\xB7"},                      // Ā Ķ: even capitals
        {"\xC4\xB9\xC5\x87", "\xC4\xBA\xC5\x88"},                      // Ĺ Ň: odd capitals
        {"\xC5\x8A\xC5\xB6", "\xC5\x8B\xC5\xB7"},                      // Ŋ Ŷ: even again
        {"\xC5\xB9\xC5\xBD", "\xC5\xBA\xC5\xBE"},                      // Ź Ž: odd again
        {"FER 3 \xC3\x97 2", "fer 3 \xC3\x97 2"},                      // × is no letter
    };
    // The pairs are checked in both directions. In the range from Ā on, a capital is followed
    // directly by its small letter, but whether capitals are even or odd changes along the way: Ā
    // is U+0100 and ā U+0101, while Ĺ is U+0139 and ĺ U+013A. Ÿ (U+0178) is an exception, as its
    // partner ÿ is U+00FF.
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.upper);
        EXPECT_EQ(utf8::to_lower(p.upper), p.lower);
        EXPECT_EQ(utf8::to_upper(p.lower), p.upper);
    }
    // Letters without a one-letter partner are left alone.
    EXPECT_EQ(utf8::to_upper("\xC3\x9F"), "\xC3\x9F");              // ß
    // These two signs lie 0x20 apart (U+00F7 and U+00D7), like the capital and small letters
    // around them, so a plain offset would turn one into the other.
    EXPECT_EQ(utf8::to_lower("\xC3\xB7\xC3\x97"), "\xC3\xB7\xC3\x97");  // ÷ ×
    // Here the text gets shorter: a two-byte letter becomes one ASCII byte.
    EXPECT_EQ(utf8::to_lower("\xC4\xB0"), "i");                      // İ
    EXPECT_EQ(utf8::to_lower("\xCE\xA9"), "\xCE\xA9");               // Greek Ω untouched
}

TEST(Utf8, PrintfTextsKeepTheirBytes) {
    EXPECT_EQ(fmt::sprintf("\xC3\x97%d", 3), "\xC3\x97" "3");
    const std::string name = "Fl\xC3\xA9" "chette \xF0\x9F\x90\x9F";
    // Bytes above 0x7F must pass through unchanged both in the format and in an argument.
    EXPECT_EQ(fmt::sprintf("Il manque %d %s.", 2, name), "Il manque 2 " + name + ".");
}

}  // namespace
