/*
 * Builds and drives a two-column window that moves item stacks between the player's bag and one
 * chest, found by its floor and cell address. refresh() is the centre: it rebuilds both stack
 * lists from the shared progress record, then repaints the cells, buttons and result line from
 * them. A click on a cell changes the selected item, while the transfer buttons and drops go
 * through submit() or submit_all(), which start a wait and emit transfer_requested. The record is
 * never written here, so counts change on screen only after a new state of it is refreshed.
 */
#include "ui/talvane_storage_panel.h"

#include <fmt/printf.h>

#include "audio/talvane_audio.h"
#include "data/talvane_catalog.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/spin_box.h"
#include "engine/ui/texture_rect.h"
#include "housing/talvane_plot.h"
#include "housing/talvane_storage.h"
#include "ui/hud_factories.h"
#include "ui/talvane_item_icons.h"
#include "ui/talvane_skin.h"

namespace {

// The size test must come first: with a tail longer than the text the unsigned subtraction would
// wrap and substr would throw.
bool ends_with(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The three endings of the storage rule's answers to a move that was made.
constexpr std::string_view DEPOSITED = "déposés.";
constexpr std::string_view WITHDRAWN = "retirés.";
constexpr std::string_view STORED = "objets rangés dans le coffre.";

// Cells are toggle buttons, so the pressed look is what marks the selected item. Focus is given a
// fully transparent box, which keeps a clicked cell from showing a second frame over its real
// state.
void dress_cell(Button& cell) {
    struct State {
        ControlState state;
        std::string_view picture;
        Color tint;
    };
    const State states[] = {
        {ControlState::normal, TalvaneSkin::SLOT, Color::white()},
        {ControlState::hover, TalvaneSkin::SLOT, {1.15f, 1.15f, 1.1f, 1.0f}},
        {ControlState::focus, TalvaneSkin::SLOT, Color::white().with_alpha(0.0f)},
        {ControlState::pressed, TalvaneSkin::SLOT_GOLD, Color::white()},
        {ControlState::disabled, TalvaneSkin::SLOT, {0.8f, 0.8f, 0.8f, 0.7f}},
    };
    for (const State& s : states) {
        cell.add_theme_stylebox_override(s.state, TalvaneSkin::box(TalvaneSkin::texture(s.picture), 18, 4, 4, 4, 4, s.tint));
    }
}

}  // namespace

TalvaneStoragePanel::TalvaneStoragePanel() : TalvanePanel("Coffre", CHEST_VEIL_OPACITY) {}

TalvaneStoragePanel::~TalvaneStoragePanel() = default;

// Builds the controls once. The tree owns them, and the raw pointers kept in members are only
// views into it. The margins are applied here as well because update_safe_area() may have run
// before there was a window to receive them.
void TalvaneStoragePanel::_build(VBoxContainer& body) {
    outer()->set_margins(_safe[0], _safe[1], _safe[2], _safe[3]);
    window()->set_custom_minimum_size({WIDTH, 0});
    auto* columns = body.add_child(std::make_unique<HBoxContainer>("Colonnes"));
    columns->set_separation(24);
    columns->set_mouse_filter(MouseFilter::ignore);
    columns->set_alignment(BoxContainer::Alignment::center);
    build_side(*columns, BAG, static_cast<int>(TalvaneCatalog::CAPACITY));
    build_side(*columns, CHEST, static_cast<int>(TalvaneStorage::CAPACITY));

    auto* row = body.add_child(std::make_unique<HBoxContainer>("Transfert"));
    row->set_mouse_filter(MouseFilter::ignore);
    row->set_alignment(BoxContainer::Alignment::center);
    auto* less = row->add_child(HudFactories::button(LESS, [this] { set_amount(amount() - 1); }));
    less->set_name("Moins");
    less->set_custom_minimum_size({60, 48});
    auto field = std::make_unique<SpinBox>("Quantite");
    // The minus and plus buttons ask for amount() - 1 and amount() + 1 without a check of their
    // own, so this range is the bound set for them.
    field->set_range(1, TalvaneStorage::MAX_TRANSFER);
    field->set_value_no_signal(1);
    // Connected after the starting value is set, so building does not trigger a refresh. Later
    // changes must refresh, since whether a deposit or withdrawal is allowed depends on the
    // amount. The pointer from field.get() stays valid when the unique_ptr is moved into the row.
    field->value_changed.connect([this](int64_t) { refresh(); }, field.get());
    _amount = row->add_child(std::move(field));
    auto* more = row->add_child(HudFactories::button(MORE, [this] { set_amount(amount() + 1); }));
    more->set_name("Plus");
    more->set_custom_minimum_size({60, 48});
    _deposit = row->add_child(HudFactories::button(DEPOSIT, [this] { submit(std::string(TalvaneStorage::DEPOSIT), amount()); }));
    _deposit->set_name("Deposer");
    _withdraw = row->add_child(HudFactories::button(WITHDRAW, [this] { submit(std::string(TalvaneStorage::WITHDRAW), amount()); }));
    _withdraw->set_name("Retirer");
    // The maximum is worked out at the press, not at build time, so it follows the item selected
    // then and the latest record. A maximum of 0 makes submit() return without a request.
    _deposit_max = row->add_child(HudFactories::button(DEPOSIT_MAX, [this] {
        const std::string op(TalvaneStorage::DEPOSIT);
        submit(op, maximum(op));
    }));
    _deposit_max->set_name("ToutDeposer");
    _deposit_max->set_tooltip_text(DEPOSIT_MAX_TIP);
    _withdraw_max = row->add_child(HudFactories::button(WITHDRAW_MAX, [this] {
        const std::string op(TalvaneStorage::WITHDRAW);
        submit(op, maximum(op));
    }));
    _withdraw_max->set_name("ToutRetirer");
    _withdraw_max->set_tooltip_text(WITHDRAW_MAX_TIP);
    _store_all = row->add_child(HudFactories::button(STORE_ALL, [this] { submit_all(); }));
    _store_all->set_name("ToutRanger");
    _store_all->set_tooltip_text(STORE_ALL_TIP);

    body.add_child(_make_result_line());
}

// Creates a fixed number of cells for one side. Each callback holds only the side and index, and
// the stack behind them is looked up in _stack_data when it runs, so cells never need reconnecting
// when the contents change. fill_side() finds the children by the names "Pile", "Icone" and
// "Nombre" and casts them unchecked, so names and types must change in both places together.
VBoxContainer* TalvaneStoragePanel::build_side(Control& parent, int side, int cells) {
    auto* column = parent.add_child(std::make_unique<VBoxContainer>(side == BAG ? "ColonneSac" : "ColonneCoffre"));
    column->set_mouse_filter(MouseFilter::ignore);
    auto* line = column->add_child(HudFactories::label("", 15, HudFactories::MUTED));
    line->set_name("Capacite");
    _capacity[static_cast<size_t>(side)] = line;
    auto* grid = column->add_child(std::make_unique<GridContainer>("Cases"));
    grid->set_columns(COLUMNS);
    grid->set_mouse_filter(MouseFilter::ignore);
    for (int i = 0; i < cells; ++i) {
        auto* cell = grid->add_child(std::make_unique<Button>("Case"));
        dress_cell(*cell);
        cell->set_toggle_mode(true);
        cell->set_focus_mode(FocusMode::click);
        cell->set_custom_minimum_size({CELL, CELL});
        cell->pressed.connect([this, side, i] { select_slot(side, i); }, cell);
        // The three callbacks supply the drag data, accept or refuse a hover, and carry out the
        // drop. The last two ignore the cell index: a stack is dropped on a side, not into a
        // particular cell.
        cell->set_drag_forwarding({
            [this, side, i](Control& source, Vec2) { return drag_slot(side, i, &source); },
            [this, side](Control&, Vec2, const Value& data) { return can_drop(side, data); },
            [this, side](Control&, Vec2, const Value& data) { drop(side, data); },
        });
        auto* stack = cell->add_child(std::make_unique<VBoxContainer>("Pile"));
        stack->set_anchors_and_offsets_preset(LayoutPreset::full_rect, 4);
        stack->set_separation(0);
        // The cell's button lies under this full-size box, which must let the pointer through for
        // presses and drags to reach it.
        stack->set_mouse_filter(MouseFilter::ignore);
        auto icon = std::make_unique<TextureRect>("Icone");
        icon->set_custom_minimum_size({ICON, ICON});
        icon->set_stretch(TextureRect::Stretch::keep_aspect_centered);
        icon->set_texture_nearest(true);
        icon->set_h_size_flags(SIZE_SHRINK_CENTER);
        stack->add_child(std::move(icon));
        auto* count = stack->add_child(HudFactories::label("", 13, HudFactories::INK));
        count->set_name("Nombre");
        count->set_outline(2, Color::hex(HudFactories::OUTLINE));
        count->set_h_align(HAlign::right);
        _cells[static_cast<size_t>(side)].push_back(cell);
    }
    return column;
}

// Gives null for an index outside the built cells, which includes every index before the build.
// The side is not checked and must be BAG or CHEST.
Button* TalvaneStoragePanel::cell_button(int side, int index) const {
    const auto& cells = _cells[static_cast<size_t>(side)];
    return index >= 0 && static_cast<size_t>(index) < cells.size() ? cells[static_cast<size_t>(index)] : nullptr;
}

// Reads as 1 until the field exists, the same value the field starts with.
int64_t TalvaneStoragePanel::amount() const { return _amount != nullptr ? _amount->value() : 1; }

void TalvaneStoragePanel::set_amount(int64_t amount) {
    if (_amount != nullptr) _amount->set_value(amount);
}

// The record and address are stored before _open(), so nothing it triggers can read the previous
// chest. The selected item is left as it was, so it carries over from one chest to the next.
void TalvaneStoragePanel::open(std::shared_ptr<PrototypeProgress> state, int64_t plot_slot, int64_t level,
                               Vec2i address) {
    _progress = std::move(state);
    _slot = plot_slot;
    _floor = level;
    _cell = address;
    _open();
}

void TalvaneStoragePanel::update_progress(std::shared_ptr<PrototypeProgress> state) {
    _progress = std::move(state);
    refresh();
}

void TalvaneStoragePanel::update_safe_area(double left, double top, double right, double bottom) {
    _safe = {left, top, right, bottom};
    if (outer() != nullptr) outer()->set_margins(left, top, right, bottom);
}

// Returns a copy. A chest with no entry in the record reads as empty, as does a panel without a
// record.
ItemCounts TalvaneStoragePanel::contents() const {
    if (!_progress) return {};
    const ItemCounts* found = _progress->containers.find(TalvaneStorage::key(_floor, _cell));
    return found != nullptr ? *found : ItemCounts{};
}

// The press has already toggled the button by the time this runs, so both paths end in refresh(),
// which sets the pressed state again from the selection. Pressing the selected cell a second time
// therefore leaves it selected.
void TalvaneStoragePanel::select_slot(int side, int index) {
    const auto& stacks = _stack_data[static_cast<size_t>(side)];
    if (index < 0 || static_cast<size_t>(index) >= stacks.size()) {
        refresh();  // an empty cell stays unpressed
        return;
    }
    select_item(stacks[static_cast<size_t>(index)].id);
}

void TalvaneStoragePanel::select_item(const std::string& item) {
    // Copy first, refresh second: select_slot() passes a reference into _stack_data, and refresh()
    // replaces those lists, after which the reference may no longer be valid.
    _selected = item;
    refresh();
}

// Concerns the selected item only and ignores the amount field. Callers treat 0, also returned
// without a record, as nothing to move.
int64_t TalvaneStoragePanel::maximum(const std::string& operation) const {
    if (!_progress) return 0;
    return TalvaneStorage::maximum(*_progress, _floor, _cell, operation, _selected);
}

// Pairs cell i with stack i of the same side, so _stack_data must be up to date first. With 3
// stacks, cells 0 to 2 are filled, and the rest are cleared and disabled.
void TalvaneStoragePanel::fill_side(int side) {
    const auto& stacks = _stack_data[static_cast<size_t>(side)];
    const auto& cells = _cells[static_cast<size_t>(side)];
    for (size_t i = 0; i < cells.size(); ++i) {
        Button& cell = *cells[i];
        auto* icon = static_cast<TextureRect*>(cell.child_control("Pile")->child_control("Icone"));
        auto* count = static_cast<Label*>(cell.child_control("Pile")->child_control("Nombre"));
        if (i >= stacks.size()) {
            icon->set_texture(nullptr);
            count->set_text("");
            cell.set_tooltip_text(FREE_CELL);
            // Set without a signal, as the pressed signal leads to select_slot() and from there
            // back into refresh().
            cell.set_pressed_no_signal(false);
            cell.set_disabled(true);
            continue;
        }
        const BagSlot& stack = stacks[i];
        icon->set_texture(TalvaneItemIcons::icon(stack.id));
        count->set_text(fmt::sprintf(COUNT, stack.quantity));
        cell.set_tooltip_text(fmt::sprintf(STACK_TIP, TalvaneItemIcons::name(stack.id), stack.quantity));
        // Compared by item and not by index, so when one item fills several stacks, all of its
        // cells show as selected, on both sides.
        cell.set_pressed_no_signal(stack.id == _selected);
        cell.set_disabled(false);
    }
}

// Safe to call early: without a record or before the build it returns, and the stored state is
// shown by a later call.
void TalvaneStoragePanel::refresh() {
    if (!_progress || !built()) return;
    const PrototypeProgress& state = *_progress;
    const bool waiting = pending();
    // Cell addresses count from 0 but are shown from 1, so address (0, 0) reads "case 1, 1".
    title()->set_text(fmt::sprintf(TITLE, TalvanePlot::level_name(static_cast<int>(_floor)), _cell.x + 1, _cell.y + 1));
    const ItemCounts chest = contents();

    std::string bag_line = fmt::sprintf(BAG_LINE, state.used_slots(), TalvaneCatalog::CAPACITY);
    if (state.legacy_overflow) bag_line += LEGACY;
    _capacity[BAG]->set_text(bag_line);
    _capacity[CHEST]->set_text(fmt::sprintf(CHEST_LINE, TalvaneStorage::used_slots(chest), TalvaneStorage::CAPACITY));

    _stack_data[BAG] = state.stacks();
    _stack_data[CHEST] = TalvaneStorage::stacks(chest);
    fill_side(BAG);
    fill_side(CHEST);

    const int64_t count = amount();
    // A dry run of each move with the current amount. An empty error enables the button; otherwise
    // the error becomes its tooltip and tells the player why it is disabled. submit() repeats the
    // same check before sending.
    const std::string deposit_error =
        TalvaneStorage::preview(state, _floor, _cell, TalvaneStorage::DEPOSIT, _selected, count, state.storage_revision).error;
    const std::string withdraw_error =
        TalvaneStorage::preview(state, _floor, _cell, TalvaneStorage::WITHDRAW, _selected, count, state.storage_revision).error;
    _deposit->set_disabled(waiting || !deposit_error.empty());
    _deposit->set_tooltip_text(deposit_error);
    _withdraw->set_disabled(waiting || !withdraw_error.empty());
    _withdraw->set_tooltip_text(withdraw_error);
    _deposit_max->set_disabled(waiting || maximum(std::string(TalvaneStorage::DEPOSIT)) == 0);
    _withdraw_max->set_disabled(waiting || maximum(std::string(TalvaneStorage::WITHDRAW)) == 0);

    // Looks only at the bag: one item with a positive quantity outside the USABLE set is enough.
    // Room in the chest is not considered here.
    bool anything_to_store = false;
    for (const auto& [item, quantity] : state.items) {
        if (quantity > 0 && !TalvaneCatalog::USABLE().contains(item)) anything_to_store = true;
    }
    _store_all->set_disabled(waiting || !anything_to_store);

    // Every refresh that gets this far rewrites the result line, so a message shown there earlier
    // gives way to the waiting text or the selection's counts.
    if (waiting) {
        _show_result(WAITING);
    } else {
        _show_result(fmt::sprintf(IDLE, TalvaneItemIcons::name(_selected), state.quantity(_selected),
                                  chest.get(_selected, 0)));
    }
}

// Sends one request for the selected item. A move the preview refuses is answered at once through
// finish_request(), with no request emitted, so it sounds and reads like a refusal that came back
// from outside.
void TalvaneStoragePanel::submit(const std::string& operation, int64_t count) {
    if (pending() || count < 1 || !_progress) return;
    const std::string refusal = TalvaneStorage::preview(*_progress, _floor, _cell, operation, _selected, count,
                                                        _progress->storage_revision)
                                    .error;
    if (!refusal.empty()) {
        finish_request(refusal);
        return;
    }
    // The wait must begin before the signal: a listener that answers during emit would otherwise
    // call finish_request() first, and the wait started afterwards would have no answer left to
    // end it.
    _begin_request();
    transfer_requested.emit(operation, _selected, count);
}

// Unlike submit(), this runs no preview and does not use the selection; the item is sent empty and
// the amount as 0 because the operation covers more than one item.
void TalvaneStoragePanel::submit_all() {
    if (pending() || !_progress) return;
    _begin_request();
    transfer_requested.emit(std::string(TalvaneStorage::DEPOSIT_ALL), std::string(), 0);
}

// Called without a source it only builds the data and attaches no preview picture.
std::optional<Value> TalvaneStoragePanel::drag_slot(int side, int index, Control* source) {
    const auto& stacks = _stack_data[static_cast<size_t>(side)];
    if (pending() || index < 0 || static_cast<size_t>(index) >= stacks.size()) return std::nullopt;
    const BagSlot& stack = stacks[static_cast<size_t>(index)];
    if (source != nullptr) {
        auto preview = std::make_unique<TextureRect>("Apercu");
        preview->set_texture(TalvaneItemIcons::icon(stack.id));
        preview->set_custom_minimum_size({PREVIEW, PREVIEW});
        preview->set_size({PREVIEW, PREVIEW});
        preview->set_stretch(TextureRect::Stretch::scale);
        preview->set_texture_nearest(true);
        source->set_drag_preview(std::move(preview));
    }
    // The "talvane_stack" mark lets can_drop() tell this data from that of other drags, and the
    // side lets it refuse a drop where the stack came from.
    return Value{{"talvane_stack", true}, {"side", side}, {"item", stack.id}, {"quantity", stack.quantity}};
}

// Checks types before reading, since the data may come from any drag. A bag stack (side 0) is
// accepted over the chest (side 1) and refused over the bag. Item and quantity are left for drop()
// to check.
bool TalvaneStoragePanel::can_drop(int side, const Value& data) const {
    if (pending() || !data.is_object()) return false;
    const auto mark = data.find("talvane_stack");
    const auto from = data.find("side");
    if (mark == data.end() || !mark->is_boolean() || !mark->get<bool>()) return false;
    if (from == data.end() || !from->is_number_integer()) return false;
    return from->get<int64_t>() != side;
}

void TalvaneStoragePanel::drop(int side, const Value& data) {
    // Asked again because a request may have started since the last hover.
    if (!can_drop(side, data)) return;
    const auto item = data.find("item");
    const auto quantity = data.find("quantity");
    if (item == data.end() || !item->is_string() || quantity == data.end() || !quantity->is_number_integer()) return;
    const std::string operation(side == CHEST ? TalvaneStorage::DEPOSIT : TalvaneStorage::WITHDRAW);
    // Must precede maximum(), which reads the selection. The dragged item stays selected even when
    // the drop is then refused.
    _selected = item->get<std::string>();
    // The amount field plays no part in a drop. A dragged stack of 50 with a maximum of 30 moves
    // 30; the maximum is taken from the current record, so a quantity that aged during the drag is
    // cut down too.
    const int64_t count = std::min(quantity->get<int64_t>(), maximum(operation));
    if (count < 1) {
        finish_request(NO_ROOM);
        return;
    }
    submit(operation, count);
}

// Judges by the final words alone, so these endings must stay in step with the answers' wording.
// NO_ROOM, for example, ends in "côté." and matches none of them, which gives the error sound.
bool TalvaneStoragePanel::completed(const std::string& message) {
    return ends_with(message, DEPOSITED) || ends_with(message, WITHDRAWN) || ends_with(message, STORED);
}

void TalvaneStoragePanel::finish_request(const std::string& message) {
    TalvaneAudio::sfx(completed(message) ? TRANSFER_SOUND : ERROR_SOUND);
    TalvanePanel::finish_request(message);
}
