/*
 * Checks the settings file from both ends: values set in memory, saved and loaded again, and text
 * written by hand or damaged on purpose. Data goes from the typed setters through save() to a file
 * in a temporary folder, then through load() into a second object whose getters are compared with
 * what was set. Other tests skip the disk and use parse() or to_text() directly. A failed load has
 * to leave the object empty and the file as it was.
 */
#include "engine/core/settings_file.h"

#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "support/temp_dir.h"

namespace {

using Kind = SettingsFile::Kind;
using List = SettingsFile::List;

TEST(SettingsFileTest, EveryValueReadsBackWithItsTypeAndOrder) {
    TempDir dir;
    const std::string path = dir.file("settings.cfg");
    // Holds the characters that have a meaning in the syntax (quote, backslash, =, ;, #,
    // brackets), plus a line break, a tab, a control character and a non-ASCII letter. Written
    // without escaping, the line break alone would split the entry in two.
    const std::string tricky = "a \"quote\", \\back\\ = ; # [x]\n\ttab\x01 é";
    SettingsFile out;
    ASSERT_TRUE(out.set_real("audio", "music", 0.6));
    // A real without a fraction must still read back as a real, so the written form has to differ
    // from that of the whole number 1.
    ASSERT_TRUE(out.set_real("audio", "whole_real", 1.0));
    ASSERT_TRUE(out.set_whole("audio", "steps", -20));
    ASSERT_TRUE(out.set_bool("device", "vibration", false));
    ASSERT_TRUE(out.set_text("chat", "greeting", tricky));
    ASSERT_TRUE(out.set_text("chat", "empty", ""));
    // The second item contains a comma and a closing bracket, which must not end the item or the
    // list while inside quotes.
    ASSERT_TRUE(out.set_list("chat", "ignored", {"Ana", "B, o]", tricky}));
    ASSERT_TRUE(out.set_list("chat", "none", {}));
    ASSERT_EQ(out.save(path), 0);

    SettingsFile in;
    ASSERT_TRUE(in.load(path));
    EXPECT_EQ(in.sections(), (std::vector<std::string>{"audio", "device", "chat"}));
    EXPECT_EQ(in.keys("chat"), (std::vector<std::string>{"greeting", "empty", "ignored", "none"}));
    EXPECT_EQ(in.kind("audio", "music"), Kind::real);
    EXPECT_EQ(in.kind("audio", "whole_real"), Kind::real);
    EXPECT_EQ(in.kind("audio", "steps"), Kind::whole);
    EXPECT_EQ(in.get_real("audio", "music", 0.0), 0.6);
    EXPECT_EQ(in.get_whole("audio", "steps", 0), -20);
    // The fallback is the opposite of the stored value, so a getter that missed the key would be
    // caught.
    EXPECT_EQ(in.get_bool("device", "vibration", true), false);
    EXPECT_EQ(in.get_text("chat", "greeting", ""), tricky);
    EXPECT_EQ(in.kind("chat", "empty"), Kind::text);
    EXPECT_EQ(in.get_list("chat", "ignored"), (List{"Ana", "B, o]", tricky}));
    EXPECT_EQ(in.kind("chat", "none"), Kind::list);
    // Writing the loaded settings again gives the same text, so repeated load and save rounds do
    // not alter the file.
    EXPECT_EQ(in.to_text(), out.to_text());
}

TEST(SettingsFileTest, WriterKeepsTheSectionsOfOtherWriters) {
    TempDir dir;
    const std::string path = dir.file("settings.cfg");
    // Mixes what a person or another program may leave: a comment line, both kinds of line ending,
    // an indented key, spaces around = and inside the list, and a blank line.
    ASSERT_EQ(files::write_atomic(path,
                                  "; written by hand\r\n"
                                  "[chat]\r\n"
                                  "  ignored = [ \"Ana\" ,\"Bo\" ]  \r\n"
                                  "\n"
                                  "[audio]\n"
                                  "music=0.5\n"
                                  "effects=1\n"),
              0);

    SettingsFile writer;
    ASSERT_TRUE(writer.load(path));
    // The key exists already, so its value is replaced in place; the display section set next is
    // new and goes after the others.
    ASSERT_TRUE(writer.set_real("audio", "music", 0.0));
    ASSERT_TRUE(writer.set_bool("display", "vivid_colors", false));
    ASSERT_EQ(writer.save(path), 0);

    SettingsFile reader;
    ASSERT_TRUE(reader.load(path));
    EXPECT_EQ(reader.get_list("chat", "ignored"), (List{"Ana", "Bo"}));
    EXPECT_EQ(reader.get_real("audio", "music", 1.0), 0.0);
    // The file says effects=1, a whole number, which get_real() accepts as 1.0.
    EXPECT_EQ(reader.get_real("audio", "effects", 0.0), 1.0);
    EXPECT_EQ(reader.get_bool("display", "vivid_colors", true), false);
    EXPECT_EQ(reader.sections(), (std::vector<std::string>{"chat", "audio", "display"}));
}

TEST(SettingsFileTest, GarbledFileIsRefusedAndLeavesNothing) {
    const std::vector<std::string> garbled = {
        "music=0.5\n",                    // key before any section
        "[audio]\nmusic\n",               // no '='
        "[audio\nmusic=0.5\n",            // unclosed header
        "[]\n",                           // empty section name
        "[audio]\n=0.5\n",                // empty key
        "[audio]\nmusic=\n",              // no value
        "[audio]\nmusic=loud\n",          // bare word
        "[audio]\nmusic=0.5 dB\n",        // number with junk
        "[audio]\nmusic=0x10\n",          // not a decimal number
        "[chat]\nname=\"open\n",          // unterminated text
        "[chat]\nname=\"a\" \"b\"\n",     // junk after text
        "[chat]\nname=\"bad \\q\"\n",     // unknown escape
        "[chat]\nname=\"\\ud800\"\n",     // lone surrogate
        "[chat]\nignored=[\"a\" \"b\"]\n",  // no comma
        "[chat]\nignored=[\"a\",]\n",     // trailing comma
        "[chat]\nignored=[\"a\"\n",       // unclosed list
        "[chat]\nignored=[1, 2]\n",       // list of numbers
    };
    TempDir dir;
    const std::string path = dir.file("settings.cfg");
    for (const std::string& text : garbled) {
        SCOPED_TRACE(text);
        ASSERT_EQ(files::write_atomic(path, text), 0);
        SettingsFile settings;
        // Gives the object something to lose, so that the empty() check below shows the failed
        // load cleared it.
        settings.set_bool("device", "vibration", true);
        EXPECT_FALSE(settings.load(path));
        EXPECT_TRUE(settings.empty());
        EXPECT_EQ(files::read_file(path, 1000), text);  // refused, never rewritten
    }
}

TEST(SettingsFileTest, MissingFileIsEmptyButUnreadableIsRefused) {
    TempDir dir;
    SettingsFile settings;
    settings.set_bool("device", "vibration", true);
    // A missing file counts as a successful load of nothing, as on a first start, and the value
    // set above is dropped too.
    EXPECT_TRUE(settings.load(dir.file("settings.cfg")));
    EXPECT_TRUE(settings.empty());

    // A folder under that name exists but cannot be read as a file, which must not be mistaken for
    // a missing one.
    ASSERT_EQ(files::make_dirs(dir.file("folder.cfg")), 0);
    EXPECT_FALSE(settings.load(dir.file("folder.cfg")));

    // One byte over the limit. The content is only blank lines, which the parser accepts, so the
    // size alone causes the refusal.
    ASSERT_EQ(files::write_atomic(dir.file("big.cfg"), std::string(SettingsFile::MAX_BYTES + 1, '\n')), 0);
    EXPECT_FALSE(settings.load(dir.file("big.cfg")));
}

TEST(SettingsFileTest, GettersGiveTheFallbackForAnotherType) {
    SettingsFile s;
    ASSERT_TRUE(s.parse("[v]\nwhole=3\nreal=3.0\nhalf=3.5\nbig=1e300\nflag=true\ntext=\"1\"\nlist=[\"x\"]\n"));
    EXPECT_EQ(s.get_real("v", "whole", -1.0), 3.0);
    EXPECT_EQ(s.get_real("v", "text", -1.0), -1.0);
    EXPECT_EQ(s.get_real("v", "flag", -1.0), -1.0);
    // A real converts to a whole number only without loss: 3.0 gives 3, while 3.5 has a fraction
    // and 1e300 is beyond 64 bits, so both give the fallback.
    EXPECT_EQ(s.get_whole("v", "real", -1), 3);
    EXPECT_EQ(s.get_whole("v", "half", -1), -1);
    EXPECT_EQ(s.get_whole("v", "big", -1), -1);
    EXPECT_EQ(s.get_bool("v", "text", false), false);
    // Nonzero numbers do not count as true: a conversion of 3 would give true here, not the
    // fallback.
    EXPECT_EQ(s.get_bool("v", "whole", false), false);
    EXPECT_EQ(s.get_text("v", "list", "fallback"), "fallback");
    EXPECT_EQ(s.get_list("v", "text", {"fallback"}), List{"fallback"});
    EXPECT_EQ(s.get_real("other", "whole", -1.0), -1.0);
}

TEST(SettingsFileTest, SetRefusesNamesTheSyntaxCannotCarry) {
    struct Case {
        const char* section;
        const char* key;
    };
    // Each name would be read back as something else: "a=b" would split at its =, outer spaces
    // would be trimmed, "[key" would look like a header, ";key" like a comment, and a line break
    // would end the line.
    const std::vector<Case> refused = {
        {"", "key"}, {"a]b", "key"}, {"a\nb", "key"}, {" audio", "key"},
        {"audio", ""}, {"audio", "a=b"}, {"audio", "a\rb"}, {"audio", "key "}, {"audio", "[key"}, {"audio", ";key"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        SettingsFile s;
        EXPECT_FALSE(s.set_whole(c.section, c.key, 1));
        EXPECT_TRUE(s.empty());
    }
}

TEST(SettingsFileTest, EraseDropsTheKeyAndAnEmptiedSection) {
    SettingsFile s;
    s.set_whole("a", "x", 1);
    s.set_whole("a", "y", 2);
    s.set_whole("b", "z", 3);
    // Section "a" still holds "y" and stays; "b" loses its only key below and goes with it.
    EXPECT_TRUE(s.erase("a", "x"));
    EXPECT_FALSE(s.erase("a", "x"));
    EXPECT_TRUE(s.erase("b", "z"));
    EXPECT_EQ(s.sections(), std::vector<std::string>{"a"});
    EXPECT_EQ(s.to_text(), "[a]\ny=2\n");
}

}  // namespace
