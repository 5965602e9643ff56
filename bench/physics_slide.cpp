// The dedicated server slides every avatar and enemy through the world's
// static bodies each fixed step; this measures one slide among many walls.
#include <benchmark/benchmark.h>

#include "engine/physics/physics_space.h"
#include "engine/physics/shape_2d.h"

namespace {

void BM_SlideThroughAVillage(benchmark::State& state) {
    PhysicsSpace space;
    const int walls = static_cast<int>(state.range(0));
    for (int i = 0; i < walls; ++i) {
        BodyId wall = space.add_body(BodyKind::Static, Vec2((i % 40) * 24.0, (i / 40) * 24.0));
        space.add_shape(wall, Shape2D::rectangle(Vec2(12, 12)));
    }
    BodyId actor = space.add_body(BodyKind::Kinematic, Vec2(6, 18), 2, 1);
    space.add_shape(actor, Shape2D::capsule(4, 10));
    double t = 0;
    for (auto _ : state) {
        t += 0.1;
        Vec2 velocity(90.0 * ((static_cast<int>(t) % 2) ? 1 : -1), 35.0);
        benchmark::DoNotOptimize(space.move_and_slide(actor, velocity, 1.0 / 60.0));
        if (space.position(actor).y > 400) space.set_position(actor, Vec2(6, 18));
    }
}
BENCHMARK(BM_SlideThroughAVillage)->Arg(100)->Arg(1000);

}  // namespace
