#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/input/input_map.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics_space.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/scene_tree.h"

class Node2D;
class PrototypeInput;
class PrototypePlayer;
class PrototypeWorld;
class YSort;

// A headless game world for scenarios and tests: a scene tree on fake time
// (the clock of the tree and of the process), its physics space, an input
// map fed by a script, and sinks that record every sound, screen sound,
// buzz and floating number, each with the fixed step it came in.
//
// The sinks are process-wide, so one SimWorld at a time.
class SimWorld {
public:
    static constexpr double STEP_RATE = 60.0;
    static constexpr double DEFAULT_UNIX = 1'700'000'000.0;

    struct Sound {
        std::string name;
        Vec2 point;
        uint64_t step = 0;
    };
    struct Number {
        int64_t amount = 0;
        bool heal = false;
        uint64_t step = 0;
    };

    explicit SimWorld(double unix_time = DEFAULT_UNIX);
    ~SimWorld();
    SimWorld(const SimWorld&) = delete;
    SimWorld& operator=(const SimWorld&) = delete;

    // The whole world as the game builds it, headless. Before it, avatars
    // stand on open ground with nothing in the way.
    PrototypeWorld* build_world();
    // Only the hub's ground, relief and walls, as the world puts them in.
    // False when the mounted game data lacks the hub map.
    bool build_hub();
    // The screen's own avatar, "local", following the router, at `point`.
    PrototypePlayer* add_player(Vec2 point);
    // Another avatar (a remote player, an authority actor): no camera.
    PrototypePlayer* add_actor(Vec2 point, const std::string& mode);
    // The router, world and avatar of a game scene that someone else built
    // in this tree take the places of the sim's own. False, changing
    // nothing, once the sim has a router or a world of its own.
    bool adopt_game(PrototypeInput& router, PrototypeWorld& built, PrototypePlayer* own);
    // Whether anything stands in the tree yet.
    bool empty() const { return controls == nullptr && world == nullptr; }

    // Fixed steps of 1/60 s, one frame each.
    void steps(int count);
    // The number of the next fixed step, for scripting input.
    int64_t next_step() const { return static_cast<int64_t>(tree.physics_frame_count()) + 1; }
    uint64_t step_count() const { return tree.physics_frame_count(); }

    SceneTree tree;
    PhysicsSpace space;
    InputMap input;
    ScriptedInput script;
    HeadlessRunner runner;
    // The plain world node of open ground or the hub alone, or the built world.
    Node2D* world = nullptr;
    PrototypeWorld* full_world = nullptr;
    YSort* actors = nullptr;
    // Made with the first ground, world or avatar.
    PrototypeInput* controls = nullptr;
    PrototypePlayer* player = nullptr;

    std::vector<Sound> sounds;
    std::vector<std::string> screen_sounds;
    std::vector<int> vibrations;
    std::vector<Number> numbers;

private:
    void add_router();
    // A plain world node with an actor container, made on first need.
    void open_ground();
};
