#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/talvane_panel.h"

class Button;
class HBoxContainer;
class Label;
class PrototypeProgress;
class SpinBox;
class TalvaneItemCell;
class VBoxContainer;

// The bag, and beside it at a crafting station the crafting column: the
// recipes the station allows, what the selected one costs and makes for
// the batches asked, and the craft button. A press on a food or a balm in
// the bag uses it. Crafting is a request of the panel protocol; any progress
// update also ends the wait, since an accepted craft changes the record.
class TalvaneInventory : public TalvanePanel {
public:
    static constexpr int CELLS = 30;
    static constexpr int COLUMNS = 6;
    static constexpr double WIDE = 900.0;
    static constexpr double NARROW = 470.0;
    static constexpr double MIN_HEIGHT = 400.0;
    static constexpr double BATCH_BUTTON = 48.0;
    static constexpr double BATCH_BUTTON_MOBILE = 58.0;
    static constexpr float LOCKED_OPACITY = 0.55f;
    // The player's own workbench at home, and no station in reach.
    static constexpr int64_t TABLE_STATION = -2;
    static constexpr int64_t NO_STATION = -1;

    static constexpr const char* TITLE = "Le sac de voyage";
    static constexpr const char* CAPACITY_LINE = "%d / %d emplacements utilisés";
    static constexpr const char* LEGACY = " · ancien stock conservé";
    static constexpr const char* COUNT = "×%d";
    static constexpr const char* CELL_TIP = "%s\n%s";
    static constexpr const char* CELL_USE = "\nToucher : utiliser";
    static constexpr const char* FREE_CELL = "Emplacement libre";
    static constexpr const char* LEGEND = "Piles de 50 · Toucher un plat ou un baume : l'utiliser.";
    static constexpr const char* HINT =
        "Artisanat aux ateliers du bourg et de votre île. Coffre : « Tout ranger ».";
    static constexpr const char* USE_BALM = "Utiliser un baume";
    static constexpr const char* HEADING = "ARTISANAT";
    static constexpr const char* IN_REACH = "À portée : ";
    static constexpr const char* TABLE_TAIL = " · bois et métal";
    static constexpr const char* RECIPE_YIELD = " ×%d";
    static constexpr const char* COST_LINE = "%s : %d requis / %d en sac";
    static constexpr const char* OUTPUT_LINES = "Résultat : %d %s\nAtelier : %s";
    static constexpr const char* JOB_LINE = "\nMétier : %s%s · +%d XP";
    static constexpr const char* JOB_LEVEL = " niveau %d";
    static constexpr const char* BATCHES = "Fabrications";
    static constexpr const char* LESS = "−";
    static constexpr const char* MORE = "+";
    static constexpr const char* MAX = "Max";
    static constexpr const char* MAX_TIP = "Autant de fabrications que les matériaux et la place du sac le permettent.";
    static constexpr const char* CRAFT = "Fabriquer ×%d";
    static constexpr const char* APPROACH = "Approchez : %s.";
    static constexpr const char* WAITING = "Demande en cours…";
    static constexpr const char* IDLE = "Les matériaux sont consommés à la validation.";

    TalvaneInventory();
    ~TalvaneInventory() override;

    Signal<int64_t, std::string, int64_t> craft_requested;  // station id, recipe id, batches
    // A usable item pressed in the bag, or the balm button's pick; the HUD
    // re-emits it as its own `use_requested`.
    Signal<std::string> use_requested;
    // The balm the game would use, or an empty text when it offers none
    // (then "healing_balm" is asked for). Set by the HUD from its host.
    std::function<std::string()> best_balm;

    // Stores the record and the station in reach, then opens.
    void open(std::shared_ptr<PrototypeProgress> state, int64_t context_id, std::string context_station);
    // Any change of the record: it is stored, the wait ends, and it is shown.
    void update_progress(std::shared_ptr<PrototypeProgress> state);
    void refresh() override;
    int64_t max_batches() const;
    void select_recipe(const std::string& id);
    bool _slot_input(int index, const InputEvent& event);

    const std::shared_ptr<PrototypeProgress>& progress() const { return _progress; }
    const std::string& station() const { return _station; }
    int64_t station_id() const { return _station_id; }
    const std::string& selected_recipe() const { return _selected; }
    bool at_station() const;
    int64_t batches() const;
    void set_batches(int64_t batches);

    // The controls, for the HUD's tests and pictures.
    Label* capacity_line() const { return _capacity; }
    TalvaneItemCell* cell(int index) const { return _cells[static_cast<size_t>(index)]; }
    Button* use_button() const { return _use; }
    Label* hint() const { return _hint; }
    VBoxContainer* crafting_column() const { return _crafting; }
    Label* station_line() const { return _station_line; }
    Button* recipe_button(const std::string& id) const;
    Label* recipe_title() const { return _recipe_title; }
    Label* cost_lines() const { return _costs; }
    Label* output_lines() const { return _outputs; }
    SpinBox* batch_field() const { return _batch; }
    Button* less_button() const { return _less; }
    Button* more_button() const { return _more; }
    Button* max_button() const { return _max; }
    Button* craft_button() const { return _craft; }

protected:
    void _build(VBoxContainer& body) override;
    std::string _initial_title() const override { return TITLE; }

private:
    void build_bag(VBoxContainer& column);
    void build_crafting(VBoxContainer& column);
    void refresh_bag();
    void refresh_crafting();
    void craft();
    void use_balm();

    std::shared_ptr<PrototypeProgress> _progress;
    std::string _station;
    int64_t _station_id = NO_STATION;
    std::string _selected = "planks";

    Label* _capacity = nullptr;
    std::array<TalvaneItemCell*, CELLS> _cells{};
    Button* _use = nullptr;
    Label* _hint = nullptr;
    VBoxContainer* _crafting = nullptr;
    Label* _station_line = nullptr;
    std::map<std::string, Button*> _recipe_buttons;
    Label* _recipe_title = nullptr;
    Label* _costs = nullptr;
    Label* _outputs = nullptr;
    SpinBox* _batch = nullptr;
    Button* _less = nullptr;
    Button* _more = nullptr;
    Button* _max = nullptr;
    Button* _craft = nullptr;
};
