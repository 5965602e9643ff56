// The boot screen against a real HTTPS server on 127.0.0.1 with a test CA:
// package A is recorded on the device and a manifest offers B. Only the good
// package replaces A; every refused one leaves A, its record and the base as
// they were.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "boot/boot_world.h"
#include "engine/core/crypto.h"
#include "engine/core/files.h"
#include "engine/http/curl_transport.h"
#include "engine/vfs/game_data.h"
#include "engine/vfs/zip_writer.h"
#include "support/https_fixture_server.h"
#include "support/temp_dir.h"

namespace {

using Lines = std::vector<std::string>;

const std::string A_ZIP = "talvane-0.68.0-linux.zip";
// Names B on both sides: the file the server offers and the file the screen stores in the updates
// folder.
const std::string B_ZIP = "talvane-0.69.0-linux.zip";

// Writes the low 16 bits with the lower byte first, the byte order of zip headers. It overwrites
// in place, so the offsets stored elsewhere in the archive stay right; both bytes must already
// exist.
void put16(std::string& bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// The first entry turned into a Unix symbolic link, as zip tools store one.
std::string with_link(std::string zip) {
    // This signature opens an entry's header in the central directory. The archive needs at least
    // one entry, or find() returns npos and the offsets below mean nothing.
    const size_t at = zip.find(std::string("PK\x01\x02", 4));
    // The "version made by" field: 3 in the high byte names Unix as the host system, which tells a
    // reader to take the upper half of the external attributes as a Unix mode; 20 in the low byte
    // stands for version 2.0 of the format.
    put16(zip, at + 4, (3u << 8) | 20u);
    // The external attributes take four bytes from offset 38. The low half, the DOS attributes, is
    // cleared; the high half gets octal 0120777, which is the symbolic link type 0120000 with
    // permissions 0777.
    put16(zip, at + 38, 0);
    put16(zip, at + 40, 0120777u);
    return zip;
}

// Gives the tests a folder served over HTTPS, a manifest that points into it, and a start of the
// boot screen that accepts the server's test certificate. Files are put in place with serve()
// before boot() runs, since boot() returns once the game scene has opened.
class TalvaneBootHttpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server is a member, so it has already tried to start by now. Skipping here keeps the
        // test body from running against a server that is not there.
        if (!server.ready()) GTEST_SKIP() << "python3 or openssl could not start the HTTPS fixture";
    }

    void serve(const std::string& name, const std::string& bytes) {
        // Opening truncates, so serving a name again replaces its bytes; the refused cases reuse
        // "update.json" that way.
        std::ofstream(served.file(name), std::ios::binary) << bytes;
    }
    // The manifest for B's bytes, served from the package at `path` on the server.
    Value manifest(const std::string& package, const std::string& path) const {
        // The digest and size come from the bytes given, the address from the path given. The two
        // need not agree, which lets a case announce one package and send another. The minimum
        // base 0.60.0 lies below the game's 0.67.0, so it never stands in the way.
        return Value{{"version", BootWorld::B},
                     {"minimum_base", "0.60.0"},
                     {"files",
                      {{"linux",
                        {{"url", server.url(path)},
                         {"sha256", crypto::sha256_hex(package)},
                         {"bytes", package.size()}}}}}};
    }
    // A device with A recorded, started against the server's manifest.
    void boot(BootWorld& w, const std::string& update_url) {
        // Copied into the closure by value, because the world keeps the closure after this
        // function has returned.
        const std::string ca = server.ca_file();
        w.transport = [ca] { return std::make_unique<CurlTransport>(ca); };
        w.start({"--update-url=" + update_url});
        w.run_until_started();
    }

    // Declared before the server, whose constructor takes this path. Members are destroyed in
    // reverse order, so the folder outlives the server.
    TempDir served;
    HttpsFixtureServer server{served.path()};
};

TEST_F(TalvaneBootHttpsTest, ANewerPackageReplacesTheRecordedOne) {
    const std::string b = BootWorld::package_b();
    serve(B_ZIP, b);
    serve("update.json", dump_json(manifest(b, "/files/" + B_ZIP)));
    BootWorld w;
    w.record_a();
    boot(w, server.url("/files/update.json"));
    EXPECT_EQ(w.lines(), (Lines{TalvaneBoot::CHECKING, "Mise à jour vers 0.69.0…", "Version 0.69.0 prête."}));
    EXPECT_EQ(w.scenes, 1);
    EXPECT_EQ(w.package_files(), (std::vector<std::string>{"installed.json", B_ZIP})) << "A deleted";
    const Value record = TalvaneBoot::read_record(w.updates("installed.json"));
    EXPECT_EQ(record.value("file", ""), "updates/" + B_ZIP);
    EXPECT_EQ(record.value("version", ""), BootWorld::B);
    // The package stands ahead of the base, so its greeting wins, while "data/other.txt", which it
    // lacks, is still read from the base.
    EXPECT_EQ(GameData::mounts().front(), w.updates(B_ZIP));
    EXPECT_EQ(w.greeting(), "B") << "one file replaced";
    EXPECT_EQ(GameData::read("data/added.txt").value_or(""), "added by B") << "one added";
    EXPECT_EQ(GameData::read("data/other.txt").value_or(""), "other");
}

TEST_F(TalvaneBootHttpsTest, ARefusedPackageLeavesTheRecordedOneInPlace) {
    const std::string b = BootWorld::package_b();
    // Not served: its digest and size go into a manifest whose address leads to B's bytes.
    const std::string other = make_stored_zip({{"data/greeting.txt", "not B"}});
    // This archive and the two below are announced with their own digest and size, so they pass
    // verification and are refused for their entries. That is why their rows expect the unreadable
    // package line, not the incomplete download.
    const std::string traversal = make_stored_zip({{"data/greeting.txt", "B"}, {"../evil.txt", "x"}});
    const std::string absolute = make_stored_zip({{"/tmp/evil.txt", "x"}});
    const std::string link = with_link(make_stored_zip({{"data/greeting.txt", "/etc/passwd"}}));
    serve(B_ZIP, b);
    serve("traversal.zip", traversal);
    serve("absolute.zip", absolute);
    serve("link.zip", link);
    // One blank past the limit. The row expects "unreachable" and not an unreadable manifest, so
    // the size is judged before the content.
    serve("big.json", std::string(TalvaneBoot::MAX_MANIFEST_BYTES + 1, ' '));
    const std::string from_device = "Version 0.68.0 chargée depuis l'appareil.";
    const Lines incomplete = {TalvaneBoot::CHECKING, "Mise à jour vers 0.69.0…", TalvaneBoot::DOWNLOAD_INCOMPLETE,
                              from_device};
    const Lines unreadable = {TalvaneBoot::CHECKING, "Mise à jour vers 0.69.0…", TalvaneBoot::UNREADABLE_PACKAGE,
                              from_device};

    struct Case {
        const char* why;
        Value manifest;          // served as "update.json" unless the address names another file
        std::string update_url;  // the path on the server, or a whole address
        Lines lines;
    };
    // The digest stays right in this manifest and the next, so the announced size has to be held
    // against the transfer in its own right.
    Value bigger = manifest(b, "/files/" + B_ZIP);
    bigger["files"]["linux"]["bytes"] = b.size() + 1;
    Value smaller = manifest(b, "/files/" + B_ZIP);
    smaller["files"]["linux"]["bytes"] = b.size() - 1;
    Value plain = manifest(b, "/files/" + B_ZIP);
    plain["files"]["linux"]["url"] = "http://127.0.0.1:" + std::to_string(server.port()) + "/files/" + B_ZIP;
    // The expected lines show how far a start got. A refused address stops before "Mise à jour
    // vers 0.69.0…", a wrong size or digest after it, and a bad archive after a complete download.
    // In every row the start ends with A loaded.
    const Case cases[] = {
        {"another digest", manifest(other, "/files/" + B_ZIP), "/files/update.json", incomplete},
        {"one byte more announced than sent", bigger, "/files/update.json", incomplete},
        {"one byte less announced than sent", smaller, "/files/update.json", incomplete},
        {"the announced length never arrives", manifest(b, "/files/truncated/" + B_ZIP), "/files/update.json",
         incomplete},
        {"a redirect to plain http is not followed", manifest(b, "/files/redirect-plain/" + B_ZIP),
         "/files/update.json", incomplete},
        {"a path out of the package", manifest(traversal, "/files/traversal.zip"), "/files/update.json", unreadable},
        {"an absolute name", manifest(absolute, "/files/absolute.zip"), "/files/update.json", unreadable},
        {"a symbolic link", manifest(link, "/files/link.zip"), "/files/update.json", unreadable},
        {"a plain http package address", plain, "/files/update.json",
         {TalvaneBoot::CHECKING, "Mise à jour ignorée (adresse refusée).", from_device}},
        {"a plain http update-url", manifest(b, "/files/" + B_ZIP),
         "http://127.0.0.1:" + std::to_string(server.port()) + "/files/update.json",
         {TalvaneBoot::CHECKING, TalvaneBoot::NO_CONNECTION, from_device}},
        {"a manifest over 1 MiB", Value(), "/files/big.json",
         {TalvaneBoot::CHECKING, TalvaneBoot::UNREACHABLE, from_device}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The last row has no manifest: its address names "big.json", and an "update.json" left by
        // an earlier row is not asked for.
        if (!c.manifest.is_null()) serve("update.json", dump_json(c.manifest));
        BootWorld w;
        w.record_a();
        // Read before the screen starts, so that the comparison below covers whatever the screen
        // writes.
        const std::optional<std::string> record = w.record_bytes();
        boot(w, c.update_url.starts_with("http") ? c.update_url : server.url(c.update_url));
        EXPECT_EQ(w.lines(), c.lines);
        EXPECT_EQ(w.scenes, 1);
        EXPECT_EQ(w.record_bytes(), record) << "installed.json byte for byte";
        EXPECT_EQ(files::read_file(w.updates(A_ZIP), 1 << 20), BootWorld::package_a()) << "A intact";
        EXPECT_EQ(w.package_files(), (std::vector<std::string>{"installed.json", A_ZIP})) << "no partial file";
        EXPECT_EQ(GameData::mounts().front(), w.updates(A_ZIP));
        EXPECT_EQ(w.greeting(), "A");
    }
}

}  // namespace
