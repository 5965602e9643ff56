#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/talvane_panel.h"

class Button;
class Label;
class PrototypeProgress;
class VBoxContainer;

// Coins and bag items offered to the player standing close by. The list is
// rebuilt at each refresh from the purse and the bag. Each press is one
// request of the panel protocol; the refusals (solo play, distance, the
// other player's bag) come back as answers.
class TalvaneGiftPanel : public TalvanePanel {
public:
    static constexpr double MIN_WIDTH = 620.0;
    static constexpr double MIN_HEIGHT = 500.0;
    static constexpr double LIST_HEIGHT = 330.0;
    static constexpr double ICON = 30.0;
    static constexpr double ROW_BUTTON_WIDTH = 64.0;
    static constexpr double ROW_BUTTON_HEIGHT = 44.0;
    static constexpr int64_t SMALL_COINS = 10;
    static constexpr int64_t LARGE_COINS = 50;

    static constexpr const char* TITLE = "Offrir à %s";
    static constexpr const char* HOW = "Pour échanger, chacun offre à l'autre.";
    static constexpr const char* ROW = "%s  ·  %d";
    static constexpr const char* COINS_NAME = "Pièces";
    static constexpr const char* COUNT = "×%d";
    static constexpr const char* ONE = "×1";
    static constexpr const char* FIVE = "×5";
    static constexpr const char* ALL = "Tout";
    static constexpr const char* EMPTY = "Votre sac est vide.";
    static constexpr const char* IDLE = "Touchez ×1, ×5 ou Tout pour offrir.";
    static constexpr const char* SENDING = "Envoi…";

    // One button of the list and what it gives.
    struct Offer {
        std::string item;
        int64_t amount = 0;
        Button* button = nullptr;
    };

    TalvaneGiftPanel();
    ~TalvaneGiftPanel() override;

    // The item id, or "coins", and the amount.
    Signal<std::string, int64_t> gift_requested;

    // `name` is the other player's display name, only ever shown.
    void open(std::shared_ptr<PrototypeProgress> state, std::string name);
    // A new record; shown at once only while the panel is visible.
    void update_progress(std::shared_ptr<PrototypeProgress> state);
    void refresh() override;
    void finish_request(const std::string& message) override;
    void _gift(const std::string& item, int64_t amount);

    const std::shared_ptr<PrototypeProgress>& progress() const { return _progress; }
    const std::string& recipient() const { return _recipient; }
    Label* purse_line() const { return _purse; }
    VBoxContainer* list() const { return _list; }
    // The buttons of the list as last rebuilt, row by row.
    const std::vector<Offer>& offers() const { return _offers; }

protected:
    void _build(VBoxContainer& body) override;
    std::string _initial_title() const override { return fmt_title(""); }

private:
    static std::string fmt_title(const std::string& name);
    void clear_list();
    void add_row(const std::string& item, const std::string& line, const std::vector<std::pair<std::string, int64_t>>& buttons);

    std::shared_ptr<PrototypeProgress> _progress;
    std::string _recipient;
    Label* _purse = nullptr;
    VBoxContainer* _list = nullptr;
    std::vector<Offer> _offers;
};
