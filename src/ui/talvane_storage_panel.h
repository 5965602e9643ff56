#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/vec2.h"
#include "professions/prototype_progress.h"
#include "ui/talvane_panel.h"

class Button;
class GridContainer;
class Label;
class SpinBox;
class VBoxContainer;

// The private chest of the player's home beside the bag: pick a stack by
// touching it, choose an amount and deposit or withdraw it, move the most
// that fits, store everything that is not food or balm, or drag one stack
// to the other side. Each move is one request of the panel protocol; only
// the answer ends the wait (a progress update does not, since another
// player's change of the record says nothing about this request).
class TalvaneStoragePanel : public TalvanePanel {
public:
    static constexpr float CHEST_VEIL_OPACITY = 0.88f;
    static constexpr double WIDTH = 960.0;
    static constexpr int COLUMNS = 6;
    static constexpr double CELL = 56.0;
    static constexpr double ICON = 24.0;
    static constexpr double PREVIEW = 36.0;
    enum Column : int { BAG = 0, CHEST = 1 };

    static constexpr const char* FIRST_TITLE = "Votre coffre privé";
    static constexpr const char* TITLE = "Coffre privé · %s · case %d, %d";
    static constexpr const char* BAG_LINE = "VOTRE SAC  ·  %d / %d emplacements";
    static constexpr const char* LEGACY = " · ancien stock";
    static constexpr const char* CHEST_LINE = "COFFRE PRIVÉ  ·  %d / %d emplacements";
    static constexpr const char* COUNT = "×%d";
    static constexpr const char* STACK_TIP = "%s ×%d";
    static constexpr const char* FREE_CELL = "Emplacement libre";
    static constexpr const char* LESS = "−";
    static constexpr const char* MORE = "+";
    static constexpr const char* DEPOSIT = "Déposer →";
    static constexpr const char* WITHDRAW = "← Retirer";
    static constexpr const char* DEPOSIT_MAX = "Tout déposer";
    static constexpr const char* DEPOSIT_MAX_TIP =
        "Déposer la quantité disponible qui tient dans le coffre (jusqu'à 240).";
    static constexpr const char* WITHDRAW_MAX = "Tout retirer";
    static constexpr const char* WITHDRAW_MAX_TIP = "Retirer la quantité disponible qui tient dans le sac (jusqu'à 240).";
    static constexpr const char* STORE_ALL = "Tout ranger";
    static constexpr const char* STORE_ALL_TIP =
        "Ranger toutes les ressources du sac dans le coffre (nourriture et baumes restent dans le sac).";
    static constexpr const char* WAITING = "Transfert en cours…";
    static constexpr const char* IDLE =
        "%s · sac : %d · coffre : %d. Touchez une pile pour la choisir, ou glissez-la de l'autre côté.";
    static constexpr const char* NO_ROOM = "Plus de place de ce côté.";
    static constexpr const char* TRANSFER_SOUND = "transfer";
    static constexpr const char* ERROR_SOUND = "error";

    TalvaneStoragePanel();
    ~TalvaneStoragePanel() override;

    // operation ("deposit", "withdraw", "deposit_all"), item, amount; the HUD
    // re-emits it as its `storage_requested`.
    Signal<std::string, std::string, int64_t> transfer_requested;

    void open(std::shared_ptr<PrototypeProgress> state, int64_t plot_slot, int64_t level, Vec2i address);
    // Stores the record and shows it; the wait goes on.
    void update_progress(std::shared_ptr<PrototypeProgress> state);
    // Plays the transfer sound for a completed move and the error sound for
    // anything else, then ends the wait and shows the message.
    void finish_request(const std::string& message) override;
    // The HUD's safe-area margins around the window; kept for the build when
    // the panel is not built yet.
    void update_safe_area(double left, double top, double right, double bottom);
    void select_slot(int side, int index);
    void select_item(const std::string& item);
    int64_t maximum(const std::string& operation) const;
    void refresh() override;
    void submit(const std::string& operation, int64_t count);
    void submit_all();
    // The drag data of a cell's stack, with its preview attached to `source`
    // (a drag is under way when this is asked); nothing for an empty cell or
    // while a move is pending.
    std::optional<Value> drag_slot(int side, int index, Control* source = nullptr);
    bool can_drop(int side, const Value& data) const;
    void drop(int side, const Value& data);
    // Whether the message reports a transfer made.
    static bool completed(const std::string& message);

    const std::shared_ptr<PrototypeProgress>& progress() const { return _progress; }
    int64_t slot() const { return _slot; }
    int64_t floor_index() const { return _floor; }
    Vec2i cell() const { return _cell; }
    const std::string& selected() const { return _selected; }
    const std::vector<BagSlot>& stacks(int side) const { return _stack_data[static_cast<size_t>(side)]; }
    int64_t amount() const;
    void set_amount(int64_t amount);

    // The controls, for the HUD's tests and pictures.
    Label* capacity_line(int side) const { return _capacity[static_cast<size_t>(side)]; }
    Button* cell_button(int side, int index) const;
    SpinBox* amount_field() const { return _amount; }
    Button* deposit_button() const { return _deposit; }
    Button* withdraw_button() const { return _withdraw; }
    Button* deposit_max_button() const { return _deposit_max; }
    Button* withdraw_max_button() const { return _withdraw_max; }
    Button* store_all_button() const { return _store_all; }

protected:
    void _build(VBoxContainer& body) override;
    std::string _initial_title() const override { return FIRST_TITLE; }

private:
    VBoxContainer* build_side(Control& parent, int side, int cells);
    void fill_side(int side);
    ItemCounts contents() const;

    std::shared_ptr<PrototypeProgress> _progress;
    int64_t _slot = -1;
    int64_t _floor = 0;
    Vec2i _cell{0, 0};
    std::string _selected = "wood";
    std::array<std::vector<BagSlot>, 2> _stack_data;
    std::array<double, 4> _safe{0, 0, 0, 0};

    std::array<Label*, 2> _capacity{};
    std::array<std::vector<Button*>, 2> _cells;
    SpinBox* _amount = nullptr;
    Button* _deposit = nullptr;
    Button* _withdraw = nullptr;
    Button* _deposit_max = nullptr;
    Button* _withdraw_max = nullptr;
    Button* _store_all = nullptr;
};
