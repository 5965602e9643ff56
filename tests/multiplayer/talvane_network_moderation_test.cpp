/*
 * Writes moderation.json into a session's save folder and checks which players its banned and
 * muted key lists restrict. The file is read in two ways: by a direct call to load_moderation, or
 * by a dedicated server on its own, at start and while it runs. A malformed file leaves the lists
 * in force as they were, which at start means none, while a missing file empties them. The tests
 * look at the loaded sets, the log lines and what happens to connected players.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/files.h"
#include "multiplayer/social_server.h"
#include "multiplayer/talvane_save_folder.h"

namespace {

constexpr const char* AT_START = "moderation.json illisible : aucune restriction appliquée.";
constexpr const char* KEPT = "moderation.json illisible : les listes précédentes restent appliquées.";

std::string moderation_path(const std::string& folder) {
    return files::join(folder, "moderation.json");
}

std::string upper(std::string text) {
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Counts whole lines equal to the given one, so the start and reload warnings are told apart.
int warnings(const std::vector<std::string>& log, const std::string& line) {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

TEST(TalvaneNetworkModeration, OnlyExactSixtyFourCharacterKeysOfArrayMembersRestrict) {
    Gathering room({"Ana", "Bea"});
    const std::string& ana = room.keys[0];
    const std::string& bea = room.keys[1];
    // Compared exactly: upper-case keys ban and mute nobody.
    ASSERT_EQ(
        files::write_atomic(moderation_path(room.session().save_directory),
                            R"({"banned":[")" + upper(ana) + R"("],"muted":[")" + upper(bea) + R"("]})"),
        0);
    room.session().load_moderation();
    room.say(1, "toujours là", 3);
    // Bea's line still reaches Ana, so neither upper-case key had an effect.
    EXPECT_EQ(room.lines(0), std::vector<std::string>{"Bea: toujours là"});
    EXPECT_FALSE(room.peer(0).disconnected);

    struct Case {
        std::string file;
        std::set<std::string> banned;
        std::set<std::string> muted;
    };
    // Entries are judged one by one. In the second case the 63-character and 65-character keys are
    // dropped and the 64-character one stays; in the third, the number, the null and the nested
    // array are skipped without losing Bea's key after them.
    const std::vector<Case> cases = {
        {R"({"banned":[")" + ana + R"("],"muted":[")" + bea + R"("]})", {ana}, {bea}},
        // Kept as written, so matching nobody.
        {R"({"banned":[")" + ana.substr(1) + R"(",")" + ana + R"(0",")" + upper(bea) + R"("]})",
         {upper(bea)},
         {}},
        {R"({"banned":[5,null,[")" + ana + R"("],")" + bea + R"("]})", {bea}, {}},
        // A member that is not an array is ignored; the other still applies.
        {R"({"banned":")" + ana + R"(","muted":[")" + ana + R"("]})", {}, {ana}},
        {R"({"muted":{"key":")" + ana + R"("},"banned":[")" + bea + R"("],"other":[1]})", {bea}, {}},
        {"{}", {}, {}},
    };
    // The cases share one room, so each load must replace the lists of the case before: the final
    // {} has to clear Bea's ban.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(files::write_atomic(moderation_path(room.session().save_directory), c.file), 0);
        room.session().load_moderation();
        EXPECT_EQ(room.session().banned, c.banned);
        EXPECT_EQ(room.session().muted, c.muted);
    }
    // Skipped entries and members of the wrong type do not make the file unreadable, so neither
    // warning is logged.
    EXPECT_EQ(warnings(room.server.scene.log, AT_START) + warnings(room.server.scene.log, KEPT), 0);
}

TEST(TalvaneNetworkModeration, AMalformedFileKeepsTheLastGoodListsAndAMissingOneLiftsThem) {
    Gathering room({"Ana"});
    const std::string path = moderation_path(room.session().save_directory);
    const std::string good =
        R"({"banned":[")" + std::string(64, 'f') + R"("],"muted":[")" + room.keys[0] + R"("]})";
    struct Case {
        const char* what;
        std::function<void()> write;
    };
    // The oversized file is valid JSON, 1,048,576 letters plus 8 characters around them, so its
    // size is the sole reason to refuse it.
    const std::vector<Case> malformed = {
        {"not JSON", [&] { files::write_atomic(path, "{\"banned\":["); }},
        {"empty", [&] { files::write_atomic(path, ""); }},
        {"an array", [&] { files::write_atomic(path, "[]"); }},
        {"over 1 MiB", [&] { files::write_atomic(path, "{\"x\":\"" + std::string(1 << 20, 'a') + "\"}"); }},
        {"a folder", [&] { files::make_dirs(path); }},
    };
    for (const Case& c : malformed) {
        SCOPED_TRACE(c.what);
        files::remove_file(path);
        std::filesystem::remove_all(files::native(path));
        // Each round loads the good file again first, so the lists checked after the bad load have
        // a known source.
        ASSERT_EQ(files::write_atomic(path, good), 0);
        room.session().load_moderation();
        ASSERT_EQ(room.session().muted.size(), 1u);
        // The path must be free before the bad content goes in, or make_dirs could not create a
        // folder of that name.
        std::filesystem::remove_all(files::native(path));
        c.write();
        room.server.scene.log.clear();
        room.session().load_moderation();
        EXPECT_EQ(room.server.scene.log, std::vector<std::string>{KEPT});
        EXPECT_EQ(room.session().banned, std::set<std::string>{std::string(64, 'f')});
        EXPECT_EQ(room.session().muted, std::set<std::string>{room.keys[0]});
    }
    std::filesystem::remove_all(files::native(path));
    room.session().load_moderation();
    EXPECT_TRUE(room.session().banned.empty());
    EXPECT_TRUE(room.session().muted.empty());
}

TEST(TalvaneNetworkModeration, AMalformedFileAtStartRestrictsNobody) {
    // The callback receives the save folder before the server starts, so the very first read meets
    // JSON whose array and object are not closed.
    DedicatedServer server([](const std::string& folder) {
        files::write_atomic(moderation_path(folder), "{\"banned\": [\"" + std::string(64, 'a') + "\"");
    });
    EXPECT_EQ(warnings(server.scene.log, AT_START), 1);
    EXPECT_TRUE(server.session().banned.empty());
    EXPECT_NE(server.join("Ana", secret_of('a')), 0);
}

TEST(TalvaneNetworkModeration, ABannedKeyIsRefusedAtHelloAndABanAtReloadDisconnectsWithinThirtySeconds) {
    // The file lists account keys, not secrets. The key is derived here because the ban must be in
    // place before Ana has an account to read it from.
    const std::string ana = TalvaneIdentity::account_key(secret_of('a'));
    DedicatedServer server([&](const std::string& folder) {
        files::write_atomic(moderation_path(folder), R"({"banned":[")" + ana + R"("]})");
    });
    EXPECT_EQ(server.join("Ana", secret_of('a')), 0);
    ASSERT_EQ(server.peers[0]->of("_reject").size(), 1u);
    EXPECT_EQ(server.peers[0]->of("_reject")[0][0], "Accès suspendu par la modération.");

    const int bea = server.join("Bea", secret_of('b'));
    ASSERT_NE(bea, 0);
    // Copied, because the account is gone by the time its saved file is looked up.
    const std::string key = server.session().accounts.find(bea)->key;
    files::write_atomic(moderation_path(server.session().save_directory), R"({"banned":[")" + key + R"("]})");
    // Nothing calls load_moderation here: the server has to notice the new file itself. At 60
    // steps a second this is 30 s plus two steps.
    server.pump(30 * 60 + 2);
    // Index 1 is Bea, since Ana's refused connection still holds index 0.
    EXPECT_TRUE(server.peers[1]->disconnected);
    EXPECT_FALSE(server.session().accounts.contains(bea));
    // The departure saved the account.
    EXPECT_TRUE(files::exists(TalvaneSaveFolder::account_path(server.session().save_directory, key)));
}

TEST(TalvaneNetworkModeration, TheHostIsNeverSentAwayByItsOwnFile) {
    SessionScene scene({});
    scene.start();
    ASSERT_EQ(scene.session->start_server(DedicatedServer::PORT, "Hôte", "", false), 0);
    RawPeer guest(*scene.net, DedicatedServer::PORT);
    for (int i = 0; i < 3; ++i) {
        scene.steps(1);
        guest.poll();
    }
    guest.hello("Bea", secret_of('b'));
    for (int i = 0; i < 3; ++i) {
        scene.steps(1);
        guest.poll();
    }
    ASSERT_TRUE(scene.session->accounts.contains(2));
    const std::string host_key = scene.session->accounts.find(1)->key;
    const std::string guest_key = scene.session->accounts.find(2)->key;
    // Both keys are listed in one file, so the load that removes the guest also shows that the
    // host is spared.
    files::write_atomic(moderation_path(scene.session->save_directory),
                        R"({"banned":[")" + host_key + R"(",")" + guest_key + R"("]})");
    scene.session->load_moderation();
    for (int i = 0; i < 3; ++i) {
        scene.steps(1);
        guest.poll();
    }
    EXPECT_TRUE(scene.session->accounts.contains(1));
    EXPECT_TRUE(scene.session->is_active());
    EXPECT_FALSE(scene.session->accounts.contains(2));
    EXPECT_TRUE(guest.disconnected);
}

}  // namespace
