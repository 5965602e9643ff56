#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "combat/talvane_enemy.h"
#include "engine/physics/physics_space.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/scene_tree.h"

// Stands in for the world's enemy step: on every fixed step it steps its
// enemy children in order with the current targets and keeps their hits.
// Being their parent, it runs before their own fixed-step work.
class EnemyStepper : public Node {
public:
    EnemyStepper() : Node("Actors") {}

    std::vector<TalvaneEnemy::Target> targets;
    // Hits of the latest step.
    std::vector<TalvaneEnemy::Hit> hits;
    int steps = 0;

protected:
    void _physics_process(double delta) override {
        hits.clear();
        for (TalvaneEnemy* enemy : children_of_type<TalvaneEnemy>()) {
            for (TalvaneEnemy::Hit& hit : enemy->step(delta, targets)) hits.push_back(std::move(hit));
        }
        ++steps;
    }
};

struct SoundPlayed {
    std::string name;
    Vec2 point;
    bool operator==(const SoundPlayed&) const = default;
};

// A small world run at 60 steps a second on fake time, with the sound and
// floating-number sinks recording what enemies asked for.
class EnemyWorld {
public:
    EnemyWorld();
    ~EnemyWorld();
    EnemyWorld(const EnemyWorld&) = delete;
    EnemyWorld& operator=(const EnemyWorld&) = delete;

    // An enemy of `kind` with its home at `spawn`, standing at `spawn + offset`.
    TalvaneEnemy* add_enemy(std::string_view kind, Vec2 spawn, Vec2 offset = {});
    void steps(int count) { runner.run_frames(count, 60.0); }
    void set_targets(std::vector<TalvaneEnemy::Target> targets) { stepper->targets = std::move(targets); }

    SceneTree tree;
    PhysicsSpace space;
    HeadlessRunner runner{tree};
    EnemyStepper* stepper = nullptr;
    std::vector<SoundPlayed> sounds;
    std::vector<int64_t> numbers;
};
