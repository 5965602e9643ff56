/*
 * Checks name cleaning, name measuring, character records, looks, labels, strip paths and
 * durations in TalvaneLooks, mostly through tables that pair an input with its expected result.
 * The name functions are tested as a chain: what clean_name returns must not change when cleaned
 * again, and once name_error accepts it, valid_character must accept a record holding it. The look
 * functions are tested for their fallbacks, since unknown ids and animation names must still give
 * a usable label, path or duration. The tests share no fixture, so each stands alone.
 */
#include "actors/player/talvane_looks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/det.h"
#include "engine/core/utf8.h"

namespace {

// The tests compare whole strings, so these must match the returned messages byte for byte,
// accents included.
const std::string TOO_SHORT = "Choisissez un nom de 2 à 16 caractères.";
const std::string TOO_LONG = "Le nom est limité à 16 caractères.";

// Counts pieces, not bytes: repeat("é", 17) is 17 characters but 34 bytes in UTF-8, which is how
// the tables tell a character limit from a byte limit. Zero or fewer times gives an empty string.
std::string repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Adds no separator, so an expected path is exactly FOLDER followed by the file name.
std::string in_folder(std::string_view file) { return std::string(TalvaneLooks::FOLDER) + std::string(file); }

// Also serves the name_error table, where expected is the error message and an empty string means
// the name is accepted. The what text is printed when a row fails.
struct CleanCase {
    const char* what;
    Value input;
    std::string expected;
};

// Trimming has to follow both the dropping and the cut. "Abcdefghijklmno pqrs" has 15 letters and
// then a space, so a cut at 16 characters ends on that space and only a later trim gives the 15
// letters. Likewise the space before Bob is at the start only once the zero-width character ahead
// of it is gone. Values that are not text clean to an empty name.
TEST(TalvaneLooksNames, CleanName) {
    const std::vector<CleanCase> cases = {
        {"ends, zero-width and double space", "  Jean\u200B  Dupont \t\n", "Jean Dupont"},
        {"cut on a space leaves no trailing space", "Abcdefghijklmno pqrs", "Abcdefghijklmno"},
        {"only invisible characters", " \u200B\u200C \uFEFF\u200F ", ""},
        {"controls inside are dropped", "L\xC3\xA9\ta\r", "Léa"},
        {"delete is dropped", "Ma\x7Fx", "Max"},
        {"bidirectional controls are dropped", "\u202EAlice\u2066\u2069", "Alice"},
        {"a space uncovered by a dropped start is trimmed", "\u200B Bob \u200D", "Bob"},
        {"runs of spaces joined by dropped characters", "A \u200B \u202A  B", "A B"},
        {"the cut counts characters, not bytes", repeat("é", 17), repeat("é", 16)},
        {"four-byte characters stay whole", repeat("\U0001F600", 17), repeat("\U0001F600", 16)},
        {"invalid bytes are dropped", "Jo\xFFs\xC3", "Jos"},
        {"an overlong slash is not a character", "A\xC0\xAF" "B", "AB"},
        {"a number is not a name", 42, ""},
        {"null is not a name", nullptr, ""},
    };
    for (const CleanCase& c : cases) EXPECT_EQ(TalvaneLooks::clean_name(c.input), c.expected) << c.what;
    // A std::string_view argument must work as well as the Value used in the table.
    EXPECT_EQ(TalvaneLooks::clean_name(std::string_view("  Zoé  ")), "Zoé");
}

// Both limits are inclusive: 2 and 16 characters pass, 1 and 17 do not. The measure differs from
// clean_name: "ab" with 15 zero-width characters counts as 2 + 15 = 17 and is too long, although
// cleaning would leave just "ab".
TEST(TalvaneLooksNames, NameError) {
    const std::vector<CleanCase> cases = {
        {"one letter", "A", TOO_SHORT},
        {"a number", 7, TOO_SHORT},
        {"invisible only", "\u200B \u200B", TOO_SHORT},
        {"two letters", "Al", ""},
        {"sixteen letters inside spaces", "  abcdefghijklmnop \t", ""},
        {"seventeen letters", "abcdefghijklmnopq", TOO_LONG},
        {"sixteen two-byte characters", repeat("é", 16), ""},
        {"seventeen two-byte characters", repeat("é", 17), TOO_LONG},
        // Only the ends are trimmed before measuring: dropped characters inside still count.
        {"long once inner invisibles count", "ab" + repeat("\u200B", 15), TOO_LONG},
    };
    for (const CleanCase& c : cases) EXPECT_EQ(TalvaneLooks::name_error(c.input), c.expected) << c.what;
}

// A valid record is either an empty object or exactly a name and a look. The name must already be
// in its cleaned form and the look must be a current id, so old ids have to go through migrate
// first.
TEST(TalvaneLooksNames, ValidCharacter) {
    const std::string profile = "Abcdefghijklmno pqrs";
    // Secures the premise of the cut-name row: the raw text has 20 characters and is refused,
    // while its cleaned form of 15 letters is accepted in a record.
    ASSERT_EQ(TalvaneLooks::name_error(profile), TOO_LONG);
    const struct {
        const char* what;
        Value data;
        bool expected;
    } cases[] = {
        {"no character yet", Value::object(), true},
        {"a plain record", {{"name", "Léa"}, {"look", "long_roux"}}, true},
        {"a cut profile name", {{"name", TalvaneLooks::clean_name(profile)}, {"look", "epis_blond"}}, true},
        {"a third entry", {{"name", "Léa"}, {"look", "long_roux"}, {"level", 1}}, false},
        {"a double space", {{"name", "Léa  Roux"}, {"look", "long_roux"}}, false},
        {"an uncleaned name", {{"name", " Léa"}, {"look", "long_roux"}}, false},
        {"a short name", {{"name", "L"}, {"look", "long_roux"}}, false},
        {"a long name", {{"name", "abcdefghijklmnopq"}, {"look", "long_roux"}}, false},
        {"a number as name", {{"name", 12}, {"look", "long_roux"}}, false},
        {"an old look", {{"name", "Léa"}, {"look", "renard"}}, false},
        {"a look that is no text", {{"name", "Léa"}, {"look", 0}}, false},
        {"a look key missing", {{"name", "Léa"}, {"style", "court_brun"}}, false},
        {"a list", Value::array({"Léa", "long_roux"}), false},
        {"a text", "Léa", false},
        {"null", nullptr, false},
    };
    for (const auto& c : cases) EXPECT_EQ(TalvaneLooks::valid_character(c.data), c.expected) << c.what;
}

// Names arrive from other players as arbitrary bytes; whatever they hold,
// the cleaned form is valid UTF-8, obeys the stored-name shape and is stable.
TEST(TalvaneLooksNames, CleaningIsStableOverArbitraryBytes) {
    // Neighbouring pieces can join into something new: "\xC3" followed by "\x80" is a valid
    // two-byte character, though each alone is invalid. Cleaning must therefore judge the joined
    // bytes.
    const std::vector<std::string> pieces = {
        " ",  "  ", "\t", "\n", "a", "Z", "é", "\u00A0", "\u200B", "\u202E", "\u2067", "\uFEFF", "\x7F",
        "\U0001F600", "\xE2\x80", "\xFF", "\xC3", "\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80",
    };
    det::Rng rng;
    // The fixed seed replays the same inputs on each run, so the round number in a failure message
    // is enough to find the input again.
    rng.seed(20240611);
    for (int round = 0; round < 4000; ++round) {
        std::string input;
        const int64_t parts = rng.randi_range(0, 30);
        for (int64_t i = 0; i < parts; ++i) {
            // About one part in four is a raw byte; the others come from the list, which makes
            // awkward neighbours far more frequent than pure chance would.
            if (rng.randi_range(0, 3) == 0)
                input += static_cast<char>(rng.randi_range(0, 255));
            else
                input += pieces[static_cast<std::size_t>(rng.randi_range(0, int64_t(pieces.size()) - 1))];
        }
        const std::string once = TalvaneLooks::clean_name(input);
        // A stored name is checked against its cleaned form, so cleaning must settle in one pass.
        // A trim done before the cut, for instance, could leave a trailing space that a second
        // pass would remove.
        ASSERT_EQ(TalvaneLooks::clean_name(once), once) << "input #" << round;
        ASSERT_TRUE(utf8::is_valid(once)) << "input #" << round;
        ASSERT_LE(utf8::length(once), 16u) << "input #" << round;
        ASSERT_EQ(once.find("  "), std::string::npos) << "input #" << round;
        // An input made only of dropped characters cleans to an empty string, on which front() and
        // back() are undefined.
        if (!once.empty()) {
            ASSERT_NE(once.front(), ' ') << "input #" << round;
            ASSERT_NE(once.back(), ' ') << "input #" << round;
        }
        // A cleaned name can still have no or just one character, which name_error refuses, so
        // only accepted names are tried in a record.
        if (TalvaneLooks::name_error(once).empty()) {
            ASSERT_TRUE(TalvaneLooks::valid_character(Value{{"name", once}, {"look", "court_brun"}}))
                << "input #" << round;
        }
    }
}

// Current ids migrate to themselves, old ones to a current look, and anything else to an empty
// string. Matching is exact: a capital letter or a trailing space makes an id unknown.
TEST(TalvaneLooksLooks, ValidLookAndMigrate) {
    const struct {
        Value id;
        bool valid;
        std::string migrated;
    } cases[] = {
        {"court_brun", true, "court_brun"},
        {"epis_blond", true, "epis_blond"},
        {"bataille_rose", true, "bataille_rose"},
        {"voyageur", false, "court_brun"},
        {"chat_gris", false, "long_brun"},
        {"pousse", false, "bataille_rose"},
        {"renard", false, "epis_blond"},
        {"Court_Brun", false, ""},
        {"court_brun ", false, ""},
        {"", false, ""},
        {3, false, ""},
        {nullptr, false, ""},
    };
    // The ids include a number and a null, so dump() is used to print them in failure messages.
    for (const auto& c : cases) {
        EXPECT_EQ(TalvaneLooks::valid_look(c.id), c.valid) << c.id.dump();
        EXPECT_EQ(TalvaneLooks::migrate(c.id), c.migrated) << c.id.dump();
    }
}

// Unknown ids get the label of court_brun. Labels do not migrate: "renard" reads "Courts, bruns"
// here, although migrate turns it into epis_blond.
TEST(TalvaneLooksLooks, Labels) {
    EXPECT_EQ(TalvaneLooks::label("court_brun"), "Courts, bruns");
    EXPECT_EQ(TalvaneLooks::label("bol_blond"), "Au bol, blonds");
    EXPECT_EQ(TalvaneLooks::label("epis_roux"), "En épis, roux");
    EXPECT_EQ(TalvaneLooks::label("bataille_rose"), "En bataille, roses");
    EXPECT_EQ(TalvaneLooks::label("renard"), "Courts, bruns");
    EXPECT_EQ(TalvaneLooks::label(""), "Courts, bruns");
}

// The look and the animation fall back separately: an unknown look keeps its animation
// (axe_short.png) and an unknown animation keeps its look (idle_long_roux.png). Text such as
// "../walk" is just another unknown name and does not reach the path. The brown looks shown have
// no colour in their file name, while epis_noir gives spikey_noir.
TEST(TalvaneLooksLooks, StripPaths) {
    const struct {
        std::string path;
        std::string expected;
    } cases[] = {
        {TalvaneLooks::body("walk"), "walk_body.png"},
        {TalvaneLooks::body("death"), "death_body.png"},
        {TalvaneLooks::body("moonwalk"), "idle_body.png"},
        {TalvaneLooks::body(""), "idle_body.png"},
        {TalvaneLooks::body("../walk"), "idle_body.png"},
        {TalvaneLooks::hair("bataille_rose", "walk"), "walk_mop_rose.png"},
        {TalvaneLooks::hair("court_brun", "walk"), "walk_short.png"},
        {TalvaneLooks::hair("boucle_brun", "reeling"), "reeling_curly.png"},
        {TalvaneLooks::hair("epis_noir", "casting"), "casting_spikey_noir.png"},
        {TalvaneLooks::hair("renard", "axe"), "axe_short.png"},
        {TalvaneLooks::hair("", "roll"), "roll_short.png"},
        {TalvaneLooks::hair("long_roux", "moonwalk"), "idle_long_roux.png"},
        {TalvaneLooks::hair("../../x", "x/../y"), "idle_short.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.path, in_folder(c.expected));

    // Every look wears its own hair in every animation.
    std::set<std::string> paths;
    for (const auto& look : TalvaneLooks::LOOKS)
        for (const auto& anim : TalvaneLooks::ANIMS) paths.insert(TalvaneLooks::hair(look.id, anim.name));
    // The set drops duplicates, so its size equals looks times animations only if no two pairs
    // share a path.
    EXPECT_EQ(paths.size(), TalvaneLooks::LOOKS.size() * TalvaneLooks::ANIMS.size());
}

// Unknown and empty names last 1.0, the same as idle, in keeping with the strip paths that fall
// back to idle.
TEST(TalvaneLooksLooks, Durations) {
    EXPECT_DOUBLE_EQ(TalvaneLooks::duration("axe"), 10.0 / 24.0);
    EXPECT_DOUBLE_EQ(TalvaneLooks::duration("death"), 13.0 / 14.0);
    EXPECT_DOUBLE_EQ(TalvaneLooks::duration("watering"), 0.5);
    EXPECT_DOUBLE_EQ(TalvaneLooks::duration("idle"), 1.0);
    EXPECT_DOUBLE_EQ(TalvaneLooks::duration("dance"), 1.0);
    EXPECT_DOUBLE_EQ(TalvaneLooks::duration(""), 1.0);
}

}  // namespace
