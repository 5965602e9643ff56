// How the dedicated server ends with players on it: by its STOP file, by
// SIGTERM or SIGINT, right after they walked and before the next periodic
// save. Each end saves every account where its player stands, tells every
// client, and exits with 0; a STOP that cannot be deleted still ends it.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fmt/format.h>

#include "engine/core/files.h"
#include "multiplayer/talvane_identity.h"
#include "save_folder_audit.h"
#include "support/free_udp_port.h"
#include "support/net/net_player.h"
#include "support/server_launcher.h"
#include "support/temp_dir.h"

namespace {

std::string secret_of(int i) { return fmt::format("{:064x}", 0xabc0 + i); }

std::unique_ptr<ServerLauncher> start(const std::string& folder, int port) {
    auto server = std::make_unique<ServerLauncher>(
        TALVANE_PROGRAM, std::vector<std::string>{"--port=" + std::to_string(port), "--save-dir=" + folder});
    return server;
}

// Each player walks a different way for a while, then stands; the place
// each one's own snapshot row shows once it stands.
std::vector<Vec2> walk_apart(std::vector<std::unique_ptr<NetPlayer>>& players) {
    const double directions[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int tick = 0; tick < 12; ++tick) {
        for (std::size_t i = 0; i < players.size(); ++i) {
            players[i]->input(directions[i % 4][0], directions[i % 4][1]);
            players[i]->pump();
        }
        for (auto& player : players) player->pump(0.1 / players.size());
    }
    for (auto& player : players) player->input(0, 0);
    // Standing still: the rows settle once the input stops.
    std::vector<Vec2> places;
    for (auto& player : players) player->pump(0.6);
    for (auto& player : players) {
        player->pump(0.1);
        const auto row = player->own_row();
        places.push_back(row ? Vec2{(*row)[1][0].get<double>(), (*row)[1][1].get<double>()} : Vec2{NAN, NAN});
    }
    return places;
}

TEST(ServerShutdown, EveryEndSavesWhereThePlayersStoodAndTellsThem) {
    const struct {
        const char* what;
        int signal;  // 0: the STOP file
    } ends[] = {{"STOP file", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.what);
        TempDir folder;
        const int port = free_udp_port();
        auto server = start(folder.path(), port);
        ASSERT_TRUE(server->wait_for_line("TALVANE_SERVER_READY", 60.0)) << server->output();
        std::vector<std::unique_ptr<NetPlayer>> players;
        for (int i = 0; i < 3; ++i) {
            players.push_back(std::make_unique<NetPlayer>(port, fmt::format("Marcheur{}", i), secret_of(i)));
            ASSERT_TRUE(players.back()->join()) << i;
        }
        const std::vector<Vec2> places = walk_apart(players);
        for (std::size_t i = 1; i < places.size(); ++i) ASSERT_NE(places[i], places[0]) << "nobody walked";

        if (end.signal == 0) {
            ASSERT_EQ(files::write_atomic(folder.file("STOP"), ""), 0);
        } else {
            server->signal(end.signal);
        }
        // The clients hear of the end while they keep pumping; the process
        // has then printed its last line and exits.
        for (int round = 0; round < 2000; ++round) {
            bool all = true;
            for (auto& player : players) {
                player->pump();
                all = all && player->client().disconnected();
            }
            if (all) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(server->wait_for_line("TALVANE_SERVER_STOPPED", 20.0)) << server->output();
        EXPECT_EQ(server->wait_exit(20.0), 0);
        for (auto& player : players) EXPECT_TRUE(player->client().disconnected());
        EXPECT_FALSE(files::exists(folder.file("STOP")));

        const SaveFolderAudit audit = SaveFolderAudit::of(folder.path());
        EXPECT_TRUE(audit.healthy() && audit.temporary.empty()) << audit.describe();
        for (std::size_t i = 0; i < players.size(); ++i) {
            const auto found = audit.accounts.find(TalvaneIdentity::account_key(secret_of(static_cast<int>(i))));
            ASSERT_NE(found, audit.accounts.end()) << i;
            EXPECT_NEAR(found->second.player_position.x, places[i].x, 1.0) << i;
            EXPECT_NEAR(found->second.player_position.y, places[i].y, 1.0) << i;
        }
    }
}

TEST(ServerShutdown, AStopThatIsAFolderStillSavesAndARestartKeepsTheAccountsAndTheirPlots) {
    TempDir folder;
    int port = free_udp_port();
    std::map<std::string, int64_t> slots;
    {
        auto server = start(folder.path(), port);
        ASSERT_TRUE(server->wait_for_line("TALVANE_SERVER_READY", 60.0)) << server->output();
        std::vector<std::unique_ptr<NetPlayer>> players;
        for (int i = 0; i < 2; ++i) {
            players.push_back(std::make_unique<NetPlayer>(port, fmt::format("Proprio{}", i), secret_of(i)));
            ASSERT_TRUE(players.back()->join()) << i;
        }
        ASSERT_TRUE(std::filesystem::create_directory(folder.file("STOP")));
        EXPECT_TRUE(server->wait_for_line("TALVANE_SERVER_STOPPED", 20.0)) << server->output();
        EXPECT_EQ(server->wait_exit(20.0), 0);
        EXPECT_NE(server->output().find("Le fichier STOP n'a pas pu être supprimé : " + folder.file("STOP")),
                  std::string::npos)
            << server->output();
        const SaveFolderAudit audit = SaveFolderAudit::of(folder.path());
        EXPECT_TRUE(audit.healthy()) << audit.describe();
        ASSERT_EQ(audit.accounts.size(), 2u);
        for (const auto& [key, progress] : audit.accounts) {
            EXPECT_GE(progress.plot.slot, 0);
            slots[key] = progress.plot.slot;
        }
    }
    std::filesystem::remove(folder.file("STOP"));
    port = free_udp_port();
    auto server = start(folder.path(), port);
    ASSERT_TRUE(server->wait_for_line("TALVANE_SERVER_READY", 60.0)) << server->output();
    // A newcomer is welcomed with the plots of both offline owners.
    NetPlayer newcomer(port, "Nouveau", secret_of(9));
    ASSERT_TRUE(newcomer.join());
    std::set<int64_t> offered;
    for (const Value& plot : newcomer.welcome()[4]) offered.insert(plot["slot"].get<int64_t>());
    for (const auto& [key, slot] : slots) EXPECT_EQ(offered.count(slot), 1u) << slot;
    // And an owner comes back to its own slot.
    NetPlayer owner(port, "Proprio0", secret_of(0));
    ASSERT_TRUE(owner.join());
    EXPECT_EQ(owner.welcome()[2]["plot"]["slot"], slots[TalvaneIdentity::account_key(secret_of(0))])
        << owner.welcome()[2].dump().substr(0, 400);
    ASSERT_EQ(files::write_atomic(folder.file("STOP"), ""), 0);
    EXPECT_EQ(server->wait_exit(20.0), 0);
}

}  // namespace
