#include <benchmark/benchmark.h>

#include "engine/scene/headless_loop.h"
#include "engine/scene/scene_tree.h"

// An idle dedicated server: half a second of the real 60 Hz loop over an
// empty tree. Wall time stays at 0.5 s per iteration; the CPU column is what
// the loop itself costs, which sleeping between frames keeps near zero.
static void BM_HeadlessLoopIdleHalfSecond(benchmark::State& state) {
    for (auto _ : state) {
        SceneTree tree;
        HeadlessLoop loop(tree);
        for (int i = 0; i < 30; ++i) loop.frame();
        benchmark::DoNotOptimize(tree.physics_frame_count());
    }
}
BENCHMARK(BM_HeadlessLoopIdleHalfSecond)->UseRealTime()->Iterations(4)->Unit(benchmark::kMillisecond);
