// Which key presses the interface keeps from the game's actions, checked
// against a real input map fed the way the SDL source feeds it.
#include <gtest/gtest.h>

#include "engine/input/input_map.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_test_kit.h"

namespace {

// The table lists move_up twice, so add_action runs twice for that name and must keep the first
// key when the second is added.
void bind_game_actions(InputMap& map) {
    const std::pair<const char*, Key> bindings[] = {
        {"inventory", Key::i},  {"interact", Key::e},    {"move_up", Key::w},     {"move_up", Key::up},
        {"move_down", Key::down}, {"toggle_touch", Key::tab}, {"chat", Key::enter}, {"pause_game", Key::escape},
    };
    for (const auto& [action, key] : bindings) {
        map.add_action(action);
        map.add_key(action, key);
    }
}

// One key press and its expected fate. The flag speaks of the press alone, since the release is
// expected to get through in every row.
struct Row {
    const char* what;
    Key key;
    const char* action;  // null: the physical key itself is read (the skill keys)
    bool reaches_game;
};

// Presses a key, compares the map with the row, then releases it, so no key stays down for the
// next row. The map must already be bound and attached to the kit.
void check(UiTestKit& kit, InputMap& map, const Row& row) {
    SCOPED_TRACE(row.what);
    kit.key_down(row.key);
    if (row.action) {
        EXPECT_EQ(map.is_pressed(row.action), row.reaches_game);
    } else {
        EXPECT_EQ(map.is_key_pressed(row.key), row.reaches_game);
    }
    // For a press that reached the game, this proves the release arrived as well: without it the
    // map would still report the key as held, and a player would keep walking.
    kit.send(InputEvent::key_up(row.key));
    EXPECT_FALSE(row.action ? map.is_pressed(row.action) : map.is_key_pressed(row.key))
        << "the release always reaches the game";
}

}  // namespace

TEST(UiKeyRule, AFocusedChatFieldKeepsTypingFromTheGameButLetsEscapeThrough) {
    UiTestKit kit;
    InputMap map;
    bind_game_actions(map);
    kit.set_input_map(&map);
    auto* bar = kit.add(std::make_unique<LineEdit>("Message"));
    bar->set_offsets(20, 600, 600, 636);
    kit.layout();
    int submitted = 0;
    bar->text_submitted.connect([&](const std::string&) { ++submitted; });
    bar->grab_focus();
    // The rows share one field, so its focus must survive Enter and Escape for the text typed
    // after them to land.
    const Row rows[] = {
        {"I opens no bag", Key::i, "inventory", false},
        {"E interacts with nothing", Key::e, "interact", false},
        {"W does not walk", Key::w, "move_up", false},
        {"Tab leaves the touch layout alone", Key::tab, "toggle_touch", false},
        {"Enter sends and cannot reopen the bar", Key::enter, "chat", false},
        {"1 casts no skill", Key::digit_1, nullptr, false},
        {"Escape reaches the pause action", Key::escape, "pause_game", true},
    };
    for (const Row& row : rows) check(kit, map, row);
    // Enter's press submits once and its release adds nothing.
    EXPECT_EQ(submitted, 1);
    EXPECT_TRUE(kit.text("i1"));
    // Exactly "i1" shows that the earlier presses of I, E, W and 1 inserted no characters: typing
    // comes from text events, not from key events.
    EXPECT_EQ(bar->text(), "i1");
}

TEST(UiKeyRule, ADialogsOwnFieldGivesEscapeToTheDialog) {
    UiTestKit kit;
    InputMap map;
    bind_game_actions(map);
    kit.set_input_map(&map);
    auto* dialog = kit.tree().root()->emplace_child<ConfirmationDialog>("Reseau");
    auto* address = dialog->body()->emplace_child<LineEdit>("Adresse");
    dialog->popup_centered({460, 200});
    kit.layout();
    int canceled = 0;
    dialog->canceled.connect([&] { ++canceled; });
    // Focus is taken after the dialog is shown and laid out, as the field cannot be used while its
    // dialog is hidden.
    address->grab_focus();
    ASSERT_TRUE(address->has_focus());
    EXPECT_TRUE(kit.ui().popup_open());
    check(kit, map, {"W is typed", Key::w, "move_up", false});
    // Must come last, because it hides the dialog and takes the focus away. In a plain chat field
    // the same key reaches pause_game; here the open dialog claims it first.
    check(kit, map, {"Escape closes the dialog only", Key::escape, "pause_game", false});
    EXPECT_EQ(canceled, 1);
    EXPECT_FALSE(dialog->is_shown());
    EXPECT_FALSE(kit.ui().popup_open());
    EXPECT_FALSE(address->has_focus());
}

TEST(UiKeyRule, AFocusedButtonTakesArrowsUntilItsPanelHides) {
    UiTestKit kit;
    InputMap map;
    bind_game_actions(map);
    kit.set_input_map(&map);
    auto* panel = kit.add(std::make_unique<VBoxContainer>("Panneau"));
    panel->set_offsets(100, 100, 300, 300);
    Button* first = panel->emplace_child<Button>("Premier", "Premier");
    panel->emplace_child<Button>("Second", "Second");
    kit.layout();
    first->grab_focus();
    // With a button focused, the arrows belong to the interface, so move_down and move_up stay
    // unpressed although both keys are bound to them.
    check(kit, map, {"down moves the focus", Key::down, "move_down", false});
    check(kit, map, {"up moves it back", Key::up, "move_up", false});
    // A button has no use for letters, so unlike a text field it lets them through to the game.
    check(kit, map, {"I still opens the bag", Key::i, "inventory", true});
    check(kit, map, {"Tab is never taken without a text field", Key::tab, "toggle_touch", true});
    // Hiding the parent is enough to drop the focus of the button inside it; nothing releases it
    // explicitly. The same up key that was kept above then reaches move_up.
    panel->hide();
    check(kit, map, {"arrows reach the game again", Key::up, "move_up", true});
    EXPECT_EQ(kit.ui().focus_owner(), nullptr);
}
