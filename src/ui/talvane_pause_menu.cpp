/*
 * Builds the pause menu as two columns with the credits below, then keeps its buttons, sliders and
 * switches in step with the game. Building fills the widget pointers; the setters and sync methods
 * test one of them first, so a call made before the build is dropped and has to be repeated
 * afterwards. Presses in the game column go straight out as signals, while volume and vibration
 * changes go to the sound bank. The sync methods write to the widgets without signals, so a
 * refresh of the display is never taken for a change by the player.
 */
#include "ui/talvane_pause_menu.h"

#include <fmt/printf.h>

#include "audio/talvane_audio.h"
#include "engine/core/color.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/check_button.h"
#include "engine/ui/h_slider.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box_flat.h"
#include "world/talvane_color_grade.h"
#include "ui/hud_factories.h"
#include "ui/talvane_version_texts.h"

TalvanePauseMenu::TalvanePauseMenu() : TalvanePanel("Menu", SHADE_OPACITY, CONTINUE) {}

// Looked up afresh at each use and possibly null, so callers test the result before using it.
TalvaneAudio* TalvanePauseMenu::bank() { return TalvaneAudio::instance(); }

void TalvanePauseMenu::_build(VBoxContainer& body) {
    body.set_custom_minimum_size({MIN_WIDTH, 0});
    title()->add_theme_font_size_override(26);
    close_button()->set_custom_minimum_size({170, 52});

    auto* columns = body.add_child(std::make_unique<HBoxContainer>("Colonnes"));
    columns->set_separation(28);
    columns->set_mouse_filter(MouseFilter::ignore);
    auto* game = columns->add_child(std::make_unique<VBoxContainer>("Partie"));
    auto* settings = columns->add_child(std::make_unique<VBoxContainer>("Reglages"));
    for (VBoxContainer* column : {game, settings}) {
        column->set_separation(8);
        column->set_h_size_flags(SIZE_EXPAND_FILL);
        column->set_mouse_filter(MouseFilter::ignore);
    }
    build_game_column(*game);
    build_settings_column(*settings);

    // CREDITS begins with a line break, so the fixed text starts on a new line under the version.
    footer_credits = body.add_child(HudFactories::label(TalvaneVersionTexts::credits() + CREDITS, 12,
                                                        HudFactories::MUTED));
    footer_credits->set_name("Credits");
    footer_credits->set_autowrap(true);
    // Wrapped text needs a width to wrap at; 640 fits inside the menu's minimum of 700.
    footer_credits->set_custom_minimum_size({CREDITS_WIDTH, 0});
}

void TalvanePauseMenu::build_game_column(VBoxContainer& column) {
    column.add_child(HudFactories::label("PARTIE", 13, HudFactories::MUTED))->set_name("Titre");
    struct Row {
        // The address of a member pointer, so that the loop below can store the button it creates
        // in the right member.
        Button** field;
        const char* name;
        const char* text;
        Signal<>* signal;
    };
    const Row rows[] = {
        {&online_button, "EnLigne", "Jouer en ligne", &online_requested},
        {&lan_button, "ReseauLocal", "Réseau local", &lan_requested},
        {&leave_button, "QuitterSession", "Quitter la session", &leave_requested},
        {&character_button, "Personnage", "Personnage", &character_requested},
        {&jobs_button, "Metiers", "Métiers", &jobs_requested},
        {&class_button, "Classe", "Classe", &classes_requested},
        {&party_leave_button, "QuitterGroupe", "Quitter le groupe", &party_leave_requested},
        {&home_button, "Foyer", "Retour au foyer", &home_requested},
    };
    // Buttons appear in the order of the table. A new one needs a row there, plus its own member
    // pointer and signal.
    for (const Row& row : rows) {
        // Copied out because rows is a local array and the lambda outlives it: the lambda may keep
        // the address of the signal, a member of this menu, but no reference to the row.
        Signal<>* signal = row.signal;
        *row.field = column.add_child(HudFactories::button(row.text, [signal] { signal->emit(); }));
        (*row.field)->set_name(row.name);
        (*row.field)->set_custom_minimum_size({0, GAME_BUTTON_HEIGHT});
    }
    // The menu starts outside a session and a party, so both leave buttons stay hidden until
    // set_online or set_party_shown reveals them.
    leave_button->hide();
    party_leave_button->hide();
    // Going through the setter gives the button its disabled state and its tooltip together. It
    // must follow the loop, since the setter does nothing while home_button is null.
    set_home(false, "");
}

void TalvanePauseMenu::build_settings_column(VBoxContainer& column) {
    column.add_child(HudFactories::label("RÉGLAGES", 13, HudFactories::MUTED))->set_name("Titre");
    // Returns the slider rather than the row, because that is the pointer the menu keeps for
    // reading and syncing.
    auto slider_row = [&](const char* name, const char* text, double value) {
        auto* row = column.add_child(std::make_unique<HBoxContainer>(name));
        row->set_separation(12);
        auto* caption = row->add_child(HudFactories::label(text, 16));
        caption->set_custom_minimum_size({80, 0});
        caption->set_v_align(VAlign::center);
        auto* slider = row->add_child(std::make_unique<HSlider>("Curseur"));
        // Steps of 0.05 from 0 to 1 give 21 positions.
        slider->set_range(0.0, 1.0, 0.05);
        // Set without a signal: volumes_changed reads both sliders, and effects_slider is still
        // null while the music row is being built.
        slider->set_value_no_signal(value);
        slider->set_h_size_flags(SIZE_EXPAND_FILL);
        slider->set_v_size_flags(SIZE_SHRINK_CENTER);
        return slider;
    };
    // The default levels stand until sync_volumes copies the bank's own.
    music_slider = slider_row("Musique", "Musique", TalvaneAudio::DEFAULT_MUSIC_VOLUME);
    music_slider->value_changed.connect([this](double) { volumes_changed(false); }, this);
    effects_slider = slider_row("Effets", "Effets", TalvaneAudio::DEFAULT_SFX_VOLUME);
    effects_slider->value_changed.connect([this](double) { volumes_changed(true); }, this);

    auto toggle = [&](const char* name, const char* text, bool on) {
        auto* check = column.add_child(std::make_unique<CheckButton>(name, text));
        check->set_pressed_no_signal(on);
        check->add_theme_font_size_override(16);
        return check;
    };
    touch_toggle = toggle("Tactile", "Commandes tactiles", false);
    touch_toggle->toggled.connect([this](bool on) { touch_toggled.emit(on); }, this);
    vibration_toggle = toggle("Vibrations", "Vibrations", true);
    vibration_toggle->toggled.connect(
        [](bool on) {
            if (TalvaneAudio* sounds = bank()) sounds->set_vibration(on);
        },
        this);
    // Only this menu changes the setting, so it is read once, here.
    vivid_toggle = toggle("CouleursVives", "Couleurs vives", TalvaneColorGrade::load_setting());
    vivid_toggle->toggled.connect(
        [this](bool on) {
            TalvaneColorGrade::save_setting(on);
            vivid_toggled.emit(on);
        },
        this);

    reset_button = column.add_child(HudFactories::button("Recommencer le solo", [this] { reset_requested.emit(); }));
    reset_button->set_name("Recommencer");
    reset_button->set_custom_minimum_size({0, RESET_BUTTON_HEIGHT});
    // A colour override covers a single state, so the ink is set for each of the five; a state
    // left out would not get the danger colour.
    for (ControlState state :
         {ControlState::normal, ControlState::hover, ControlState::pressed, ControlState::focus, ControlState::disabled})
        reset_button->add_theme_color_override(state, Color::hex(HudFactories::DANGER));
    // The danger ink is pale: on the skin's cream button it could hardly be
    // read, so this one button is dark, and stands apart from the others.
    const std::pair<ControlState, std::string_view> backs[] = {{ControlState::normal, "4a2620"},
                                                               {ControlState::hover, "5c3027"},
                                                               {ControlState::pressed, "3a1d18"},
                                                               {ControlState::disabled, "3b3430"}};
    for (const auto& [state, colour] : backs) {
        // A new box for each state, because the button receives a shared pointer: one box reused
        // through the loop would end up with the last colour everywhere. Border and margins are
        // the same in all four, so the caption keeps its place as the state changes.
        auto back = std::make_shared<StyleBoxFlat>();
        back->bg_color = Color::hex(colour);
        back->border_color = Color::hex(HudFactories::DANGER);
        back->border_width = 2.0;
        back->corner_radius = 4.0;
        back->set_content_margins(12, 6, 12, 6);
        reset_button->add_theme_stylebox_override(state, back);
    }
}

// Runs when either slider moves and sends both levels, as set_volumes takes the pair. With music
// at 0.4, dragging effects to 0.7 calls set_volumes(0.4, 0.7). The sample comes after that call,
// and a move of the music slider plays none.
void TalvanePauseMenu::volumes_changed(bool effects) {
    TalvaneAudio* sounds = bank();
    if (sounds == nullptr) return;
    sounds->set_volumes(music_slider->value(), effects_slider->value());
    // So that the player hears the new level.
    if (effects) TalvaneAudio::sfx("select");
}

void TalvanePauseMenu::sync_volumes() {
    const TalvaneAudio* sounds = bank();
    // Both sliders are created in the same build step, so testing one covers the other.
    if (sounds == nullptr || music_slider == nullptr) return;
    music_slider->set_value_no_signal(sounds->music_volume());
    effects_slider->set_value_no_signal(sounds->sfx_volume());
}

// The touch switch follows the argument even without a bank; the vibration switch then keeps its
// position.
void TalvanePauseMenu::sync_switches(bool touch_mode) {
    if (touch_toggle == nullptr) return;
    touch_toggle->set_pressed_no_signal(touch_mode);
    if (const TalvaneAudio* sounds = bank()) vibration_toggle->set_pressed_no_signal(sounds->vibration());
}

// Touches other buttons than set_online does, so a change of session needs both calls.
void TalvanePauseMenu::set_local_play_enabled(bool enabled) {
    if (reset_button == nullptr) return;
    reset_button->set_disabled(!enabled);
    lan_button->set_disabled(!enabled);
}

void TalvanePauseMenu::set_online(bool online) {
    if (online_button == nullptr) return;
    online_button->set_disabled(online);
    character_button->set_disabled(online);
    // Hidden when offline, whereas the two buttons above stay visible and are only disabled.
    leave_button->set_visible(online);
    title()->set_text(online ? TITLE_ONLINE : TITLE);
}

void TalvanePauseMenu::set_party_shown(bool shown) {
    if (party_leave_button != nullptr) party_leave_button->set_visible(shown);
}

// The floor name counts only with a home: set_home(true, "Cave") gives the tooltip "Revenir près
// du lit : Cave", while set_home(false, "Cave") ignores the name and shows the hint on choosing a
// home.
void TalvanePauseMenu::set_home(bool has_home, const std::string& floor_name) {
    if (home_button == nullptr) return;
    home_button->set_disabled(!has_home);
    home_button->set_tooltip_text(has_home ? fmt::sprintf(HOME_TOOLTIP, floor_name) : std::string(HOME_TOOLTIP_NONE));
}
