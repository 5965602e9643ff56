// The touch stick inside the HUD: offsets, what never starts it, a second
// finger, the mouse, and letting go.
#include <gtest/gtest.h>

#include "engine/input/input_event.h"
#include "engine/ui/button.h"
#include "engine/ui/panel_container.h"
#include "hud_fixture.h"
#include "ui/prototype_joystick.h"
#include "ui/talvane_chat_bar.h"

namespace {

struct StickFixture : HudFixture {
    SignalSpy<Vec2> heard{hud->touch_direction_changed};
    StickFixture() {
        hud->set_touch_mode(true);
        kit.layout();
        heard.calls.clear();
    }
    Vec2 last() const { return heard.calls.empty() ? Vec2{-9, -9} : std::get<0>(heard.calls.back()); }
};

TEST(PrototypeJoystick, OffsetsGiveADirectionUpToLengthOne) {
    struct Row {
        Vec2 offset;
        Vec2 direction;
    };
    const Row rows[] = {
        {{9, 0}, {0, 0}},       // under the dead zone
        {{32, 0}, {0.5, 0}},    // half the radius
        {{100, 0}, {1, 0}},     // held at length 1
        {{0, -64}, {0, -1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.offset.x + row.offset.y);
        StickFixture f;
        const Vec2 origin{200, 360};
        EXPECT_TRUE(f.kit.touch(0, origin, true));
        EXPECT_EQ(f.last(), Vec2());
        EXPECT_TRUE(f.kit.touch_move(0, origin + row.offset));
        EXPECT_NEAR(f.last().x, row.direction.x, 1e-9);
        EXPECT_NEAR(f.last().y, row.direction.y, 1e-9);
        EXPECT_TRUE(f.kit.touch(0, origin + row.offset, false));
        EXPECT_EQ(f.last(), Vec2());
    }
}

TEST(PrototypeJoystick, TheRightHalfTheHotbarAndTheChatBarNeverStartIt) {
    StickFixture f;
    auto record = f.record();
    record->items.set("wood", 3);
    record->items.set("planks", 3);
    record->items.set("iron_ore", 3);
    f.hud->update_progress(record);
    f.kit.layout();
    EXPECT_FALSE(f.kit.touch(0, {900, 360}, true));
    f.kit.touch(0, {900, 360}, false);
    // The hotbar's first slot lies left of the middle: it still never moves the stick.
    const Control* slot = f.hud->element("slot1");
    ASSERT_LT(f.kit.centre_of(*slot).x, 640);
    f.kit.touch(1, f.kit.centre_of(*slot), true);
    f.kit.touch(1, f.kit.centre_of(*slot), false);
    EXPECT_TRUE(f.heard.calls.empty());

    // The chat bar, open: excluded; hidden: the stick takes the place again.
    f.hud->set_session("En ligne", true);
    f.hud->open_chat();
    f.kit.layout();
    // On the bar's left end, inside the stick's half of the screen.
    const Rect2 bar = f.hud->chat_bar->global_rect();
    const Vec2 on_bar{bar.position.x + 20, bar.center().y};
    ASSERT_LT(on_bar.x, 640);
    f.hud->close_chat();
    f.heard.calls.clear();
    EXPECT_TRUE(f.kit.touch(2, on_bar, true)) << "a hidden chat bar excludes nothing";
    f.kit.touch(2, on_bar, false);
    EXPECT_EQ(f.heard.count(), 2u);
    f.hud->chat_bar->show();  // shown without the modal flag, the stick visible
    f.kit.layout();
    f.heard.calls.clear();
    f.kit.touch(2, on_bar, true);
    f.kit.touch(2, on_bar, false);
    EXPECT_TRUE(f.heard.calls.empty());
    EXPECT_EQ(f.hud->joystick->finger(), -1);
}

TEST(PrototypeJoystick, ASecondFingerPressesASkillWhileTheFirstHoldsTheStick) {
    StickFixture f;
    int skills = 0;
    f.hud->skill_requested.connect([&](int) { ++skills; });
    EXPECT_TRUE(f.kit.touch(0, {200, 360}, true));
    EXPECT_TRUE(f.kit.touch_move(0, {232, 360}));
    const Vec2 skill = f.kit.centre_of(*f.hud->element("skill1"));
    // The second finger on the left half is not the stick's either.
    EXPECT_FALSE(f.kit.touch(1, {100, 300}, true) && f.hud->joystick->finger() != 0);
    f.kit.touch(1, {100, 300}, false);
    f.kit.touch(2, skill, true);
    f.kit.touch(2, skill, false);
    EXPECT_EQ(skills, 1);
    EXPECT_EQ(f.hud->joystick->finger(), 0);
    EXPECT_EQ(f.last(), Vec2(0.5, 0));
}

TEST(PrototypeJoystick, AMouseSteersButTheStandInMouseOfATouchNeverStartsADrag) {
    StickFixture f;
    const Vec2 at = f.kit.to_window({200, 360});
    EXPECT_FALSE(f.kit.send(InputEvent::mouse_down(MouseButton::left, at, TOUCH_MOUSE_DEVICE)));
    EXPECT_FALSE(f.hud->joystick->mouse_drag());
    f.kit.send(InputEvent::mouse_up(MouseButton::left, at, TOUCH_MOUSE_DEVICE));
    EXPECT_TRUE(f.heard.calls.empty());

    EXPECT_TRUE(f.kit.press({200, 360}));
    EXPECT_TRUE(f.hud->joystick->mouse_drag());
    f.kit.move({264, 360}, true);
    EXPECT_EQ(f.last(), Vec2(1, 0));
    f.kit.release({264, 360});
    EXPECT_EQ(f.last(), Vec2());
    EXPECT_FALSE(f.hud->joystick->mouse_drag());
}

TEST(PrototypeJoystick, OpeningAViewOrHidingTheStickEmitsZero) {
    StickFixture f;
    f.kit.touch(0, {200, 360}, true);
    f.kit.touch_move(0, {260, 360});
    f.heard.calls.clear();
    // Walking, then the bag opens: the player stops.
    f.hud->show_inventory(f.record(), -1, "");
    ASSERT_FALSE(f.heard.calls.empty());
    EXPECT_EQ(f.last(), Vec2());
    EXPECT_EQ(f.hud->joystick->finger(), -1);
    EXPECT_FALSE(f.shown("stick"));
    // The finger still held no longer steers.
    f.heard.calls.clear();
    f.kit.touch_move(0, {300, 360});
    EXPECT_TRUE(f.heard.calls.empty());
    f.hud->hide_inventory();

    f.kit.touch(0, {200, 360}, true);
    f.kit.touch_move(0, {260, 360});
    f.heard.calls.clear();
    f.hud->joystick->set_shown(false);
    EXPECT_EQ(f.heard.count(), 1u);
    EXPECT_EQ(f.last(), Vec2());
    f.heard.calls.clear();
    f.hud->set_touch_mode(false);
    EXPECT_TRUE(f.heard.calls.empty()) << "already hidden: nothing more to let go";
}

}  // namespace
