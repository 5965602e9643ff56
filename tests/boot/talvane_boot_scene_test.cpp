// The boot screen played start to end on a fake transport and a temporary
// device: what it prints, what it leaves on the device, what it mounts, and
// that the game scene opens exactly once.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "boot/boot_world.h"
#include "client/talvane_version.h"
#include "engine/core/crypto.h"
#include "engine/core/file_lock.h"
#include "engine/core/files.h"
#include "engine/http/fake_transport.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "engine/vfs/game_data.h"
#include "engine/vfs/zip_writer.h"

namespace {

using Lines = std::vector<std::string>;
using Files = std::vector<std::string>;

const std::string A_ZIP = "talvane-0.68.0-linux.zip";
const std::string B_ZIP = "talvane-0.69.0-linux.zip";
// The file lists below are compared in order, so the record stands before the packages, and A
// before B.
const std::string RECORD = "installed.json";
const std::string CHECKING = TalvaneBoot::CHECKING;
const std::string FROM_DEVICE_A = "Version 0.68.0 chargée depuis l'appareil.";

std::string text(const Value& manifest) { return dump_json(manifest); }

// What the record is once the screen is done.
enum class After { kept, names_b, gone };

// One path through the screen, from the state of the device to what is left at the end. The
// greeting doubles as the name of what is mounted: "A", "B", or "base" for no package. The members
// after it have defaults, so a row can stop there.
struct Row {
    const char* why;
    // Empty for a device with nothing on it.
    std::function<void(BootWorld&)> before;  // the device before the start
    // Empty when the screen makes no request, since there is then no transfer to answer.
    std::function<void(BootWorld&)> serve;   // what the server does, once the check has begun
    Lines lines;
    After record;
    Files files;
    std::string greeting;
    Lines arguments = {};
    double wait = 0.0;  // fake seconds before the game scene opens
    std::function<void(BootWorld&)> also = nullptr;  // a row's own check
};

// The record is made on the running base, 0.67.0, which lets A be mounted; rows that want A left
// out record it on "0.66.0" instead.
void with_a(BootWorld& w) { w.record_a(); }

// The manifest carries the size and digest of `offered`, while `package` is what the transfer
// delivers; passing b + "x" and b thus sends one byte more than announced. The check and the
// download are two transfers, and the frame run by the first answer is what starts the second.
void serve_b(BootWorld& w, const std::string& package, const std::string& offered) {
    w.answer(text(BootWorld::manifest(BootWorld::B, "0.60.0", offered)));
    w.answer(package);
}

TEST(TalvaneBootSceneTest, EveryPathEndsInOneHandOverWithTheRightPackageMounted) {
    const std::string b = BootWorld::package_b();
    const std::string a = BootWorld::package_a();
    // Answers the check alone; a row that uses it by itself expects no download to follow.
    auto manifest_b = [&](BootWorld& w) { w.answer(text(BootWorld::manifest(BootWorld::B, "0.60.0", b))); };
    // The versions decide the path: the base is 0.67.0, A 0.68.0 and B 0.69.0. A manifest for
    // 0.67.0 or 0.66.9 is not newer than the base, so the installed package goes. B with a minimum
    // base of 0.60.0 can be laid over this base; with 0.68.0 it cannot, since 0.67.0 is lower, and
    // the player is sent to the full release. A package already on the device is mounted only if
    // its record fits the running base or the manifest vouches for it.
    const Row rows[] = {
        {"B offered over A: installed, mounted, A deleted", with_a, [&](BootWorld& w) { serve_b(w, b, b); },
         {CHECKING, "Mise à jour vers 0.69.0…", "Version 0.69.0 prête."}, After::names_b, {RECORD, B_ZIP}, "B"},
        {"the first update on a device deletes nothing else", nullptr, [&](BootWorld& w) { serve_b(w, b, b); },
         {CHECKING, "Mise à jour vers 0.69.0…", "Version 0.69.0 prête."}, After::names_b, {RECORD, B_ZIP}, "B"},
        {"a digest in capitals verifies", with_a,
         [&](BootWorld& w) {
             Value m = BootWorld::manifest(BootWorld::B, "0.60.0", b);
             std::string digest = crypto::sha256_hex(b);
             // Digits pass through unchanged and a to f become capitals, so the text still stands
             // for the same digest.
             for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
             m["files"]["linux"]["sha256"] = digest;
             w.answer(text(m));
             w.answer(b);
         },
         {CHECKING, "Mise à jour vers 0.69.0…", "Version 0.69.0 prête."}, After::names_b, {RECORD, B_ZIP}, "B"},
        {"the manifest names the base: everything installed goes", with_a,
         [&](BootWorld& w) { w.answer(text(BootWorld::manifest(BootWorld::BASE, "0.60.0", b))); },
         {CHECKING, "Jeu à jour (0.67.0)."}, After::gone, {}, "base"},
        {"an older manifest than the base: the same", with_a,
         [&](BootWorld& w) { w.answer(text(BootWorld::manifest("0.66.9", "0.60.0", b))); },
         {CHECKING, "Jeu à jour (0.67.0)."}, After::gone, {}, "base"},
        {"a full release needed: A still loads, after 3 s, nothing downloaded", with_a,
         [&](BootWorld& w) { w.answer(text(BootWorld::manifest(BootWorld::B, "0.68.0", b))); },
         {CHECKING,
          "Une nouvelle version complète (0.69.0) est disponible sur le site.\n"
          "Le jeu installé démarre ; le jeu en ligne demandera la mise à jour."},
         After::kept, {RECORD, A_ZIP}, "A", {}, 3.0},
        {"a full release needed with A made on another base: nothing mounted",
         [](BootWorld& w) { w.record_a("0.66.0"); },
         [&](BootWorld& w) { w.answer(text(BootWorld::manifest(BootWorld::B, "0.68.0", b))); },
         {CHECKING,
          "Une nouvelle version complète (0.69.0) est disponible sur le site.\n"
          "Le jeu installé démarre ; le jeu en ligne demandera la mise à jour."},
         After::kept, {RECORD, A_ZIP}, "base", {}, 3.0},
        {"B already installed: mounted without a download", [&](BootWorld& w) { w.record(BootWorld::B, b); },
         manifest_b, {CHECKING, "Version 0.69.0 prête."}, After::kept, {RECORD, B_ZIP}, "B"},
        {"B installed on an older base that the manifest admits: mounted, its base rewritten",
         [&](BootWorld& w) { w.record(BootWorld::B, b, "0.66.0"); }, manifest_b,
         {CHECKING, "Version 0.69.0 prête."}, After::names_b, {RECORD, B_ZIP}, "B"},
        {"B recorded but altered on disk: downloaded again in its place",
         [&](BootWorld& w) {
             w.record(BootWorld::B, b);
             // Appended after the record was made, so the file is 8 bytes longer than both the
             // record and the manifest say. The screen has to look at the file itself to notice.
             std::ofstream(w.updates(B_ZIP), std::ios::binary | std::ios::app) << "tampered";
         },
         [&](BootWorld& w) { serve_b(w, b, b); },
         {CHECKING, "Mise à jour vers 0.69.0…", "Version 0.69.0 prête."}, After::names_b, {RECORD, B_ZIP}, "B"},
        {"manifest unreachable: A loads from the device", with_a,
         [](BootWorld& w) { w.answer(HttpOutcome::cannot_connect, 0, ""); },
         {CHECKING, TalvaneBoot::UNREACHABLE, FROM_DEVICE_A}, After::kept, {RECORD, A_ZIP}, "A"},
        {"manifest timed out", with_a, [](BootWorld& w) { w.answer(HttpOutcome::timed_out, 0, ""); },
         {CHECKING, TalvaneBoot::UNREACHABLE, FROM_DEVICE_A}, After::kept, {RECORD, A_ZIP}, "A"},
        {"a redirect is a status other than 200", with_a,
         [](BootWorld& w) { w.answer(HttpOutcome::ok, 302, ""); },
         {CHECKING, TalvaneBoot::UNREACHABLE, FROM_DEVICE_A}, After::kept, {RECORD, A_ZIP}, "A"},
        {"a manifest over 1 MiB counts as unreachable", with_a,
         [](BootWorld& w) { w.answer(std::string(TalvaneBoot::MAX_MANIFEST_BYTES + 1, ' ')); },
         {CHECKING, TalvaneBoot::UNREACHABLE, FROM_DEVICE_A}, After::kept, {RECORD, A_ZIP}, "A"},
        {"a body that is not JSON", with_a, [](BootWorld& w) { w.answer("<html>"); },
         {CHECKING, "Mise à jour ignorée (manifeste illisible).", FROM_DEVICE_A}, After::kept, {RECORD, A_ZIP}, "A"},
        {"a JSON array", with_a, [](BootWorld& w) { w.answer("[1, 2]"); },
         {CHECKING, "Mise à jour ignorée (manifeste illisible).", FROM_DEVICE_A}, After::kept, {RECORD, A_ZIP}, "A"},
        {"a size over the cap", with_a,
         [&](BootWorld& w) {
             Value m = BootWorld::manifest(BootWorld::B, "0.60.0", b);
             // The manifest is refused before a transfer begins, so the row has no second answer
             // and expects no "Mise à jour vers" line.
             m["files"]["linux"]["bytes"] = TalvaneBoot::MAX_BYTES + 1;
             w.answer(text(m));
         },
         {CHECKING, "Mise à jour ignorée (taille invalide).", FROM_DEVICE_A}, After::kept, {RECORD, A_ZIP}, "A"},
        {"an encoded dot in the package address", with_a,
         [&](BootWorld& w) {
             Value m = BootWorld::manifest(BootWorld::B, "0.60.0", b);
             // The address begins with the allowed folder, but "%2E%2E" decodes to "..", which
             // would lead out of it.
             m["files"]["linux"]["url"] = BootWorld::folder_url() + "%2E%2E/talvane-0.69.0-linux.zip";
             w.answer(text(m));
         },
         {CHECKING, "Mise à jour ignorée (adresse refusée).", FROM_DEVICE_A}, After::kept, {RECORD, A_ZIP}, "A"},
        {"the download cannot start", with_a,
         [&](BootWorld& w) {
             // Set before the answer, because the download starts within the frame that the answer
             // runs. The check is already under way by then, so the next start is the download.
             w.fake->refuse_next_start();
             w.answer(text(BootWorld::manifest(BootWorld::B, "0.60.0", b)));
         },
         {CHECKING, "Mise à jour vers 0.69.0…", TalvaneBoot::DOWNLOAD_CANNOT_START, FROM_DEVICE_A}, After::kept,
         {RECORD, A_ZIP}, "A"},
        {"the download times out", with_a,
         [&](BootWorld& w) {
             manifest_b(w);
             // The status is 200 although the transfer timed out: the outcome has to count before
             // the status.
             w.answer(HttpOutcome::timed_out, 200, "");
         },
         {CHECKING, "Mise à jour vers 0.69.0…", TalvaneBoot::DOWNLOAD_INCOMPLETE, FROM_DEVICE_A}, After::kept,
         {RECORD, A_ZIP}, "A"},
        {"one byte more than announced stops the download", with_a,
         [&](BootWorld& w) { serve_b(w, b + "x", b); },
         {CHECKING, "Mise à jour vers 0.69.0…", TalvaneBoot::DOWNLOAD_INCOMPLETE, FROM_DEVICE_A}, After::kept,
         {RECORD, A_ZIP}, "A"},
        {"one byte less than announced", with_a, [&](BootWorld& w) { serve_b(w, b.substr(0, b.size() - 1), b); },
         {CHECKING, "Mise à jour vers 0.69.0…", TalvaneBoot::DOWNLOAD_INCOMPLETE, FROM_DEVICE_A}, After::kept,
         {RECORD, A_ZIP}, "A"},
        {"another digest", with_a,
         [&](BootWorld& w) {
             std::string other = b;
             // Flips the lowest bit of the middle byte. The length stays the same, so the digest
             // alone can tell.
             other[other.size() / 2] ^= 1;
             serve_b(w, other, b);
         },
         {CHECKING, "Mise à jour vers 0.69.0…", TalvaneBoot::DOWNLOAD_INCOMPLETE, FROM_DEVICE_A}, After::kept,
         {RECORD, A_ZIP}, "A"},
        {"a verified package that is no zip: the old version stays", with_a,
         [](BootWorld& w) { serve_b(w, "not a zip at all", "not a zip at all"); },
         {CHECKING, "Mise à jour vers 0.69.0…", TalvaneBoot::UNREADABLE_PACKAGE, FROM_DEVICE_A}, After::kept,
         {RECORD, A_ZIP}, "A"},
        {"a verified package that leaves its folder", with_a,
         [](BootWorld& w) {
             // Sent and announced alike, so size and digest agree and the refusal has to come from
             // the name of the second entry.
             const std::string evil = make_stored_zip({{"data/greeting.txt", "B"}, {"../evil.txt", "x"}});
             serve_b(w, evil, evil);
         },
         {CHECKING, "Mise à jour vers 0.69.0…", TalvaneBoot::UNREADABLE_PACKAGE, FROM_DEVICE_A}, After::kept,
         {RECORD, A_ZIP}, "A"},
        {"an empty archive is no update", with_a,
         [](BootWorld& w) {
             // An archive without entries also verifies; it is refused because it would replace
             // nothing.
             const std::string empty = make_stored_zip({});
             serve_b(w, empty, empty);
         },
         {CHECKING, "Mise à jour vers 0.69.0…", TalvaneBoot::UNREADABLE_PACKAGE, FROM_DEVICE_A}, After::kept,
         {RECORD, A_ZIP}, "A"},
        {"the package cannot take its final name", [&](BootWorld& w) {
             w.record_a();
             // A folder under the package's final name, itself not empty, so a file cannot be
             // renamed over it. It is still there afterwards, which is why this row lists B's name
             // among the files.
             std::filesystem::create_directories(w.updates(B_ZIP) + "/in-the-way");
         },
         [&](BootWorld& w) { serve_b(w, b, b); },
         {CHECKING, "Mise à jour vers 0.69.0…", TalvaneBoot::CANNOT_STORE, FROM_DEVICE_A}, After::kept,
         {RECORD, A_ZIP, B_ZIP}, "A"},
        {"the record cannot be written: the new package does not stay unrecorded",
         [](BootWorld& w) { std::filesystem::create_directories(w.updates(RECORD) + "/in-the-way"); },
         [&](BootWorld& w) { serve_b(w, b, b); },
         {CHECKING, "Mise à jour vers 0.69.0…", TalvaneBoot::CANNOT_STORE}, After::kept, {RECORD}, "base"},
        {"a record naming a file outside the updates folder: nothing else is deleted",
         [&](BootWorld& w) {
             // Nothing else has made the folder yet: this row writes its record by hand and not
             // through record_a().
             std::filesystem::create_directories(w.updates());
             std::ofstream(w.data + "/victim.zip") << "keep me";
             // The digest and the 7 bytes match the file, so its place outside the updates folder
             // is the one thing wrong with the record.
             TalvaneBoot::Record r{BootWorld::A, "victim.zip", crypto::sha256_hex("keep me"), 7, BootWorld::BASE};
             ASSERT_EQ(TalvaneBoot::write_record(w.updates(RECORD), r), 0);
         },
         [&](BootWorld& w) { w.answer(text(BootWorld::manifest(BootWorld::BASE, "0.60.0", b))); },
         {CHECKING, "Jeu à jour (0.67.0)."}, After::gone, {}, "base", {}, 0.0,
         [](BootWorld& w) { EXPECT_TRUE(files::exists(w.data + "/victim.zip")); }},
        {"unreachable with A made on another base: nothing mounted", [](BootWorld& w) { w.record_a("0.66.0"); },
         [](BootWorld& w) { w.answer(HttpOutcome::cannot_connect, 0, ""); }, {CHECKING, TalvaneBoot::UNREACHABLE},
         After::kept, {RECORD, A_ZIP}, "base"},
        {"with update-url, a package under the built-in folder is refused", with_a, manifest_b,
         {CHECKING, "Mise à jour ignorée (adresse refusée).", FROM_DEVICE_A}, After::kept, {RECORD, A_ZIP}, "A",
         {"--update-url=https://miroir.talvane.test/maj/update.json"}},
        {"with update-url, a package under its folder is fetched", with_a,
         [&](BootWorld& w) {
             Value m = BootWorld::manifest(BootWorld::B, "0.60.0", b);
             m["files"]["linux"]["url"] = "https://miroir.talvane.test/maj/" + B_ZIP;
             w.answer(text(m));
             // Read while the download is under way. The next answer leads to the hand-over, which
             // frees the screen and with it the transport that `fake` points to.
             EXPECT_EQ(w.fake->started().at(0).url, "https://miroir.talvane.test/maj/update.json");
             w.answer(b);
         },
         {CHECKING, "Mise à jour vers 0.69.0…", "Version 0.69.0 prête."}, After::names_b, {RECORD, B_ZIP}, "B",
         {"--update-url=https://miroir.talvane.test/maj/update.json"}},
        {"no data folder can be made: the check is not taken for another window's",
         [](BootWorld& w) { std::ofstream(w.data) << "a file where the folder goes"; },
         [&](BootWorld& w) { serve_b(w, b, b); },
         {CHECKING, "Mise à jour vers 0.69.0…", TalvaneBoot::DOWNLOAD_INCOMPLETE}, After::kept, {}, "base"},
        {"B cannot be mounted: B deleted, A's record put back and A mounted",
         [](BootWorld& w) {
             w.record_a();
             w.mount = [](const std::string& path) {
                 // A text that is not empty reports a failed mount. B alone is refused; other
                 // paths go to the real mount, so that A can come back.
                 return path.ends_with(B_ZIP) ? std::string("refused") : GameData::mount_package(path);
             };
         },
         [&](BootWorld& w) { serve_b(w, b, b); },
         {CHECKING, "Mise à jour vers 0.69.0…", TalvaneBoot::UNREADABLE_PACKAGE, FROM_DEVICE_A}, After::kept,
         {RECORD, A_ZIP}, "A"},
        {"the first package cannot be mounted: no record is left",
         [](BootWorld& w) { w.mount = [](const std::string&) { return std::string("refused"); }; },
         [&](BootWorld& w) { serve_b(w, b, b); },
         {CHECKING, "Mise à jour vers 0.69.0…", TalvaneBoot::UNREADABLE_PACKAGE}, After::gone, {}, "base"},
        {"a plain http update-url never starts", with_a, nullptr,
         {CHECKING, TalvaneBoot::NO_CONNECTION, FROM_DEVICE_A}, After::kept, {RECORD, A_ZIP}, "A",
         {"--update-url=http://maj.talvane.test/update.json"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        BootWorld w;
        if (row.before) row.before(w);
        // Taken after the row has prepared the device and before the screen can touch it.
        const std::optional<std::string> record_before = w.record_bytes();
        w.start(row.arguments);
        if (row.serve) row.serve(w);
        if (row.wait > 0.0) {
            // For a wait of 3 s this stops at about 2.9 s, where the game scene must not be open
            // yet; the 0.2 s below carry the clock past 3 s.
            w.run(row.wait - 0.1);
            EXPECT_EQ(w.scenes, 0) << "the game scene waits";
            w.run(0.2);
        } else {
            w.run();
        }
        // Another second of frames, in which a second hand-over would raise the count above 1.
        w.run(1.0);
        EXPECT_EQ(w.lines(), row.lines);
        EXPECT_EQ(w.scenes, 1);
        EXPECT_EQ(w.tree.current_scene()->name(), "Jeu");
        EXPECT_EQ(w.package_files(), row.files) << "no partial file, and no package but these";
        EXPECT_EQ(w.greeting(), row.greeting);
        switch (row.record) {
            case After::kept:
                // This also holds when there was no record to begin with, since two empty
                // optionals compare equal.
                EXPECT_EQ(w.record_bytes(), record_before) << "the record is byte for byte as it was";
                break;
            case After::names_b: {
                const Value record = TalvaneBoot::read_record(w.updates(RECORD));
                EXPECT_EQ(record.value("version", ""), BootWorld::B);
                EXPECT_EQ(record.value("file", ""), "updates/" + B_ZIP);
                // For the row whose record said 0.66.0, this shows that the base was rewritten
                // without a download.
                EXPECT_EQ(record.value("base", ""), BootWorld::BASE);
                // The default sets the type that value() returns, so a plain 0 would read the size
                // as an int.
                EXPECT_EQ(record.value("bytes", int64_t{0}), static_cast<int64_t>(b.size()));
                break;
            }
            case After::gone:
                EXPECT_FALSE(files::exists(w.updates(RECORD)));
                break;
        }
        if (row.also) row.also(w);
        const std::vector<std::string> mounts = GameData::mounts();
        if (row.greeting == "base") {
            // The one mount left is the base game itself, and the content version is then the
            // game's own.
            EXPECT_EQ(mounts.size(), 1u);
            EXPECT_EQ(TalvaneVersion::content_version(), TalvaneVersion::VERSION);
        } else {
            // An ASSERT, because front() on an empty list is undefined. When it fails it ends the
            // whole test, later rows included.
            ASSERT_EQ(mounts.size(), 2u);
            const bool b_mounted = row.greeting == "B";
            EXPECT_EQ(mounts.front(), w.updates(b_mounted ? B_ZIP : A_ZIP));
            EXPECT_EQ(TalvaneVersion::content_version(), b_mounted ? BootWorld::B : BootWorld::A);
            // Only B carries this file, so it tells B from A apart from the greeting.
            EXPECT_EQ(GameData::read("data/added.txt").has_value(), b_mounted) << "B adds a file";
            EXPECT_EQ(GameData::read("data/other.txt").value_or(""), "other") << "the base shows through";
        }
    }
}

TEST(TalvaneBootSceneTest, SkippedRunsHandOverAtOnceWithNothingShownPrintedOrWritten) {
    struct Case {
        Lines arguments;
        bool editor;
    };
    // The presence of an argument counts and not its value: "--test-mode=false" and
    // "--no-update=0" skip the check as well, and so does "--server=" with nothing after it. The
    // last row has no arguments and skips because of the editor alone.
    const Case cases[] = {
        {{"--server"}, false},         {{"--test-mode"}, false},      {{"--test-mode=false"}, false},
        {{"--no-update"}, false},      {{"--no-update=0"}, false},    {{"--server=", "--port=1"}, false},
        {{}, true},
    };
    for (const Case& c : cases) {
        // The editor row has no first argument, and front() on an empty list is undefined.
        SCOPED_TRACE(c.arguments.empty() ? std::string("the editor") : c.arguments.front());
        BootWorld w;
        w.start(c.arguments, c.editor);
        // Asked before the first frame, because the hand-over in that frame frees the screen.
        EXPECT_EQ(w.boot->status_label(), nullptr) << "no screen";
        w.run();
        EXPECT_EQ(w.scenes, 1);
        EXPECT_TRUE(w.lines().empty());
        // The world sets this pointer when the screen makes its transport, so null means that none
        // was made.
        EXPECT_EQ(w.fake, nullptr) << "no transport, so no request";
        // No package is recorded in this test, so the folder could come only from the screen.
        EXPECT_FALSE(files::exists(w.data)) << "no folder made";
    }
}

TEST(TalvaneBootSceneTest, ClosingTheWindowDuringADownloadLeavesNoPartialFile) {
    BootWorld w;
    w.record_a();
    const std::string b = BootWorld::package_b();
    w.start({});
    // The answer's frame already starts the download, which opens the partial file.
    w.answer(dump_json(BootWorld::manifest(BootWorld::B, "0.60.0", b)));
    // Without this check the test would also pass if no download had begun.
    ASSERT_TRUE(files::exists(w.updates(B_ZIP) + ".part"));
    w.tree.notify(Notification::close_request);
    // The close notice comes first, while the screen is still in the tree; then the screen is
    // taken away with its transfer unfinished.
    w.tree.set_current_scene(nullptr);
    EXPECT_EQ(w.package_files(), (Files{RECORD, A_ZIP}));
}

TEST(TalvaneBootSceneTest, ASecondGameLeavesTheNetworkAndTheFilesAlone) {
    BootWorld w;
    w.record_a();
    const std::optional<std::string> record = w.record_bytes();
    // Plays the other running game and holds the lock until the test ends. Both locks live in one
    // process, so the lock must keep two objects apart even there, which POSIX record locks taken
    // with fcntl do not do.
    FileLock other;
    ASSERT_TRUE(other.try_lock(w.updates("update.lock")));
    w.start({});
    w.run();
    // The line about the other window takes the place of the check, but A is still mounted:
    // reading the installed package does not need the lock.
    EXPECT_EQ(w.lines(), (Lines{TalvaneBoot::OTHER_WINDOW, FROM_DEVICE_A}));
    EXPECT_EQ(w.fake, nullptr);
    EXPECT_EQ(w.scenes, 1);
    EXPECT_EQ(w.record_bytes(), record);
    EXPECT_EQ(w.greeting(), "A");
}

TEST(TalvaneBootSceneTest, TheLockIsLetGoAtTheHandOver) {
    BootWorld w;
    w.start({});
    // The unnamed lock is gone at the end of the statement, so the attempt itself leaves nothing
    // held.
    EXPECT_FALSE(FileLock().try_lock(w.updates("update.lock"))) << "held during the check";
    // A failed check with nothing installed goes straight to the hand-over, in the frame that this
    // answer runs.
    w.answer(HttpOutcome::cannot_resolve, 0, "");
    EXPECT_TRUE(FileLock().try_lock(w.updates("update.lock")));
}

TEST(TalvaneBootSceneTest, WithoutAnUpdateHostNoRequestIsMade) {
    BootWorld w;
    w.record_a();
    // Leaves no "--update-url" that could supply an address in place of the missing host.
    w.platform.user_arguments = {};
    // Filled in by hand because the world's own start() takes no host. The closures hold the world
    // by reference, which works because the world owns the tree, and the tree the screen.
    TalvaneBoot::Setup setup;
    setup.host = "";
    setup.data_dir = w.data;
    setup.base_version = BootWorld::BASE;
    setup.make_transport = [&w] {
        auto made = std::make_unique<FakeTransport>();
        // The screen owns the transport; this pointer only watches it and is good for as long as
        // the screen lives.
        w.fake = made.get();
        return made;
    };
    setup.make_game_scene = [&w] {
        ++w.scenes;
        return std::make_unique<Node>("Jeu");
    };
    // Begun before the screen enters the tree, since its first line is printed on entry.
    testing::internal::CaptureStdout();
    w.tree.set_current_scene(std::make_unique<TalvaneBoot>(std::move(setup)));
    // Asked now, while the screen (and so its transport) is still there.
    ASSERT_NE(w.fake, nullptr);
    EXPECT_TRUE(w.fake->started().empty());
    w.run();
    const std::string out = testing::internal::GetCapturedStdout();
    // The exact output: the check is announced although no request follows, then the missing
    // connection, then the package taken from the device.
    EXPECT_EQ(out, "TALVANE_UPDATE " + CHECKING + "\nTALVANE_UPDATE " + TalvaneBoot::NO_CONNECTION +
                       "\nTALVANE_UPDATE " + FROM_DEVICE_A + "\n");
    EXPECT_EQ(w.scenes, 1);
}

TEST(TalvaneBootSceneTest, TheScreenShowsTheLineAndTheBarFollowsTheDownload) {
    BootWorld w;
    const std::string b = BootWorld::package_b();
    w.start({});
    // Stays valid to the end of the test, because the download is left unfinished and no hand-over
    // frees the screen.
    TalvaneBoot* boot = w.boot;
    EXPECT_EQ(boot->status_label()->text(), CHECKING);
    EXPECT_FALSE(boot->bar()->is_visible()) << "hidden until a download";
    EXPECT_EQ(w.fake->started().at(0).url, TalvaneBoot::manifest_url(BootWorld::HOST));
    EXPECT_EQ(w.fake->started().at(0).timeout_seconds, TalvaneBoot::CHECK_TIMEOUT);
    w.answer(text(BootWorld::manifest(BootWorld::B, "0.60.0", b)));
    // An ASSERT, since the second request is read by its index below.
    ASSERT_EQ(w.fake->started().size(), 2u);
    const HttpGet& download = w.fake->started().at(1);
    EXPECT_EQ(download.url, BootWorld::b_url());
    EXPECT_EQ(download.timeout_seconds, TalvaneBoot::DOWNLOAD_TIMEOUT);
    EXPECT_EQ(download.max_bytes, b.size()) << "the client stops at the announced size";
    // The bytes arrive under another name, so an unfinished download is not taken for the package
    // itself.
    EXPECT_EQ(download.file, w.updates(B_ZIP) + ".part");
    EXPECT_TRUE(boot->bar()->is_visible());
    EXPECT_EQ(boot->status_label()->text(), "Mise à jour vers 0.69.0…");
    // A total of -1 means that the server gave no length; there is nothing to divide by, so the
    // bar must not move.
    w.fake->report_progress(30, -1);
    w.run();
    EXPECT_EQ(boot->bar()->value(), 0.0) << "no announced size: the bar stays";
    // 50 of 200 bytes is a quarter, shown as 25 on a bar that counts in percent. The frame that
    // follows is what carries the figure to the bar.
    w.fake->report_progress(50, 200);
    w.run();
    EXPECT_DOUBLE_EQ(boot->bar()->value(), 25.0);
    EXPECT_EQ(w.scenes, 0);
}

}  // namespace
