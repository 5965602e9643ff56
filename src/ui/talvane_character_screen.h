#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/det_rng.h"
#include "engine/core/json.h"
#include "engine/scene/signal.h"
#include "engine/ui/control.h"

class Button;
class Label;
class LineEdit;
class PanelContainer;
class TextureRect;

// The title screen and the character editor: one full-screen view whose
// shade swallows every press, with two cards. The creation card picks one
// of the sixteen looks and a display name; the home card shows the current
// character and the ways to play. The screen changes no game state: the
// game controller hears its four signals and decides. Hidden at build; the
// HUD opens and closes it.
class TalvaneCharacterScreen final : public Control {
public:
    static constexpr float SHADE_R = 0.04f;
    static constexpr float SHADE_G = 0.1f;
    static constexpr float SHADE_B = 0.09f;
    static constexpr float SHADE_OPACITY = 0.86f;
    static constexpr double PREVIEW_SECONDS = 0.12;
    static constexpr int PREVIEW_FRAMES = 8;
    static constexpr double PREVIEW_SIZE = 150.0;
    static constexpr double LOOK_BUTTON = 56.0;
    static constexpr int LOOK_COLUMNS = 7;
    static constexpr double PORTRAIT_SIZE = 72.0;
    static constexpr double HOME_WIDTH = 560.0;

    static constexpr const char* CREATE_TITLE = "Créer votre personnage";
    static constexpr const char* LOOKS_HEADING = "Apparence";
    static constexpr const char* NAME_HEADING = "Nom affiché (2 à 16 caractères)";
    static constexpr const char* NAME_PLACEHOLDER = "Votre nom";
    static constexpr const char* RANDOM = "Au hasard";
    static constexpr const char* CREATE = "Créer le personnage";
    static constexpr const char* SAVE = "Enregistrer";
    static constexpr const char* CANCEL = "Annuler";
    static constexpr const char* HOME_TITLE = "TALVANE";
    static constexpr const char* STATUS = "%s · prêt à rejoindre la clairière partagée.";
    static constexpr const char* PLAY_ONLINE = "Jouer en ligne";
    static constexpr const char* PLAY_SOLO = "Jouer en solo";
    static constexpr const char* PLAY_LAN = "Réseau local";
    static constexpr const char* EDIT = "Modifier le personnage";
    static constexpr const char* FOOTER = "Serveur Talvane hébergé · aucune configuration · version ";
    static constexpr std::string_view ERROR_COLOR = "f3a37e";

    // Suggested first names: each one is a valid display name.
    static constexpr std::array<std::string_view, 14> NAMES{
        "Élise", "Léon", "Maëlle", "Jules", "Anaïs", "Théo", "Céleste",
        "Noé", "Margaux", "Bastien", "Inès", "Gaspard", "Zoé", "Aurèle",
    };

    TalvaneCharacterScreen();

    Signal<std::string, std::string> character_confirmed;  // cleaned display name, look id
    Signal<> online_requested;
    Signal<> solo_requested;
    Signal<> lan_requested;

    // "create" or "home": the card shown.
    std::string mode = "home";
    std::string look;
    bool has_character = false;
    int preview_frame = 0;

    // `current` is a character record {"name", "look"} or empty.
    void open_create(bool editing, const Value& current);
    void open_home(const Value& current);
    void select_look(std::string_view id);
    void step_look(int offset);
    void random_name();
    void refresh();
    void confirm();

    // --- what the player sees, for the HUD and tests ---------------------------
    Control* shade() const { return _shade; }
    PanelContainer* create_card() const { return _create; }
    PanelContainer* home_card() const { return _home; }
    LineEdit* name_field() const { return _name; }
    Label* error_label() const { return _error; }
    Label* look_label() const { return _look_label; }
    Button* confirm_button() const { return _confirm; }
    Button* cancel_button() const { return _cancel; }
    Button* online_button() const { return _online; }
    Button* solo_button() const { return _solo; }
    Button* lan_button() const { return _lan; }
    Button* edit_button() const { return _edit; }
    Button* previous_button() const { return _previous; }
    Button* next_button() const { return _next; }
    Button* random_button() const { return _random; }
    Button* look_button(size_t index) const { return _looks[index]; }
    TextureRect* preview() const { return _preview; }
    Label* home_name() const { return _home_name; }
    Label* status_line() const { return _status; }
    TextureRect* portrait() const { return _portrait; }

protected:
    bool _gui_input(const InputEvent& event) override;
    void _process(double delta) override;
    void _enter_tree() override;

private:
    void build_create(Control& centre);
    void build_home(Control& centre);
    void show_card(bool create);
    void show_preview();
    // Takes the record's look and name, when it holds any.
    bool take(const Value& current);

    Control* _shade = nullptr;
    PanelContainer* _create = nullptr;
    PanelContainer* _home = nullptr;
    TextureRect* _preview = nullptr;
    Button* _previous = nullptr;
    Label* _look_label = nullptr;
    Button* _next = nullptr;
    std::array<Button*, 16> _looks{};
    LineEdit* _name = nullptr;
    Button* _random = nullptr;
    Label* _error = nullptr;
    Button* _confirm = nullptr;
    Button* _cancel = nullptr;
    TextureRect* _portrait = nullptr;
    Label* _home_name = nullptr;
    Label* _status = nullptr;
    Button* _online = nullptr;
    Button* _solo = nullptr;
    Button* _lan = nullptr;
    Button* _edit = nullptr;
    double _preview_time = 0.0;
    det::Rng _rng;
    bool _seeded = false;
};
