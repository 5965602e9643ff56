/*
 * Checks which manifests are accepted before a download, and which addresses they may name. A good
 * manifest is the starting point, and small helpers change or drop one value in a fresh copy, so a
 * refusal can be laid to that one change. validate_manifest answers with a word for the rule that
 * failed, or with an empty text when the manifest is usable. The later tests tie the allowed
 * package folder to the address of the manifest itself, and the base version to the game's own.
 * Nothing here needs a network or a file.
 */
#include "boot/talvane_boot.h"

#include <string>

#include <gtest/gtest.h>

#include "client/talvane_version.h"

namespace {

constexpr std::string_view HOST = "updates.talvane.test";
// Has to equal what TalvaneBoot derives from HOST, which a later test checks. The closing slash
// belongs to the prefix: without it a sibling folder such as "zudevudo-x/" would begin the same
// way.
const std::string TRUSTED = "https://updates.talvane.test/wp-content/uploads/zudevudo/";
// The length of a SHA-256 digest in hexadecimal. The parentheses matter: with braces this would be
// a string of two characters.
const std::string DIGEST(64, 'a');

// A usable manifest for "linux"; each row breaks one thing in a copy.
Value good_manifest() {
    // Parsed anew on each call, so a change made for one row cannot reach another.
    return Value::parse(R"({
        "version": "0.68.0", "minimum_base": "0.60.0",
        "files": {"linux": {"url": "https://updates.talvane.test/wp-content/uploads/zudevudo/talvane-0.68.0-linux.zip",
                            "sha256": ")" +
                        DIGEST + R"(", "bytes": 1000}}})");
}

Value with(const char* pointer, Value value) {
    Value manifest = good_manifest();
    // The pointer reaches nested values, and the assignment replaces the whole node whatever its
    // type; "/files/linux" can thus turn from an object into a text.
    manifest[Value::json_pointer(pointer)] = std::move(value);
    return manifest;
}

Value without(const char* key) {
    Value manifest = good_manifest();
    // Takes a key of the outermost object, with no path; dropping "files" drops the platform
    // entries with it.
    manifest.erase(key);
    return manifest;
}

TEST(TalvaneBootManifestTest, EachRuleRefusesWithItsWord) {
    const std::string url = "/files/linux/url";
    struct Case {
        Value manifest;
        std::string_view word;
        const char* why;
    };
    // Accepted rows stand beside refused ones to mark the borders. A size of 209'715'200, which is
    // 200 × 1024 × 1024, passes and one more does not; 1000.0 passes and 1.5 does not, so the
    // value must be whole while its JSON type may be real. The address rows built on TRUSTED would
    // pass a plain prefix test and need rules of their own. The two bad digests separate the
    // length (63 digits) from the alphabet (64 characters, one of them "g").
    const Case cases[] = {
        {good_manifest(), "", "a usable manifest"},
        {Value::array({1, 2}), TalvaneBoot::UNREADABLE, "an array is not a manifest"},
        {Value(), TalvaneBoot::UNREADABLE, "nothing parsed (the body was not JSON)"},
        {with("/version", "0.68"), TalvaneBoot::BAD_VERSION, "a version of two parts"},
        {without("version"), TalvaneBoot::BAD_VERSION, "no version"},
        {with("/version", 68), TalvaneBoot::BAD_VERSION, "a version that is not a text"},
        {with("/minimum_base", "0.60.-1"), TalvaneBoot::BAD_VERSION, "an invalid minimum base"},
        {without("files"), TalvaneBoot::NO_PLATFORM, "no files"},
        {with("/files", Value::array()), TalvaneBoot::NO_PLATFORM, "files that are not an object"},
        {with("/files/linux", "talvane.zip"), TalvaneBoot::NO_PLATFORM, "an entry that is not an object"},
        {with("/files/linux/url", 7), TalvaneBoot::BAD_ADDRESS, "an address that is not a text"},
        {with("/files/linux/url",
              "https://elsewhere.test/wp-content/uploads/zudevudo/talvane-0.68.0-linux.zip"),
         TalvaneBoot::BAD_ADDRESS, "outside the trusted folder"},
        {with("/files/linux/url", TRUSTED + "sub/../talvane-0.68.0-linux.zip"), TalvaneBoot::BAD_ADDRESS,
         "\"..\" even inside the trusted folder"},
        {with("/files/linux/url", TRUSTED + "%2E%2e/talvane-0.68.0-linux.zip"), TalvaneBoot::BAD_ADDRESS,
         "an encoded dot"},
        {with("/files/linux/url", TRUSTED + "sub\\talvane-0.68.0-linux.zip"), TalvaneBoot::BAD_ADDRESS,
         "a backslash"},
        {with("/files/linux/url", TRUSTED + "talvane 0.68.0-linux.zip"), TalvaneBoot::BAD_ADDRESS, "a blank"},
        {with("/files/linux/url", TRUSTED + "talvane\n0.68.0-linux.zip"), TalvaneBoot::BAD_ADDRESS,
         "a control character"},
        {with("/files/linux/url", TRUSTED + "talvane-0.68.0-linux.tar"), TalvaneBoot::BAD_ADDRESS,
         "another extension"},
        {with("/files/linux/sha256", DIGEST.substr(1)), TalvaneBoot::BAD_DIGEST, "63 digits"},
        {with("/files/linux/sha256", DIGEST.substr(1) + "g"), TalvaneBoot::BAD_DIGEST, "a letter past f"},
        {with("/files/linux/sha256", std::string(64, 'A')), "", "a digest in capitals"},
        {with("/files/linux/bytes", 0), TalvaneBoot::BAD_SIZE, "zero bytes"},
        {with("/files/linux/bytes", 1.5), TalvaneBoot::BAD_SIZE, "a fraction"},
        {with("/files/linux/bytes", 209'715'201), TalvaneBoot::BAD_SIZE, "one byte past the limit"},
        {with("/files/linux/bytes", "1000"), TalvaneBoot::BAD_SIZE, "a size written as text"},
        {with("/files/linux/bytes", true), TalvaneBoot::BAD_SIZE, "a boolean"},
        {with("/files/linux/bytes", 209'715'200), "", "exactly the limit"},
        {with("/files/linux/bytes", 1000.0), "", "a whole real"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(TalvaneBoot::validate_manifest(c.manifest, "linux", TRUSTED), c.word);
    }
    // The same manifest that passes for "linux" has no entry under this platform name.
    EXPECT_EQ(TalvaneBoot::validate_manifest(good_manifest(), "windows", TRUSTED), TalvaneBoot::NO_PLATFORM);
}

TEST(TalvaneBootManifestTest, PackagesLieUnderTheFolderOfTheirManifest) {
    const std::string built_in = TalvaneBoot::manifest_url(HOST);
    EXPECT_EQ(built_in, TRUSTED + "update.json");
    // The prefix is the address up to and including its last slash, so dropping "update.json"
    // gives the folder back.
    EXPECT_EQ(TalvaneBoot::trusted_prefix_for(built_in, HOST), TRUSTED);
    // An "update-url" trusts its own folder, and only that.
    const std::string given = "https://mirror.test/talvane/beta/update.json";
    const std::string mirror = TalvaneBoot::trusted_prefix_for(given, HOST);
    EXPECT_EQ(mirror, "https://mirror.test/talvane/beta/");
    // The folder of a given address replaces the built-in one and is not added to it: the manifest
    // accepted under TRUSTED is refused here.
    EXPECT_EQ(TalvaneBoot::validate_manifest(good_manifest(), "linux", mirror), TalvaneBoot::BAD_ADDRESS);
    Value mirrored = with("/files/linux/url", "https://mirror.test/talvane/beta/talvane-0.68.0-linux.zip");
    EXPECT_EQ(TalvaneBoot::validate_manifest(mirrored, "linux", mirror), "");
    // A plain http folder vouches for nothing, even for its own packages.
    Value plain = with("/files/linux/url", "http://mirror.test/talvane/talvane-0.68.0-linux.zip");
    // The address does begin with this prefix, so the refusal can come only from the scheme.
    EXPECT_EQ(TalvaneBoot::validate_manifest(plain, "linux", "http://mirror.test/talvane/"),
              TalvaneBoot::BAD_ADDRESS);
}

TEST(TalvaneBootManifestTest, WithoutAnUpdateHostThereIsNoAddressToAsk) {
    EXPECT_EQ(TalvaneBoot::manifest_url(""), "");
    EXPECT_EQ(TalvaneBoot::trusted_prefix(""), "");
    // Any text begins with an empty prefix, so an empty one has to be refused outright, or it
    // would admit every address.
    EXPECT_EQ(TalvaneBoot::validate_manifest(good_manifest(), "linux", ""), TalvaneBoot::BAD_ADDRESS);
}

TEST(TalvaneBootManifestTest, TheBaseVersionIsTheGamesVersion) {
    // Set to "0.0.0", every manifest would count as newer and every package
    // as made on another base.
    EXPECT_EQ(TalvaneBoot::BASE_VERSION, TalvaneVersion::VERSION);
}

}  // namespace
