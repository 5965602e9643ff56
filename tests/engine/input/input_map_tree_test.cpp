#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/input/input_map.h"
#include "engine/input/scripted_input.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/scene_tree.h"

namespace {

// Notes, at each fixed step, whether "interact" was just pressed.
class Reader : public Node {
public:
    explicit Reader(const InputMap& map) : Node("Lecteur"), _map(map) {}
    std::vector<uint64_t> just_pressed_at;

protected:
    void _physics_process(double) override {
        if (_map.is_just_pressed("interact")) just_pressed_at.push_back(tree()->physics_frame_count());
    }

private:
    const InputMap& _map;
};

struct Stepped {
    SceneTree tree;
    InputMap map;
    Reader* reader = nullptr;
    std::vector<uint64_t> sync_saw;  // what a hook of the physics sync's phase read

    Stepped() {
        map.add_action("interact");
        map.add_key("interact", Key::e);
        // Hooked before the map is attached, as when the world's physics
        // space attaches first: it must still see this step's presses.
        tree.add_phase_hook(FramePhase::physics_step_begin, [this](double) {
            if (map.is_just_pressed("interact")) sync_saw.push_back(tree.physics_frame_count());
        });
        reader = tree.root()->emplace_child<Reader>(map);
    }
};

TEST(InputMapInTree, ScriptedPressesAreJustPressedOnTheirStepForThePhysicsSyncAndTheNodes) {
    Stepped s;
    ScriptedInput script;
    script.tap(3, Key::e).hold(6, 4, Key::e);
    script.attach(s.tree, s.map);
    EXPECT_EQ(s.tree.services().input_map, &s.map);

    HeadlessRunner runner(s.tree);
    // Two steps per frame: a press scripted for step 3 lands inside a frame.
    runner.run_frames(6, 30.0);

    EXPECT_EQ(s.reader->just_pressed_at, (std::vector<uint64_t>{3, 6}));
    EXPECT_EQ(s.sync_saw, (std::vector<uint64_t>{3, 6}));
    EXPECT_FALSE(s.map.is_just_pressed("interact")) << "outside a step nothing is just pressed";
    EXPECT_FALSE(s.map.is_pressed("interact"));
}

TEST(InputMapInTree, APressFedBetweenFramesIsSeenByOneStepOnly) {
    Stepped s;
    s.map.attach(s.tree);
    s.tree.process_frame(1.0 / 60.0);
    s.map.feed(InputEvent::key_down(Key::e));  // as the SDL source does at the frame's input phase
    s.map.feed(InputEvent::key_up(Key::e));
    s.tree.process_frame(1.0 / 240.0);  // too short for a step: still latched
    s.tree.process_frame(3.0 / 60.0);   // three steps, only the first sees the tap
    EXPECT_EQ(s.reader->just_pressed_at, (std::vector<uint64_t>{2}));
}

TEST(InputMapInTree, EitherTheMapOrTheTreeMayGoFirst) {
    auto tree = std::make_unique<SceneTree>();
    {
        InputMap map;
        map.attach(*tree);
    }
    EXPECT_EQ(tree->services().input_map, nullptr);
    tree->process_frame(0.1);  // no hook of the gone map runs

    InputMap map;
    map.attach(*tree);
    InputMap other;
    other.attach(*tree);
    EXPECT_EQ(tree->services().input_map, &other) << "a tree has one input map";
    tree.reset();
    map.detach();
    other.detach();
    SUCCEED();
}

}  // namespace
