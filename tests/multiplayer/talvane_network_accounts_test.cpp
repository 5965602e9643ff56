/*
 * Exercises how a dedicated server stores its players: who a save reaches, what becomes of a
 * player whose save fails on leaving, how many steps lie between saves and between snapshots, and
 * how a stop file or stop signal ends the server. Tests change the live records in the session's
 * accounts, pump steps or call save_all, and read the files back with load_from. A save is made to
 * fail by creating a folder under the name of the account's ".tmp" file, and removing that folder
 * lets the next save through.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/files.h"
#include "multiplayer/session_server.h"
#include "multiplayer/talvane_identity.h"
#include "multiplayer/talvane_save_folder.h"
#include "world/talvane_day_cycle.h"

namespace {

// Goes from the digit to the secret, from there to the account key and then to the path, so 'a'
// names the file of whoever joined with secret_of('a').
std::string path_of(DedicatedServer& server, char digit) {
    return TalvaneSaveFolder::account_path(server.session().save_directory,
                                           TalvaneIdentity::account_key(secret_of(digit)));
}

TEST(TalvaneNetworkAccounts, SaveAllWritesEveryoneButTheBlockedAccountAndWarnsOnce) {
    DedicatedServer server;
    const int ana = server.join("Ana", secret_of('a'));
    const int bea = server.join("Bea", secret_of('b'));
    // Blocks only Ana's save; her stored file itself stays readable.
    ASSERT_EQ(files::make_dirs(path_of(server, 'a') + ".tmp"), 0);
    server.session().accounts.find(ana)->progress->items.set("wood", 3);
    server.session().accounts.find(bea)->progress->items.set("wood", 4);
    // Drops what the joins may have logged, because the next check compares the whole log.
    server.scene.log.clear();
    server.session().save_all();
    EXPECT_EQ(server.scene.log, std::vector<std::string>{TalvaneNetwork::SAVE_WARNING});
    PrototypeProgress stored;
    ASSERT_TRUE(stored.load_from(path_of(server, 'b')));
    EXPECT_EQ(stored.items.get("wood", 0), 4);
    // The file from before the block still loads and has no wood, so the failed save left it as it
    // was. The load also has to replace the 4 wood just read from Bea's file.
    ASSERT_TRUE(stored.load_from(path_of(server, 'a')));
    EXPECT_EQ(stored.items.get("wood", 0), 0);
    // One blocked account does not keep the clock and the board from being written.
    EXPECT_TRUE(files::exists(files::join(server.session().save_directory, "clock.json")));
    EXPECT_TRUE(files::exists(files::join(server.session().save_directory, "board.json")));
}

TEST(TalvaneNetworkAccounts, ALeaveWhoseSaveFailsIsRetriedAndServesTheNextAdmission) {
    DedicatedServer server;
    const int ana = server.join("Ana", secret_of('a'));
    server.session().accounts.find(ana)->progress->items.set("wood", 7);
    const std::string blocked = path_of(server, 'a') + ".tmp";
    ASSERT_EQ(files::make_dirs(blocked), 0);
    server.peers.front()->transport->disconnect_now(NetTransport::SERVER_PEER);
    server.pump(3);
    EXPECT_FALSE(server.session().accounts.contains(ana));
    // The account is gone from the session, but its record waits here for another try.
    EXPECT_EQ(server.session().leave_retry.size(), 1u);
    // Back before any save could write the file: the newer record is taken.
    std::filesystem::remove(files::native(blocked));
    const int again = server.join("Ana", secret_of('a'));
    ASSERT_NE(again, 0);
    // The 7 wood was never written to the file, so it can only come from the waiting record.
    EXPECT_EQ(server.session().accounts.find(again)->progress->items.get("wood", 0), 7);
    EXPECT_TRUE(server.session().leave_retry.empty());
}

TEST(TalvaneNetworkAccounts, TheRetrySetIsWrittenOnceTheFileCanBe) {
    DedicatedServer server;
    const int ana = server.join("Ana", secret_of('a'));
    server.session().accounts.find(ana)->progress->items.set("wood", 7);
    const std::string blocked = path_of(server, 'a') + ".tmp";
    ASSERT_EQ(files::make_dirs(blocked), 0);
    server.peers.front()->transport->disconnect_now(NetTransport::SERVER_PEER);
    server.pump(3);
    ASSERT_EQ(server.session().leave_retry.size(), 1u);
    std::filesystem::remove(files::native(blocked));
    // Ana is no longer among the accounts, so her record is reached only through the retry set.
    server.session().save_all();
    EXPECT_TRUE(server.session().leave_retry.empty());
    PrototypeProgress stored;
    ASSERT_TRUE(stored.load_from(path_of(server, 'a')));
    EXPECT_EQ(stored.items.get("wood", 0), 7);
}

TEST(TalvaneNetworkAccounts, TimersFireOnTheirStepCounts) {
    DedicatedServer server;
    TalvaneNetwork& session = server.session();
    // Steps are added to those of the rows before, while snapshots and saves are running totals.
    // The rows end at 2, 3, 299, 300 and 600 steps; with a snapshot every 3 steps and a save every
    // 300, step 299 has 99 snapshots and no save, and step 300 has 100 and one.
    const struct {
        const char* what;
        int steps;
        int snapshots;
        int saves;
    } cases[] = {
        {"2 steps", 2, 0, 0},
        {"3 steps", 1, 1, 0},
        {"5 s less a step", 296, 99, 0},
        {"5 s", 1, 100, 1},
        {"10 s", 300, 200, 2},
    };
    server.join("Ana", secret_of('a'));
    const int64_t snapshot_base = session.snapshot_sequence;
    // Joining takes steps of its own, so both counters are set back for the first row to start
    // from zero.
    session.snapshot_steps = 0;
    session.save_steps = 0;
    const std::string clock = files::join(session.save_directory, "clock.json");
    int saves = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < c.steps; ++i) {
            // With the file removed before each step, finding it afterwards means that this very
            // step saved.
            files::remove_file(clock);
            server.pump(1);
            saves += files::exists(clock) ? 1 : 0;
        }
        EXPECT_EQ(session.snapshot_sequence - snapshot_base, c.snapshots);
        EXPECT_EQ(saves, c.saves);
    }
}

TEST(TalvaneNetworkAccounts, AStopFileEndsADedicatedServerAfterSavingEveryone) {
    DedicatedServer server;
    const int ana = server.join("Ana", secret_of('a'));
    server.session().accounts.find(ana)->progress->items.set("wood", 9);
    RawPeer& silent = server.connect();  // still pending when the server stops
    const std::string marker = files::join(server.session().save_directory, "STOP");
    ASSERT_EQ(files::write_atomic(marker, "stop"), 0);
    // The file has to be noticed within these 31 steps; the signal in the next test gets a single
    // step.
    server.pump(31);
    EXPECT_TRUE(silent.disconnected);
    // A step the tree still takes after the stop changes nothing.
    server.pump(3);
    EXPECT_FALSE(server.session().is_active());
    EXPECT_TRUE(server.scene.tree.quit_requested());
    EXPECT_EQ(server.scene.tree.exit_code(), 0);
    EXPECT_FALSE(files::exists(marker));
    EXPECT_TRUE(server.peers.front()->disconnected);
    PrototypeProgress stored;
    // No save is asked for here, so the 9 wood reached the file through the stop itself.
    ASSERT_TRUE(stored.load_from(path_of(server, 'a')));
    EXPECT_EQ(stored.items.get("wood", 0), 9);
}

TEST(TalvaneNetworkAccounts, AStopSignalTakesTheStopFilesPath) {
    DedicatedServer server;
    server.join("Ana", secret_of('a'));
    // Called on the class and not on a session; the running server has to pick the request up by
    // itself.
    TalvaneNetwork::request_stop();
    server.pump(1);
    EXPECT_TRUE(server.scene.tree.quit_requested());
    EXPECT_EQ(server.scene.tree.exit_code(), 0);
    EXPECT_TRUE(server.peers.front()->disconnected);
}

}  // namespace

namespace {

TEST(TalvaneNetworkAccounts, AStopThatCannotBeDeletedStillStopsAndSaysWhichFile) {
    DedicatedServer server;
    server.join("Ana", secret_of('a'));
    const std::string marker = files::join(server.session().save_directory, "STOP");
    // A folder of that name cannot be removed as a file.
    ASSERT_EQ(files::make_dirs(files::join(marker, "inside")), 0);
    server.scene.log.clear();
    server.pump(31);
    EXPECT_TRUE(server.scene.tree.quit_requested());
    EXPECT_EQ(server.scene.tree.exit_code(), 0);
    // The marker is still there after the stop, yet it is reported once and not again on later
    // steps.
    ASSERT_EQ(server.scene.log.size(), 1u);
    EXPECT_NE(server.scene.log[0].find(marker), std::string::npos) << server.scene.log[0];
    EXPECT_TRUE(files::exists(marker));
    EXPECT_TRUE(files::exists(files::join(server.session().save_directory, "clock.json")));
}

}  // namespace
