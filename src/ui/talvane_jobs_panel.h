#pragma once

#include <map>
#include <string>

#include "ui/talvane_panel.h"

class GridContainer;
class Label;
class ProgressBar;
class PrototypeProgress;
class VBoxContainer;

// The ten professions: each one's level, how far the current level has
// gone and what the next level unlocks. It only shows; it sends nothing.
class TalvaneJobsPanel : public TalvanePanel {
public:
    static constexpr double CARD_WIDTH = 300.0;
    static constexpr double CARD_HEIGHT = 104.0;
    static constexpr double BAR_HEIGHT = 10.0;
    static constexpr double DETAIL_WIDTH = 270.0;
    static constexpr double CLOSE_WIDTH = 130.0;
    static constexpr double CLOSE_HEIGHT = 48.0;

    static constexpr const char* TITLE = "Métiers";
    static constexpr const char* INTRO =
        "Pratiquez un métier pour gagner de l'expérience : les niveaux débloquent recettes, meubles et bonus.\n"
        "Bûcheron : arbres, planches · Forgeron : fer, lingots · Pêcheur : pêche · Cuisinier : plats · Éleveur : "
        "œufs, lait, miel\n"
        "Paysan : potager · Chasseur : monstres · Apothicaire : baumes · Bâtisseur : construction et mobilier · "
        "Vétérinaire : animaux de l'île";
    static constexpr const char* NAME = "%s · niveau %d";
    static constexpr const char* EXPERIENCE = "%d / %d XP";
    static constexpr const char* TOP_LEVEL = "Niveau maximal";
    static constexpr const char* ALL_UNLOCKED = "Tous les déblocages obtenus.";

    struct Row {
        Label* name = nullptr;
        ProgressBar* bar = nullptr;
        Label* detail = nullptr;
    };

    TalvaneJobsPanel();
    ~TalvaneJobsPanel() override;

    void open(const PrototypeProgress& state);
    // Rewrites every card from the state given.
    void refresh(const PrototypeProgress& state);
    // Nothing is held, so there is nothing to show again without a state.
    void refresh() override {}

    const std::map<std::string, Row>& rows() const { return _rows; }
    GridContainer* grid() const { return _grid; }

protected:
    void _build(VBoxContainer& body) override;
    std::string _initial_title() const override { return TITLE; }

private:
    GridContainer* _grid = nullptr;
    std::map<std::string, Row> _rows;
};
