#include "engine/input/input_map.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/scripted_input.h"

namespace {

// The bindings the game registers for walking and the one-shot actions.
class InputMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        bind_move("move_left", Key::left, PadButton::dpad_left, PadAxis::left_x, -1.0);
        bind_move("move_right", Key::right, PadButton::dpad_right, PadAxis::left_x, 1.0);
        bind_move("move_up", Key::up, PadButton::dpad_up, PadAxis::left_y, -1.0);
        bind_move("move_down", Key::down, PadButton::dpad_down, PadAxis::left_y, 1.0);
        ASSERT_TRUE(map.add_action("interact", 0.2));
        ASSERT_TRUE(map.add_key("interact", Key::e));
        ASSERT_TRUE(map.add_pad_button("interact", PadButton::south));
    }

    void bind_move(const char* action, Key key, PadButton button, PadAxis axis, double direction) {
        ASSERT_TRUE(map.add_action(action, 0.2));
        ASSERT_TRUE(map.add_key(action, key));
        ASSERT_TRUE(map.add_pad_button(action, button));
        ASSERT_TRUE(map.add_pad_axis(action, axis, direction));
    }

    Vec2 movement() const { return map.get_vector("move_left", "move_right", "move_up", "move_down"); }

    InputMap map;
};

struct StepView {
    bool pressed;
    bool just_pressed;
    bool just_released;
    bool operator==(const StepView&) const = default;
};

std::ostream& operator<<(std::ostream& out, const StepView& v) {
    return out << "{pressed " << v.pressed << ", just_pressed " << v.just_pressed << ", just_released "
               << v.just_released << "}";
}

TEST_F(InputMapTest, TapBetweenTwoStepsIsSeenOnceByTheNextStep) {
    map.begin_step();
    map.end_step();

    map.feed(InputEvent::key_down(Key::e));
    map.feed(InputEvent::key_up(Key::e));
    // A frame too short for any fixed step: the tap stays latched.
    EXPECT_FALSE(map.is_just_pressed("interact"));

    map.begin_step();
    EXPECT_TRUE(map.is_just_pressed("interact"));
    EXPECT_TRUE(map.is_just_released("interact"));
    EXPECT_FALSE(map.is_pressed("interact"));
    map.end_step();
    EXPECT_FALSE(map.is_just_pressed("interact")) << "seen outside the step";

    // A second step of the same frame must not see it again.
    map.begin_step();
    EXPECT_FALSE(map.is_just_pressed("interact"));
    EXPECT_FALSE(map.is_just_released("interact"));
    map.end_step();
}

TEST_F(InputMapTest, HoldingIsPressedEveryStepAndJustPressedOnlyOnTheFirst) {
    ScriptedInput script;
    script.hold(2, 3, Key::e);
    // The system's auto-repeat while the key is down is not a new press.
    script.send(3, InputEvent::key_down(Key::e, true));
    script.send(4, InputEvent::key_down(Key::e, true));

    std::vector<StepView> seen;
    script.play(map, 0, 6, [&](int64_t) {
        seen.push_back({map.is_pressed("interact"), map.is_just_pressed("interact"), map.is_just_released("interact")});
    });

    std::vector<StepView> expected = {
        {false, false, false}, {false, false, false}, {true, true, false}, {true, false, false},
        {true, false, false},  {false, false, true},  {false, false, false},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(InputMapTest, KeyAndPadButtonsShareOneAction) {
    map.feed(InputEvent::key_down(Key::e));
    map.feed(InputEvent::pad_down(PadButton::south, 0));
    map.feed(InputEvent::pad_down(PadButton::south, 1));
    map.begin_step();
    EXPECT_TRUE(map.is_just_pressed("interact"));
    EXPECT_DOUBLE_EQ(map.strength("interact"), 1.0);
    map.end_step();

    // Letting go of all but one source keeps the action held, with no edge.
    map.feed(InputEvent::key_up(Key::e));
    map.feed(InputEvent::pad_up(PadButton::south, 0));
    map.begin_step();
    EXPECT_TRUE(map.is_pressed("interact"));
    EXPECT_FALSE(map.is_just_released("interact"));
    EXPECT_FALSE(map.is_just_pressed("interact"));
    map.end_step();

    // Unplugging the last pad lets go of what it held.
    map.feed(InputEvent::pad_disconnected(1));
    map.begin_step();
    EXPECT_FALSE(map.is_pressed("interact"));
    EXPECT_TRUE(map.is_just_released("interact"));
    map.end_step();

    // The pad alone presses it too.
    map.feed(InputEvent::pad_down(PadButton::south, 3));
    map.begin_step();
    EXPECT_TRUE(map.is_just_pressed("interact"));
    map.end_step();
}

TEST_F(InputMapTest, StickAxisGivesItsAmountOnlyPastTheDeadZone) {
    struct Case {
        double value;
        double right;
        double left;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {0.15, 0.0, 0.0}, {0.2, 0.0, 0.0},  // at the dead zone is still inside it
        {0.6, 0.6, 0.0},  {-0.7, 0.0, 0.7}, {1.0, 1.0, 0.0}, {2.5, 1.0, 0.0}, {nan, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        map.feed(InputEvent::pad_motion(PadAxis::left_x, c.value));
        EXPECT_DOUBLE_EQ(map.strength("move_right"), c.right);
        EXPECT_DOUBLE_EQ(map.strength("move_left"), c.left);
        EXPECT_EQ(map.is_pressed("move_right"), c.right > 0.0);
        EXPECT_EQ(map.is_pressed("move_left"), c.left > 0.0);
    }
    // The other stick and the other axis press nothing.
    map.feed(InputEvent::pad_motion(PadAxis::left_x, 0.0));
    map.feed(InputEvent::pad_motion(PadAxis::right_x, 1.0));
    map.feed(InputEvent::pad_motion(PadAxis::left_y, 1.0));
    EXPECT_DOUBLE_EQ(map.strength("move_right"), 0.0);
    EXPECT_DOUBLE_EQ(map.strength("move_down"), 1.0);
}

TEST_F(InputMapTest, StickCrossingTheDeadZoneIsAPressEdge) {
    map.feed(InputEvent::pad_motion(PadAxis::left_y, 0.1));
    map.begin_step();
    EXPECT_FALSE(map.is_just_pressed("move_down"));
    map.end_step();
    map.feed(InputEvent::pad_motion(PadAxis::left_y, 0.5));
    map.feed(InputEvent::pad_motion(PadAxis::left_y, 0.9));
    map.begin_step();
    EXPECT_TRUE(map.is_just_pressed("move_down"));
    map.end_step();
    map.feed(InputEvent::pad_motion(PadAxis::left_y, 0.0));
    map.begin_step();
    EXPECT_TRUE(map.is_just_released("move_down"));
    map.end_step();
}

TEST_F(InputMapTest, MovementVectorHasACircularDeadZoneAndLengthAtMostOne) {
    struct Case {
        const char* name;
        std::vector<InputEvent> events;
        Vec2 expected;
    };
    const double diagonal = std::sqrt(0.5);
    const double small = 0.15;
    // (|v| - 0.2) / 0.8 along the diagonal of length 0.15 * sqrt(2).
    const double small_scaled = (small * std::sqrt(2.0) - 0.2) / 0.8 * diagonal;
    const Case cases[] = {
        {"right arrow", {InputEvent::key_down(Key::right)}, {1.0, 0.0}},
        {"up and left arrows", {InputEvent::key_down(Key::up), InputEvent::key_down(Key::left)}, {-diagonal, -diagonal}},
        {"opposite arrows cancel", {InputEvent::key_down(Key::left), InputEvent::key_down(Key::right)}, {0.0, 0.0}},
        {"d-pad diagonal", {InputEvent::pad_down(PadButton::dpad_down), InputEvent::pad_down(PadButton::dpad_right)},
         {diagonal, diagonal}},
        {"stick inside the dead zone", {InputEvent::pad_motion(PadAxis::left_x, 0.15)}, {0.0, 0.0}},
        {"stick pushed to 0.6", {InputEvent::pad_motion(PadAxis::left_x, 0.6)}, {0.5, 0.0}},
        {"stick pushed fully up", {InputEvent::pad_motion(PadAxis::left_y, -1.0)}, {0.0, -1.0}},
        // Each axis alone is inside the dead zone, the vector is not.
        {"small stick diagonal",
         {InputEvent::pad_motion(PadAxis::left_x, small), InputEvent::pad_motion(PadAxis::left_y, small)},
         {small_scaled, small_scaled}},
        {"stick corner", {InputEvent::pad_motion(PadAxis::left_x, 1.0), InputEvent::pad_motion(PadAxis::left_y, 1.0)},
         {diagonal, diagonal}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map.release_all();
        for (const InputEvent& e : c.events) map.feed(e);
        Vec2 v = movement();
        EXPECT_NEAR(v.x, c.expected.x, 1e-12);
        EXPECT_NEAR(v.y, c.expected.y, 1e-12);
    }
}

TEST_F(InputMapTest, MovementVectorTakesAnExplicitDeadZone) {
    map.feed(InputEvent::pad_motion(PadAxis::left_x, 0.3));
    EXPECT_NEAR(map.get_vector("move_left", "move_right", "move_up", "move_down", 0.0).x, 0.3, 1e-12);
    EXPECT_EQ(map.get_vector("move_left", "move_right", "move_up", "move_down", 0.5), Vec2());
}

TEST_F(InputMapTest, ErasedActionReadsAsUnknownAndComesBackEmpty) {
    map.feed(InputEvent::key_down(Key::e));
    ASSERT_TRUE(map.is_pressed("interact"));

    EXPECT_TRUE(map.erase_action("interact"));
    EXPECT_FALSE(map.erase_action("interact"));
    EXPECT_FALSE(map.has_action("interact"));
    EXPECT_FALSE(map.is_pressed("interact"));
    EXPECT_FALSE(map.add_key("interact", Key::e));

    // A new action of that name starts without the old bindings.
    ASSERT_TRUE(map.add_action("interact"));
    EXPECT_EQ(map.deadzone("interact"), InputMap::DEFAULT_DEADZONE);
    EXPECT_FALSE(map.is_pressed("interact"));
    EXPECT_TRUE(map.is_key_pressed(Key::e));
}

TEST_F(InputMapTest, UnknownActionsReadAsNothing) {
    map.feed(InputEvent::key_down(Key::e));
    map.feed(InputEvent::key_down(Key::right));
    map.begin_step();
    for (const char* name : {"", "nope", "Interact"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(map.has_action(name));
        EXPECT_EQ(map.strength(name), 0.0);
        EXPECT_EQ(map.raw_strength(name), 0.0);
        EXPECT_FALSE(map.is_pressed(name));
        EXPECT_FALSE(map.is_just_pressed(name));
        EXPECT_FALSE(map.is_just_released(name));
        EXPECT_EQ(map.deadzone(name), std::nullopt);
        EXPECT_FALSE(map.add_pad_button(name, PadButton::south));
        EXPECT_FALSE(map.event_presses(InputEvent::key_down(Key::e), name));
    }
    EXPECT_EQ(map.get_vector("a", "b", "c", "d"), Vec2());
    // A missing half of the vector counts as zero, the known half still reads.
    EXPECT_EQ(map.get_vector("nope", "move_right", "nope", "nope", 0.2), Vec2(1.0, 0.0));
    map.end_step();
}

TEST_F(InputMapTest, AddingAnExistingActionKeepsIt) {
    EXPECT_FALSE(map.add_action("interact", 0.9));
    EXPECT_FALSE(map.add_action(""));
    EXPECT_EQ(map.deadzone("interact"), 0.2);
    map.feed(InputEvent::key_down(Key::e));
    EXPECT_TRUE(map.is_pressed("interact"));
    EXPECT_FALSE(map.add_pad_axis("interact", PadAxis::left_x, 0.0));
}

TEST_F(InputMapTest, BindingAKeyThatIsAlreadyDownIsNoPress) {
    ASSERT_TRUE(map.add_action("sprint"));
    map.feed(InputEvent::key_down(Key::left_shift));
    ASSERT_TRUE(map.add_key("sprint", Key::left_shift));
    map.begin_step();
    EXPECT_TRUE(map.is_pressed("sprint"));
    EXPECT_FALSE(map.is_just_pressed("sprint"));
    map.end_step();
    map.feed(InputEvent::key_up(Key::left_shift));
    map.begin_step();
    EXPECT_TRUE(map.is_just_released("sprint"));
    map.end_step();
}

TEST_F(InputMapTest, PhysicalKeysReadDirectly) {
    map.feed(InputEvent::key_down(Key::digit_1));
    map.feed(InputEvent::key_down(Key::kp_2));
    EXPECT_TRUE(map.is_key_pressed(Key::digit_1));
    EXPECT_FALSE(map.is_key_pressed(Key::digit_2)) << "the keypad is another key";
    map.feed(InputEvent::key_up(Key::digit_1));
    EXPECT_FALSE(map.is_key_pressed(Key::digit_1));
    // Codes a source cannot map must not touch the table or crash.
    map.feed(InputEvent::key_down(static_cast<Key>(KEY_CODE_LIMIT + 3)));
    EXPECT_FALSE(map.is_key_pressed(static_cast<Key>(KEY_CODE_LIMIT + 3)));
    map.feed(InputEvent::key_down(Key::unknown));
    EXPECT_FALSE(map.is_key_pressed(Key::unknown));
}

TEST_F(InputMapTest, ReleaseAllLetsGoWithAnEdge) {
    map.feed(InputEvent::key_down(Key::e));
    map.feed(InputEvent::pad_motion(PadAxis::left_x, 1.0));
    map.begin_step();
    map.end_step();
    map.release_all();
    map.begin_step();
    EXPECT_TRUE(map.is_just_released("interact"));
    EXPECT_TRUE(map.is_just_released("move_right"));
    EXPECT_FALSE(map.is_key_pressed(Key::e));
    EXPECT_EQ(movement(), Vec2());
    map.end_step();
}

TEST_F(InputMapTest, EventPressesMatchesFreshPressesOfTheBindings) {
    struct Case {
        const char* name;
        InputEvent event;
        bool allow_repeat;
        bool expected;
    };
    const Case cases[] = {
        {"bound key down", InputEvent::key_down(Key::e), false, true},
        {"auto-repeat", InputEvent::key_down(Key::e, true), false, false},
        {"auto-repeat allowed", InputEvent::key_down(Key::e, true), true, true},
        {"bound key up", InputEvent::key_up(Key::e), false, false},
        {"other key", InputEvent::key_down(Key::r), false, false},
        {"bound pad button", InputEvent::pad_down(PadButton::south, 2), false, true},
        {"bound pad button up", InputEvent::pad_up(PadButton::south), false, false},
        {"other pad button", InputEvent::pad_down(PadButton::east), false, false},
        {"text typed", InputEvent::text_input("e"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(map.event_presses(c.event, "interact", c.allow_repeat), c.expected);
    }
    EXPECT_FALSE(map.event_presses(InputEvent::pad_motion(PadAxis::left_x, 1.0), "move_right"));
}

TEST(ScriptedInputTest, EventsOfOneStepArriveInScriptOrder) {
    ScriptedInput script;
    script.tap(3, Key::e).hold(3, 0, PadButton::south).hold_axis(1, 4, PadAxis::left_x, 0.8);

    std::vector<InputEvent> at_three = script.events_before(3);
    ASSERT_EQ(at_three.size(), 4u);
    EXPECT_TRUE(at_three[0].type == InputEvent::Type::key && at_three[0].pressed);
    EXPECT_TRUE(at_three[1].type == InputEvent::Type::key && !at_three[1].pressed);
    EXPECT_TRUE(at_three[2].type == InputEvent::Type::pad_button && at_three[2].pressed);
    EXPECT_TRUE(at_three[3].type == InputEvent::Type::pad_button && !at_three[3].pressed);

    std::vector<InputEvent> at_five = script.events_before(5);
    ASSERT_EQ(at_five.size(), 1u);
    EXPECT_EQ(at_five[0].axis_value, 0.0) << "a held axis comes back to rest";
    EXPECT_EQ(script.last_step(), 5);
    EXPECT_EQ(ScriptedInput().last_step(), std::nullopt);
}

}  // namespace
