// The title screen and character editor on its own, pressed and typed into
// through the injector: its cards, the name rules, the look stepper, editing
// and cancelling, the preview's timing and the four signals.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "actors/player/talvane_looks.h"
#include "audio/talvane_audio.h"
#include "client/input/prototype_input.h"
#include "engine/input/input_map.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_test_kit.h"
#include "ui/talvane_character_screen.h"

namespace {

using Events = std::vector<std::string>;
using Screen = TalvaneCharacterScreen;

// Puts one screen in a test kit and logs the screen's sounds and signals as strings in a single
// list. Because they share the list, a test can check their order too: an accepted name gives
// "sound:success" first and "confirmed:Ana de Lys:court_brun" after it.
struct ScreenFixture {
    ScreenFixture() {
        // The skin's own click of every button is left out: the screen's sounds are the point.
        TalvaneAudio::install_screen_sfx_sink([this](std::string_view name, double) {
            // A sound named "click" is dropped here, so a press that plays nothing else leaves no
            // sound entry behind.
            if (name != "click") events.push_back(fmt::format("sound:{}", name));
        });
        screen = kit.add(std::make_unique<Screen>());
        screen->character_confirmed.connect(
            [this](std::string name, std::string look) { events.push_back("confirmed:" + name + ":" + look); });
        screen->online_requested.connect([this] { events.emplace_back("online"); });
        screen->solo_requested.connect([this] { events.emplace_back("solo"); });
        screen->lan_requested.connect([this] { events.emplace_back("lan"); });
        kit.layout();
    }
    // The sink's lambda holds this fixture's address and is installed through a static call, so it
    // must be replaced before the fixture goes. The destructor's body runs before the members are
    // destroyed, so the events list still exists at that point.
    ~ScreenFixture() { TalvaneAudio::install_screen_sfx_sink({}); }

    // Hands over what was logged since the last call and leaves the list empty. Calling it without
    // using the result discards the noise of the setup steps before the part under test.
    Events take() {
        Events out;
        out.swap(events);
        return out;
    }
    // Lays out first, so that the click lands where the control is now, for instance after a card
    // change. A null or hidden control gives false and no click is sent.
    bool press(Control* control) {
        kit.layout();
        return control != nullptr && control->is_visible_in_tree() && kit.click(*control);
    }
    // Clears the field the way a player does, one backspace at a time.
    void clear_name() {
        // The keys go to the focused field, and backspace deletes what stands before the caret.
        // With the caret left at the start, the loop below would not end.
        screen->name_field()->grab_focus();
        screen->name_field()->set_caret(screen->name_field()->text().size());
        while (!screen->name_field()->text().empty()) kit.key(Key::backspace);
    }
    // Goes through text input, so the field's own length limit applies. It also leaves the field
    // focused, which a later Enter key relies on.
    void type_name(std::string_view text) {
        clear_name();
        kit.text(text);
    }
    static Value character(const char* name, const char* look) { return Value{{"name", name}, {"look", look}}; }

    UiTestKit kit;
    Screen* screen = nullptr;
    Events events;
};

TEST(TalvaneCharacterScreen, EverySuggestedNameIsAValidDisplayName) {
    for (std::string_view name : Screen::NAMES) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(TalvaneLooks::name_error(name), "");
        EXPECT_EQ(TalvaneLooks::clean_name(name), name);
    }
    // Sorting a copy brings equal names next to each other, so adjacent_find reaches the end
    // exactly when there is no duplicate.
    std::vector<std::string_view> sorted(Screen::NAMES.begin(), Screen::NAMES.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "no name twice";
}

TEST(TalvaneCharacterScreen, AFirstCreationSuggestsANameAndAnEmptyFieldDisablesCreating) {
    ScreenFixture f;
    EXPECT_FALSE(f.screen->is_visible());
    f.screen->open_create(false, Value::object());
    EXPECT_EQ(f.screen->mode, "create");
    EXPECT_TRUE(f.screen->create_card()->is_visible_in_tree());
    EXPECT_FALSE(f.screen->home_card()->is_visible_in_tree());
    const std::string suggested = f.screen->name_field()->text();
    EXPECT_NE(std::find(Screen::NAMES.begin(), Screen::NAMES.end(), suggested), Screen::NAMES.end()) << suggested;
    EXPECT_FALSE(f.screen->cancel_button()->is_visible_in_tree());
    EXPECT_EQ(f.screen->confirm_button()->text(), "Créer le personnage");
    EXPECT_FALSE(f.screen->confirm_button()->is_disabled());
    EXPECT_EQ(f.screen->look, TalvaneLooks::DEFAULT);
    EXPECT_EQ(f.screen->look_label()->text(), "Courts, bruns");
    EXPECT_TRUE(f.screen->look_button(0)->is_pressed());

    f.clear_name();
    EXPECT_EQ(f.screen->error_label()->text(), "Choisissez un nom de 2 à 16 caractères.");
    EXPECT_TRUE(f.screen->confirm_button()->is_disabled());
    f.press(f.screen->confirm_button());
    // Nothing was taken before this in the test, so the empty list covers opening the card and
    // each backspace as well as the press on the disabled button.
    EXPECT_EQ(f.take(), Events{});

    // A name typed earlier stays when the card opens again.
    f.type_name("Zéphyr");
    f.screen->open_create(false, Value::object());
    EXPECT_EQ(f.screen->name_field()->text(), "Zéphyr");
    EXPECT_EQ(f.screen->error_label()->text(), "");
}

TEST(TalvaneCharacterScreen, NamesAreJudgedAndCleanedBeforeTheyLeave) {
    struct Row {
        const char* typed;
        const char* error;  // "" when it is accepted
        const char* sent;
    };
    const Row rows[] = {
        {"   \t  ", "Choisissez un nom de 2 à 16 caractères.", ""},
        {"  Ana   de  Lys ", "", "Ana de Lys"},
        {"A", "Choisissez un nom de 2 à 16 caractères.", ""},
        {"Élise", "", "Élise"},
    };
    ScreenFixture f;
    f.screen->open_create(false, Value::object());
    f.take();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        f.screen->name_field()->set_text(row.typed);
        // Refreshed by hand after the direct set_text, so that the error label is judged against
        // this row's text.
        f.screen->refresh();
        EXPECT_EQ(f.screen->error_label()->text(), row.error);
        // Called directly rather than through the button, whose disabled state would otherwise
        // stop a bad name first. This way confirm() itself has to refuse it.
        f.screen->confirm();
        if (*row.error != '\0') {
            EXPECT_EQ(f.take(), Events{});
        } else {
            // The name is sent trimmed and with inner runs of spaces reduced to one: "  Ana   de
            // Lys " leaves as "Ana de Lys". The next line checks that the field takes the cleaned
            // form too.
            EXPECT_EQ(f.take(), (Events{"sound:success", std::string("confirmed:") + row.sent + ":court_brun"}));
            EXPECT_EQ(f.screen->name_field()->text(), row.sent);
            EXPECT_TRUE(f.screen->has_character);
        }
    }
    // Past 16 characters the field itself stops taking them.
    f.type_name("Abcdefghijklmnopqrstu");
    // Twenty-one letters were typed, a to u; the sixteenth is p, and the last five are dropped
    // without replacing earlier ones.
    EXPECT_EQ(f.screen->name_field()->text(), "Abcdefghijklmnop");
    // Enter in the field confirms.
    f.take();
    f.kit.key(Key::enter);
    EXPECT_EQ(f.take(), (Events{"sound:success", "confirmed:Abcdefghijklmnop:court_brun"}));
    // The screen changes no card itself: the game decides what follows.
    EXPECT_EQ(f.screen->mode, "create");
    EXPECT_TRUE(f.screen->create_card()->is_visible_in_tree());
}

TEST(TalvaneCharacterScreen, TheStepperWrapsBothWaysAndTheGridChoosesByPress) {
    ScreenFixture f;
    f.screen->open_create(false, Value::object());
    f.take();
    const auto& order = TalvaneLooks::ORDER;
    // The wrap below needs the default look to be first in the order: one step back must then land
    // on the last look, and one step forward on the first again.
    ASSERT_EQ(f.screen->look, order.front());
    f.press(f.screen->previous_button());
    EXPECT_EQ(f.screen->look, order.back());
    EXPECT_EQ(f.take(), Events{"sound:select"});
    f.press(f.screen->next_button());
    EXPECT_EQ(f.screen->look, order.front());
    f.press(f.screen->next_button());
    EXPECT_EQ(f.screen->look, order[1]);

    f.press(f.screen->look_button(4));
    EXPECT_EQ(f.screen->look, "long_roux");
    EXPECT_EQ(f.screen->look_label()->text(), "Longs, roux");
    // Checks the other buttons too: choosing index 4 must release the one pressed before, so
    // exactly one stays down.
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(f.screen->look_button(i)->is_pressed(), i == 4) << i;
    // Pressing the chosen look again keeps it chosen.
    f.press(f.screen->look_button(4));
    EXPECT_TRUE(f.screen->look_button(4)->is_pressed());
    EXPECT_FALSE(f.screen->look_button(4)->has_focus());
    EXPECT_EQ(f.screen->look_button(4)->tooltip_text(), "Longs, roux");

    // An unknown id changes nothing and plays nothing.
    f.take();
    f.screen->select_look("licorne");
    EXPECT_EQ(f.screen->look, "long_roux");
    EXPECT_EQ(f.take(), Events{});
}

TEST(TalvaneCharacterScreen, CancellingAnEditReturnsHomeWithTheEditsShownButNothingSent) {
    ScreenFixture f;
    f.screen->open_home(ScreenFixture::character("Ana", "long_roux"));
    EXPECT_EQ(f.screen->mode, "home");
    EXPECT_TRUE(f.screen->has_character);
    EXPECT_EQ(f.screen->home_name()->text(), "Ana");
    EXPECT_EQ(f.screen->status_line()->text(), "Longs, roux · prêt à rejoindre la clairière partagée.");
    EXPECT_EQ(f.screen->portrait()->texture(), TalvaneLooks::portrait("long_roux"));
    EXPECT_TRUE(f.screen->online_button()->has_focus());

    ASSERT_TRUE(f.press(f.screen->edit_button()));
    EXPECT_EQ(f.screen->mode, "create");
    EXPECT_TRUE(f.screen->cancel_button()->is_visible_in_tree());
    EXPECT_EQ(f.screen->confirm_button()->text(), "Enregistrer");
    EXPECT_EQ(f.screen->name_field()->text(), "Ana");
    f.press(f.screen->next_button());
    // Two unsaved edits: one step on from "long_roux" gives "long_blond", and the name is
    // replaced. Neither is confirmed.
    f.type_name("Bérénice");
    f.take();

    ASSERT_TRUE(f.press(f.screen->cancel_button()));
    EXPECT_EQ(f.take(), Events{});
    EXPECT_EQ(f.screen->mode, "home");
    // Cancelling does not restore "Ana": the edits stay on the screen, and what it holds back is
    // the confirmed signal. Opening the editor again therefore continues from them.
    EXPECT_EQ(f.screen->home_name()->text(), "Bérénice");
    EXPECT_EQ(f.screen->status_line()->text(), "Longs, blonds · prêt à rejoindre la clairière partagée.");
    ASSERT_TRUE(f.press(f.screen->edit_button()));
    EXPECT_EQ(f.screen->name_field()->text(), "Bérénice");
    EXPECT_EQ(f.screen->look, "long_blond");
}

TEST(TalvaneCharacterScreen, TheHomeCardsButtonsEmitTheirSignalsAndTheShadeSwallowsPresses) {
    ScreenFixture f;
    int underneath = 0;
    auto* below = f.kit.add(std::make_unique<Button>("Dessous", "Dessous"));
    // Covers 0 to 80 by 0 to 40, so the point {40, 20} used below is its centre.
    below->set_offsets(0, 0, 80, 40);
    below->pressed.connect([&] { ++underneath; });
    // The screen goes back on top of the button.
    Node* layer = f.screen->parent();
    // Removing the screen and adding it again makes it the last child, in front of the button. It
    // is the same node, so f.screen stays valid.
    layer->add_child(layer->remove_child(f.screen));
    f.screen->open_home(ScreenFixture::character("Ana", "long_roux"));
    f.kit.layout();
    // True means the input was consumed. Together with the zero count below, it shows that the
    // screen took it and not the button.
    EXPECT_TRUE(f.kit.click({40, 20}));
    EXPECT_TRUE(f.kit.touch(0, {40, 20}, true));
    EXPECT_TRUE(f.kit.touch(0, {40, 20}, false));
    EXPECT_TRUE(f.kit.wheel({40, 20}, 1));
    EXPECT_EQ(underneath, 0);

    f.press(f.screen->online_button());
    f.press(f.screen->solo_button());
    f.press(f.screen->lan_button());
    EXPECT_EQ(f.take(), (Events{"online", "solo", "lan"}));
    // A touch works as a press.
    const Vec2 solo = UiTestKit::centre_of(*f.screen->solo_button());
    f.kit.touch(1, solo, true);
    f.kit.touch(1, solo, false);
    EXPECT_EQ(f.take(), Events{"solo"});
}

TEST(TalvaneCharacterScreen, ThePreviewRunsEightFramesOnlyOnTheCreationCard) {
    ScreenFixture f;
    f.screen->open_create(false, Value::object());
    EXPECT_EQ(f.screen->preview()->texture(), TalvaneLooks::full(TalvaneLooks::DEFAULT, 0));
    f.kit.frame(0.1);
    EXPECT_EQ(f.screen->preview_frame, 0);
    f.kit.frame(0.03);
    // 0.1 s was not enough for a step, but the 0.13 s reached now is: time adds up over calls.
    EXPECT_EQ(f.screen->preview_frame, 1);
    EXPECT_EQ(f.screen->preview()->texture(), TalvaneLooks::full(TalvaneLooks::DEFAULT, 1));
    // Seven more steps from frame 1 go through 2 to 7 and then back to 0.
    for (int i = 0; i < 7; ++i) f.kit.frame(0.12);
    EXPECT_EQ(f.screen->preview_frame, 0) << "eight frames, then the first again";
    f.kit.frame(0.12);
    EXPECT_EQ(f.screen->preview_frame, 1);
    // Choosing a look starts it over.
    f.screen->select_look("bol_roux");
    EXPECT_EQ(f.screen->preview_frame, 0);

    f.screen->open_home(Value::object());
    // 0.6 s would be several steps on the creation card. The frame was 0 before the home card
    // opened, so staying at 0 means the preview stands still.
    for (int i = 0; i < 5; ++i) f.kit.frame(0.12);
    EXPECT_EQ(f.screen->preview_frame, 0);
}

TEST(TalvaneCharacterScreen, TypingANameStartsNoGameAction) {
    ScreenFixture f;
    InputMap map;
    PrototypeInput::register_all(map);
    // From here the injected keys can also reach the game's actions, which makes the checks below
    // meaningful.
    f.kit.set_input_map(&map);
    f.screen->open_create(false, Value::object());
    f.clear_name();
    // The key and its text are separate events, so the É comes from the text while the key is
    // plain e.
    const std::pair<Key, const char*> typed[] = {
        {Key::e, "É"}, {Key::l, "l"}, {Key::i, "i"}, {Key::s, "s"}, {Key::e, "e"},
    };
    for (const auto& [key, text] : typed) {
        SCOPED_TRACE(text);
        f.kit.key_down(key);
        f.kit.text(text);
        // Checked while the key is still down, since a released key would show no pressed action
        // anyway. Going through the whole table covers any binding added later.
        for (const PrototypeInput::Binding& binding : PrototypeInput::ACTIONS) {
            EXPECT_FALSE(map.is_pressed(binding.action)) << binding.action;
        }
        f.kit.send(InputEvent::key_up(key));
    }
    EXPECT_EQ(f.screen->name_field()->text(), "Élise");
}

}  // namespace
