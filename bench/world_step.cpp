// The world every peer builds at start, headless as the dedicated server
// builds it, and one fixed step of that world under load: every enemy awake
// and the 16 players a server admits at most, all moving.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "actors/player/prototype_player.h"
#include "engine/core/det_trig.h"
#include "engine/vfs/game_data.h"
#include "sim_world.h"
#include "world/prototype_world.h"
#include "world/talvane_world_context.h"

namespace {

bool mounted() {
    static const bool ok = [] {
        setenv("TALVANE_GAME_DIR", TALVANE_GAME_SOURCE_DIR, 0);
        return GameData::mount_base().empty();
    }();
    return ok;
}

// Maps already read, as every build after the first in a run would find them.
void BM_HeadlessWorldBuild(benchmark::State& state) {
    if (!mounted()) return state.SkipWithError("no game data");
    for (auto _ : state) {
        SimWorld sim;
        benchmark::DoNotOptimize(sim.build_world());
    }
}
BENCHMARK(BM_HeadlessWorldBuild)->Unit(benchmark::kMillisecond);

// The first build of a run, reading the maps and generating every island.
void BM_HeadlessWorldBuildFirstOfRun(benchmark::State& state) {
    if (!mounted()) return state.SkipWithError("no game data");
    for (auto _ : state) {
        state.PauseTiming();
        TalvaneWorldContext::current().reset();
        state.ResumeTiming();
        SimWorld sim;
        benchmark::DoNotOptimize(sim.build_world());
    }
}
BENCHMARK(BM_HeadlessWorldBuildFirstOfRun)->Unit(benchmark::kMillisecond);

// Steps every enemy against the players' places, as the server's combat
// step does, inside the fixed step.
class EnemyDriver : public Node {
public:
    EnemyDriver(PrototypeWorld& world, std::vector<PrototypePlayer*> players)
        : Node("EnemyDriver"), _world(world), _players(std::move(players)) {}
    size_t hits = 0;

protected:
    void _physics_process(double delta) override {
        std::vector<TalvaneEnemy::Target> targets;
        for (size_t i = 0; i < _players.size(); ++i) {
            targets.push_back({static_cast<int64_t>(i + 2), _players[i]->position()});
        }
        hits += _world.step_enemies(delta, targets).size();
    }

private:
    PrototypeWorld& _world;
    std::vector<PrototypePlayer*> _players;
};

void BM_FixedStepTwentyEnemiesSixteenPlayers(benchmark::State& state) {
    if (!mounted()) return state.SkipWithError("no game data");
    SimWorld sim;
    PrototypeWorld& world = *sim.build_world();
    std::vector<PrototypePlayer*> players;
    for (size_t i = 0; i < 16; ++i) {
        // Each player beside one enemy, so every one of those has prey.
        TalvaneEnemy* enemy = world.enemies[i];
        PrototypePlayer* p = sim.add_actor(enemy->position() + Vec2{30, 0}, "authority");
        p->command_direction = {det::cos(0.4 * i), det::sin(0.4 * i)};
        players.push_back(p);
    }
    for (TalvaneEnemy* enemy : world.enemies) enemy->set_dormant(false);
    auto* driver = sim.tree.root()->emplace_child<EnemyDriver>(world, players);
    sim.steps(1);
    int64_t step = 0;
    for (auto _ : state) {
        // The players turn slowly so nobody walks into a wall for good.
        for (size_t i = 0; i < players.size(); ++i) {
            const double angle = 0.4 * i + 0.01 * step;
            players[i]->command_direction = {det::cos(angle), det::sin(angle)};
        }
        sim.steps(1);
        ++step;
    }
    state.counters["hits"] = static_cast<double>(driver->hits);
}
BENCHMARK(BM_FixedStepTwentyEnemiesSixteenPlayers)->Unit(benchmark::kMicrosecond);

}  // namespace
