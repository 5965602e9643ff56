// Every peer, the dedicated server included, generates all island shapes and
// their autotiles at start-up and again whenever a wild island is reseeded.
#include <benchmark/benchmark.h>

#include "world/talvane_island_gen.h"

namespace {

void BM_GenerateIsland(benchmark::State& state) {
    int64_t seed = 1;
    for (auto _ : state) {
        IslandGrid grid = TalvaneIslandGen::generate(seed++, false, TalvaneIslandGen::plot_cells(),
                                                     TalvaneIslandGen::dock_cells());
        benchmark::DoNotOptimize(grid);
    }
}
BENCHMARK(BM_GenerateIsland);

void BM_AutotileIsland(benchmark::State& state) {
    IslandGrid grid = TalvaneIslandGen::generate(7, true, TalvaneIslandGen::plot_cells(),
                                                 TalvaneIslandGen::dock_cells());
    for (auto _ : state) {
        auto tiles = TalvaneIslandGen::tiles(grid);
        benchmark::DoNotOptimize(tiles);
    }
}
BENCHMARK(BM_AutotileIsland);

}  // namespace
