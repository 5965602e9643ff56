/*
 * Feeds keys, pad events, touch values and autopilot vectors to a PrototypeInput node and checks
 * the movement and one-shot requests it gives back. The fixture attaches an InputMap to a
 * SceneTree and then adds the router to the root. Events are fed first and take effect in the step
 * that follows. The last test has no map, which leaves touch and autopilot as the only sources.
 */
#include "client/input/prototype_input.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/input_map.h"
#include "engine/scene/scene_tree.h"

namespace {

class PrototypeInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The map goes in before the router is created, because the tests expect the router's
        // actions in the map without any further call.
        map.attach(tree);
        router = tree.root()->emplace_child<PrototypeInput>();
    }

    // One fixed step that sees what was fed before it.
    void step() {
        // Held keys can still be read after end_step, so checks of is_pressed may follow this
        // helper. Anything that depends on a press being new belongs in within_step.
        map.begin_step();
        map.end_step();
    }
    void within_step(const std::function<void()>& body) {
        map.begin_step();
        body();
        map.end_step();
    }

    SceneTree tree;
    InputMap map;
    PrototypeInput* router = nullptr;
};

// The tolerance is for results such as sqrt(0.5) or (0.6 - 0.2) / 0.8, which binary fractions do
// not hold exactly.
void expect_vector(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
}

TEST_F(PrototypeInputTest, RegistersTheTwentyOneActionsWithTheirKeysAndButtons) {
    for (const PrototypeInput::Binding& binding : PrototypeInput::ACTIONS) {
        SCOPED_TRACE(std::string(binding.action));
        // ASSERT, because the next line dereferences what the map returns for this action.
        ASSERT_TRUE(map.has_action(binding.action));
        EXPECT_DOUBLE_EQ(*map.deadzone(binding.action), 0.2);
    }
    // Physical positions: the French Z and Q are US W and A, bound as well as Z and Q.
    const std::vector<std::pair<Key, std::string>> keys{
        {Key::w, "move_up"},
        {Key::z, "move_up"},
        {Key::q, "move_left"},
        {Key::a, "move_left"},
        {Key::kp_enter, "chat"},
        {Key::tab, "inventory"},
        {Key::page_down, "build_level_down"},
    };
    for (const auto& [key, action] : keys) {
        SCOPED_TRACE(action);
        map.feed(InputEvent::key_down(key));
        step();
        EXPECT_TRUE(map.is_pressed(action));
        // Two keys can share one action, so each is released and the release stepped before the
        // next press. With W still held, "move_up" would pass for Z whether Z was bound or not.
        map.feed(InputEvent::key_up(key));
        step();
    }
    map.feed(InputEvent::pad_down(PadButton::east));
    step();
    EXPECT_TRUE(map.is_pressed("dodge"));
    EXPECT_FALSE(map.is_pressed("interact"));
}

TEST_F(PrototypeInputTest, AnActionTheProjectDefinesKeepsItsOwnBindingsButMovesGetTheStick) {
    // The fixture's map already has the router's actions, so this case needs a fresh tree and map
    // whose own actions exist before the router arrives.
    SceneTree other;
    InputMap own;
    own.add_action("interact", 0.5);
    own.add_key("interact", Key::x);
    own.add_action("move_right", 0.5);
    own.attach(other);
    other.root()->emplace_child<PrototypeInput>();

    EXPECT_DOUBLE_EQ(*own.deadzone("interact"), 0.5);
    own.feed(InputEvent::key_down(Key::e));
    own.feed(InputEvent::key_down(Key::d));
    own.feed(InputEvent::pad_motion(PadAxis::left_x, 1.0));
    own.begin_step();
    EXPECT_FALSE(own.is_pressed("interact"));
    // The kept "move_right" has no D, but the stick reached it all the same.
    EXPECT_DOUBLE_EQ(own.raw_strength("move_right"), 1.0);
    own.end_step();
}

TEST_F(PrototypeInputTest, MovementTable) {
    struct Row {
        const char* name;
        std::vector<InputEvent> events;
        Vec2 touch;
        Vec2 autopilot;
        bool building;
        Vec2 want;
    };
    // With the dead zone of 0.2, a stick at 0.6 gives (0.6 - 0.2) / (1 - 0.2) = 0.5, so a touch of
    // 0.8 is longer and wins. Two held arrows would make (-1, -1), which is scaled back to length
    // 1. The autopilot steers when the manual input is as short as 0.05, but no longer at 0.15.
    const std::vector<Row> rows{
        {"stick inside the dead zone",
         {InputEvent::pad_motion(PadAxis::left_x, 0.15)},
         {},
         {},
         false,
         {0, 0}},
        {"stick at 0.6 maps to 0.5", {InputEvent::pad_motion(PadAxis::left_x, 0.6)}, {}, {}, false, {0.5, 0}},
        {"up and left held give length 1",
         {InputEvent::key_down(Key::up), InputEvent::key_down(Key::left)},
         {},
         {},
         false,
         {-std::sqrt(0.5), -std::sqrt(0.5)}},
        {"held Right beats a shorter touch", {InputEvent::key_down(Key::right)}, {0.5, 0}, {}, false, {1, 0}},
        {"a longer touch beats a half-pushed stick",
         {InputEvent::pad_motion(PadAxis::left_x, 0.6)},
         {0.8, 0},
         {},
         false,
         {0.8, 0}},
        {"equal lengths: keys win", {InputEvent::key_down(Key::down)}, {1, 0}, {}, false, {0, 1}},
        {"no manual input: the autopilot", {}, {}, {0, -1}, false, {0, -1}},
        {"manual 0.05: the autopilot", {}, {0.05, 0}, {0, -1}, false, {0, -1}},
        {"manual 0.15: the manual input", {}, {0.15, 0}, {0, -1}, false, {0.15, 0}},
        {"build mode: nothing, autopilot or not",
         {InputEvent::key_down(Key::right)},
         {},
         {0, -1},
         true,
         {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Keys and stick keep their state between steps, so the previous row's are released here.
        // The three router fields are set again for each row for the same reason.
        map.release_all();
        for (const InputEvent& e : row.events) map.feed(e);
        router->touch_direction = row.touch;
        router->autopilot = row.autopilot;
        router->building = row.building;
        within_step([&] { expect_vector(router->movement(), row.want); });
    }
}

TEST_F(PrototypeInputTest, RawMovementLeavesTheAutopilotOut) {
    router->autopilot = {1, 0};
    within_step([&] {
        expect_vector(router->raw_movement(), {0, 0});
        expect_vector(router->movement(), {1, 0});
    });
    // The autopilot is still set from above, so the raw value must leave out both the autopilot
    // and the build mode block.
    router->building = true;
    // The helm check reads the manual input, build mode or not.
    router->touch_direction = {0, 0.5};
    within_step([&] { expect_vector(router->raw_movement(), {0, 0.5}); });
}

TEST_F(PrototypeInputTest, OneShotRequestsAreTrueOnceThenFalse) {
    // The play loop asks once per pass. A touch press and a key press in the
    // same step make one attack; the next pass hears nothing, the key being
    // still held.
    router->touch_attack = true;
    map.feed(InputEvent::key_down(Key::space));
    within_step([&] { EXPECT_TRUE(router->consume_attack()); });
    // The first call has to use up the touch flag as well as the key press. Were the flag left set
    // when the key alone gave the answer, this pass would attack again.
    within_step([&] { EXPECT_FALSE(router->consume_attack()); });

    // A touch request alone is cleared by the call that reads it.
    router->touch_interact = true;
    within_step([&] {
        EXPECT_TRUE(router->consume_interact());
        EXPECT_FALSE(router->touch_interact);
    });
    within_step([&] { EXPECT_FALSE(router->consume_interact()); });

    // Each request hears its own action only.
    map.feed(InputEvent::pad_down(PadButton::east));
    // The two refused calls come first to show that asking for another action does not use up the
    // pad press.
    within_step([&] {
        EXPECT_FALSE(router->consume_interact());
        EXPECT_FALSE(router->consume_attack());
        EXPECT_TRUE(router->consume_dodge());
    });
    within_step([&] { EXPECT_FALSE(router->consume_dodge()); });
}

TEST(PrototypeInputWithoutMap, ARunWithoutAnInputMapHearsOnlyTouchAndAutopilot) {
    SceneTree tree;
    auto* router = tree.root()->emplace_child<PrototypeInput>();
    EXPECT_EQ(router->movement(), Vec2{});
    router->touch_direction = {0, 2};
    // A touch vector of length 2 is cut to length 1, with its direction kept.
    expect_vector(router->movement(), {0, 1});
    router->touch_dodge = true;
    EXPECT_TRUE(router->consume_dodge());
    EXPECT_FALSE(router->consume_dodge());
}

}  // namespace
