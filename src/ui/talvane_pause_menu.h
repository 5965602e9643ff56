#pragma once

#include <string>
#include <string_view>

#include "engine/scene/signal.h"
#include "ui/talvane_panel.h"

class Button;
class CheckButton;
class HSlider;
class Label;
class TalvaneAudio;

// The pause menu: the game's own buttons on the left ("PARTIE"), the
// settings on the right ("RÉGLAGES"), the credits under them. It owns what
// the settings change in the sound bank and the settings file; everything
// that reaches the game leaves through its signals, which the HUD passes on.
//
// The sound bank is optional (a dedicated server has none): without one the
// volume sliders and the vibration switch move but change and store nothing.
class TalvanePauseMenu final : public TalvanePanel {
public:
    static constexpr float SHADE_OPACITY = 0.75f;
    static constexpr double MIN_WIDTH = 700.0;
    static constexpr double CREDITS_WIDTH = 640.0;
    static constexpr double GAME_BUTTON_HEIGHT = 50.0;
    static constexpr double RESET_BUTTON_HEIGHT = 46.0;

    static constexpr const char* TITLE = "Pause";
    static constexpr const char* TITLE_ONLINE = "Pause · en ligne";
    static constexpr const char* CONTINUE = "Reprendre";
    static constexpr const char* HOME_TOOLTIP_NONE = "Choisissez votre foyer avec E près de votre lit.";
    static constexpr const char* HOME_TOOLTIP = "Revenir près du lit : %s";
    // After "Prototype " and the version. All the game's pictures and sounds
    // come from its own generators; the font is the one outside file.
    static constexpr const char* CREDITS =
        "\nImages, sons et musique : créés pour Talvane par les générateurs du projet.\n"
        "Police : DejaVu Sans, sous sa licence libre, fournie avec le jeu.";

    TalvanePauseMenu();

    // --- the game column ---------------------------------------------------
    Signal<> online_requested;
    Signal<> lan_requested;
    Signal<> leave_requested;
    Signal<> character_requested;
    Signal<> jobs_requested;
    Signal<> classes_requested;
    Signal<> party_leave_requested;
    Signal<> home_requested;
    // --- the settings column -------------------------------------------------
    Signal<bool> touch_toggled;
    // After the setting is stored: the HUD applies it to the world's grade.
    Signal<bool> vivid_toggled;
    // "Recommencer le solo": the HUD asks for confirmation.
    Signal<> reset_requested;

    // Outside a session only: "Recommencer le solo" and "Réseau local".
    void set_local_play_enabled(bool enabled);
    // A session shown or not: "Jouer en ligne", "Personnage", "Quitter la
    // session" and the title.
    void set_online(bool online);
    // "Quitter le groupe" shows only in a party of two or more.
    void set_party_shown(bool shown);
    // "Retour au foyer" with the name of the home's floor, or none.
    void set_home(bool has_home, const std::string& floor_name);

    // Both sliders from the bank, without their handlers; nothing without one.
    void sync_volumes();
    // The touch switch, and the vibration switch from the bank, without their
    // handlers: the menu's opening does this.
    void sync_switches(bool touch_mode);
    // Shows, focuses "Reprendre".
    void open() { _open(); }

    void refresh() override {}

    Button* continue_button() const { return close_button(); }
    Button* online_button = nullptr;
    Button* lan_button = nullptr;
    Button* leave_button = nullptr;
    Button* character_button = nullptr;
    Button* jobs_button = nullptr;
    Button* class_button = nullptr;
    Button* party_leave_button = nullptr;
    Button* home_button = nullptr;
    HSlider* music_slider = nullptr;
    HSlider* effects_slider = nullptr;
    CheckButton* touch_toggle = nullptr;
    CheckButton* vibration_toggle = nullptr;
    CheckButton* vivid_toggle = nullptr;
    Button* reset_button = nullptr;
    Label* footer_credits = nullptr;

private:
    void _build(VBoxContainer& body) override;
    std::string _initial_title() const override { return TITLE; }
    void build_game_column(VBoxContainer& column);
    void build_settings_column(VBoxContainer& column);
    void volumes_changed(bool effects);
    static TalvaneAudio* bank();
};
