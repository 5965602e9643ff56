// Event-injection tables for the controls: what a press, a release, a key
// or a typed text does to each of them.
#include <gtest/gtest.h>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/check_button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/h_slider.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/spin_box.h"
#include "engine/ui/text_input_port.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_test_kit.h"
#include "ui_printers.h"
#include "ui_test_buttons.h"

TEST(UiButton, AClickIsAPressAndAReleaseOnTheSameButton) {
    struct Case {
        const char* what;
        Vec2 press, release;
        int clicks;
    };
    // The first button covers x 100 to 200 and y 100 to 140, the other x 300 to 400 on the same
    // row; (400, 400) is on neither.
    const Case cases[] = {
        {"press and release inside", {150, 120}, {160, 125}, 1},
        {"release outside cancels", {150, 120}, {400, 400}, 0},
        {"press outside, release inside", {400, 400}, {150, 120}, 0},
        {"release on the other button", {150, 120}, {350, 120}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new kit for each row, so no held button or focus carries over.
        UiTestKit kit;
        Button* ok = add_button(kit, "Valider", {100, 100, 100, 40});
        Button* other = add_button(kit, "Autre", {300, 100, 100, 40});
        kit.layout();
        SignalSpy<> clicks(ok->pressed), other_clicks(other->pressed);
        kit.press(c.press);
        // Held from the press on, provided the press landed on the button.
        EXPECT_EQ(ok->is_held(), Rect2(100, 100, 100, 40).has_point(c.press));
        kit.release(c.release);
        // A release ends the hold wherever it happens, even when it does not count as a click.
        EXPECT_FALSE(ok->is_held());
        EXPECT_EQ(clicks.count(), static_cast<size_t>(c.clicks));
        EXPECT_EQ(other_clicks.count(), 0u);
    }
}

TEST(UiButton, ToggleAndCheckButtonsSetSilently) {
    UiTestKit kit;
    auto* check = kit.add(std::make_unique<CheckButton>("Plein", "Plein écran"));
    check->set_offsets(10, 10, 200, 40);
    kit.layout();
    SignalSpy<bool> toggled(check->toggled);
    SignalSpy<> pressed(check->pressed);
    // Starting from the pressed state means the click below has to report false, which tells the
    // user's toggle from this silent one.
    check->set_pressed_no_signal(true);
    EXPECT_TRUE(check->is_pressed());
    EXPECT_EQ(toggled.count(), 0u);
    // One click flips the state, then shows up once in toggled, with the new state, and once in
    // pressed.
    kit.click(*check);
    EXPECT_FALSE(check->is_pressed());
    ASSERT_EQ(toggled.count(), 1u);
    EXPECT_FALSE(std::get<0>(toggled.calls[0]));
    EXPECT_EQ(pressed.count(), 1u);
}

TEST(UiButton, DisabledTakesNoPressButShowsItsTooltip) {
    UiTestKit kit;
    Button* b = add_button(kit, "Acheter", {100, 100, 100, 40});
    b->set_disabled(true);
    b->set_tooltip_text("Pas assez de pièces.\nRevenez plus tard.");
    kit.layout();
    SignalSpy<> clicks(b->pressed);
    int unhandled = 0;
    kit.ui().unhandled_input.connect([&](const InputEvent&) { ++unhandled; });
    // True means the UI took the event, although the button did not act on it.
    EXPECT_TRUE(kit.click(*b));
    EXPECT_EQ(clicks.count(), 0u);
    EXPECT_EQ(unhandled, 0) << "a disabled button still keeps the press from the game";
    EXPECT_FALSE(b->has_focus());

    kit.move({150, 120});
    // The tooltip is absent after 0.2 s of hovering and there after 0.6 s, so its delay lies
    // between the two.
    kit.frame(0.2);
    EXPECT_EQ(kit.ui().tooltip(), nullptr) << "not before the delay";
    kit.frame(0.4);
    Control* tip = kit.ui().tooltip();
    ASSERT_NE(tip, nullptr);
    auto* text = tip->find_child<Label>("Texte");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Pas assez de pièces.\nRevenez plus tard.");
    EXPECT_EQ(text->lines().size(), 2u);
    // It follows the pointer, and a new text shows at once.
    kit.move({170, 125});
    kit.frame();
    // The tip sits 12 px right of the pointer and 18 px below it: (170 + 12, 125 + 18).
    EXPECT_EQ(tip->position(), Vec2(182, 143));
    b->set_tooltip_text("Épuisé");
    kit.frame();
    // The label found earlier is read again, so the open tooltip must update it and not build a
    // new one.
    EXPECT_EQ(text->text(), "Épuisé");
    // A long text wraps at the tooltip's maximum width, and stays on screen.
    b->set_tooltip_text("Un long conseil qui ne tient pas sur une seule ligne et qui doit donc se replier au mot près.");
    kit.frame();
    EXPECT_EQ(text->size().x, UiRoot::TOOLTIP_MAX_WIDTH);
    EXPECT_GE(text->lines().size(), 3u);
    EXPECT_LE(tip->global_rect().end().y, 720.0);
    // Off the button, so the tooltip goes at the next frame.
    kit.move({600, 600});
    kit.frame();
    EXPECT_EQ(kit.ui().tooltip(), nullptr);
}

TEST(UiSlider, StepsClampsAndSetsSilently) {
    UiTestKit kit;
    auto* slider = kit.add(std::make_unique<HSlider>("Volume"));
    // The control is 214 px wide. Taking 7 px off each end for half the grabber leaves a track
    // from x = 107 to 307, hence the 107 + n positions below.
    slider->set_offsets(100, 100, 314, 120);  // a 200 px track between the grabber's halves
    slider->set_range(0.0, 1.0, 0.05);
    kit.layout();
    SignalSpy<double> changed(slider->value_changed);

    struct Case {
        double set;
        double value;
    };
    // Values go to the nearest step of 0.05 and stay in the range: 0.33 is 6.6 steps and becomes
    // 7, or 0.35, while 0.31 is 6.2 steps and becomes 6, or 0.3.
    for (const Case& c : {Case{0.33, 0.35}, Case{0.31, 0.3}, Case{2.0, 1.0}, Case{-1.0, 0.0}}) {
        SCOPED_TRACE(c.set);
        slider->set_value_no_signal(c.set);
        EXPECT_NEAR(slider->value(), c.value, 1e-9);
    }
    EXPECT_EQ(changed.count(), 0u);

    // Dragged by the mouse: the press jumps there, motion follows.
    kit.press({107 + 100, 110});
    // 100 px along a 200 px track is half the range.
    EXPECT_NEAR(slider->value(), 0.5, 1e-9);
    kit.move({107 + 150, 110}, true);
    kit.release({107 + 150, 110});
    EXPECT_NEAR(slider->value(), 0.75, 1e-9);
    EXPECT_TRUE(slider->has_focus());
    // Stepped by the arrows and the D-pad while focused.
    EXPECT_TRUE(kit.key(Key::right));
    EXPECT_NEAR(slider->value(), 0.8, 1e-9);
    EXPECT_TRUE(kit.pad(PadButton::dpad_left));
    EXPECT_TRUE(kit.pad(PadButton::dpad_left));
    EXPECT_NEAR(slider->value(), 0.7, 1e-9);
    // The press, the motion and the three steps. The release came where the motion had ended and
    // adds nothing.
    EXPECT_EQ(changed.count(), 5u);
    // A finger drags it the same way, past either end only to the limit.
    kit.touch(0, {107 + 50, 110}, true);
    EXPECT_NEAR(slider->value(), 0.25, 1e-9);
    // 60 px past the end of the track; the value is held at 1.
    kit.touch_move(0, {107 + 260, 110});
    kit.touch(0, {107 + 260, 110}, false);
    EXPECT_NEAR(slider->value(), 1.0, 1e-9);
    // The touch and its motion add one change each, the lifting of the finger none.
    EXPECT_EQ(changed.count(), 7u);
}

TEST(UiSpinBox, ClampsTypedValuesOnEnterAndOnFocusLoss) {
    struct Case {
        const char* typed;
        bool by_enter;
        int64_t value;
    };
    // The value starts at 10 in a range of 1 to 99. Text that gives no number leaves the 10 in
    // place, and the twenty nines, too large for 64 bits, must still end at the upper limit.
    const Case cases[] = {
        {"42", true, 42}, {"250", true, 99}, {"-3", false, 1}, {"abc", true, 10}, {"", false, 10},
        {"99999999999999999999", true, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        UiTestKit kit;
        auto* spin = kit.add(std::make_unique<SpinBox>("Quantite"));
        spin->set_offsets(100, 100, 200, 130);
        spin->set_range(1, 99);
        spin->set_value_no_signal(10);
        Button* elsewhere = add_button(kit, "Ailleurs", {400, 100, 100, 40});
        kit.layout();
        SignalSpy<int64_t> changed(spin->value_changed);
        kit.click(*spin);
        ASSERT_TRUE(spin->field()->has_focus());
        // Empties the field, so that the typed text replaces the 10 it shows instead of following
        // it.
        spin->field()->set_text("");
        kit.text(c.typed);
        if (c.by_enter) {
            kit.key(Key::enter);
        } else {
            // Clicking another button takes the focus away, which commits the text just as Enter
            // does.
            kit.click(*elsewhere);
            EXPECT_FALSE(spin->field()->has_focus());
        }
        EXPECT_EQ(spin->value(), c.value);
        // The field is rewritten from the value, so rejected or clamped text does not stay on
        // show.
        EXPECT_EQ(spin->field()->text(), std::to_string(c.value));
        // The signal reports a change of value, not a commit: rows that end at 10 send nothing.
        EXPECT_EQ(changed.count(), c.value == 10 ? 0u : 1u);
    }
    // Focused by the pad, the field types on after the value it shows.
    UiTestKit kit;
    auto* spin = kit.add(std::make_unique<SpinBox>("Quantite"));
    spin->set_offsets(100, 100, 200, 130);
    // Wider than above, so that 125 is not clamped.
    spin->set_range(1, 999);
    spin->set_value_no_signal(12);
    kit.layout();
    spin->field()->grab_focus();
    kit.text("5");
    kit.key(Key::enter);
    // 12 followed by a typed 5. Had the focus selected the old text, or put the caret in front of
    // it, the result would be another number.
    EXPECT_EQ(spin->value(), 125);
}

namespace {

// Takes the place of the platform's text input and counts how often the UI turns it on and off.
struct CountingPort final : TextInputPort {
    int started = 0, stopped = 0;
    void start_text_input(const Rect2&) override { ++started; }
    void stop_text_input() override { ++stopped; }
};

}  // namespace

TEST(UiLineEdit, SubmitsOnEnterAndKeepsSixteenCodePoints) {
    UiTestKit kit;
    CountingPort port;
    kit.ui().set_text_input_port(&port);
    auto* name = kit.add(std::make_unique<LineEdit>("Nom"));
    name->set_offsets(100, 100, 400, 136);
    name->set_max_length(16);
    name->set_placeholder("Votre nom");
    kit.layout();
    SignalSpy<const std::string&> submitted(name->text_submitted);

    kit.click(*name);
    ASSERT_TRUE(name->has_focus());
    // Gaining the focus starts text input on the port, once.
    EXPECT_EQ(port.started, 1);
    EXPECT_TRUE(kit.ui().text_field_focused());
    // Composed text is bounded by the room left, then typed in one piece.
    kit.text("Élise ");
    kit.ui().sink().text_composition("Léon-Maëlle…", 12, 0);
    // Six code points are in the field already, which leaves room for ten of the twelve composed.
    EXPECT_EQ(name->composition(), "Léon-Maëll");
    // Clears the composition before the final text arrives, as the preview is not part of the
    // field's text.
    kit.ui().sink().text_composition("", 0, 0);
    kit.text("Léon-Maëlle…");
    EXPECT_EQ(name->text(), "Élise Léon-Maëll");
    // Counted in code points: the three accented letters make the same text 19 bytes long in
    // UTF-8.
    EXPECT_EQ(name->caret(), 16u);
    // The field is full, so further text is dropped and the old text stays.
    kit.text("x");
    EXPECT_EQ(name->text(), "Élise Léon-Maëll");

    // The caret moves and deletes by code point, whatever the bytes.
    kit.key(Key::backspace);
    EXPECT_EQ(name->text(), "Élise Léon-Maël");
    kit.key(Key::home);
    // Deletes the accented first letter as a whole, though it takes two bytes.
    kit.key(Key::del);
    EXPECT_EQ(name->text(), "lise Léon-Maël");
    kit.key(Key::end);
    kit.text("\n\t!");
    EXPECT_EQ(name->text(), "lise Léon-Maël!") << "line breaks and tabs never enter a single line";

    kit.key(Key::enter);
    // The keypad's Enter submits as well. The first submission left the text in the field, so the
    // second carries the same string.
    kit.key(Key::kp_enter);
    ASSERT_EQ(submitted.count(), 2u);
    EXPECT_EQ(std::get<0>(submitted.calls[1]), "lise Léon-Maël!");

    // A hidden field gives up the focus, and that stops the text input it had started.
    name->hide();
    EXPECT_FALSE(kit.ui().text_field_focused());
    EXPECT_EQ(port.stopped, 1);
}

TEST(UiFocus, MovesByArrowsAndDpadAndActivatesByEnterAndPadA) {
    UiTestKit kit;
    // Two rows of two buttons.
    Button* a = add_button(kit, "A", {100, 100, 100, 40});
    Button* b = add_button(kit, "B", {300, 100, 100, 40});
    Button* c = add_button(kit, "C", {100, 200, 100, 40});
    // 10 px lower than C, so moving right from C has to find a button that is not exactly in line.
    Button* d = add_button(kit, "D", {300, 210, 100, 40});
    kit.layout();
    SignalSpy<> pressed_d(d->pressed), pressed_c(c->pressed);

    EXPECT_FALSE(kit.key(Key::down)) << "with nothing focused the arrows belong to the game";
    a->grab_focus();
    struct Step {
        // Chooses the device for the step; the field of the other device is left at its default
        // and not used.
        bool pad;
        Key key;
        PadButton button;
        const Button* focus;
    };
    const Step steps[] = {
        {false, Key::right, {}, b}, {false, Key::down, {}, d}, {true, {}, PadButton::dpad_left, c},
        {true, {}, PadButton::dpad_up, a}, {false, Key::up, {}, a},  // nothing above: stays
        {true, {}, PadButton::dpad_down, c}, {false, Key::right, {}, d},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.focus->name());
        // Taken even when the focus has nowhere to go, as with the second step up from A: once
        // something is focused, the arrows belong to the UI.
        EXPECT_TRUE(s.pad ? kit.pad(s.button) : kit.key(s.key));
        EXPECT_TRUE(s.focus->has_focus());
    }
    EXPECT_TRUE(kit.key(Key::enter));
    EXPECT_TRUE(kit.pad(PadButton::south));
    EXPECT_TRUE(kit.key(Key::space));
    // One press each from Enter, the pad's south button and the space bar.
    EXPECT_EQ(pressed_d.count(), 3u);
    // The stick steps once per push past half way.
    kit.stick(PadAxis::left_x, -0.8);
    kit.stick(PadAxis::left_x, -0.9);
    // Two readings past half way without a return to the centre count as one push, from D to C.
    EXPECT_TRUE(c->has_focus());
    kit.stick(PadAxis::left_x, 0.0);
    kit.stick(PadAxis::left_y, -0.7);
    // From C up to A, on the other axis.
    EXPECT_TRUE(a->has_focus());
    // C had the focus twice, but moving the focus over a button does not press it.
    EXPECT_EQ(pressed_c.count(), 0u);
    // Deferred focus lands at the frame's deferred phase.
    d->grab_focus_deferred();
    // The request is only queued so far; the frame below carries it out.
    EXPECT_TRUE(a->has_focus());
    kit.frame();
    EXPECT_TRUE(d->has_focus());
}

TEST(UiFocus, FocusModesDecideWhetherClicksAndKeysBringTheFocus) {
    struct Case {
        const char* what;
        FocusMode mode;
        bool by_click, by_keys;
    };
    const Case cases[] = {
        {"none: round HUD buttons never take it", FocusMode::none, false, false},
        {"click: only a click", FocusMode::click, true, false},
        {"all: clicks and keys", FocusMode::all, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiTestKit kit;
        Button* from = add_button(kit, "Depart", {100, 100, 100, 40});
        Button* b = add_button(kit, "Cible", {300, 100, 100, 40});
        b->set_focus_mode(c.mode);
        kit.layout();
        SignalSpy<> pressed(b->pressed);
        kit.click(*b);
        EXPECT_EQ(pressed.count(), 1u) << "the press works whatever the focus mode";
        EXPECT_EQ(b->has_focus(), c.by_click);
        // Puts the focus back on the neighbour, so the arrow test does not depend on what the
        // click did.
        from->grab_focus();
        kit.key(Key::right);
        EXPECT_EQ(b->has_focus(), c.by_keys);
        // The focus either moves to the target or stays where it was; a refused move does not
        // clear it.
        EXPECT_EQ(from->has_focus(), !c.by_keys);
    }
}

TEST(UiPointer, FiltersDecideWhetherTheGameSeesAPress) {
    struct Case {
        const char* what;
        MouseFilter label_filter;
        bool veil;
        bool reaches_game;
    };
    const Case cases[] = {
        {"a catching veil", MouseFilter::ignore, true, false},
        {"an ignoring label", MouseFilter::ignore, false, true},
        {"a label that catches", MouseFilter::stop, false, false},
        {"a passing label with nothing above it", MouseFilter::pass, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiTestKit kit;
        if (c.veil) {
            auto* veil = kit.add(std::make_unique<ColorRect>("Voile", Color{0, 0, 0, 0.6f}));
            // The veil covers the whole screen and was added before the label, so it lies under it
            // and gets what the label ignores.
            veil->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
        }
        auto* label = kit.add(std::make_unique<Label>("Indice", "Appuyez sur E"));
        label->set_offsets(100, 100, 400, 140);
        label->set_mouse_filter(c.label_filter);
        kit.layout();
        int unhandled = 0;
        kit.ui().unhandled_input.connect([&](const InputEvent& e) {
            // Counts mouse buttons alone, so that other kinds of input reaching the game cannot
            // make a row pass.
            if (e.type == InputEvent::Type::mouse_button) ++unhandled;
        });
        // press tells whether the UI took the event, the opposite of the game seeing it. The count
        // below checks the same from the game's side.
        EXPECT_EQ(kit.press({200, 120}), !c.reaches_game);
        EXPECT_EQ(unhandled > 0, c.reaches_game);
    }
}

// The class panel rebuilds its talent columns from a press on one of their
// buttons. Run under the sanitizer build, this is where a dangling pointer
// in the dispatcher, the focus, the hover or the tooltip would show.
TEST(UiControl, AButtonMayFreeItsOwnContainerFromItsPress) {
    // The ways to press a button, each taking its own path through the event handling.
    enum class By { mouse, finger, enter, pad_a };
    const std::pair<const char*, By> cases[] = {
        {"mouse", By::mouse}, {"finger", By::finger}, {"Enter", By::enter}, {"pad A", By::pad_a}};
    for (const auto& [what, by] : cases) {
        SCOPED_TRACE(what);
        UiTestKit kit;
        auto* column = kit.add(std::make_unique<VBoxContainer>("Talents"));
        column->set_offsets(100, 100, 300, 300);
        Button* b = column->emplace_child<Button>("Talent", "Force");
        // Makes the button large enough at the top of the column for (150, 120) to fall on it.
        b->set_custom_minimum_size({200, 40});
        b->set_focus_mode(FocusMode::all);
        b->set_tooltip_text("Force : +1");
        kit.layout();
        int rebuilt = 0;
        b->pressed.connect([&] {
            // Freeing waits for the end of the frame, so the button and its signal are still there
            // for the second handler.
            column->queue_free();
            ++rebuilt;
        });
        b->pressed.connect([&] { ++rebuilt; });  // later handlers of the same press still run
        // Hovered long enough for its tooltip, and focused.
        kit.move({150, 120});
        // Longer than the tooltip's delay, so that the tooltip is open when its button goes.
        kit.frame(1.0);
        ASSERT_NE(kit.ui().tooltip(), nullptr);
        // Enter and the pad act on the focused button, and for all four ways the focus owner is
        // now among the nodes to be freed.
        b->grab_focus();
        switch (by) {
            case By::mouse: kit.click({150, 120}); break;
            case By::finger:
                kit.touch(0, {150, 120}, true);
                kit.touch(0, {150, 120}, false);
                break;
            case By::enter: kit.key(Key::enter); break;
            case By::pad_a: kit.pad(PadButton::south); break;
        }
        // Both handlers ran, although the first had already queued the button's container for
        // freeing.
        EXPECT_EQ(rebuilt, 2);
        // The free happens in this frame. The focus and the tooltip must be let go with the
        // button, or the UI would keep pointers to freed nodes.
        kit.frame();
        EXPECT_EQ(kit.find("Talents"), nullptr);
        EXPECT_EQ(kit.ui().focus_owner(), nullptr);
        EXPECT_EQ(kit.ui().tooltip(), nullptr);
        // Nothing left there to press, hover, activate or scroll.
        kit.move({160, 125});
        kit.click({150, 120});
        // Another finger than the one used above, so this is a new touch and not the end of an old
        // one.
        kit.touch(1, {150, 120}, true);
        kit.touch(1, {150, 120}, false);
        kit.key(Key::enter);
        kit.wheel({150, 120}, 1);
        kit.frame(1.0);
        // Still the two from the first press: none of the later events found the old button.
        EXPECT_EQ(rebuilt, 2);
    }
}
