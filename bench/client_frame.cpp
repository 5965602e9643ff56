// One frame of the game client in the village, as the program runs it: the
// fixed step with the play loop, every node's frame work and the interface,
// then the drawing collected into a frame for the renderer, which here only
// counts it (no GPU, no wait for one). The scene is the program's own, with
// a display, so the colour grade, the sea and the island pictures are in.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "actors/player/prototype_player.h"
#include "allocation_count.h"
#include "client/prototype_game.h"
#include "engine/canvas/canvas_backend.h"
#include "engine/canvas/canvas_frame.h"
#include "engine/input/input_event.h"
#include "engine/vfs/game_data.h"
#include "played_game.h"

namespace {

bool mounted() {
    static const bool ok = [] {
        setenv("TALVANE_GAME_DIR", TALVANE_GAME_SOURCE_DIR, 0);
        return GameData::mount_base().empty();
    }();
    return ok;
}

class CountingBackend final : public CanvasBackend {
public:
    void submit(const CanvasFrame& frame) override {
        items = frame.items.size();
        commands = frame.commands.size();
    }
    size_t items = 0;
    size_t commands = 0;
};

// Arg 0: the player stands at the arrival point. Arg 1: the player walks
// left and right across the square, turning every two seconds, so the
// camera, the y-sort and the footsteps work every frame.
void BM_ClientFrameInVillage(benchmark::State& state) {
    if (!mounted()) return state.SkipWithError("no game data");
    const bool walking = state.range(0) == 1;
    PlayedGame played;
    played.tree.set_viewport_size({1280, 720});
    CountingBackend backend;
    played.tree.set_backend(&backend);
    // Pictures decoded and caches filled, as after the first second of play.
    played.frames(60);

    int64_t frame = 0;
    Key held = Key::right;
    if (walking) played.input.feed(InputEvent::key_down(held));
    const uint64_t allocations_before = allocation_count::now();
    for (auto _ : state) {
        if (walking && ++frame % 120 == 0) {
            played.input.feed(InputEvent::key_up(held));
            held = held == Key::right ? Key::left : Key::right;
            played.input.feed(InputEvent::key_down(held));
        }
        played.frames(1);
    }
    state.counters["allocations_per_frame"] = static_cast<double>(allocation_count::now() - allocations_before) /
                                              static_cast<double>(state.iterations());
    state.counters["items"] = static_cast<double>(backend.items);
    state.counters["commands"] = static_cast<double>(backend.commands);
    played.tree.set_backend(nullptr);
}
BENCHMARK(BM_ClientFrameInVillage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
