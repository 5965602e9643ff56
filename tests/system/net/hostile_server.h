#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/json.h"
#include "support/net/net_player.h"
#include "support/scripted_client.h"
#include "support/server_launcher.h"
#include "support/temp_dir.h"

// A real dedicated server with an honest player connected beside whatever a
// case does to it. The save folder is a sub-folder of a fresh temporary
// folder, so that a file written beside it can be seen.
struct HostileServer {
    HostileServer();
    ~HostileServer();

    // Started, READY, the honest player welcomed and its account on disk.
    bool ready = false;

    // A fresh hostile connection (the previous one is dropped).
    ScriptedClient& connect();
    // The hostile connection says hello; its id once welcomed, else 0.
    int64_t admit(const std::string& profile, const std::string& secret);

    // Services both connections for `seconds`: the honest one must never
    // wait long enough to time out.
    void pump(double seconds);
    // Pumps the hostile peer (and the honest one) for `seconds` and says
    // whether it got no answer at all: no channel-0 call but the world's
    // own broadcasts, and no disconnect.
    ::testing::AssertionResult silent_for(double seconds);
    // The honest player's next request gets its receipt and its snapshots
    // go on.
    ::testing::AssertionResult honest_still_served();
    // The account files that existed when the server became ready hold
    // what they held then.
    ::testing::AssertionResult accounts_unchanged() const;

    // Stops the server by its STOP file: exit 0, and its folder read whole.
    ::testing::AssertionResult stops_cleanly();

    TempDir root;
    std::string folder;
    int port = 0;
    std::unique_ptr<ServerLauncher> process;
    std::unique_ptr<NetPlayer> honest;
    std::unique_ptr<ScriptedClient> peer;
    // The account files once the honest player was admitted.
    std::map<std::string, std::string> accounts_before;
    // The peer's packets already judged by silent_for.
    std::size_t peer_seen = 0;
};

// Only account files ("<64 hex>.json") of a folder, by name.
std::map<std::string, std::string> account_files(const std::string& folder);
