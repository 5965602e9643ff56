/*
 * Checks how version texts are parsed, how two of them are ordered, and which version counts as
 * the running content. Parsing gives three numbers or the INVALID value, and the ordering is
 * numeric with invalid texts lowest. The content version is state shared by the whole process, so
 * the last test puts it back.
 */
#include "client/talvane_version.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using Parts = TalvaneVersion::Parts;
constexpr Parts INVALID = TalvaneVersion::INVALID;

TEST(TalvaneVersionTest, ReadsOnlyThreeSignedPartsWithinRange) {
    // Forty digits do not fit in a 64-bit integer, so a parser that let the number wrap could end
    // up with a value in range.
    const std::string forty_digits(40, '1');
    struct Case {
        std::string text;
        Parts expected;
        const char* why;
    };
    // Each part may have one sign and must come out between 0 and 9999. The limit is on the value,
    // not on the number of digits: forty zeros and a 7 still read as 7.
    const Case cases[] = {
        {"0.67.0", {0, 67, 0}, "the game's own version"},
        {"0.0.0", {0, 0, 0}, "the lowest valid version"},
        {"9999.9999.9999", {9999, 9999, 9999}, "each part's upper bound"},
        {"1.10000.0", INVALID, "a part above 9999"},
        {"1.2", INVALID, "two parts"},
        {"1.2.3.4", INVALID, "four parts"},
        {"1.2.3.", INVALID, "a trailing point makes an empty fourth piece"},
        {"1..3", INVALID, "two points in a row make an empty piece"},
        {"", INVALID, "an empty text"},
        {"1.2a.3", INVALID, "a letter in a part"},
        {" 1.2.3", INVALID, "a leading blank"},
        {"1.2.3 ", INVALID, "a trailing blank"},
        {"+1.02.3", {1, 2, 3}, "a plus sign and a leading zero"},
        {"1.-1.0", INVALID, "minus one is below zero"},
        {"1.-0.0", {1, 0, 0}, "minus zero is zero"},
        {"1.+-1.0", INVALID, "only one sign"},
        {"1.+.0", INVALID, "a sign without digits"},
        {"1." + forty_digits + ".0", INVALID, "a 40-digit run is refused, never wrapped around"},
        {"1." + std::string(40, '0') + "7.0", {1, 7, 0}, "leading zeros of any length"},
        {"1.2.3\n", INVALID, "a control character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(TalvaneVersion::parse(c.text), c.expected);
    }
}

TEST(TalvaneVersionTest, OrdersNumericallyWithInvalidFirst) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
        const char* why;
    };
    // Invalid texts form one group, equal among themselves and below every valid version. "1.2"
    // therefore equals "x.y.z", while "0.0.0" comes after both.
    const Case cases[] = {
        {"0.67.0", "0.67.10", -1, "10 is more than 0, not less as text"},
        {"0.10.0", "0.9.0", 1, "numeric, not textual order"},
        {"1.0.0", "0.9999.9999", 1, "the first part decides"},
        {"0.67.0", "0.67.0", 0, "a valid text with itself"},
        {"+0.067.0", "0.67.0", 0, "the same numbers written differently"},
        {"abc", "abc", 0, "an invalid text with itself"},
        {"1.2", "x.y.z", 0, "two invalid texts are equal"},
        {"0.0.0", "1.2", 1, "the lowest valid version still follows an invalid text"},
        {"", "0.0.0", -1, "an invalid text orders first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(TalvaneVersion::compare(c.a, c.b), c.expected);
    }
}

TEST(TalvaneVersionTest, ContentVersionIsTheMountedPackagesElseTheBuilds) {
    // If the build's own version did not parse, it would order below every valid one, and any
    // valid version would look newer.
    ASSERT_NE(TalvaneVersion::parse(TalvaneVersion::VERSION), INVALID);
    EXPECT_EQ(TalvaneVersion::content_version(), TalvaneVersion::VERSION);
    TalvaneVersion::set_content_version("0.68.2");
    EXPECT_EQ(TalvaneVersion::content_version(), "0.68.2");
    TalvaneVersion::set_content_version("");
    EXPECT_EQ(TalvaneVersion::content_version(), TalvaneVersion::VERSION);
}

}  // namespace
