#pragma once

#include <string>
#include <vector>

#include "engine/core/platform.h"
#include "engine/core/vec2.h"
#include "engine/input/input_map.h"
#include "engine/input/key.h"
#include "engine/physics/physics_space.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/scene_tree.h"

class PrototypeGame;
class TextMetrics;

// The game scene the program opens, in a tree set up as the program's own
// (physics, input map, interface root, a platform with a display) but on
// fake time and without a window: a caller plugs in a backend to draw it.
// Started in test mode, so no save is read or written and the day clock and
// the rain stand still: two runs give the same frames.
class PlayedGame {
public:
    static constexpr double STEP_RATE = 60.0;

    explicit PlayedGame(const TextMetrics* metrics = nullptr);
    ~PlayedGame();
    PlayedGame(const PlayedGame&) = delete;
    PlayedGame& operator=(const PlayedGame&) = delete;

    // Frames of 1/60 s (one fixed step each).
    void frames(int count);
    // Walks the player toward `point` with the movement keys, a key per
    // axis held while that axis is off by more than 2 px, for at most
    // `max_frames`; true when the player got within `near` px.
    bool walk_to(Vec2 point, double near, int max_frames);
    // A key pressed for one frame and let go.
    void tap(Key key);

    Platform platform;
    SceneTree tree;
    PhysicsSpace space;
    InputMap input;
    HeadlessRunner runner;
    PrototypeGame* game = nullptr;

private:
    void hold(Key key, bool down);
    std::vector<Key> _held;
};
