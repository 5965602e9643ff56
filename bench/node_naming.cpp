#include <benchmark/benchmark.h>

#include <memory>

#include "engine/scene/node.h"

// Adding many children of one name (a map's walls, an inventory's cells):
// each add must find a free numbered name among its siblings.
static void BM_AddSameNamedChildren(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Node parent("Parent");
        for (int i = 0; i < count; ++i) parent.add_child(std::make_unique<Node>("Bloc"));
        benchmark::DoNotOptimize(parent.child_count());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AddSameNamedChildren)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
