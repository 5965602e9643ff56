/*
 * Checks how text from outside is made fit to show in a message. shown_text() quotes a value and
 * escapes what could break out of the quote or act on a terminal, while shown_line() flattens a
 * whole line without adding quotes. Both drop invalid UTF-8 and mark a cut with an ellipsis.
 */
#include "engine/core/shown_text.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(ShownText, QuotesEscapesAndCutsOutsideText) {
    const struct {
        const char* what;
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain French text", "épée", "\"épée\""},
        {"a terminal clear sequence", "\x1B[2J\x1B[Hbois", "\"\\u001B[2J\\u001B[Hbois\""},
        {"a line break that would fake a log line", "a\nERROR: b", "\"a\\u000AERROR: b\""},
        {"C1 controls and the line separators",
         "a\xC2\x85"
         "b\xE2\x80\xA8"
         "c\xE2\x80\xA9",
         "\"a\\u0085b\\u2028c\\u2029\""},
        {"direction marks and the byte-order mark",
         "\xE2\x80\xAE"
         "x\xEF\xBB\xBF",
         "\"\\u202Ex\\uFEFF\""},
        {"its own quote and backslash", "a\"b\\c", "\"a\\u0022b\\u005Cc\""},
        {"invalid UTF-8", "a\xFF\xC0z", "\"az\""},
        {"cut past the length", std::string(41, 'x'), "\"" + std::string(40, 'x') + "\"\xE2\x80\xA6"},
        {"exactly the length", std::string(40, 'x'), "\"" + std::string(40, 'x') + "\""},
        {"lone lead bytes", std::string(50, '\xC3'), "\"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Dropped bytes do not count towards the length: the 50 lone lead bytes exceed 40 yet
        // leave an empty quote without an ellipsis.
        EXPECT_EQ(shown_text(c.text), c.shown);
    }
    // The length counts characters, not bytes: "épé" is 3 characters in 5 bytes.
    EXPECT_EQ(shown_text("épées", 3), "\"épé\"\xE2\x80\xA6");
}

TEST(ShownText, AHugeValueCostsOnlyItsStart) {
    // A 60 MB key quoted in a refusal stays a short quote.
    const std::string key(60'000'000, 'k');
    // Two quotes, 40 letters and the 3 bytes of the ellipsis.
    EXPECT_EQ(shown_text(key).size(), 2 + 40 + 3);
    EXPECT_EQ(shown_line(key, 100), std::string(100, 'k') + "\xE2\x80\xA6");
}

TEST(ShownText, LinesKeepQuotesAndBecomeOneLine) {
    EXPECT_EQ(shown_line("lu \"a\"\r\nERROR: faux\x1B[2J\xC2\x9B"), "lu \"a\"  ERROR: faux\\u001B[2J\\u009B");
    // Escapes that grow past the bound are cut too.
    EXPECT_EQ(shown_line(std::string(20, '\x1B'), 12), "\\u001B\\u001B\xE2\x80\xA6");
}

}  // namespace
