/*
 * Checks how command-line arguments become named options. An argument starting with two dashes is
 * split at its first = into name and value, and a bare switch gets the value "true". The getters
 * then read that stored text in their own ways and give the caller's fallback when it does not
 * suit. Other arguments make no option but can still be matched whole.
 */
#include "engine/core/user_options.h"

#include <optional>

#include <gtest/gtest.h>

namespace {

constexpr int64_t DEFAULT_PORT = 24980;

TEST(UserOptionsTest, ReadsEachOptionAsTheGameExpects) {
    struct Case {
        std::vector<std::string> arguments;
        const char* name;
        std::optional<std::string> text;  // nullopt: the option is absent
        int64_t whole;                    // whole(name, DEFAULT_PORT)
        int64_t leading;                  // leading_whole(name, DEFAULT_PORT)
        bool flag;
    };
    // whole() needs the entire text to be a number in range, else it gives the fallback.
    // leading_whole() reads as far as the digits go and gives the fallback only for an absent
    // option: "12abc" gives 12, "abc" gives 0, and a value too large stops at INT64_MAX.
    const std::vector<Case> cases = {
        {{"--server"}, "server", "true", DEFAULT_PORT, 0, true},
        {{"--port=24980"}, "port", "24980", 24980, 24980, false},
        {{"--port=abc"}, "port", "abc", DEFAULT_PORT, 0, false},
        {{"--port=12abc"}, "port", "12abc", DEFAULT_PORT, 12, false},
        {{"--port="}, "port", "", DEFAULT_PORT, 0, false},
        {{"--port=1.5"}, "port", "1.5", DEFAULT_PORT, 1, false},
        {{"--port=+7"}, "port", "+7", 7, 7, false},
        {{"--port=-3x"}, "port", "-3x", DEFAULT_PORT, -3, false},
        {{"--port=99999999999999999999"}, "port", "99999999999999999999", DEFAULT_PORT, INT64_MAX, false},
        {{"--port=1", "--port=2"}, "port", "2", 2, 2, false},
        {{"--update-url=https://h/u.json?a=b=c"}, "update-url", "https://h/u.json?a=b=c", DEFAULT_PORT, 0, false},
        {{"--host=1"}, "host", "1", 1, 1, true},
        {{"--host=false"}, "host", "false", DEFAULT_PORT, 0, false},
        {{"--host", "--host=no"}, "host", "no", DEFAULT_PORT, 0, false},
        {{"join", "-port=5", "---x"}, "join", std::nullopt, DEFAULT_PORT, DEFAULT_PORT, false},
        {{"join", "-port=5", "---x"}, "port", std::nullopt, DEFAULT_PORT, DEFAULT_PORT, false},
        {{"join", "-port=5", "---x"}, "-x", "true", DEFAULT_PORT, 0, true},
        {{"--"}, "", "true", DEFAULT_PORT, 0, true},
        {{"--=v"}, "", "v", DEFAULT_PORT, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back() + " -> " + c.name);
        const UserOptions options(c.arguments);
        EXPECT_EQ(options.has(c.name), c.text.has_value());
        // The marker differs from the values in the table, so an absent option cannot be confused
        // with one that is present but empty, as in "--port=".
        EXPECT_EQ(options.text(c.name, "<absent>"), c.text.value_or("<absent>"));
        EXPECT_EQ(options.whole(c.name, DEFAULT_PORT), c.whole);
        EXPECT_EQ(options.leading_whole(c.name, DEFAULT_PORT), c.leading);
        // Among these values only "true" and "1" switch a flag on; a later "no" overrides an
        // earlier bare switch.
        EXPECT_EQ(options.flag(c.name), c.flag);
    }
}

TEST(UserOptionsTest, NumberNeedsAWholeFiniteDecimal) {
    struct Case {
        const char* argument;
        double expected;
    };
    // Infinity, NaN and an overflowing 1e999 give the fallback, as does trailing junk. A bare
    // "--v" holds the text "true", which is no number.
    const std::vector<Case> cases = {
        {"--v=0.25", 0.25}, {"--v=-2", -2.0}, {"--v=1e3", 1000.0}, {"--v=+0.5", 0.5},
        {"--v=inf", -1.0},  {"--v=nan", -1.0}, {"--v=1e999", -1.0}, {"--v=0.5s", -1.0}, {"--v", -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(UserOptions({c.argument}).number("v", -1.0), c.expected);
    }
}

TEST(UserOptionsTest, KeepsFirstPlaceAndTheRawArguments) {
    const char* argv[] = {"talvane", "--join=10.0.0.2", "--test-mode=1", "--profile=Ana", "--join=10.0.0.3", "extra"};
    // The program name in argv[0] is skipped.
    const UserOptions options = UserOptions::from_main(6, argv);

    using Entry = std::pair<std::string, std::string>;
    // A repeated option keeps the place of its first use but takes the last value, so join stays
    // in front with 10.0.0.3.
    EXPECT_EQ(options.entries(), (std::vector<Entry>{{"join", "10.0.0.3"}, {"test-mode", "1"}, {"profile", "Ana"}}));
    EXPECT_FALSE(options.has("talvane"));
    EXPECT_TRUE(options.exact_argument("extra"));
    // Written with a value, the switch is an option but not the exact argument.
    EXPECT_TRUE(options.has("test-mode"));
    EXPECT_FALSE(options.exact_argument("--test-mode"));
    EXPECT_TRUE(UserOptions({"--test-mode"}).exact_argument("--test-mode"));
}

}  // namespace
