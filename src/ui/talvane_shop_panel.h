#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ui/talvane_panel.h"

class Button;
class HBoxContainer;
class Label;
class PrototypeProgress;
class VBoxContainer;

// The village merchant's stall: what she sells on the left, what she buys on
// the right, at the fixed unit prices of the shop's rule. Each press is one
// request of the panel protocol; buying buttons the rule would refuse are
// disabled in advance, sales are judged by whoever answers.
class TalvaneShopPanel : public TalvanePanel {
public:
    static constexpr double MIN_WIDTH = 940.0;
    static constexpr double MIN_HEIGHT = 520.0;
    static constexpr double LIST_HEIGHT = 330.0;
    static constexpr double ICON = 30.0;
    static constexpr double ROW_BUTTON_WIDTH = 64.0;
    static constexpr double ROW_BUTTON_HEIGHT = 46.0;
    static constexpr const char* MERCHANT_LOOK = "long_roux";

    static constexpr const char* NAME = "Liora, marchande du village";
    static constexpr const char* GREETING = "« Des graines contre vos récoltes, et de bons prix pour vos trouvailles ! »";
    static constexpr const char* BUY_HEADING = "ACHETER";
    static constexpr const char* SELL_HEADING = "VENDRE";
    static constexpr const char* PRICE = "%d p.";
    static constexpr const char* ONE = "×1";
    static constexpr const char* FIVE = "×5";
    static constexpr const char* ALL = "Tout";
    static constexpr const char* HELD = "%s ×%d";
    static constexpr const char* IDLE = "Touchez ×1, ×5 ou Tout pour échanger.";

    struct BuyButtons {
        Button* one = nullptr;
        Button* five = nullptr;
    };
    struct SaleRow {
        HBoxContainer* row = nullptr;
        Label* name = nullptr;
        Button* one = nullptr;
        Button* all = nullptr;
    };

    TalvaneShopPanel();
    ~TalvaneShopPanel() override;

    // "buy" or "sell", the item, the amount.
    Signal<std::string, std::string, int64_t> trade_requested;

    void open(std::shared_ptr<PrototypeProgress> state);
    // A new record while the shop is shown; a pending trade keeps waiting.
    void update_progress(std::shared_ptr<PrototypeProgress> state);
    void refresh() override;
    void _trade(const std::string& operation, const std::string& item, int64_t amount);

    const std::shared_ptr<PrototypeProgress>& progress() const { return _progress; }
    const std::map<std::string, BuyButtons>& buy_buttons() const { return _buy_buttons; }
    const std::map<std::string, SaleRow>& sell_rows() const { return _sell_rows; }
    Label* purse_line() const { return _purse; }

protected:
    void _build(VBoxContainer& body) override;
    std::string _initial_title() const override { return NAME; }

private:
    VBoxContainer* build_list(HBoxContainer& columns, const char* heading, const char* name);
    HBoxContainer* build_row(VBoxContainer& list, const std::string& item, int64_t price);
    Button* row_button(HBoxContainer& row, const char* caption, std::function<void()> pressed);
    void sell_all(const std::string& item);

    std::shared_ptr<PrototypeProgress> _progress;
    std::map<std::string, BuyButtons> _buy_buttons;
    std::map<std::string, SaleRow> _sell_rows;
    Label* _purse = nullptr;
};
