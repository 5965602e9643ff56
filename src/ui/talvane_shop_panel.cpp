/*
 * Shows the merchant's goods in two scrolling lists and turns presses on their buttons into trade
 * requests. The rows are built once from the shop's price tables; after that refresh only changes
 * texts, visibility and disabled states from the current progress record. A press goes through
 * _trade, which drops it while another request is pending, and otherwise begins a request and
 * emits trade_requested. The panel changes no coins or quantities itself: a new record arrives
 * through open or update_progress.
 */
#include "ui/talvane_shop_panel.h"

#include <fmt/printf.h>

#include "actors/player/talvane_looks.h"
#include "commerce/talvane_shop.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/texture_rect.h"
#include "professions/prototype_progress.h"
#include "ui/hud_factories.h"
#include "ui/talvane_exchange_header.h"
#include "ui/talvane_item_icons.h"
#include "ui/talvane_skin.h"

TalvaneShopPanel::TalvaneShopPanel() : TalvanePanel("Boutique") {}

TalvaneShopPanel::~TalvaneShopPanel() = default;

void TalvaneShopPanel::_build(VBoxContainer& body) {
    window()->add_theme_stylebox_override(ControlState::normal, TalvaneSkin::window());
    window()->set_custom_minimum_size({MIN_WIDTH, MIN_HEIGHT});
    _purse = TalvaneExchangeHeader::build(*this, TalvaneLooks::portrait(MERCHANT_LOOK), GREETING);

    // The node tree owns the widgets; the two maps filled below hold plain pointers into it, by
    // item, for refresh to use.
    auto* columns = body.add_child(std::make_unique<HBoxContainer>("Colonnes"));
    columns->set_separation(18);
    columns->set_mouse_filter(MouseFilter::ignore);
    columns->set_v_size_flags(SIZE_EXPAND_FILL);

    VBoxContainer* buying = build_list(*columns, BUY_HEADING, "Achats");
    // The tables are named from the shop's side: what it SELLS is what the player buys, so these
    // rows send "buy" and those from BUYS send "sell".
    for (const auto& [item, price] : TalvaneShop::SELLS()) {
        HBoxContainer* row = build_row(*buying, item, price);
        BuyButtons& buttons = _buy_buttons[item];
        // The init capture gives the lambda its own copy of the item's name, which it needs for
        // presses long after this loop has ended.
        buttons.one = row_button(*row, ONE, [this, item = item] { _trade("buy", item, 1); });
        buttons.five = row_button(*row, FIVE, [this, item = item] { _trade("buy", item, 5); });
    }
    VBoxContainer* selling = build_list(*columns, SELL_HEADING, "Ventes");
    for (const auto& [item, price] : TalvaneShop::BUYS()) {
        SaleRow& sale = _sell_rows[item];
        sale.row = build_row(*selling, item, price);
        // Found by the node name that build_row gives the label, so the two strings must stay
        // equal. refresh rewrites this label with the quantity held.
        sale.name = sale.row->find_child<Label>("Nom");
        sale.one = row_button(*sale.row, ONE, [this, item = item] { _trade("sell", item, 1); });
        sale.all = row_button(*sale.row, ALL, [this, item = item] { sell_all(item); });
    }
    body.add_child(_make_result_line());
}

// Returns the inner list, not the column, so that rows land inside the scroll area while the
// heading above it stays in place.
VBoxContainer* TalvaneShopPanel::build_list(HBoxContainer& columns, const char* heading, const char* name) {
    // The std::string is needed for the sum, as two C strings can't be added; "Achats" gives
    // "ColonneAchats".
    auto* column = columns.add_child(std::make_unique<VBoxContainer>(std::string("Colonne") + name));
    column->set_mouse_filter(MouseFilter::ignore);
    column->set_h_size_flags(SIZE_EXPAND_FILL);
    column->add_child(HudFactories::label(heading, 16, HudFactories::MUTED))->set_name("Rubrique");
    auto* scroll = column->add_child(std::make_unique<ScrollContainer>(name));
    scroll->set_custom_minimum_size({0, LIST_HEIGHT});
    scroll->set_v_size_flags(SIZE_EXPAND_FILL);
    auto* list = scroll->add_child(std::make_unique<VBoxContainer>("Lignes"));
    list->set_mouse_filter(MouseFilter::ignore);
    list->set_separation(6);
    return list;
}

HBoxContainer* TalvaneShopPanel::build_row(VBoxContainer& list, const std::string& item, int64_t price) {
    auto* row = list.add_child(std::make_unique<HBoxContainer>("Ligne_" + item));
    row->set_mouse_filter(MouseFilter::ignore);
    row->set_separation(8);
    auto* icon = row->add_child(std::make_unique<TextureRect>("Icone"));
    icon->set_texture(TalvaneItemIcons::icon(item));
    icon->set_texture_nearest(true);
    icon->set_stretch(TextureRect::Stretch::keep_aspect_centered);
    icon->set_custom_minimum_size({ICON, ICON});
    icon->set_v_size_flags(SIZE_SHRINK_CENTER);
    // Long names are cut at the row's width rather than pushing the buttons out.
    auto* name = row->add_child(HudFactories::label(TalvaneItemIcons::name(item), 17, HudFactories::INK));
    name->set_name("Nom");
    name->set_clip_text(true);
    // The name takes the spare width, which pushes the price and the buttons added after it to the
    // right edge.
    name->set_h_size_flags(SIZE_EXPAND_FILL);
    name->set_v_align(VAlign::center);
    name->set_v_size_flags(SIZE_FILL);
    auto* cost = row->add_child(HudFactories::label(fmt::sprintf(PRICE, price), 16, HudFactories::GOLD));
    cost->set_name("Prix");
    cost->set_v_align(VAlign::center);
    cost->set_v_size_flags(SIZE_FILL);
    return row;
}

Button* TalvaneShopPanel::row_button(HBoxContainer& row, const char* caption, std::function<void()> pressed) {
    auto* button = row.add_child(HudFactories::button(caption, std::move(pressed)));
    button->set_name(std::string("Bouton") + caption);
    button->set_custom_minimum_size({ROW_BUTTON_WIDTH, ROW_BUTTON_HEIGHT});
    // Pointer and touch only: keyboard and pad focus never lands on a row.
    button->set_focus_mode(FocusMode::none);
    return button;
}

// The record is put in place before the panel opens, so that anything drawn on opening can read
// it.
void TalvaneShopPanel::open(std::shared_ptr<PrototypeProgress> state) {
    _progress = std::move(state);
    _show_result(IDLE);
    _open();
}

void TalvaneShopPanel::update_progress(std::shared_ptr<PrototypeProgress> state) {
    _progress = std::move(state);
    refresh();
}

// Does nothing until there is both a record and a built panel, since the pointers used below are
// null before the build.
void TalvaneShopPanel::refresh() {
    if (!_progress || !built()) return;
    const PrototypeProgress& state = *_progress;
    const bool waiting = pending();
    _purse->set_text(fmt::sprintf(TalvaneExchangeHeader::PURSE, state.coins));
    for (const auto& [item, buttons] : _buy_buttons) {
        // An empty error text means that the rule accepts the trade. Amounts 1 and 5 are asked
        // separately, so if the rule takes 1 but refuses 5, ×1 stays enabled and ×5 does not.
        buttons.one->set_disabled(waiting || !TalvaneShop::trade_error(state, "buy", item, 1).empty());
        buttons.five->set_disabled(waiting || !TalvaneShop::trade_error(state, "buy", item, 5).empty());
    }
    for (const auto& [item, sale] : _sell_rows) {
        const int64_t held = state.quantity(item);
        // Rows of items the player doesn't hold are hidden, not removed, so they come back when
        // the quantity reaches 1. With 12 held, the label ends in "×12".
        sale.row->set_visible(held >= 1);
        sale.name->set_text(fmt::sprintf(HELD, TalvaneItemIcons::name(item), held));
        sale.one->set_disabled(waiting);
        sale.all->set_disabled(waiting);
    }
}

void TalvaneShopPanel::sell_all(const std::string& item) {
    // The whole quantity at the moment of the press, even above what one
    // trade allows: the rule answers that refusal in its own words.
    _trade("sell", item, _progress ? _progress->quantity(item) : 0);
}

void TalvaneShopPanel::_trade(const std::string& operation, const std::string& item, int64_t amount) {
    if (pending() || !_progress || amount < 1) return;
    // The request begins before the signal goes out, so a listener that answers during emit finds
    // it already under way.
    _begin_request();
    trade_requested.emit(operation, item, amount);
}
