/*
 * Lists what the player can give and turns each button press into one gift request. open and
 * update_progress store the shared state, refresh rebuilds the rows from it, and _gift and
 * finish_request open and close the pending period around a request. While a request is pending,
 * every rebuilt button is disabled and _gift ignores presses.
 */
#include "ui/talvane_gift_panel.h"

#include <algorithm>

#include <fmt/printf.h>

#include "commerce/talvane_gift.h"
#include "data/talvane_catalog.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/texture_rect.h"
#include "professions/prototype_progress.h"
#include "ui/deferred_free.h"
#include "ui/hud_factories.h"
#include "ui/talvane_exchange_header.h"
#include "ui/talvane_item_icons.h"
#include "ui/talvane_skin.h"

TalvaneGiftPanel::TalvaneGiftPanel() : TalvanePanel("Cadeau") {}

TalvaneGiftPanel::~TalvaneGiftPanel() = default;

std::string TalvaneGiftPanel::fmt_title(const std::string& name) {
    // The name is the other player's: it only ever fills the placeholder.
    return fmt::sprintf(TITLE, name);
}

void TalvaneGiftPanel::_build(VBoxContainer& body) {
    window()->add_theme_stylebox_override(ControlState::normal, TalvaneSkin::window());
    window()->set_custom_minimum_size({MIN_WIDTH, MIN_HEIGHT});
    _purse = TalvaneExchangeHeader::build(*this, nullptr, HOW);
    auto* scroll = body.add_child(std::make_unique<ScrollContainer>("Liste"));
    scroll->set_custom_minimum_size({0, LIST_HEIGHT});
    scroll->set_v_size_flags(SIZE_EXPAND_FILL);
    _list = scroll->add_child(std::make_unique<VBoxContainer>("Lignes"));
    _list->set_mouse_filter(MouseFilter::ignore);
    _list->set_separation(6);
    body.add_child(_make_result_line());
}

void TalvaneGiftPanel::open(std::shared_ptr<PrototypeProgress> state, std::string name) {
    _progress = std::move(state);
    _recipient = std::move(name);
    // The title control may not exist yet, hence the check; the name is kept in _recipient either
    // way.
    if (title() != nullptr) title()->set_text(fmt_title(_recipient));
    _show_result(IDLE);
    _open();
}

void TalvaneGiftPanel::update_progress(std::shared_ptr<PrototypeProgress> state) {
    _progress = std::move(state);
    // A hidden panel only stores the new state and spares itself the rebuild.
    if (is_visible()) refresh();
}

void TalvaneGiftPanel::clear_list() {
    // The offers point at buttons in the rows being removed, so both must go together. The freeing
    // is deferred because a rebuild can run inside the press of one of those very buttons.
    _offers.clear();
    DeferredFree::children_of(*_list);
}

void TalvaneGiftPanel::add_row(const std::string& item, const std::string& line,
                               const std::vector<std::pair<std::string, int64_t>>& buttons) {
    auto* row = _list->add_child(std::make_unique<HBoxContainer>("Ligne_" + item));
    row->set_mouse_filter(MouseFilter::ignore);
    row->set_separation(8);
    auto* icon = row->add_child(std::make_unique<TextureRect>("Icone"));
    // Coins have no item icon, but the empty picture keeps its 30 by 30 space so that the texts
    // line up.
    if (item != TalvaneGift::COINS) icon->set_texture(TalvaneItemIcons::icon(item));
    icon->set_texture_nearest(true);
    icon->set_stretch(TextureRect::Stretch::keep_aspect_centered);
    icon->set_custom_minimum_size({ICON, ICON});
    icon->set_v_size_flags(SIZE_SHRINK_CENTER);
    auto* text = row->add_child(HudFactories::label(line, 17, HudFactories::INK));
    text->set_name("Nom");
    text->set_clip_text(true);
    text->set_h_size_flags(SIZE_EXPAND_FILL);
    text->set_v_align(VAlign::center);
    text->set_v_size_flags(SIZE_FILL);
    for (const auto& [caption, amount] : buttons) {
        // The item and amount are copied into the handler, since the button outlives this call's
        // arguments.
        auto* button = row->add_child(
            HudFactories::button(caption, [this, item, amount = amount] { _gift(item, amount); }));
        button->set_name("Bouton" + caption);
        button->set_custom_minimum_size({ROW_BUTTON_WIDTH, ROW_BUTTON_HEIGHT});
        button->set_focus_mode(FocusMode::none);
        button->set_disabled(pending());
        _offers.push_back({item, amount, button});
    }
}

void TalvaneGiftPanel::refresh() {
    if (!_progress || !built()) return;
    const PrototypeProgress& state = *_progress;
    _purse->set_text(fmt::sprintf(TalvaneExchangeHeader::PURSE, state.coins));
    clear_list();
    // Captions stay as written whatever they give: "×50" with 7 coins gives 7.
    if (state.coins > 0) {
        // Amounts are cut to what the purse holds: with 30 coins, "×10" gives 10 and "×50" gives
        // 30.
        add_row(TalvaneGift::COINS, fmt::sprintf(ROW, COINS_NAME, state.coins),
                {{fmt::sprintf(COUNT, SMALL_COINS), std::min(SMALL_COINS, state.coins)},
                 {fmt::sprintf(COUNT, LARGE_COINS), std::min(LARGE_COINS, state.coins)}});
    }
    for (const auto& [item, held] : state.items) {
        // Items the catalogue doesn't know are left out, as are counts of zero or less, so each
        // row has something to give.
        if (held <= 0 || TalvaneCatalog::item(item) == nullptr) continue;
        // Holding 3 of an item, the buttons give 1, 3 and 3. "Tout" is also capped at MAX_AMOUNT
        // for large stacks.
        add_row(item, fmt::sprintf(ROW, TalvaneItemIcons::name(item), held),
                {{ONE, 1}, {FIVE, std::min<int64_t>(5, held)}, {ALL, std::min(held, TalvaneGift::MAX_AMOUNT)}});
    }
    // Relies on clear_list having already detached the old rows; rows still attached while waiting
    // to be freed would be counted here and hide the empty notice.
    if (_list->child_count() == 0) {
        auto* empty = _list->add_child(HudFactories::label(EMPTY, 17, HudFactories::MUTED));
        empty->set_name("Vide");
    }
}

void TalvaneGiftPanel::finish_request(const std::string& message) {
    // Must come before refresh, which reads pending() to decide whether the new buttons are
    // enabled.
    _clear_pending();
    _show_result(message);
    refresh();
}

void TalvaneGiftPanel::_gift(const std::string& item, int64_t amount) {
    // Drops a second press while the first is still unanswered.
    if (pending() || amount <= 0) return;
    // The pending state and the sending text are set before the signal, because an answer may
    // arrive during the emit. Set afterwards, they would overwrite that answer and leave the panel
    // waiting.
    _begin_request();
    _show_result(SENDING);
    gift_requested.emit(item, amount);
    // In solo play the answer has already come back through finish_request.
    refresh();
}
