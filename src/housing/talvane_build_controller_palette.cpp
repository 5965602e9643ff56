// The build palette: made once, laid out in the safe area, and brought up to
// date with the rules' verdict by `refresh`.
#include <algorithm>
#include <functional>
#include <memory>

#include <fmt/printf.h>

#include "client/hud_port.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/ui_layer.h"
#include "housing/build_host.h"
#include "housing/talvane_build_controller.h"
#include "housing/talvane_building.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_houses.h"
#include "housing/talvane_housing.h"
#include "housing/talvane_plot.h"
#include "professions/prototype_progress.h"
#include "ui/hud_factories.h"

namespace {

// Title text the label is created with; `refresh` replaces it with TITLE_LEVEL once build mode is
// active.
constexpr const char* TITLE = "CONSTRUCTION";
constexpr const char* TITLE_LEVEL = "CONSTRUCTION · %s";

// One tab of the palette. `category` is the key of both the tab button and its list, and the value
// that `show_category` compares; `label` is only the visible text and part of the node names.
struct Tab {
    const char* category;
    const char* label;
};
// The order here is the order of the tab buttons and of the lists. In `build_palette` a category
// that is neither "house" nor "furniture" gets the terrain choices, so a further tab needs its own
// branch there.
constexpr Tab TABS[] = {{"house", "Maison"}, {"furniture", "Meubles"}, {"terrain", "Terrain"}};

// One terrain button: `id` is the value handed to `select`, `label` the button text, `name` the
// wording used in the status line. The price inside a label is plain text, while the status line
// reads TalvanePlot::LAND_COSTS, so a new price has to be entered in both places.
struct TerrainChoice {
    const char* id;
    const char* label;
    const char* name;
};
constexpr TerrainChoice TERRAIN_CHOICES[] = {
    {"land", "Terre (4 bois)", "Terre"},
    {"bridge", "Pont (3 planches)", "Pont"},
    {"clear", "Retirer", "Retirer la terre ou le pont"},
};

constexpr const char* REMOVE_HOUSE = "Retirer la maison";
constexpr const char* PICK = "Sélection";
constexpr const char* ROTATE = "Pivoter · R";
// The part before " ·" doubles as the verb of the status line: `refresh_preview` cuts "Poser · E"
// down to "Poser". A new confirm text should keep that separator.
constexpr const char* PLACE = "Poser · E";
constexpr const char* REMOVE = "Retirer · E";
constexpr const char* MOVE_HOUSE = "Déplacer · E";
constexpr const char* VALIDATE = "Valider · E";
constexpr const char* FINISH = "Terminer · B";
constexpr const char* MOVE = "Déplacer";
constexpr const char* STORE = "Ranger dans le sac";
constexpr const char* CANCEL = "Annuler";
constexpr const char* EXTEND = "Agrandir la pièce (%s)";
constexpr const char* EXTENDED = "Pièce agrandie au maximum";
constexpr const char* ADD_FLOOR = "Ajouter un étage (%s)";
constexpr const char* FLOORS_FULL = "Étages au complet";

// Linear search, used for the fixed kind lists as well as for the vector built in `build_palette`.
template <class Array>
bool holds(const Array& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// The row itself ignores the mouse, leaving the buttons in it and the panel behind it to take the
// clicks.
std::unique_ptr<HBoxContainer> row(const char* name, double separation) {
    auto box = std::make_unique<HBoxContainer>(name);
    box->set_separation(separation);
    box->set_mouse_filter(MouseFilter::ignore);
    return box;
}

// A palette button never takes the keyboard focus: the arrows, E and R
// belong to the cursor and the piece while build mode is on.
std::unique_ptr<Button> button(std::string text, std::function<void()> pressed) {
    auto made = HudFactories::button(std::move(text), std::move(pressed));
    made->set_focus_mode(FocusMode::none);
    return made;
}

}  // namespace

// The box takes ownership of the button, and `choices` keeps a bare pointer under the id for
// `refresh` and `layout_palette`. The id is captured by copy because the callback outlives this
// call.
Button* TalvaneBuildController::add_choice(HBoxContainer& box, const std::string& id, const std::string& label) {
    Button* made = box.add_child(button(label, [this, id] { select(id); }));
    made->set_name(id);
    // The pressed look is set by `refresh` from `selected`, so one choice at a time appears held
    // down.
    made->set_toggle_mode(true);
    choices.set(id, made);
    return made;
}

// Safe to call again: once the layer exists the call returns at once. The palette is left hidden,
// with the button states, costs and status still to be filled in by `refresh`.
void TalvaneBuildController::build_palette() {
    if (layer != nullptr) return;
    layer = add_child(std::make_unique<UiLayer>("Palette", LAYER));
    auto* root = layer->add_child(std::make_unique<Control>("Racine"));
    root->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    // The root covers the whole screen, so it has to let the mouse through; otherwise no click
    // outside the panel would reach the world. The panel below does the opposite and stops clicks
    // from building behind it.
    root->set_mouse_filter(MouseFilter::ignore);

    palette = root->add_child(HudFactories::panel());
    palette->set_name("Palette");
    palette->set_mouse_filter(MouseFilter::stop);
    // Both vertical anchors sit on the bottom edge of the screen, so extra height, such as a
    // status text that wraps, has to push the top edge upwards.
    palette->set_v_grow_direction(GrowDirection::begin);
    auto* column = palette->add_child(std::make_unique<VBoxContainer>("Colonne"));
    column->set_separation(SEPARATION);
    column->set_mouse_filter(MouseFilter::ignore);

    auto* heading = column->add_child(row("Titre", ROW_SEPARATION));
    title = heading->add_child(HudFactories::label(TITLE, TITLE_SIZE, HudFactories::GOLD));
    title->set_h_size_flags(SIZE_EXPAND_FILL);
    // The title takes the width left over by the buttons and is clipped when that runs short, so a
    // long level name does not push the buttons aside.
    title->set_clip_text(true);
    title->set_v_align(VAlign::center);
    for (const Tab& tab : TABS) {
        // Copied into a string of its own so that the callback holds the category by value.
        const std::string value = tab.category;
        Button* made = heading->add_child(button(tab.label, [this, value] { set_category(value); }));
        made->set_name(tab.label);
        made->set_toggle_mode(true);
        tabs.set(value, made);
    }
    rotate_button = heading->add_child(button(ROTATE, [this] { turn(); }));
    confirm_button = heading->add_child(button(PLACE, [this] { submit(); }));
    finish_button = heading->add_child(button(FINISH, [this] { stop(); }));

    // Each tab has its own list, built once; `show_category` only switches which one is visible.
    for (const Tab& tab : TABS) {
        auto scroll = std::make_unique<ScrollContainer>(std::string("Liste ") + tab.label, true);
        scroll->set_custom_minimum_size({0.0, ROW_HEIGHT});
        ScrollContainer* list = column->add_child(std::move(scroll));
        lists.set(tab.category, list);
        auto* buttons = list->add_child(row("Choix", SEPARATION));
        const std::string category = tab.category;
        if (category == "house") {
            for (const std::string& model : TalvaneHouses::ORDER()) {
                // The "house:" prefix sets models apart from the other ids. `refresh_preview`
                // strips it to get the model back, and the building rules look for the same
                // prefix.
                Button* made = add_choice(*buttons, "house:" + model, TalvaneHouses::label(model));
                made->set_icon(TalvaneHouses::texture(model));
                made->theme().icon_max_width = ICON_WIDTH;
            }
            add_choice(*buttons, "house_remove", REMOVE_HOUSE);
        } else if (category == "furniture") {
            add_choice(*buttons, "pick", PICK);
            // Outdoor kinds come first, then the indoor kinds not yet in the list. A kind allowed
            // in both places thus gets a single button, as `choices` holds one button per id;
            // `refresh` hides those that do not fit the level.
            std::vector<std::string_view> kinds(OUTDOOR.begin(), OUTDOOR.end());
            for (std::string_view kind : INDOOR) {
                if (!holds(kinds, kind)) kinds.push_back(kind);
            }
            for (std::string_view kind : kinds) {
                const FurnitureItem* item = TalvaneFurniture::ITEMS().find(std::string(kind));
                // A kind without an entry in the item table still gets a button, labelled with its
                // raw id.
                add_choice(*buttons, std::string(kind), item != nullptr ? item->label : std::string(kind));
            }
        } else {
            for (const TerrainChoice& choice : TERRAIN_CHOICES) add_choice(*buttons, choice.id, choice.label);
        }
    }

    status = column->add_child(HudFactories::label("", STATUS_SIZE, HudFactories::INK));
    status->set_name("Etat");
    status->set_autowrap(true);

    action_row = column->add_child(row("Actions", ROW_SEPARATION));
    move_button = action_row->add_child(button(MOVE, [this] { begin_move(); }));
    store_button = action_row->add_child(button(STORE, [this] { store(); }));
    cancel_button = action_row->add_child(button(CANCEL, [this] { cancel_move(); }));

    upgrade_row = column->add_child(row("Agrandir", ROW_SEPARATION));
    // The upgrade buttons start without text because their price depends on the plot; `refresh`
    // writes it.
    extension_button = upgrade_row->add_child(button("", [this] { upgrade("extension"); }));
    floor_button = upgrade_row->add_child(button("", [this] { upgrade("floor"); }));

    palette->hide();
    // Comes last because the layout also sets the height of the choice buttons, which must exist
    // by then.
    layout_palette();
}

// Can run at any time: it does nothing before the palette is built, and without a HUD it uses zero
// margins and the desktop sizes.
void TalvaneBuildController::layout_palette() {
    if (palette == nullptr) return;
    std::array<double, 4> margins{};
    const bool touch = hud != nullptr && hud->touch_mode();
    if (hud != nullptr) margins = hud->safe_margins();
    const double left = margins[0];
    const double right = margins[2];
    const double bottom = margins[3];
    // Left 0 and right 1 stretch the panel across the screen, while top and bottom both at 1
    // measure from the lower edge. That is why the vertical offsets are negative: with a bottom
    // margin of 20, the lower edge ends up 20 + BOTTOM_GAP above the screen's bottom.
    palette->set_anchor(Side::left, 0.0);
    palette->set_anchor(Side::right, 1.0);
    palette->set_anchor(Side::top, 1.0);
    palette->set_anchor(Side::bottom, 1.0);
    palette->set_offsets(left, -(bottom + (touch ? TOUCH_TOP : DESKTOP_TOP)), -right, -(bottom + BOTTOM_GAP));
    const double height = touch ? TOUCH_BUTTON_HEIGHT : DESKTOP_BUTTON_HEIGHT;
    // A width of 0 leaves the width to the text; only the height changes between touch and
    // desktop.
    for (const auto& [id, button] : choices) button->set_custom_minimum_size({0.0, height});
}

void TalvaneBuildController::show_category(const std::string& value) {
    // Indoors only furniture can be built, so the request is overridden: asking for "terrain" on
    // level 1 stores "furniture". The member keeps that value, so going back outside does not by
    // itself bring the earlier tab back.
    category = level >= 1 ? std::string("furniture") : value;
    for (const auto& [name, list] : lists) list->set_visible(name == category);
    for (const auto& [name, tab] : tabs) {
        // Set without a signal, so that marking the tab does not call its callback and come back
        // here.
        tab->set_pressed_no_signal(name == category);
        tab->set_disabled(level >= 1 && name != "furniture");
    }
}

// Brings every part of the palette in line with the current state, and does nothing while build
// mode is off. The order matters: a vanished piece is dropped before anything reads `picked` or
// `moving`. Plain picking ends here, and every other case goes on to `refresh_preview`.
void TalvaneBuildController::refresh() {
    if (!active || palette == nullptr) return;
    const TalvanePlot& plot = current_plot();

    // 1. The title names the level.
    std::string where = "DEHORS";
    if (level == 1) where = "MAISON";
    // Level 1 is the ground floor of the house, so upper floors count from level 2: level 2 reads
    // "ÉTAGE 1".
    if (level >= 2) where = fmt::sprintf("ÉTAGE %d", level - 1);
    title->set_text(fmt::sprintf(TITLE_LEVEL, where));

    // 2. The selection buttons.
    for (const auto& [id, button] : choices) {
        button->set_pressed_no_signal(id == selected);
        // Furniture buttons follow the list for the level, indoor or outdoor. "pick" is exempt, so
        // the selection tool keeps its button on every level.
        if (category_of(id) == "furniture" && id != "pick") {
            button->set_visible(level >= 1 ? holds(INDOOR, id) : holds(OUTDOOR, id));
        }
    }
    if (Button* remove = choices.find("house_remove") ? *choices.find("house_remove") : nullptr) {
        remove->set_disabled(!plot.house.has_value());
    }

    // 3. A picked piece that went away is dropped.
    const bool on_level = level >= 0 && level < TalvanePlot::FLOORS;
    // `on_level` is tested first because it guards the array index. `picked` is a furniture key,
    // so it stops matching when the piece is removed, moved to another key or the level changes;
    // `moving` has to end with it.
    if (!picked.empty() && (!on_level || !plot.furniture[static_cast<size_t>(level)].contains(picked))) {
        picked.clear();
        moving = false;
    }

    // 4. The action row and the highlight.
    const bool pick_mode = category == "furniture" && selected == "pick";
    // With a piece picked the row offers move and store; once the move has begun, only cancel
    // remains.
    action_row->set_visible(pick_mode && !picked.empty());
    move_button->set_visible(!moving);
    store_button->set_visible(!moving);
    cancel_button->set_visible(moving);
    for (Button* button : {move_button, store_button, cancel_button}) button->set_disabled(pending);
    // An empty key clears the highlight. During a move the piece stays highlighted at its old
    // place, since pick mode is still on.
    if (housing != nullptr) housing->highlight = pick_mode ? picked : std::string();

    // 5. The upgrade row.
    upgrade_row->set_visible(level >= 1 && plot.house.has_value());
    const bool extended = plot.extension >= TalvanePlot::MAX_EXTENSION;
    const bool topped = plot.floors >= TalvanePlot::MAX_FLOORS;
    // The current count is the index of the next step's price: with no extension yet, entry 0 is
    // shown. At the maximum the price is not looked up at all, as there is no next step. The floor
    // button works the same way.
    extension_button->set_text(
        extended ? std::string(EXTENDED)
                 : fmt::sprintf(EXTEND, cost_text(TalvanePlot::EXTENSION_COSTS()[static_cast<size_t>(plot.extension)])));
    floor_button->set_text(
        topped ? std::string(FLOORS_FULL)
               : fmt::sprintf(ADD_FLOOR, cost_text(TalvanePlot::FLOOR_COSTS()[static_cast<size_t>(plot.floors)])));
    extension_button->set_disabled(pending || extended);
    floor_button->set_disabled(pending || topped);

    // 6. The view shows the level being built.
    if (housing != nullptr) housing->set_view(level, own_slot());

    // 7. Picking: no ghost and no confirmation.
    if (pick_mode && !moving) {
        if (housing != nullptr) {
            housing->cursor = cursor;
            housing->ghost_kind.clear();
            housing->ghost_valid = true;
            housing->queue_redraw();
        }
        confirm_button->hide();
        rotate_button->set_disabled(picked.empty() || pending);
        if (pending) {
            status->set_text(SENDING);
        } else if (picked.empty()) {
            status->set_text(PICK_NOTHING);
        } else {
            const FurniturePiece* piece = picked_entry();
            const FurnitureItem* item = piece ? TalvaneFurniture::ITEMS().find(piece->kind) : nullptr;
            // Falls back to the raw key when the piece or its item entry cannot be found.
            status->set_text(fmt::sprintf(PICK_ONE, item != nullptr ? item->label : picked));
        }
        return;
    }
    refresh_preview();
}

// Runs the building rules on the current choice and shows their verdict on the ghost, the confirm
// button and the status line. The rules work on copies, so nothing is built here. Called at the
// end of `refresh`, which has already checked that the palette exists.
void TalvaneBuildController::refresh_preview() {
    const TalvanePlot& plot = current_plot();
    const int slot = own_slot();
    const auto [op, piece] = operation();

    // 8. The rules' verdict.
    confirm_button->show();
    const bool removes_house = selected == "house_remove";
    // The rules test the cell's range even for removing a house, so the house's own cell is
    // passed; with the cursor, pointing off the island would refuse the removal.
    const Vec2i cell = removes_house && plot.house ? plot.house->cell : cursor;
    FloorPositions occupants;
    const std::vector<std::vector<Vec2>> levels = game->building_occupants(slot);
    // The index in the list is the level number, which is how the rules look people up.
    for (size_t floor = 0; floor < levels.size(); ++floor) occupants[static_cast<int64_t>(floor)] = levels[floor];
    const BuildPreview preview = TalvaneBuilding::preview(game->build_record(), op, cell, piece, turns, plot.revision,
                                                          game->build_positions(level, slot), level, {}, occupants);
    const std::string& error = preview.error;

    // 9. The ghost.
    const FurniturePiece* moved = moving ? picked_entry() : nullptr;
    if (housing != nullptr) {
        housing->cursor = cursor;
        housing->ghost_kind = moved != nullptr ? moved->kind : removes_house ? std::string() : selected;
        housing->ghost_rotation = turns;
        housing->ghost_valid = error.empty();
        housing->queue_redraw();
    }

    // 10. The confirm button.
    const bool house_model = selected.rfind("house:", 0) == 0;
    const std::string model = house_model ? selected.substr(6) : std::string();
    std::string confirm = PLACE;
    // The move is tested first because it overrides whatever is selected. "clear" needs its own
    // test: it is a terrain operation, yet to the player it removes something.
    if (moving) {
        confirm = VALIDATE;
    } else if (op == "remove" || selected == "clear") {
        confirm = REMOVE;
    } else if (house_model && plot.house && plot.house->model == model) {
        confirm = MOVE_HOUSE;
    }
    confirm_button->set_text(confirm);
    confirm_button->set_disabled(pending || !error.empty());
    rotate_button->set_disabled(pending || category_of(selected) != "furniture");

    // 11. The cost.
    ItemCounts cost;
    if (!moving && selected != "clear") {
        cost = preview.cost;
        // A refusal that comes before the rules set a cost leaves it empty; the price is then
        // looked up, so the error line can still show it.
        if (cost.empty()) {
            if (house_model) {
                cost = TalvaneHouses::cost(model);
            } else if (const ItemCounts* land = TalvanePlot::LAND_COSTS().find(selected)) {
                cost = *land;
            } else if (const FurnitureItem* item = TalvaneFurniture::ITEMS().find(selected)) {
                cost = item->cost;
            }
        }
    }
    // The separator belongs to the cost text, so a free action leaves no stray dot behind the
    // name.
    const std::string costs = cost.empty() ? std::string() : " · " + cost_text(cost);

    // 12. The name.
    std::string name;
    if (house_model) {
        name = TalvaneHouses::label(model);
    } else if (removes_house) {
        name = REMOVE_HOUSE;
    } else {
        for (const TerrainChoice& choice : TERRAIN_CHOICES) {
            if (selected == choice.id) name = choice.name;
        }
        // Still empty means the selection is not a terrain choice, so it is named as furniture, by
        // its id if the item is unknown.
        if (name.empty()) {
            const std::string kind = moved != nullptr ? moved->kind : selected;
            const FurnitureItem* item = TalvaneFurniture::ITEMS().find(kind);
            name = item != nullptr ? item->label : kind;
        }
    }

    // 13. The status.
    const std::string verb = confirm.substr(0, confirm.find(" ·"));
    // The first match wins: a request on its way hides everything else, a move has its own wording
    // for both outcomes, and hints appear only when the rules raise no objection.
    if (pending) {
        status->set_text(SENDING);
    } else if (moving) {
        status->set_text(error.empty() ? fmt::sprintf(MOVE_HINT, name) : fmt::sprintf(MOVE_ERROR, name, error));
    } else if (!error.empty()) {
        status->set_text(fmt::sprintf(ERROR_LINE, name, costs, error));
    } else if (category_of(selected) == "terrain") {
        status->set_text(fmt::sprintf(TERRAIN_HINT, name, costs, verb));
    } else {
        status->set_text(fmt::sprintf(PLACE_HINT, name, costs, verb));
    }
}
