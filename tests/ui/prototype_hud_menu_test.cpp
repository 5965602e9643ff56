// The pause menu, its settings, the restart question, the local-network and
// error dialogs, and the session as the HUD shows it.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "audio/talvane_audio.h"
#include "client/input/prototype_input.h"
#include "engine/core/files.h"
#include "engine/core/settings_file.h"
#include "engine/input/input_map.h"
#include "engine/ui/accept_dialog.h"
#include "engine/ui/button.h"
#include "engine/ui/check_button.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/h_slider.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/spin_box.h"
#include "engine/ui/ui_root.h"
#include "hud_fixture.h"
#include "support/temp_dir.h"
#include "ui/talvane_inventory.h"
#include "ui/talvane_lan_dialog.h"
#include "ui/talvane_panel.h"
#include "ui/talvane_shop_panel.h"
#include "ui/talvane_pause_menu.h"
#include "world/talvane_color_grade.h"

namespace {

using Events = std::vector<std::string>;

// A HUD whose settings file lives in a folder of its own; with `bank`, a
// silent sound bank in the tree (it keeps the volumes and writes them as a
// playing one does).
struct MenuFixture {
    // The tree owns the bank; sounds just points at it and stays null without one. The layout pass
    // comes last so that it covers the whole tree.
    explicit MenuFixture(bool bank = false) {
        if (bank) sounds = f.kit.tree().root()->add_child(std::make_unique<TalvaneAudio>(true));
        f.kit.layout();
    }
    // The grade's switch is static and outlives the fixture. Without the reset, a test that turned
    // vivid colours off would change the start of the next one.
    ~MenuFixture() { TalvaneColorGrade::reset_shared(); }
    TalvanePauseMenu& menu() { return *f.hud->pause_menu; }
    // Reads the file again at each call, so a test sees what is stored at that moment. The result
    // of load() is dropped, so a missing file shows through the defaults that the caller passes,
    // such as -1 for a volume.
    SettingsFile settings() const {
        SettingsFile file;
        file.load(data.file("settings.cfg"));
        return file;
    }

    ScopedDataDir data;
    HudFixture f;
    TalvaneAudio* sounds = nullptr;
};

TEST(PrototypeHudMenu, OpeningClosesTheBagAndTheChestButLeavesTheOtherViewsAbove) {
    {
        SCOPED_TRACE("the bag closes with its own closer first");
        HudFixture f;
        f.hud->show_inventory(f.record(), -1, "");
        f.take();
        f.hud->show_menu();
        // The bag's modal:false comes before the menu's modal:true. The other way round, the last
        // word heard would be that nothing is open while the menu covers the game.
        EXPECT_EQ(f.take(), (Events{"sound:bag_close", "modal:false", "sound:open", "modal:true"}));
        EXPECT_FALSE(f.hud->inventory_shown());
        EXPECT_TRUE(f.hud->pause_menu->continue_button()->has_focus());
    }
    {
        SCOPED_TRACE("never over the home screen");
        HudFixture f;
        f.hud->show_character_screen(false, Value::object());
        f.take();
        f.hud->show_menu();
        EXPECT_EQ(f.take(), Events{});
        EXPECT_FALSE(f.hud->menu_shown());
    }
    {
        SCOPED_TRACE("the shop stays, above the menu");
        HudFixture f;
        f.hud->show_shop(f.record());
        f.hud->show_menu();
        f.kit.layout();
        EXPECT_TRUE(f.hud->shop_shown());
        EXPECT_TRUE(f.hud->menu_shown());
        f.take();
        // A press on the shop's "Fermer" reaches the shop, not the menu beneath.
        f.kit.click(*f.hud->shop->close_button());
        EXPECT_EQ(f.take(), (Events{"sound:click", "sound:bag_close", "modal:false"}));
        EXPECT_TRUE(f.hud->menu_shown()) << "the menu is still drawn";
        // The modal state is one flag and not a count of open views: closing the shop clears it
        // although the menu is still there. That is why show_menu() must emit again for a menu
        // already drawn.
        EXPECT_FALSE(f.hud->modal_open()) << "though the flag is clear";
        f.hud->show_menu();
        EXPECT_EQ(f.take(), (Events{"sound:open", "modal:true"})) << "the next back action opens it again";
    }
    {
        SCOPED_TRACE("closing an already hidden menu still clears and tells");
        HudFixture f;
        // The menu was not open here; a caller may therefore use hide_menu() to clear the flag
        // without asking first.
        f.hud->hide_menu();
        EXPECT_EQ(f.take(), Events{"modal:false"});
    }
}

TEST(PrototypeHudMenu, RestartingAsksFirstThenEmitsBeforeTheMenuCloses) {
    HudFixture f;
    // Writes into the fixture's own list, which puts the reset in one sequence with the sounds and
    // modal changes.
    f.hud->reset_requested.connect([&] { f.events.emplace_back("reset"); });
    f.hud->show_menu();
    f.kit.layout();
    f.kit.click(*f.hud->pause_menu->reset_button);
    ASSERT_TRUE(f.hud->restart_confirm_shown());
    const ConfirmationDialog& ask = *f.hud->confirm_reset;
    EXPECT_EQ(ask.title_label()->text(), "Recommencer le prototype ?");
    EXPECT_EQ(ask.text_label()->text(), "Le bois, les planches et la position sauvegardés seront réinitialisés.");
    EXPECT_EQ(ask.cancel_button()->text(), "Annuler");
    f.kit.layout();
    f.take();
    f.kit.click(*ask.cancel_button());
    EXPECT_FALSE(f.hud->restart_confirm_shown());
    EXPECT_TRUE(f.hud->menu_shown()) << "\"Annuler\" only closes the question";
    EXPECT_EQ(f.take(), Events{"sound:click"});

    f.kit.click(*f.hud->pause_menu->reset_button);
    f.kit.layout();
    ASSERT_EQ(ask.ok_button()->text(), "Recommencer");
    f.take();
    f.kit.click(*ask.ok_button());
    // The reset is heard while the menu is still open, and the button's own click sound comes
    // after the whole handling of the press. With the shop's closer above the order is the
    // reverse, sound:click first.
    EXPECT_EQ(f.take(), (Events{"reset", "sound:close", "modal:false", "sound:click"}));
    EXPECT_FALSE(f.hud->menu_shown());
}

// Every button of the menu and of the local-network dialog with the signal
// it sends; the other buttons' signals stay silent.
TEST(PrototypeHudMenu, TheGameButtonsAndTheDialogSendTheirSignalsWithTheirArguments) {
    // control is a function because each row gets a HUD of its own, so no pointer to a button can
    // exist when the table is written. setup prepares that HUD before the menu opens and may be
    // empty.
    struct Case {
        const char* what;
        std::function<void(HudFixture&)> setup;
        std::function<Control*(HudFixture&)> control;
        Events expected;
    };
    // The return type is spelled out because a lambda would otherwise deduce a value and copy the
    // menu.
    auto menu = [](HudFixture& f) -> TalvanePauseMenu& { return *f.hud->pause_menu; };
    const Case cases[] = {
        {"Jouer en ligne", {}, [&](HudFixture& f) { return menu(f).online_button; }, {"online"}},
        {"Quitter la session", [](HudFixture& f) { f.hud->set_session("En ligne · 2 joueur(s)", true); },
         [&](HudFixture& f) { return menu(f).leave_button; }, {"leave"}},
        {"Personnage", {}, [&](HudFixture& f) { return menu(f).character_button; }, {"character"}},
        {"Quitter le groupe", [](HudFixture& f) { f.hud->set_party(Value::parse(R"([[2, "Ana"], [3, "Bo"]])"), 2); },
         [&](HudFixture& f) { return menu(f).party_leave_button; }, {"party_leave"}},
        {"Retour au foyer",
         [](HudFixture& f) {
             f.host.progress->home = Value{{"level", 0}, {"cell", Value::array({1, 1})}};
             f.hud->update_progress(f.host.progress);
         },
         [&](HudFixture& f) { return menu(f).home_button; }, {"home"}},
        {"Rejoindre with the defaults", [](HudFixture& f) { f.hud->open_lan_dialog(); },
         [](HudFixture& f) { return f.hud->network_dialog->ok_button(); }, {"join:127.0.0.1:24980:Joueur"}},
        {"Héberger with what the game filled in",
         [](HudFixture& f) {
             // Other values than the defaults 24980 and Joueur, which the row above expects, so
             // the dialog must have taken them from these calls.
             f.hud->set_lan_port(25000);
             f.hud->set_lan_profile("Ana");
             f.hud->open_lan_dialog();
         },
         [](HudFixture& f) { return f.hud->network_dialog->host_button; }, {"host:25000:Ana"}},
        {"Annuler sends nothing", [](HudFixture& f) { f.hud->open_lan_dialog(); },
         [](HudFixture& f) { return f.hud->network_dialog->cancel_button(); }, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        HudFixture f;
        f.record();
        if (row.setup) row.setup(f);
        f.hud->show_menu();
        f.kit.layout();
        // The listeners are connected after the menu has opened, so its own modal change is not
        // heard. The complete set is connected for each row: a button that sent a second signal,
        // or closed the menu, would add an entry to the list.
        Events heard;
        f.hud->online_requested.connect([&] { heard.emplace_back("online"); });
        f.hud->leave_requested.connect([&] { heard.emplace_back("leave"); });
        f.hud->character_requested.connect([&] { heard.emplace_back("character"); });
        f.hud->party_leave_requested.connect([&] { heard.emplace_back("party_leave"); });
        f.hud->home_requested.connect([&] { heard.emplace_back("home"); });
        f.hud->reset_requested.connect([&] { heard.emplace_back("reset"); });
        f.hud->join_requested.connect([&](std::string address, int64_t port, std::string profile) {
            heard.push_back(fmt::format("join:{}:{}:{}", address, port, profile));
        });
        f.hud->host_requested.connect(
            [&](int64_t port, std::string profile) { heard.push_back(fmt::format("host:{}:{}", port, profile)); });
        f.hud->modal_changed.connect([&](bool) { heard.emplace_back("modal"); });
        Control* control = row.control(f);
        ASSERT_NE(control, nullptr);
        // A click is sent to a place on the screen, so a hidden button would fail just like a
        // silent one. This check tells the two apart.
        ASSERT_TRUE(control->is_visible_in_tree());
        f.kit.click(*control);
        EXPECT_EQ(heard, row.expected);
    }
}

TEST(PrototypeHudMenu, TheSessionDisablesWhatOnlyWorksAloneAndTheFooterSaysWhichGame) {
    HudFixture f;
    TalvanePauseMenu& menu = *f.hud->pause_menu;
    auto* session = dynamic_cast<Label*>(f.hud->element("session"));
    // online is both the state and the expected value: what needs a game alone is disabled exactly
    // when a session runs, and "Quitter la session" shows exactly then. Classes and professions
    // stay usable in both.
    auto check = [&](bool online) {
        SCOPED_TRACE(online ? "in a session" : "alone");
        EXPECT_EQ(menu.online_button->is_disabled(), online);
        EXPECT_EQ(menu.lan_button->is_disabled(), online);
        EXPECT_EQ(menu.character_button->is_disabled(), online);
        EXPECT_EQ(menu.reset_button->is_disabled(), online);
        EXPECT_EQ(menu.leave_button->is_visible(), online);
        EXPECT_FALSE(menu.jobs_button->is_disabled());
        EXPECT_FALSE(menu.class_button->is_disabled());
        EXPECT_FALSE(menu.party_leave_button->is_visible()) << "no party";
        EXPECT_EQ(menu.title()->text(), online ? "Pause · en ligne" : "Pause");
        EXPECT_EQ(f.hud->footer->text(),
                  fmt::format("PROTOTYPE 0.67.0  ·  {}     /     Images, sons et musique créés pour Talvane",
                              online ? "MULTIJOUEUR" : "SOLO"));
        EXPECT_EQ(f.shown("chat_button"), online);
    };
    EXPECT_EQ(session->text(), "Solo local");
    check(false);
    f.hud->set_session("Hôte · 1 joueur(s)", true);
    EXPECT_EQ(session->text(), "Hôte · 1 joueur(s)");
    check(true);
    f.hud->open_chat();
    ASSERT_TRUE(f.hud->chat_open());
    f.take();
    f.hud->set_session("Solo local", false);
    EXPECT_FALSE(f.hud->chat_open()) << "the chat bar closes with the session";
    EXPECT_EQ(f.take(), Events{"modal:false"});
    check(false);
}

TEST(PrototypeHudMenu, VolumesGoThroughTheSoundBankAndOnlyTheEffectsPlayTheirLevel) {
    {
        SCOPED_TRACE("with a bank");
        MenuFixture m(true);
        m.sounds->set_volumes(0.3, 0.5, false);
        m.f.hud->show_menu();
        m.f.kit.layout();
        EXPECT_DOUBLE_EQ(m.menu().music_slider->value(), 0.3) << "the opening reads the bank";
        EXPECT_DOUBLE_EQ(m.menu().effects_slider->value(), 0.5);
        m.f.take();
        // Two presses take 0.3 to 0.4, so a step is 0.05. The steps add up in binary fractions,
        // hence the tolerance of 1e-9.
        m.menu().music_slider->grab_focus();
        m.f.kit.key(Key::right);
        m.f.kit.key(Key::right);
        EXPECT_EQ(m.f.take(), Events{}) << "the music plays on";
        EXPECT_NEAR(m.sounds->music_volume(), 0.4, 1e-9);
        m.menu().effects_slider->grab_focus();
        m.f.kit.key(Key::left);
        m.f.kit.key(Key::left);
        EXPECT_EQ(m.f.take(), (Events{"sound:select", "sound:select"}));
        EXPECT_NEAR(m.sounds->sfx_volume(), 0.4, 1e-9);
        // Read while the menu is still open: the volumes are stored as they change and not at the
        // closing.
        const SettingsFile file = m.settings();
        EXPECT_NEAR(file.get_real("audio", "music", -1), 0.4, 1e-9);
        EXPECT_NEAR(file.get_real("audio", "effects", -1), 0.4, 1e-9);
    }
    {
        SCOPED_TRACE("without one the sliders move and nothing else happens");
        MenuFixture m;
        m.f.hud->show_menu();
        m.f.kit.layout();
        EXPECT_DOUBLE_EQ(m.menu().music_slider->value(), TalvaneAudio::DEFAULT_MUSIC_VOLUME);
        m.f.take();
        m.menu().effects_slider->grab_focus();
        m.f.kit.key(Key::right);
        m.menu().vibration_toggle->grab_focus();
        m.f.kit.click(*m.menu().vibration_toggle);
        EXPECT_EQ(m.f.take(), Events{});
        // The sound bank is what writes these settings, so without one the volumes and the
        // vibration switch have nowhere to go.
        EXPECT_FALSE(files::exists(m.data.file("settings.cfg"))) << "nothing is stored";
    }
}

TEST(PrototypeHudMenu, SwitchesFollowTheGameAndStoreBesideTheOtherSections) {
    MenuFixture m(true);
    // Another part's settings, and the grade's own key, already there.
    SettingsFile before;
    // Written after the HUD and the bank were built, so neither can rely on what it read at its
    // start. A change has to be merged into the file as it is then, or the chat list and the other
    // keys are lost.
    before.set_list("chat", "ignored", {"Ana"});
    before.set_bool("display", "vivid_colors", true);
    ASSERT_EQ(before.save(m.data.file("settings.cfg")), 0);
    m.sounds->set_vibration(false);
    m.f.hud->show_menu();
    m.f.kit.layout();
    TalvanePauseMenu& menu = m.menu();
    EXPECT_FALSE(menu.touch_toggle->is_pressed()) << "shows the layout in use";
    EXPECT_FALSE(menu.vibration_toggle->is_pressed()) << "shows the bank's switch";

    m.f.kit.click(*menu.touch_toggle);
    EXPECT_TRUE(m.f.hud->touch_mode());
    m.f.kit.click(*menu.vibration_toggle);
    EXPECT_TRUE(m.sounds->vibration());
    ASSERT_TRUE(menu.vivid_toggle->is_pressed());
    m.f.kit.click(*menu.vivid_toggle);
    EXPECT_FALSE(TalvaneColorGrade::enabled);

    const SettingsFile after = m.settings();
    EXPECT_EQ(after.get_list("chat", "ignored"), SettingsFile::List{"Ana"});
    // The defaults are the opposite of the expected values: a key that was missing would give true
    // here and false on the next line, and both checks would fail.
    EXPECT_FALSE(after.get_bool("display", "vivid_colors", true));
    EXPECT_TRUE(after.get_bool("device", "vibration", false));

    // Leaving the touch layout by its key: the next opening shows it.
    m.f.hud->hide_menu();
    // Changed from outside the menu while it is hidden; the switch must not keep the position that
    // the earlier click gave it.
    m.f.hud->set_touch_mode(false);
    m.f.hud->show_menu();
    EXPECT_FALSE(menu.touch_toggle->is_pressed());
}

TEST(PrototypeHudMenu, TheLocalNetworkDialogHoldsItsFieldsToTheirLimits) {
    HudFixture f;
    TalvaneLanDialog& dialog = *f.hud->network_dialog;
    Events heard;
    f.hud->join_requested.connect([&](std::string address, int64_t port, std::string profile) {
        heard.push_back(fmt::format("join:{}:{}:{}", address, port, profile));
    });
    f.hud->host_requested.connect(
        [&](int64_t port, std::string profile) { heard.push_back(fmt::format("host:{}:{}", port, profile)); });
    f.hud->modal_changed.connect([&](bool) { heard.emplace_back("modal"); });
    // The focus comes first because kit.text() types into whatever has it. Clearing the field
    // keeps the limits from applying to old and new text together.
    auto type = [&](LineEdit& field, std::string_view text) {
        field.grab_focus();
        field.set_text("");
        f.kit.text(text);
    };
    struct Case {
        const char* port_typed;
        int64_t port;
    };
    // 80 is raised to 1024 and 99999 lowered to 65535, while both limits themselves pass
    // unchanged. "port" holds no number, so the value before it, 24980, stays.
    const Case ports[] = {{"80", 1024}, {"1024", 1024}, {"65535", 65535}, {"99999", 65535}, {"port", 24980}};
    for (const Case& row : ports) {
        SCOPED_TRACE(row.port_typed);
        heard.clear();
        f.hud->open_lan_dialog();
        f.kit.layout();
        EXPECT_TRUE(f.kit.ui().popup_open());
        // The cut is counted in code points: 20 are kept, which are 21 bytes because of the è, and
        // the last of them is the blank after "de".
        type(*dialog.network_profile, "Profil très long de vingt-cinq");
        EXPECT_EQ(dialog.network_profile->text(), "Profil très long de ") << "20 code points";
        type(*dialog.network_address, " localhost ");
        // Without this, the row "port" would fall back to 65535, left by the row before. The
        // setter that sends no signal keeps the reset from being taken for an input.
        dialog.network_port->set_value_no_signal(24980);
        type(*dialog.network_port->field(), row.port_typed);
        // Pressed while the port is still being typed.
        f.kit.click(*dialog.ok_button());
        // The press must take over the unfinished port text before the signal goes out, or the
        // rows would send 24980 instead.
        EXPECT_FALSE(dialog.is_shown());
        EXPECT_EQ(heard, Events{fmt::format("join: localhost :{}:Profil très long de ", row.port)})
            << "as typed, and no modal change";
    }
    heard.clear();
    f.hud->open_lan_dialog();
    f.kit.layout();
    type(*dialog.network_port->field(), "30000");
    f.kit.click(*dialog.host_button);
    // The profile typed in the last round is still there after the dialog was closed and opened
    // again.
    EXPECT_EQ(heard, Events{"host:30000:Profil très long de "});
    // Centred, at least as wide as its content.
    f.hud->open_lan_dialog();
    f.kit.layout();
    const Rect2 frame = dialog.frame()->global_rect();
    EXPECT_GE(frame.size.x, TalvaneLanDialog::CONTENT_WIDTH);
    EXPECT_NEAR(frame.center().x, 640, 1);
    EXPECT_NEAR(frame.center().y, 360, 1);
}

TEST(PrototypeHudMenu, TypingAnAddressIntoTheDialogStartsNoGameAction) {
    HudFixture f;
    InputMap map;
    f.kit.tree().services().input_map = &map;
    f.kit.set_input_map(&map);
    f.kit.tree().root()->add_child(std::make_unique<PrototypeInput>());
    f.hud->open_lan_dialog();
    f.kit.layout();
    LineEdit& address = *f.hud->network_dialog->network_address;
    address.grab_focus();
    address.set_text("");
    const std::pair<Key, const char*> typed[] = {{Key::digit_1, "1"}, {Key::digit_2, "2"}, {Key::digit_7, "7"},
                                                 {Key::period, "."},  {Key::digit_0, "0"}, {Key::period, "."},
                                                 {Key::digit_0, "0"}, {Key::period, "."}, {Key::digit_1, "1"}};
    for (const auto& [key, text] : typed) {
        // The checks run while the key is held, since the release would clear the state they look
        // at.
        f.kit.key_down(key);
        EXPECT_FALSE(map.is_key_pressed(key)) << text << " casts no skill";
        for (const PrototypeInput::Binding& action : PrototypeInput::ACTIONS)
            EXPECT_FALSE(map.is_pressed(action.action)) << action.action;
        f.kit.send(InputEvent::key_up(key));
        f.kit.text(text);
    }
    // The characters did arrive, so the dialog held the keys back from the game without losing the
    // text.
    EXPECT_EQ(address.text(), "127.0.0.1");
    // map is declared after f and destroyed before it, so the tree's services have to let go of
    // the pointer first.
    f.kit.tree().services().input_map = nullptr;
}

TEST(PrototypeHudMenu, AConnectionErrorIsADialogOfItsOwnShowingTheTextAsItIs) {
    HudFixture f;
    f.hud->show_menu();
    f.take();
    // A server's refusal: outside text, shown as it came, never read as a format.
    const std::string refusal = "Refusé : %s [b]compte[/b] {0}";
    f.hud->show_network_error(refusal);
    f.kit.layout();
    const AcceptDialog& error = *f.hud->network_error;
    ASSERT_TRUE(error.is_shown());
    EXPECT_EQ(error.title_label()->text(), "Connexion multijoueur");
    // A formatter would replace %s or {0} or fail on them, and [b] would vanish in a label that
    // reads markup; equality with the source rules out both.
    EXPECT_EQ(error.text_label()->text(), refusal);
    const Rect2 frame = error.frame()->global_rect();
    EXPECT_EQ(frame.size.x, 500);
    EXPECT_GE(frame.size.y, 120) << "the skin's frame may need more";
    EXPECT_NEAR(frame.center().x, 640, 1);
    EXPECT_NEAR(frame.center().y, 360, 1);
    EXPECT_EQ(f.take(), Events{}) << "the menu and the modal flag stay as they were";
    EXPECT_TRUE(f.hud->menu_shown());
    EXPECT_EQ(f.hud->shown_toast(), "");
}

}  // namespace
