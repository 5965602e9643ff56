// Whole drawn frames in a hidden window: collection, tessellation, uploads
// and GL calls. Reports the draw calls of each frame beside its CPU time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "allocation_count.h"
#include "scene_shot.h"
#include "village_frame.h"

namespace {

SceneShot* shot() {
    // The font is read from the game staged beside the program unless one is named.
    setenv("TALVANE_GAME_DIR", TALVANE_STAGED_GAME_DIR, 0);
    static std::string error;
    static std::unique_ptr<SceneShot> opened = SceneShot::open(1280, 720, &error);
    return opened.get();
}

template <class Build>
void draw_frames(benchmark::State& state, Build build) {
    SceneShot* s = shot();
    if (!s) {
        state.SkipWithError("no offscreen window here");
        return;
    }
    SceneTree tree;
    TextureCache cache;
    build(tree, cache);
    GlBackend& backend = s->backend();
    backend.set_window_size({1280, 720});
    tree.set_backend(&backend);
    for (int i = 0; i < 3; ++i) tree.draw();
    uint64_t frames = 0;
    const uint64_t allocations_before = allocation_count::now();
    for (auto _ : state) {
        tree.draw();
        s->backend().read_pixels();  // waits for the GPU, so the frame is really done
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocation_count::now() - allocations_before) / static_cast<double>(frames);
    state.counters["draw_calls"] = backend.last_frame_stats().draw_calls;
    state.counters["vertices"] = static_cast<double>(backend.last_frame_stats().vertices);
    tree.set_backend(nullptr);
}

void BM_DrawVillageFrame(benchmark::State& state) {
    draw_frames(state, [](SceneTree& tree, TextureCache& cache) { bench_scene::build_village(tree, cache); });
}
BENCHMARK(BM_DrawVillageFrame)->Unit(benchmark::kMicrosecond);

void BM_DrawSpriteCrowd(benchmark::State& state) {
    draw_frames(state, [](SceneTree& tree, TextureCache& cache) { bench_scene::build_crowd(tree, cache); });
}
BENCHMARK(BM_DrawSpriteCrowd)->Unit(benchmark::kMicrosecond);

}  // namespace
