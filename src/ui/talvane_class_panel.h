#pragma once

#include <map>
#include <string>

#include "ui/talvane_panel.h"

class Button;
class HBoxContainer;
class Label;
class PrototypeProgress;
class ScrollContainer;
class VBoxContainer;

// The four combat classes with their skills, the choice of one, and the
// talent tree of the current class. The panel holds no record and no wait:
// its choices leave at once, and each answer arrives as a refresh with the
// player's state and a text for the result line.
class TalvaneClassPanel : public TalvanePanel {
public:
    static constexpr double CARD_WIDTH = 430.0;
    static constexpr double CHOOSE_WIDTH = 150.0;
    static constexpr double CHOOSE_HEIGHT = 44.0;
    static constexpr double CLOSE_WIDTH = 130.0;
    static constexpr double CLOSE_HEIGHT = 48.0;
    static constexpr double COLUMN_WIDTH = 280.0;
    static constexpr double SCROLL_MAX_WIDTH = 900.0;
    static constexpr double SCROLL_MIN_HEIGHT = 240.0;
    static constexpr double SCROLL_WIDTH_MARGIN = 60.0;
    static constexpr double SCROLL_HEIGHT_MARGIN = 90.0;

    static constexpr const char* TITLE = "Classe de combat";
    static constexpr const char* INTRO =
        "Compétences sur les touches 1 à 4 (ou les boutons à l'écran). Énergie 100, elle se recharge seule.\n"
        "La classe ne ferme aucun métier ; on en change hors combat.";
    static constexpr const char* SKILL = "%s (%d)";
    static constexpr const char* SKILL_JOIN = " · ";
    static constexpr const char* CURRENT = "Votre classe";
    static constexpr const char* CHOOSE = "Choisir";
    static constexpr const char* POINTS =
        "Talents du %s : %d / %d points (un point par niveau de chasseur de monstres)";
    static constexpr const char* RESET = "Reprendre les points";
    static constexpr const char* LEARNED = "✓ ";

    TalvaneClassPanel();
    ~TalvaneClassPanel() override;

    Signal<std::string> class_requested;
    // A talent id, or "reset" to take back every talent of the current class.
    Signal<std::string> talent_requested;

    void open(const PrototypeProgress& state);
    // Marks the cards and rebuilds the talent columns for the state given.
    void refresh(const PrototypeProgress& state);
    // Nothing is held, so there is nothing to show again without a state.
    void refresh() override {}

    Button* choose_button(const std::string& class_id) const;
    Button* talent_button(const std::string& id) const;
    const std::map<std::string, Button*>& talent_buttons() const { return _talent_buttons; }
    Label* talent_points() const { return _talent_points; }
    Button* reset_button() const { return _reset; }
    Label* result_label() const { return result_line(); }
    ScrollContainer* scroll() const { return _scroll; }
    HBoxContainer* talent_columns() const { return _columns; }

protected:
    void _build(VBoxContainer& body) override;
    std::string _initial_title() const override { return TITLE; }

private:
    void build_card(Control& grid, const std::string& class_id);
    void rebuild_talents(const PrototypeProgress& state, const std::string& class_id);

    std::map<std::string, Button*> _cards;
    std::map<std::string, Button*> _talent_buttons;
    ScrollContainer* _scroll = nullptr;
    Label* _talent_points = nullptr;
    Button* _reset = nullptr;
    HBoxContainer* _columns = nullptr;
};
