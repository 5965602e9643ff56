// The server configures a plot after every accepted build and asks the
// housing view where actors may stand and what is near them every step;
// these measure a whole rebuild of one furnished plot and the two queries
// among sixteen furnished plots.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/physics/physics_space.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/y_sort.h"
#include "engine/vfs/game_data.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_housing.h"
#include "world/talvane_world_context.h"

namespace {

bool mounted() {
    static const bool done = [] {
        setenv("TALVANE_GAME_DIR", TALVANE_GAME_SOURCE_DIR, 0);
        return GameData::mount_base().empty();
    }();
    return done;
}

// A house with a floor above, a yard of 48 pieces and 20 in each room.
TalvanePlot furnished(int slot) {
    TalvanePlot plot;
    plot.slot = slot;
    plot.owner_label = "Banc";
    plot.house = PlotHouse{"cabane", {0, 0}};
    plot.floors = 1;
    const char* yard[] = {"tree", "ore_rock", "chest", "torch", "cow", "chicken", "beehive", "bench"};
    for (int i = 0; i < 48; ++i) {
        const char* kind = yard[i % 8];
        plot.furniture[0].set(TalvaneFurniture::key(kind, {i % 8 + 2, i / 8 * 2 - 4}), FurniturePiece{kind, 0});
    }
    const char* room[] = {"chest", "torch", "bed", "craft_table", "rug"};
    for (int level = 1; level <= 2; ++level) {
        for (int i = 0; i < 20; ++i) {
            const char* kind = room[i % 5];
            plot.furniture[static_cast<size_t>(level)].set(TalvaneFurniture::key(kind, {i % 5 * 2, i / 5 * 2}),
                                                           FurniturePiece{kind, 0});
        }
    }
    return plot;
}

struct World {
    SceneTree tree;
    PhysicsSpace space;
    TalvaneHousing* housing = nullptr;
    World() {
        TalvaneWorldContext::current().reset();
        space.attach(tree);
        Node* world = tree.root()->add_child(std::make_unique<Node2D>("Monde"));
        housing = world->add_child(std::make_unique<TalvaneHousing>());
        housing->actors = world->add_child(std::make_unique<YSort>("Acteurs"))->ref();
    }
};

void BM_ConfigureFurnishedPlot(benchmark::State& state) {
    if (!mounted()) return state.SkipWithError("no game data");
    World world;
    const TalvanePlot plot = furnished(1);
    for (auto _ : state) world.housing->configure(plot);
    state.counters["bodies"] = static_cast<double>(world.housing->bodies(1).size());
}
BENCHMARK(BM_ConfigureFurnishedPlot)->Unit(benchmark::kMicrosecond);

void BM_QueriesAmongSixteenPlots(benchmark::State& state) {
    if (!mounted()) return state.SkipWithError("no game data");
    World world;
    for (int slot = 0; slot < TalvanePlot::SLOT_COUNT; ++slot) world.housing->configure(furnished(slot));
    world.housing->own_slot = 5;
    const bool candidates = state.range(0) != 0;
    int step = 0;
    for (auto _ : state) {
        // A walk across plot 5's yard, garden and ground floor.
        const int level = step % 3 == 2 ? 1 : 0;
        const Vec2 at = TalvanePlot::level_origin(5, level) + Vec2(step % 160, step / 7 % 208);
        if (candidates) {
            benchmark::DoNotOptimize(world.housing->interaction_candidates(at, 39.0, level, 5));
        } else {
            benchmark::DoNotOptimize(world.housing->blocked(at, level, 5));
        }
        step = (step + 13) % 4000;
    }
}
BENCHMARK(BM_QueriesAmongSixteenPlots)->ArgName("candidates")->Arg(0)->Arg(1);

}  // namespace
