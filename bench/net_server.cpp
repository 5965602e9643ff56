#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "client/prototype_game.h"
#include "client/talvane_game_scene.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/net/enet_transport.h"
#include "engine/net/network_host.h"
#include "engine/physics/physics_space.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/scene_tree.h"
#include "engine/vfs/game_data.h"
#include "multiplayer/talvane_network.h"
#include "support/free_udp_port.h"
#include "support/net/net_player.h"
#include "support/server_launcher.h"
#include "support/temp_dir.h"
#include "world/talvane_world_context.h"

// The dedicated server with 16 players, each streaming input ten times a
// second with changing directions and sending one request a second. Figures
// only, for the budget at 16 players (a frame's p99 under 2 ms, under 64 MiB
// resident); no test asserts them.

namespace {

constexpr int PLAYERS = 16;

std::string secret_of(int i) { return fmt::format("{:064x}", 0xbe4c0 + i); }

// One player's share of a second: input every 6th step (10 Hz at 60 steps
// a second) turning a little each time, and a request once a second at its
// own offset so that the requests do not all land on one step.
void play(NetPlayer& player, int index, long step) {
    if (step % 6 == index % 6) {
        const double angle = 0.3 * static_cast<double>(step / 6) + index;
        player.input(std::cos(angle), std::sin(angle), (step / 60) % 3 == 0);
    }
    if (step % 60 == (index * 4) % 60) player.request(NetPlayer::ACTION, Value::array({-1}));
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * values.size()))];
}

void mount() {
    static const bool mounted = GameData::mount_base().empty();
    if (!mounted) std::abort();
    logging::set_sink([](logging::Level, std::string_view) {});
}

}  // namespace

// An in-process dedicated server on real ENet over loopback, stepped on fake
// time; each server frame (its service and its fixed step) is timed over 60
// simulated seconds after 5 of warm-up.
static void BM_ServerStep16(benchmark::State& state) {
    mount();
    for (auto _ : state) {
        TalvaneWorldContext::current().reset();
        TempDir folder;
        ScopedDataDir data;
        const int port = free_udp_port();
        Platform platform = Platform::of_build();
        platform.user_arguments = {"--server", "--port=" + std::to_string(port), "--save-dir=" + folder.path()};
        SceneTree tree;
        tree.services().platform = &platform;
        NetworkHost network;
        tree.services().network_host = &network;
        PhysicsSpace space;
        space.attach(tree);
        HeadlessRunner runner(tree, FakeClock());
        auto* game = static_cast<PrototypeGame*>(tree.set_current_scene(TalvaneGameScene::create()));
        runner.run_frames(2, 60.0);
        auto* session = dynamic_cast<TalvaneNetwork*>(game->network);
        auto* transport = session != nullptr ? dynamic_cast<EnetTransport*>(session->peer.get()) : nullptr;
        if (transport == nullptr) {
            state.SkipWithError("the server did not start");
            break;
        }

        std::vector<std::unique_ptr<NetPlayer>> players;
        for (int i = 0; i < PLAYERS; ++i) {
            players.push_back(std::make_unique<NetPlayer>(port, fmt::format("Banc{}", i), secret_of(i)));
            NetPlayer& player = *players.back();
            std::thread stepper([&] {
                for (int f = 0; f < 600 && !player.welcomed(); ++f) {
                    runner.run_frames(1, 60.0);
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            });
            player.join(10.0);
            stepper.join();
        }
        long step = 0;
        auto frame = [&](std::vector<double>* times) {
            for (int i = 0; i < PLAYERS; ++i) play(*players[i], i, step);
            const auto start = std::chrono::steady_clock::now();
            runner.run_frames(1, 60.0);
            const auto end = std::chrono::steady_clock::now();
            if (times != nullptr) times->push_back(std::chrono::duration<double, std::micro>(end - start).count());
            for (auto& player : players) player->pump();
            ++step;
        };
        for (int i = 0; i < 5 * 60; ++i) frame(nullptr);
        const uint64_t sent_before = transport->sent_bytes();
        std::vector<double> times;
        for (int i = 0; i < 60 * 60; ++i) frame(&times);
        const uint64_t sent = transport->sent_bytes() - sent_before;

        std::size_t snapshot = 0;
        for (const ScriptedClient::Received& packet : players[0]->client().received()) {
            if (packet.message && packet.message->number == NetPlayer::PLAYERS) snapshot = packet.data.size();
        }
        state.counters["p50_us"] = percentile(times, 0.50);
        state.counters["p99_us"] = percentile(times, 0.99);
        state.counters["max_us"] = percentile(times, 1.0);
        state.counters["bytes_per_s_per_client"] = static_cast<double>(sent) / 60.0 / PLAYERS;
        state.counters["snapshot_bytes"] = static_cast<double>(snapshot);
        state.counters["admitted"] = static_cast<double>(
            std::count_if(players.begin(), players.end(), [](const auto& p) { return p->welcomed(); }));
        players.clear();
        tree.set_current_scene(nullptr);
    }
}
BENCHMARK(BM_ServerStep16)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

namespace {

// VmRSS or VmHWM of a process, in MiB.
double status_mib(pid_t pid, const std::string& field) {
    std::ifstream status(fmt::format("/proc/{}/status", pid));
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return 0;
}

}  // namespace

// The real program as a dedicated server with 16 players for 20 s of real
// time: its resident memory at the end and at its peak.
static void BM_ServerRss16(benchmark::State& state) {
    for (auto _ : state) {
        TempDir folder;
        const int port = free_udp_port();
        ServerLauncher server(TALVANE_PROGRAM, {"--port=" + std::to_string(port), "--save-dir=" + folder.path()});
        if (!server.wait_for_line("TALVANE_SERVER_READY", 60.0)) {
            state.SkipWithError("the server did not start");
            break;
        }
        std::vector<std::unique_ptr<NetPlayer>> players;
        for (int i = 0; i < PLAYERS; ++i) {
            players.push_back(std::make_unique<NetPlayer>(port, fmt::format("Banc{}", i), secret_of(i)));
            players.back()->join(10.0, [&] {
                for (auto& other : players) other->pump();
            });
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (long step = 0; std::chrono::steady_clock::now() < end; ++step) {
            for (int i = 0; i < PLAYERS; ++i) play(*players[i], i, step);
            const auto next = std::chrono::steady_clock::now() + std::chrono::microseconds(16'667);
            while (std::chrono::steady_clock::now() < next) {
                for (auto& player : players) player->pump();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        state.counters["server_rss_mib"] = status_mib(server.pid(), "VmRSS");
        state.counters["server_hwm_mib"] = status_mib(server.pid(), "VmHWM");
        players.clear();
        server.signal(SIGTERM);
        server.wait_exit(20.0);
    }
}
BENCHMARK(BM_ServerRss16)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
