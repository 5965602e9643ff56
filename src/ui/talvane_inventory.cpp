/*
 * Builds the bag grid and the crafting column once, then redraws both from the stored progress
 * record whenever the record, the selected recipe or the batch count changes. open() and
 * update_progress() put the record in place, and refresh() passes it to refresh_bag() and
 * refresh_crafting(), which read it without changing it. Presses travel the other way: they leave
 * as craft_requested or use_requested, and the bag shows a new state once update_progress() brings
 * one. The pending flag of the base panel spans that gap for crafting and holds the craft and Max
 * buttons disabled.
 */
#include "ui/talvane_inventory.h"

#include <fmt/printf.h>

#include "combat/talvane_combat.h"
#include "data/talvane_catalog.h"
#include "engine/core/platform.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/spin_box.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_jobs.h"
#include "ui/hud_factories.h"
#include "ui/talvane_item_cell.h"
#include "ui/talvane_item_icons.h"

namespace {

bool is_usable(std::string_view item) { return TalvaneCatalog::USABLE().contains(item); }

}  // namespace

TalvaneInventory::TalvaneInventory() : TalvanePanel("Sac") {}

TalvaneInventory::~TalvaneInventory() = default;

// Both columns are built whatever the station, so the refresh methods can use their controls
// without null checks. The crafting one starts hidden, and refresh_crafting() shows it when
// at_station() holds.
void TalvaneInventory::_build(VBoxContainer& body) {
    window()->set_custom_minimum_size({NARROW, MIN_HEIGHT});
    auto* columns = body.add_child(std::make_unique<HBoxContainer>("Colonnes"));
    columns->set_separation(18);
    columns->set_mouse_filter(MouseFilter::ignore);
    auto* bag = columns->add_child(std::make_unique<VBoxContainer>("ColonneSac"));
    bag->set_mouse_filter(MouseFilter::ignore);
    build_bag(*bag);
    _crafting = columns->add_child(std::make_unique<VBoxContainer>("Artisanat"));
    _crafting->set_mouse_filter(MouseFilter::ignore);
    _crafting->set_h_size_flags(SIZE_EXPAND_FILL);
    build_crafting(*_crafting);
    _crafting->hide();
}

void TalvaneInventory::build_bag(VBoxContainer& column) {
    _capacity = column.add_child(HudFactories::label("", 16, HudFactories::MUTED));
    _capacity->set_name("Capacite");
    auto* grid = column.add_child(std::make_unique<GridContainer>("Cases"));
    grid->set_columns(COLUMNS);
    grid->set_mouse_filter(MouseFilter::ignore);
    // The cell's number is also its position in the record's stacks: refresh_bag() draws stack i
    // in cell i, and _slot_input() uses the same index to find what was pressed. The tree owns the
    // cells; _cells keeps plain pointers to them.
    for (int i = 0; i < CELLS; ++i) {
        auto* cell = grid->add_child(std::make_unique<TalvaneItemCell>("Case", i));
        cell->set_tooltip_text(FREE_CELL);
        cell->on_input = [this](int index, const InputEvent& event) { return _slot_input(index, event); };
        _cells[static_cast<size_t>(i)] = cell;
    }
    auto* legend = column.add_child(HudFactories::label(LEGEND, 14, HudFactories::MUTED));
    legend->set_name("Legende");
    legend->set_autowrap(true);
    _hint = column.add_child(HudFactories::label(HINT, 14, HudFactories::MUTED));
    _hint->set_name("Astuce");
    _hint->set_autowrap(true);
    _use = column.add_child(HudFactories::button(USE_BALM, [this] { use_balm(); }));
    _use->set_name("Baume");
    _use->set_focus_mode(FocusMode::none);
}

void TalvaneInventory::build_crafting(VBoxContainer& column) {
    auto* heading = column.add_child(HudFactories::label(HEADING, 16, HudFactories::MUTED));
    heading->set_name("Rubrique");
    _station_line = column.add_child(HudFactories::label("", 16, HudFactories::INK));
    _station_line->set_name("Atelier");
    auto* recipes = column.add_child(std::make_unique<GridContainer>("Recettes"));
    recipes->set_columns(3);
    recipes->set_mouse_filter(MouseFilter::ignore);
    // One button is made for each catalog recipe, including those the current station does not
    // allow, because refresh_crafting() walks the same table and only switches their visibility. A
    // recipe that yields one item has no "×" suffix in its caption.
    for (const auto& [id, recipe] : TalvaneCatalog::RECIPES()) {
        std::string caption = TalvaneItemIcons::name(recipe.output_item);
        if (recipe.output_amount > 1) caption += fmt::sprintf(RECIPE_YIELD, recipe.output_amount);
        // The id is copied into the handler, as the loop's reference ends with the iteration while
        // the button lives on.
        auto* button = recipes->add_child(HudFactories::button(caption, [this, id = id] { select_recipe(id); }));
        button->set_name("Recette_" + id);
        button->set_toggle_mode(true);
        _recipe_buttons[id] = button;
    }
    _recipe_title = column.add_child(HudFactories::label("", 20, HudFactories::GOLD));
    _recipe_title->set_name("TitreRecette");
    _costs = column.add_child(HudFactories::label("", 15, HudFactories::INK));
    _costs->set_name("Couts");
    _outputs = column.add_child(HudFactories::label("", 15, HudFactories::MUTED));
    _outputs->set_name("Produits");

    // Without a scene tree there is no platform to ask, and the desktop height of 48 is used
    // instead of the mobile 58.
    const bool mobile = tree() != nullptr && tree()->platform().mobile;
    const double height = mobile ? BATCH_BUTTON_MOBILE : BATCH_BUTTON;
    auto* row = column.add_child(std::make_unique<HBoxContainer>("Lot"));
    row->set_mouse_filter(MouseFilter::ignore);
    auto* label = row->add_child(HudFactories::label(BATCHES, 16, HudFactories::INK));
    label->set_v_align(VAlign::center);
    label->set_v_size_flags(SIZE_EXPAND_FILL);
    _less = row->add_child(HudFactories::button(LESS, [this] { set_batches(batches() - 1); }));
    _less->set_name("Moins");
    auto batch = std::make_unique<SpinBox>("Fabrications");
    batch->set_range(1, TalvaneCatalog::MAX_BATCHES);
    // The starting value is set silently and the handler is connected after it, so no refresh()
    // runs while the controls further down are still null.
    batch->set_value_no_signal(1);
    batch->value_changed.connect([this](int64_t) { refresh(); }, batch.get());
    _batch = row->add_child(std::move(batch));
    _more = row->add_child(HudFactories::button(MORE, [this] { set_batches(batches() + 1); }));
    _more->set_name("Plus");
    _max = row->add_child(HudFactories::button(MAX, [this] { set_batches(max_batches()); }));
    _max->set_name("Max");
    _max->set_tooltip_text(MAX_TIP);
    for (Button* button : {_less, _more, _max}) {
        button->set_focus_mode(FocusMode::none);
        button->set_custom_minimum_size({button == _max ? 90.0 : 60.0, height});
    }

    _craft = column.add_child(HudFactories::button("", [this] { craft(); }));
    _craft->set_name("Fabriquer");
    column.add_child(_make_result_line());
}

// Two conditions must hold: an id that is zero or more, or the home workbench's -2, and a station
// name that is not empty. NO_STATION, -1, fails the first whatever the name says.
bool TalvaneInventory::at_station() const {
    return (_station_id >= 0 || _station_id == TABLE_STATION) && !_station.empty();
}

// Gives 1 before the panel is built, when there is no field to read.
int64_t TalvaneInventory::batches() const { return _batch != nullptr ? _batch->value() : 1; }

void TalvaneInventory::set_batches(int64_t batches) {
    // Clamped by the field; a change refreshes through its signal.
    if (_batch != nullptr) _batch->set_value(batches);
}

// Uses find() because operator[] would add a null button to the map for an unknown id.
Button* TalvaneInventory::recipe_button(const std::string& id) const {
    auto it = _recipe_buttons.find(id);
    return it != _recipe_buttons.end() ? it->second : nullptr;
}

void TalvaneInventory::open(std::shared_ptr<PrototypeProgress> state, int64_t context_id,
                            std::string context_station) {
    _progress = std::move(state);
    _station_id = context_id;
    _station = std::move(context_station);
    const TalvaneRecipe* selected = TalvaneCatalog::recipe(_selected);
    // The previous choice survives reopening if this station allows it. Otherwise the first
    // allowed recipe in catalog order replaces it, and when none is allowed the old id stays
    // selected.
    if (selected == nullptr || !TalvaneCatalog::recipe_allowed(*selected, _station)) {
        for (const auto& [id, recipe] : TalvaneCatalog::RECIPES()) {
            if (!TalvaneCatalog::recipe_allowed(recipe, _station)) continue;
            _selected = id;
            break;
        }
    }
    _open();
}

// The wait has to end before the refresh, since refresh_crafting() reads pending() to choose the
// button states and the result line.
void TalvaneInventory::update_progress(std::shared_ptr<PrototypeProgress> state) {
    _progress = std::move(state);
    _clear_pending();
    refresh();
}

void TalvaneInventory::select_recipe(const std::string& id) {
    _selected = id;
    refresh();
}

// Does nothing until there is both a record and a built panel. The two refresh methods rely on
// this check: they dereference _progress and the controls directly.
void TalvaneInventory::refresh() {
    if (!_progress || !built()) return;
    refresh_bag();
    refresh_crafting();
}

void TalvaneInventory::refresh_bag() {
    const PrototypeProgress& state = *_progress;
    const bool has_balm = state.quantity("healing_balm") > 0 || state.quantity("grand_balm") > 0;
    _use->set_visible(has_balm);
    // Only a full gauge disables it: with a broken soul the rule refuses the use itself.
    _use->set_disabled(state.health >= TalvaneCombat::MAX_HEALTH);
    std::string capacity = fmt::sprintf(CAPACITY_LINE, state.used_slots(), TalvaneCatalog::CAPACITY);
    if (state.legacy_overflow) capacity += LEGACY;
    _capacity->set_text(capacity);

    const std::vector<BagSlot> stacks = state.stacks();
    // Walks the cells rather than the stacks, so cells left over from a fuller bag are emptied.
    // With 4 stacks, cells 0 to 3 are drawn and 4 to 29 go back to the free-cell tooltip.
    for (size_t i = 0; i < _cells.size(); ++i) {
        TalvaneItemCell& cell = *_cells[i];
        if (i >= stacks.size()) {
            cell.show_stack({});
            cell.set_tooltip_text(FREE_CELL);
            continue;
        }
        const BagSlot& stack = stacks[i];
        cell.show_stack(stack);
        const TalvaneItem* item = TalvaneCatalog::item(stack.id);
        std::string tip = fmt::sprintf(CELL_TIP, TalvaneItemIcons::bag_name(stack.id),
                                       item != nullptr ? item->description : std::string());
        if (is_usable(stack.id)) tip += CELL_USE;
        cell.set_tooltip_text(tip);
    }
}

void TalvaneInventory::refresh_crafting() {
    const PrototypeProgress& state = *_progress;
    const bool station = at_station();
    const bool pending_now = pending();
    // The same count feeds the costs, outputs, experience, refusal and button caption, which keeps
    // them in agreement within one refresh.
    const int64_t count = batches();
    _crafting->set_visible(station);
    _hint->set_visible(!station);
    window()->set_custom_minimum_size({station ? WIDE : NARROW, MIN_HEIGHT});

    std::string line = IN_REACH + TalvaneCatalog::station_name(_station);
    if (_station == "table") line += TABLE_TAIL;
    _station_line->set_text(line);

    for (const auto& [id, recipe] : TalvaneCatalog::RECIPES()) {
        Button* button = _recipe_buttons[id];
        // A press on the selected recipe's toggle button would release it; setting the state here
        // presses it again, and without a signal.
        button->set_pressed_no_signal(id == _selected);
        button->set_visible(TalvaneCatalog::recipe_allowed(recipe, _station));
        // A recipe whose job requirement is not met is dimmed but stays visible and can be
        // selected, so the player can still read its costs and level.
        const bool locked = !TalvaneJobs::requirement_error(state, recipe.job, recipe.level).empty();
        button->set_modulate(Color::white().with_alpha(locked ? LOCKED_OPACITY : 1.0f));
    }

    const TalvaneRecipe* recipe = TalvaneCatalog::recipe(_selected);
    std::string refusal = state.craft_error(_selected, count, _station);
    if (recipe != nullptr) {
        _recipe_title->set_text(recipe->display_name);
        std::string costs;
        for (const auto& [item, amount] : recipe->ingredients) {
            if (!costs.empty()) costs += "\n";
            // The need grows with the batches while the stock does not: an ingredient of 2 for 3
            // batches, with 5 in the bag, reads 6 required and 5 held.
            costs += fmt::sprintf(COST_LINE, TalvaneItemIcons::name(item), amount * count, state.quantity(item));
        }
        _costs->set_text(costs);
        std::string outputs = fmt::sprintf(OUTPUT_LINES, recipe->output_amount * count,
                                           TalvaneItemIcons::name(recipe->output_item),
                                           TalvaneCatalog::station_name(recipe->station));
        if (!recipe->job.empty()) {
            // Level 1 is left out of the line as the lowest case. The experience is multiplied
            // like the items, so 5 XP over 3 batches shows 15.
            const std::string level = recipe->level > 1 ? fmt::sprintf(JOB_LEVEL, recipe->level) : std::string();
            outputs += fmt::sprintf(JOB_LINE, TalvaneJobs::label(recipe->job), level, recipe->xp * count);
        }
        _outputs->set_text(outputs);
        // Away from a station the advice to approach one replaces any refusal from the record,
        // because the distance has to be settled first. It also makes the refusal non-empty, which
        // disables the craft button below.
        if (!station) refusal = fmt::sprintf(APPROACH, TalvaneCatalog::station_name(recipe->station));
    }

    _craft->set_disabled(pending_now || !refusal.empty());
    _craft->set_text(fmt::sprintf(CRAFT, count));
    // Tested with one batch, not with the count shown. If 10 are asked and materials suffice for
    // 4, crafting is refused but Max stays enabled and can bring the count down to 4.
    _max->set_disabled(pending_now || !station || !state.craft_error(_selected, 1, _station).empty());
    if (pending_now) {
        _show_result(WAITING);
    } else {
        _show_result(refusal.empty() ? std::string(IDLE) : refusal);
    }
}

// Tries 1, 2, 3 and so on against the record's own rule and stops at the first refusal, so
// materials, bag space and the rest are judged as in refresh_crafting(). If 4 is accepted and 5
// refused, the result is 4. It is also 1 when even one batch is refused, which keeps the value
// within the field's range.
int64_t TalvaneInventory::max_batches() const {
    if (!_progress) return 1;
    int64_t accepted = 1;
    for (int64_t n = 1; n <= TalvaneCatalog::MAX_BATCHES; ++n) {
        if (!_progress->craft_error(_selected, n, _station).empty()) break;
        accepted = n;
    }
    return accepted;
}

void TalvaneInventory::craft() {
    // The button is disabled meanwhile; this guards a press that raced the refresh.
    if (!_progress || pending()) return;
    // The wait begins before the signal goes out. If a listener calls update_progress() during the
    // emit, its clearing of the wait then comes last and is not undone.
    _begin_request();
    craft_requested.emit(_station_id, _selected, batches());
}

// best_balm may be unset or may return an empty text; both end in a request for "healing_balm", so
// the signal never carries an empty id.
void TalvaneInventory::use_balm() {
    std::string item = best_balm ? best_balm() : std::string();
    use_requested.emit(item.empty() ? std::string("healing_balm") : item);
}

// Returns true only when the press led to a use request. Releases, other mouse buttons, free cells
// and items that cannot be used all return false.
bool TalvaneInventory::_slot_input(int index, const InputEvent& event) {
    const bool primary = (event.type == InputEvent::Type::mouse_button && event.mouse_button == MouseButton::left) ||
                         event.type == InputEvent::Type::touch;
    if (!primary || !event.pressed || !_progress) return false;
    // The stacks are read again at the press, so the index is checked against the current record
    // and not the last drawing. This local vector also keeps the item's id alive if a listener
    // replaces _progress during the emit.
    const std::vector<BagSlot> stacks = _progress->stacks();
    if (index < 0 || static_cast<size_t>(index) >= stacks.size()) return false;
    const std::string& item = stacks[static_cast<size_t>(index)].id;
    if (!is_usable(item)) return false;
    use_requested.emit(item);
    return true;
}
