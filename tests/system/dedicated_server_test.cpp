// The real program as a dedicated server: how it starts, refuses to start
// and stops, and what it leaves in its save folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>

#include "engine/core/files.h"
#include "support/free_udp_port.h"
#include "support/server_launcher.h"
#include "support/temp_dir.h"

namespace {

int free_port() { return free_udp_port(); }

TEST(DedicatedServer, EachStopEndsWithZeroAfterSavingTheClockAndTheBoard) {
    const struct {
        const char* what;
        int signal;  // 0: the STOP file
    } cases[] = {{"STOP file", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
    // A new folder and server for each way of stopping, so the saved files found at the end cannot
    // come from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const int port = free_port();
        ServerLauncher server(TALVANE_PROGRAM, {"--port=" + std::to_string(port), "--save-dir=" + dir.path()});
        ASSERT_TRUE(server.started());
        // The stop request waits for this line: a signal that arrived before the program handles
        // it would kill the process by default instead of ending it with 0.
        const auto ready = server.wait_for_line("TALVANE_SERVER_READY", 60.0);
        ASSERT_TRUE(ready) << server.output();
        EXPECT_EQ(*ready, "TALVANE_SERVER_READY port=" + std::to_string(port) + " protocol=52");
        // 0 is the table's mark for the file; sent as a signal it would deliver nothing.
        if (c.signal == 0) {
            ASSERT_EQ(files::write_atomic(dir.file("STOP"), ""), 0);
        } else {
            server.signal(c.signal);
        }
        EXPECT_TRUE(server.wait_for_line("TALVANE_SERVER_STOPPED", 20.0)) << server.output();
        EXPECT_EQ(server.wait_exit(20.0), 0);
        EXPECT_TRUE(files::exists(dir.file("clock.json")));
        EXPECT_TRUE(files::exists(dir.file("board.json")));
        // A STOP file left behind would still be there for the next start in the same folder.
        EXPECT_FALSE(files::exists(dir.file("STOP")));
    }
}

TEST(DedicatedServer, AServerThatCannotStartExitsWithTwo) {
    TempDir dir;
    // A plain file takes the place where the last case asks for a folder.
    ASSERT_EQ(files::write_atomic(dir.file("blocked"), "x"), 0);
    const struct {
        const char* what;
        std::vector<std::string> arguments;
    } cases[] = {
        {"port 80", {"--port=80", "--save-dir=" + dir.file("a")}},
        {"a port without digits", {"--port=abc", "--save-dir=" + dir.file("b")}},
        {"a save folder blocked by a file", {"--port=" + std::to_string(free_port()), "--save-dir=" + dir.file("blocked")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ServerLauncher server(TALVANE_PROGRAM, c.arguments);
        ASSERT_TRUE(server.started());
        EXPECT_EQ(server.wait_exit(60.0), 2) << server.output();
        // The output is examined after the exit: the reason must be in it, and the ready line must
        // not, since a launcher waiting for that line would take the server as started.
        EXPECT_NE(server.output().find("Démarrage du serveur impossible : "), std::string::npos) << server.output();
        EXPECT_EQ(server.output().find("TALVANE_SERVER_READY"), std::string::npos);
    }
}

}  // namespace
