// Collecting a village frame from the tree: the walk, y-sort and frame
// filling the client does every drawn frame, without a GPU.
#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "engine/canvas/canvas_backend.h"
#include "engine/canvas/canvas_frame.h"
#include "village_frame.h"

namespace {

// Takes every frame and keeps only its size.
class CountingBackend final : public CanvasBackend {
public:
    void submit(const CanvasFrame& frame) override {
        items = frame.items.size();
        commands = frame.commands.size();
    }
    size_t items = 0;
    size_t commands = 0;
};

void BM_CollectVillageFrame(benchmark::State& state) {
    SceneTree tree;
    TextureCache cache;
    bench_scene::build_village(tree, cache);
    CountingBackend backend;
    tree.set_backend(&backend);
    tree.draw();
    tree.draw();
    uint64_t frames = 0;
    const uint64_t allocations_before = allocation_count::now();
    for (auto _ : state) {
        tree.draw();
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocation_count::now() - allocations_before) / static_cast<double>(frames);
    state.counters["items"] = static_cast<double>(backend.items);
    state.counters["commands"] = static_cast<double>(backend.commands);
    tree.set_backend(nullptr);
}
BENCHMARK(BM_CollectVillageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
