// Popups, dialogs and the pointer: menus close on an outside press, dialogs
// keep everything beneath them deaf, fingers are handled one by one.
#include <gtest/gtest.h>

#include "engine/ui/accept_dialog.h"
#include "engine/ui/button.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/popup_menu.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_test_kit.h"
#include "ui_printers.h"
#include "ui_test_buttons.h"

TEST(UiTouch, ARawHookKeepsOneFingerWhileAnotherPressesAButton) {
    UiTestKit kit;
    Button* jump = add_button(kit, "Attaque", {1100, 560, 120, 120});
    kit.layout();
    SignalSpy<> pressed(jump->pressed);
    // The touch stick owns finger 0 from its press on, wherever it goes.
    int stick_events = 0;
    // The hook sees events ahead of the controls, and returning true claims one. It claims by
    // finger number and not by position, so the stick keeps its finger even on top of a button.
    kit.ui().add_raw_hook([&](const InputEvent& e) {
        const bool finger_event = e.type == InputEvent::Type::touch || e.type == InputEvent::Type::touch_drag;
        if (finger_event && e.finger == 0) ++stick_events;
        return finger_event && e.finger == 0;
    });
    EXPECT_TRUE(kit.touch(0, {1150, 600}, true)) << "even over the button the stick keeps its finger";
    // Same point as finger 0, but the hook returns false for finger 1, so this press goes on to
    // the button.
    EXPECT_TRUE(kit.touch(1, {1150, 600}, true));
    EXPECT_TRUE(jump->is_held());
    EXPECT_TRUE(kit.touch_move(0, {1200, 650}));
    EXPECT_TRUE(kit.touch(1, {1150, 600}, false));
    EXPECT_TRUE(kit.touch(0, {1200, 650}, false));
    EXPECT_EQ(pressed.count(), 1u);
    // Press, drag and release of finger 0. Finger 1 also passes through the hook but is not
    // counted.
    EXPECT_EQ(stick_events, 3);

    // The mouse events the platform makes up from those touches press nothing.
    const Vec2 at = kit.to_window({1150, 600});
    // The device marks the event as made up from a touch. It is left unclaimed, as otherwise one
    // tap would press the button twice.
    EXPECT_FALSE(kit.send(InputEvent::mouse_down(MouseButton::left, at, TOUCH_MOUSE_DEVICE)));
    EXPECT_FALSE(kit.send(InputEvent::mouse_up(MouseButton::left, at, TOUCH_MOUSE_DEVICE)));
    EXPECT_EQ(pressed.count(), 1u);
}

TEST(UiPopupMenu, ChoosesByIdAndClosesOnAnOutsidePress) {
    UiTestKit kit;
    // Covers the whole root, so any press that leaks past the menu is sure to be counted.
    Button* under = add_button(kit, "Dessous", {0, 0, 1280, 720});
    kit.layout();
    SignalSpy<> under_pressed(under->pressed);
    auto* menu = kit.tree().root()->emplace_child<PopupMenu>("Menu");
    SignalSpy<int> chosen(menu->id_pressed);
    // The ids 7 and 12 differ from the positions 0 and 1, so a menu that emitted the position
    // instead of the id would fail below.
    menu->add_item("Inviter", 7);
    menu->add_item("Ignorer", 12);
    menu->set_font_size(15);
    menu->popup_at({300, 200}, 180);
    kit.layout();
    ASSERT_TRUE(menu->is_shown());
    EXPECT_TRUE(kit.ui().popup_open());
    EXPECT_EQ(menu->frame()->rect().position, Vec2(300, 200));
    EXPECT_EQ(menu->frame()->size().x, 180);
    EXPECT_EQ(menu->frame()->size().y, menu->frame()->combined_minimum_size().y) << "as tall as its items";

    kit.click(*menu->item_button(1));
    ASSERT_EQ(chosen.count(), 1u);
    EXPECT_EQ(std::get<0>(chosen.calls[0]), 12);
    EXPECT_FALSE(menu->is_shown());

    // Keys move between items; Enter chooses.
    menu->popup_at({300, 200}, 180);
    kit.layout();
    // The first down lands on the first item, so Enter gives 7. The earlier choice of the second
    // item is not carried over to the reopened menu.
    EXPECT_TRUE(kit.key(Key::down));
    EXPECT_TRUE(kit.key(Key::enter));
    ASSERT_EQ(chosen.count(), 2u);
    EXPECT_EQ(std::get<0>(chosen.calls[1]), 7);

    // An outside press closes it, chooses nothing and presses nothing beneath.
    menu->popup_at({300, 200}, 180);
    kit.layout();
    // The press is reported as handled even though it chooses nothing: closing the menu uses it
    // up, which is why the button beneath stays silent.
    EXPECT_TRUE(kit.click({900, 600}));
    EXPECT_FALSE(menu->is_shown());
    EXPECT_EQ(chosen.count(), 2u);
    EXPECT_EQ(under_pressed.count(), 0u);
    // Pad B closes it too.
    menu->popup_at({300, 200}, 180);
    EXPECT_TRUE(kit.pad(PadButton::east));
    EXPECT_FALSE(kit.ui().popup_open());
}

TEST(UiDialog, EscapeCancelsEnterConfirmsAndNothingBeneathHearsThePointer) {
    UiTestKit kit;
    Button* under = add_button(kit, "Dessous", {0, 0, 1280, 720});
    kit.layout();
    SignalSpy<> under_pressed(under->pressed);
    int unhandled = 0;
    kit.ui().unhandled_input.connect([&](const InputEvent&) { ++unhandled; });
    auto* dialog = kit.tree().root()->emplace_child<ConfirmationDialog>("Quitter");
    dialog->set_title("Quitter la partie ?");
    dialog->set_text("La progression est enregistrée.");
    dialog->set_ok_text("Quitter");
    dialog->set_cancel_text("Rester");
    SignalSpy<> confirmed(dialog->confirmed), canceled(dialog->canceled);

    dialog->popup_centered({460, 200});
    kit.layout();
    // Centred in the 1280 x 720 root: (1280 - 460) / 2 = 410 and (720 - 200) / 2 = 260.
    EXPECT_EQ(dialog->frame()->rect(), Rect2(410, 260, 460, 200));
    // The first click is beside the frame, the second inside it but not meant for a button, and
    // the wheel turns beside it. The dialog claims all three, so neither the button beneath nor
    // unhandled_input hears of them.
    EXPECT_TRUE(kit.click({20, 20}));
    EXPECT_TRUE(kit.click({600, 300}));
    EXPECT_TRUE(kit.wheel({20, 20}, 1));
    EXPECT_EQ(under_pressed.count(), 0u);
    EXPECT_EQ(unhandled, 0);
    EXPECT_TRUE(dialog->is_shown()) << "a press beside a dialog does not close it";
    EXPECT_TRUE(kit.key(Key::escape));
    EXPECT_EQ(canceled.count(), 1u);
    EXPECT_FALSE(dialog->is_shown());

    // Cancelling hides the dialog without destroying it, so the same object and its spies serve
    // again.
    dialog->popup_centered({460, 200});
    EXPECT_TRUE(kit.key(Key::enter));
    EXPECT_EQ(confirmed.count(), 1u);
    dialog->popup_centered({460, 200});
    // A click goes to where the button lies, so the reopened dialog is laid out first; the Escape
    // and Enter keys need no position.
    kit.layout();
    kit.click(*dialog->cancel_button());
    // The cancel button emits the same signal as Escape, which brings the count to two while
    // confirmed stays at one.
    EXPECT_EQ(canceled.count(), 2u);
    EXPECT_EQ(confirmed.count(), 1u);
    // Beneath it everything works again.
    kit.click({20, 20});
    EXPECT_EQ(under_pressed.count(), 1u);
}

TEST(UiDialog, AnExtraButtonEmitsItsActionAndAMessageDialogIsCentred) {
    UiTestKit kit({1920, 1080});
    auto* dialog = kit.tree().root()->emplace_child<AcceptDialog>("Message");
    dialog->set_text("Connexion perdue.");
    Button* retry = dialog->add_button("Réessayer", "retry");
    SignalSpy<const std::string&> action(dialog->custom_action);
    dialog->popup_centered({500, 120});
    kit.layout();
    // Positions are in root units whatever the window size. A 1920 x 1080 window still has a 1280
    // x 720 root, so x is (1280 - 500) / 2 = 390 and y is (720 - 120) / 2 = 300.
    EXPECT_EQ(dialog->frame()->rect(), Rect2(390, 300, 500, 120));
    kit.click(*retry);
    ASSERT_EQ(action.count(), 1u);
    EXPECT_EQ(std::get<0>(action.calls[0]), "retry");
    // An added button closes the dialog after emitting its action, so a listener need not hide it.
    EXPECT_FALSE(dialog->is_shown());
}
