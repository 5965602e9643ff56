// kill_soak: the dedicated server killed with SIGKILL again and again while
// eight players make saving requests, all on one save folder. After each kill
// the folder must read as the game reads it: every account file loads, the
// clock and the board parse or are absent, no slot is claimed twice, and no
// account holds less progress than its player's last receipt said was saved.
// Run by scripts/kill-soak; prints "kills=N mid_write=M unreadable=U".
//
//   kill_soak [--kills N] [--seed S] [--short] [--keep]
//
// --keep leaves the save folder in place and prints where it is.
//
// Exit 1 when an account was unreadable, a restart never printed READY, a
// file went back behind a receipt, or when 300 kills or more never landed
// during a write (the test would then prove nothing).
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/vfs/game_data.h"
#include "multiplayer/talvane_identity.h"
#include "multiplayer/talvane_save_folder.h"
#include "professions/prototype_progress.h"
#include "system/net/fishing_spots.h"
#include "system/net/save_folder_audit.h"
#include "support/free_udp_port.h"
#include "support/net/net_player.h"
#include "support/server_launcher.h"

namespace {

constexpr int PLAYERS = 8;
constexpr int SHORT_KILLS = 25;
constexpr int DEFAULT_KILLS = 300;
constexpr int64_t FISH = 26;

std::string secret_of(int i) { return fmt::format("{:064x}", 0x5eed00 + i); }

// The progress a receipt or a file says was saved, by counters that only grow.
int64_t counted(const PrototypeProgress& p) {
    return p.fish_casts + p.harvested_total + p.crafted_total + p.mined_total + p.smelted_total;
}

int64_t counted(const Value& state) {
    PrototypeProgress progress;
    if (!state.is_object() || !progress.apply_data(state)) return -1;
    return counted(progress);
}

struct Options {
    int kills = DEFAULT_KILLS;
    uint64_t seed = 0;
    bool keep = false;
};

Options read_options(int argc, char** argv) {
    Options options;
    options.seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--short") {
            options.kills = SHORT_KILLS;
        } else if (arg == "--keep") {
            options.keep = true;
        } else if (arg == "--kills" && i + 1 < argc) {
            options.kills = std::atoi(argv[++i]);
        } else if (arg == "--seed" && i + 1 < argc) {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: kill_soak [--kills N] [--seed S] [--short] [--keep]\n");
            std::exit(2);
        }
    }
    return options;
}

// The temporary files of a folder with their size and time, to tell a new
// leftover from one an earlier kill left.
std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>> leftovers(const std::string& folder) {
    std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>> out;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".tmp") {
            out[entry.path().filename().string()] = {entry.file_size(error), entry.last_write_time(error)};
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = read_options(argc, argv);
    std::printf("kill_soak: seed=%llu kills=%d (--seed replays the delays)\n",
                static_cast<unsigned long long>(options.seed), options.kills);
    std::fflush(stdout);
    logging::set_sink([](logging::Level, std::string_view) {});
    if (const std::string why = GameData::mount_base(); !why.empty()) {
        std::fprintf(stderr, "kill_soak: cannot mount the game data: %s\n", why.c_str());
        return 2;
    }
    char pattern[] = "/tmp/talvane-kill-soak-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return 2;
    const std::string folder = pattern;

    // The eight accounts start beside the water, so their casts and reels
    // are real saving requests.
    const auto spots = fishing_spots(PLAYERS);
    for (int i = 0; i < PLAYERS; ++i) {
        PrototypeProgress account;
        if (i < static_cast<int>(spots.size())) account.player_position = spots[i].first;
        account.save_to(TalvaneSaveFolder::account_path(folder, TalvaneIdentity::account_key(secret_of(i))));
    }

    std::mt19937_64 random(options.seed);
    std::uniform_real_distribution<double> delay_of(0.05, 3.0);
    std::vector<int64_t> saved(PLAYERS, 0);  // the last receipt's counters, per player
    int kills = 0, mid_write = 0, unreadable = 0, failures = 0;
    auto before = leftovers(folder);
    for (int round = 0; round < options.kills; ++round) {
        const int port = free_udp_port();
        ServerLauncher server(TALVANE_PROGRAM, {"--port=" + std::to_string(port), "--save-dir=" + folder});
        if (!server.wait_for_line("TALVANE_SERVER_READY", 60.0)) {
            std::fprintf(stderr, "kill_soak: round %d: no READY:\n%s\n", round, server.output().c_str());
            ++failures;
            break;
        }
        const double delay = delay_of(random);
        const auto kill_at = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                                    std::chrono::duration<double>(delay));
        std::vector<std::unique_ptr<NetPlayer>> players;
        for (int i = 0; i < PLAYERS; ++i) {
            players.push_back(std::make_unique<NetPlayer>(port, fmt::format("Tenace{}", i), secret_of(i)));
        }
        for (auto& player : players) {
            if (std::chrono::steady_clock::now() >= kill_at) break;
            player->join(2.0, [&] {
                for (auto& other : players) other->pump();
            });
        }
        // As fast as the limits allow: one request each eighth of a second,
        // a cast then a reel at once (an early reel is an outcome too).
        int step = 0;
        while (std::chrono::steady_clock::now() < kill_at) {
            for (int i = 0; i < PLAYERS; ++i) {
                NetPlayer& player = *players[i];
                if (!player.welcomed()) continue;
                const std::string water = i < static_cast<int>(spots.size()) ? spots[i].second : "pond";
                player.request(FISH, Value::array({step % 2 == 0 ? "cast" : "reel", water}));
                player.pump();
            }
            ++step;
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(125);
            while (std::chrono::steady_clock::now() < std::min(until, kill_at)) {
                for (auto& player : players) player->pump();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        server.signal(SIGKILL);
        server.wait_exit(20.0);
        ++kills;
        for (int i = 0; i < PLAYERS; ++i) {
            players[i]->pump();
            for (const NetPlayer::Receipt& receipt : players[i]->receipts()) {
                saved[i] = std::max(saved[i], counted(receipt.payload));
            }
        }
        players.clear();

        const SaveFolderAudit audit = SaveFolderAudit::of(folder);
        unreadable += static_cast<int>(audit.unreadable.size());
        for (const std::string& name : audit.unreadable) std::fprintf(stderr, "kill_soak: round %d: %s\n", round, name.c_str());
        if (audit.clock_unreadable || audit.board_unreadable || !audit.shared_slots.empty()) {
            std::fprintf(stderr, "kill_soak: round %d: %s\n", round, audit.describe().c_str());
            ++failures;
        }
        for (int i = 0; i < PLAYERS; ++i) {
            const auto found = audit.accounts.find(TalvaneIdentity::account_key(secret_of(i)));
            if (found == audit.accounts.end()) continue;  // counted as unreadable, or never written
            if (counted(found->second) < saved[i]) {
                std::fprintf(stderr, "kill_soak: round %d: player %d's file holds %lld, its receipt said %lld\n", round,
                             i, static_cast<long long>(counted(found->second)), static_cast<long long>(saved[i]));
                ++failures;
            }
        }
        const auto after = leftovers(folder);
        bool fresh = false;
        for (const auto& [name, stamp] : after) fresh = fresh || before.count(name) == 0 || before[name] != stamp;
        mid_write += fresh ? 1 : 0;
        before = after;
        if ((round + 1) % 25 == 0) {
            std::printf("kill_soak: %d kills, %d mid-write, counters %lld..\n", kills, mid_write,
                        static_cast<long long>(saved[0]));
            std::fflush(stdout);
        }
    }
    std::printf("kills=%d mid_write=%d unreadable=%d\n", kills, mid_write, unreadable);
    const bool failed = unreadable > 0 || failures > 0 || (kills >= DEFAULT_KILLS && mid_write == 0);
    if (failed) {
        std::fprintf(stderr, "kill_soak: FAILED; the save folder is kept in %s\n", folder.c_str());
        return 1;
    }
    if (options.keep) {
        std::printf("kill_soak: the save folder is kept in %s\n", folder.c_str());
    } else {
        std::filesystem::remove_all(folder);
    }
    return 0;
}
