// One frame of a tree full of bodies with one fixed step: the physics sync
// walks every body and its shapes, and a tenth of them move each frame (the
// walkers of a busy island).
#include <benchmark/benchmark.h>

#include <memory>

#include "allocation_count.h"
#include "engine/physics/character_body_2d.h"
#include "engine/physics/physics_space.h"
#include "engine/physics/shape_2d.h"
#include "engine/scene/scene_tree.h"

namespace {

void BM_TreeStepWithBodies(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    SceneTree tree;
    PhysicsSpace space;
    space.attach(tree);
    std::vector<CharacterBody2D*> bodies;
    for (int i = 0; i < count; ++i) {
        auto body = std::make_unique<CharacterBody2D>("Corps");
        body->set_position(Vec2((i % 100) * 40.0, (i / 100) * 40.0));
        body->add_collision_shape(Shape2D::circle(6.0));
        bodies.push_back(tree.root()->add_child(std::move(body)));
    }
    tree.process_frame(1.0 / 60.0);
    uint64_t frames = 0;
    const uint64_t allocations_before = allocation_count::now();
    for (auto _ : state) {
        for (size_t i = frames % 10; i < bodies.size(); i += 10) bodies[i]->translate(Vec2(0.5, 0.0));
        tree.process_frame(1.0 / 60.0);
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocation_count::now() - allocations_before) / static_cast<double>(frames);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TreeStepWithBodies)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
