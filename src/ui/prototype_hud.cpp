// Building the HUD, its layouts and the safe area.
#include "ui/prototype_hud.h"

#include <algorithm>

#include <fmt/format.h>

#include "actors/player/talvane_looks.h"
#include "audio/talvane_audio.h"
#include "data/talvane_item.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/popup_menu.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/style_box_flat.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"
#include "client/hud_host.h"
#include "ui/hud_map_overlay.h"
#include "ui/talvane_character_screen.h"
#include "ui/talvane_minimap.h"
#include "ui/prototype_joystick.h"
#include "ui/talvane_chat_bar.h"
#include "ui/talvane_class_panel.h"
#include "ui/talvane_gift_panel.h"
#include "ui/talvane_inventory.h"
#include "ui/talvane_jobs_panel.h"
#include "ui/talvane_pause_menu.h"
#include "ui/talvane_shop_panel.h"
#include "ui/talvane_skin.h"
#include "ui/talvane_storage_panel.h"

namespace {

// Upper bound of the health bar. The label's first text and the opening set_health call write 100
// on their own, so another maximum has to be changed there too.
constexpr double HEALTH_MAX = 100.0;
// Side of the round buttons at the top right. They are built at this size, and set_touch_mode then
// switches between it and the smaller one by changing their minimum size.
constexpr double TOP_BUTTON = 70.0;
constexpr double TOP_BUTTON_TOUCH = 56.0;
constexpr double SLOT_SIZE = 54.0;

std::shared_ptr<StyleBoxFlat> flat(std::string_view colour) {
    auto box = std::make_shared<StyleBoxFlat>();
    box->bg_color = Color::hex(colour);
    return box;
}

// The parent owns the icon and the returned pointer only borrows it. `texture` may be null, as for
// the hotbar slots, which start without a picture. Nearest filtering keeps small pixel art sharp
// when it is drawn larger, and the picture keeps its proportions inside the square.
TextureRect* add_icon(Control& parent, TextureRef texture, double side, std::string name = "Icone") {
    auto* icon = parent.add_child(std::make_unique<TextureRect>(std::move(name)));
    icon->set_texture(std::move(texture));
    icon->set_texture_nearest(true);
    icon->set_stretch(TextureRect::Stretch::keep_aspect_centered);
    icon->set_custom_minimum_size({side, side});
    return icon;
}

}  // namespace

PrototypeHUD::PrototypeHUD(HudHost* host_) : UiLayer("HUD", LAYER), host(host_) {
    // The dialogs exist from the start: the game fills the local-network
    // fields from its options before the HUD enters the tree.
    build_dialogs();
}

PrototypeHUD::~PrototypeHUD() = default;

// This and the next two forward to HudFactories, so what the HUD builds itself looks the same as
// what the panels build.
std::unique_ptr<Label> PrototypeHUD::_label(std::string text, double font_size, std::string_view color) const {
    return HudFactories::label(std::move(text), font_size, color);
}

std::unique_ptr<Button> PrototypeHUD::_button(std::string text, std::function<void()> pressed) const {
    return HudFactories::button(std::move(text), std::move(pressed));
}

std::unique_ptr<PanelContainer> PrototypeHUD::_panel() const { return HudFactories::panel(); }

// Builds everything once, back to front, since later children of the root are drawn over earlier
// ones. The order also matters for the pointers: the stick's exclusions use the hotbar, the chat
// bar and the objectives card, and set_touch_mode uses nearly every control unchecked, so it has
// to come after all the build steps.
void PrototypeHUD::_enter_tree() {
    // The HUD may leave the tree and come back. The first build is then kept; a second one would
    // double every control and signal connection.
    if (_root != nullptr) return;
    // Toasts fade and views open while the world stands still.
    set_process_mode(ProcessMode::always);

    // 1. The root and the safe margins.
    _root = add_child(std::make_unique<Control>("Racine"));
    _root->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    _root->set_mouse_filter(MouseFilter::ignore);
    _root->set_default_font_size(FONT_SIZE);
    _root->set_default_font_color(Color::hex(INK));
    margins = _root->add_child(std::make_unique<MarginContainer>("Marges"));
    margins->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    margins->set_mouse_filter(MouseFilter::ignore);
    _frame = margins->add_child(std::make_unique<Control>("Cadre"));
    _frame->set_mouse_filter(MouseFilter::ignore);

    build_status(*_frame);        // 2
    build_objectives(*_frame);    // 3
    build_top_buttons(*_frame);   // 4
    build_bottom_column(*_frame); // 5

    // 6. The stick over the left half of the screen.
    joystick = _root->add_child(std::make_unique<PrototypeJoystick>());
    joystick->set_anchors_and_offsets_preset(LayoutPreset::left_half);
    joystick->set_offsets(0, 0, 0, 0);
    joystick->floating = true;
    joystick->direction_changed.connect([this](Vec2 d) { touch_direction_changed.emit(d); }, this);

    build_touch_buttons(*_root);  // 7
    build_skills(*_root);         // 8
    build_views(*_root);          // 9
    build_panels(*_root);         // 10
    // The objectives card lies on the stick's half too; without it a finger
    // could never fold the card open.
    joystick->excluded = {_hotbar->ref_as<Control>(), chat_bar->ref_as<Control>(), _objectives->ref_as<Control>()};
    build_seed_menu(*_root);      // 11

    // 12.
    set_touch_mode(tree()->platform().mobile);
    update_safe_area();
    // The insets are scaled by the root's size, so each resize has to compute them again and put
    // the corner buttons back in place.
    _root->resized.connect([this] { update_safe_area(); }, this);
}

// Builds the name card with starting texts, and keeps pointers to the labels and the bar whose
// contents change later.
void PrototypeHUD::build_status(Control& frame) {
    auto* card = frame.add_child(_panel());
    card->set_name("Statut");
    auto* row = card->add_child(std::make_unique<HBoxContainer>("Ligne"));
    row->set_separation(12);
    auto* ring = row->add_child(std::make_unique<PanelContainer>("Portrait"));
    ring->add_theme_stylebox_override(ControlState::normal, TalvaneSkin::box(TalvaneSkin::texture(TalvaneSkin::PORTRAIT_RING), 0, 10, 10, 10, 10));
    ring->set_mouse_filter(MouseFilter::ignore);
    add_icon(*ring, TalvaneLooks::portrait(TalvaneLooks::DEFAULT), 48, "Visage");

    auto* column = row->add_child(std::make_unique<VBoxContainer>("Colonne"));
    column->set_separation(3);
    _name = column->add_child(_label(DEFAULT_NAME, 19, GOLD));
    _name->set_name("Nom");
    auto* coins = column->add_child(std::make_unique<HBoxContainer>("Bourse"));
    coins->set_separation(6);
    add_icon(*coins, TalvaneSkin::item_icon(Rect2{{104, 296}, {16, 16}}), 18);
    _coins = coins->add_child(_label("20", 16, GOLD));
    _coins->set_name("Pieces");

    auto* health = column->add_child(std::make_unique<HBoxContainer>("Sante"));
    health->set_separation(6);
    add_icon(*health, TalvaneSkin::texture(TalvaneSkin::ICON_HEART), 16);
    _health_bar = health->add_child(std::make_unique<ProgressBar>("Barre"));
    _health_bar->set_custom_minimum_size({140, 13});
    _health_bar->set_v_size_flags(SIZE_SHRINK_CENTER);
    _health_bar->set_range(0, HEALTH_MAX);
    _health_bar->set_value(HEALTH_MAX);
    _health_bar->add_theme_stylebox_override(ControlState::normal, flat(OUTLINE));
    _health_bar->set_fill_style(flat("e0574a"));
    _health_label = health->add_child(_label("PV 100 / 100", 13));
    _health_label->set_name("PV");
    set_health(100, false);

    // Place, session and clock share one row so that set_touch_mode can hide all three with a
    // single call.
    _status_row = column->add_child(std::make_unique<HBoxContainer>("Etat"));
    _status_row->set_separation(10);
    _location = _status_row->add_child(_label("La clairière des premiers pas", 13, MUTED));
    _location->set_name("Lieu");
    _session = _status_row->add_child(_label("Solo local", 13, GOLD));
    _session->set_name("Session");
    clock_label = _status_row->add_child(_label("08:00 · Jour", 13));
    clock_label->set_name("Horloge");
}

// The objectives card: a press flips it open or folded in the touch layout.
class ObjectivesCard final : public PanelContainer {
public:
    explicit ObjectivesCard(std::function<void()> pressed) : PanelContainer("Objectifs"), _pressed(std::move(pressed)) {}

protected:
    // Claims each press in both layouts, even when the callback then does nothing with it.
    // Releases and moves are not claimed.
    bool _gui_input(const InputEvent& event) override {
        const bool press = (event.type == InputEvent::Type::mouse_button || event.type == InputEvent::Type::touch) &&
                           event.pressed;
        if (press && _pressed) _pressed();
        return press;
    }

private:
    std::function<void()> _pressed;
};

void PrototypeHUD::build_objectives(Control& frame) {
    // On desktop the text is always open, so a press changes nothing. In touch the flag is flipped
    // and set_touch_mode is run again with the same value, which is what shows or hides the text.
    auto card = std::make_unique<ObjectivesCard>([this] {
        if (!_touch_mode) return;
        quest_expanded = !quest_expanded;
        set_touch_mode(_touch_mode);
    });
    _objectives = frame.add_child(std::move(card));
    _objectives->add_theme_stylebox_override(ControlState::normal, TalvaneSkin::panel());
    // The card takes the pointer while its containers and labels ignore it, so a press on the text
    // counts as a press on the card.
    _objectives->set_mouse_filter(MouseFilter::stop);
    _objectives->set_position({0, 150});
    auto* column = _objectives->add_child(std::make_unique<VBoxContainer>("Colonne"));
    column->set_mouse_filter(MouseFilter::ignore);
    auto* head = column->add_child(std::make_unique<HBoxContainer>("Tete"));
    head->set_mouse_filter(MouseFilter::ignore);
    head->set_separation(6);
    add_icon(*head, TalvaneSkin::texture(TalvaneSkin::ICON_SCROLL), 18);
    _objective_title = head->add_child(_label(OBJECTIVES_TITLE, 12, GOLD));
    _objective_title->set_name("Titre");
    _objective_text = column->add_child(_label("Récolter du bois  0 / 6\nFabriquer des planches  0 / 4", 15));
    _objective_text->set_name("Texte");
}

void PrototypeHUD::build_top_buttons(Control& frame) {
    auto* row = frame.add_child(std::make_unique<HBoxContainer>("Boutons"));
    row->set_mouse_filter(MouseFilter::ignore);
    row->set_separation(10);
    // Pinned to the top right corner and growing toward the left, the row keeps its right edge in
    // place when the buttons change size between layouts.
    row->set_anchors_preset(LayoutPreset::top_right);
    row->set_offsets(0, 0, 0, 0);
    row->set_h_grow_direction(GrowDirection::begin);
    struct Top {
        const char* caption;
        std::string_view icon;
        std::function<void()> pressed;
    };
    const Top tops[] = {
        {"Carte", TalvaneSkin::ICON_MAP, [this] { toggle_map(); }},
        {"Sac", TalvaneSkin::ICON_BAG, [this] { inventory_requested.emit(); }},
        {"Bâtir", TalvaneSkin::ICON_BUILD, [this] { building_requested.emit(); }},
        {"Discuter", TalvaneSkin::ICON_CHAT, [this] { open_chat(); }},
        {"Menu", TalvaneSkin::ICON_BOOK, [this] { show_menu(); }},
    };
    for (const Top& top : tops) {
        auto button = TalvaneSkin::round_button(top.caption, TalvaneSkin::texture(top.icon),
                                                TalvaneSkin::texture(TalvaneSkin::RING_BLUE), TOP_BUTTON);
        // The node's name is the caption, accents included, because element() finds these buttons
        // by it, as in "top:Carte".
        button->set_name(top.caption);
        // The caption is looked up by its child name, and a button without such a label simply
        // keeps its font size.
        if (auto* caption = dynamic_cast<Label*>(button->child_control("Caption")))
            caption->add_theme_font_size_override(13);
        button->pressed.connect(top.pressed, this);
        _top_buttons.push_back(row->add_child(std::move(button)));
    }
    // Index 3 is "Discuter", the fourth entry of `tops`. Reordering the table or inserting an
    // entry before it means changing this index as well.
    _chat_button = _top_buttons[3];
    _chat_button->hide();
}

// A column anchored at the bottom centre that grows upward and to both sides, so longer contents
// stay centred and never push below the edge. From top to bottom it holds the toast, the gap, the
// prompt, the hotbar and the hints.
void PrototypeHUD::build_bottom_column(Control& frame) {
    auto* column = frame.add_child(std::make_unique<VBoxContainer>("Bas"));
    column->set_mouse_filter(MouseFilter::ignore);
    column->set_separation(8);
    column->set_alignment(BoxContainer::Alignment::center);
    column->set_anchors_preset(LayoutPreset::center_bottom);
    column->set_offsets(0, 0, 0, 0);
    column->set_h_grow_direction(GrowDirection::both);
    column->set_v_grow_direction(GrowDirection::begin);

    _toast_panel = column->add_child(_panel());
    _toast_panel->set_name("Annonce");
    _toast_panel->set_h_size_flags(SIZE_SHRINK_CENTER);
    _toast = _toast_panel->add_child(_label("", 17, GOLD));
    _toast->set_h_align(HAlign::center);
    _toast_panel->hide();
    // Lifts a long toast above the skill bar, which reaches in from the right
    // at the prompt's height.
    auto* gap = column->add_child(std::make_unique<Control>("Ecart"));
    gap->set_mouse_filter(MouseFilter::ignore);
    gap->set_custom_minimum_size({0, 40});

    _prompt_panel = column->add_child(_panel());
    _prompt_panel->set_name("Invite");
    _prompt_panel->set_h_size_flags(SIZE_SHRINK_CENTER);
    _prompt = _prompt_panel->add_child(_label("", 17));
    _prompt_panel->hide();

    _hotbar = column->add_child(std::make_unique<HBoxContainer>("Barre"));
    _hotbar->set_separation(6);
    _hotbar->set_h_size_flags(SIZE_SHRINK_CENTER);
    for (int i = 0; i < HOTBAR_SIZE; ++i) {
        // Node names count from 1 while the index used by the code counts from 0: "Emplacement1"
        // is slot 0.
        auto slot = std::make_unique<Button>(fmt::format("Emplacement{}", i + 1));
        slot->set_custom_minimum_size({SLOT_SIZE, SLOT_SIZE});
        // Without focus a slot cannot hold on to the keyboard after a click, so keys keep going to
        // the game.
        slot->set_focus_mode(FocusMode::none);
        const TextureRef frame_picture = TalvaneSkin::texture(i == 0 ? TalvaneSkin::SLOT_GOLD : TalvaneSkin::SLOT);
        slot->add_theme_stylebox_override(ControlState::normal, TalvaneSkin::box(frame_picture, 18, 4, 4, 4, 4));
        slot->add_theme_stylebox_override(ControlState::pressed, TalvaneSkin::box(frame_picture, 18, 4, 4, 4, 4));
        // The hover box uses the same picture and margins as the other two states and differs only
        // by its colour argument, whose channels above 1 brighten it.
        slot->add_theme_stylebox_override(ControlState::hover,
                                          TalvaneSkin::box(frame_picture, 18, 4, 4, 4, 4, {1.15f, 1.15f, 1.1f, 1.0f}));
        auto* icon = add_icon(*slot, nullptr, 32);
        icon->set_anchors_preset(LayoutPreset::full_rect);
        // 11 px off each side of a 54 px slot leaves 54 - 22 = 32 px, the side the icon was given.
        // Another slot size needs other offsets.
        icon->set_offsets(11, 11, -11, -11);
        // The icon and the count lie over the whole slot, so they must let the pointer through for
        // the slot to be pressed.
        icon->set_mouse_filter(MouseFilter::ignore);
        auto* count = slot->add_child(_label("", 13));
        count->set_name("Nombre");
        count->set_outline(3, Color::hex(OUTLINE));
        count->set_h_align(HAlign::right);
        count->set_anchors_preset(LayoutPreset::full_rect);
        // In a 54 px slot this is a strip from 4 to 48 across and from 32 to 52 down, so the
        // right-aligned count sits in the bottom right corner.
        count->set_offsets(4, 32, -6, -2);
        slot->set_tooltip_text("Emplacement libre");
        // `i` is captured by value because the handler outlives the loop; each slot then reports
        // its own index.
        slot->pressed.connect([this, i] { press_slot(i); }, this);
        _slots[static_cast<size_t>(i)] = _hotbar->add_child(std::move(slot));
    }

    _hints = column->add_child(_panel());
    _hints->set_name("Aide");
    _hints->set_h_size_flags(SIZE_SHRINK_CENTER);
    auto* hints = _hints->add_child(std::make_unique<VBoxContainer>("Lignes"));
    auto* hint = hints->add_child(_label(CONTROLS_HINT, 14));
    hint->set_name("Commandes");
    hint->set_h_align(HAlign::center);
    footer = hints->add_child(_label(footer_text(false), 12, MUTED));
    footer->set_name("Pied");
    footer->set_h_align(HAlign::center);
}

// These go under the root and not in the margins' frame. place_corner already moves them in by the
// insets, and inside the frame the margins would be counted a second time.
void PrototypeHUD::build_touch_buttons(Control& root) {
    const TextureRef blue = TalvaneSkin::texture(TalvaneSkin::RING_BLUE);
    _action = root.add_child(TalvaneSkin::round_button("Interagir", TalvaneSkin::texture(TalvaneSkin::ICON_LOOK), blue, 96));
    _action->set_name("Action");
    // Disabled and hidden are separate states here: set_touch_mode changes only the visibility and
    // leaves this flag alone.
    _action->set_disabled(true);
    _action->pressed.connect([this] { interaction_requested.emit(); }, this);
    _target = root.add_child(_button("Cible suivante", [this] { target_cycle_requested.emit(); }));
    _target->set_name("Cible");
    _target->set_focus_mode(FocusMode::none);
    _attack = root.add_child(TalvaneSkin::round_button("Attaquer", TalvaneSkin::texture(TalvaneSkin::ICON_SWORD),
                                                       TalvaneSkin::texture(TalvaneSkin::RING_GOLD), 136));
    _attack->set_name("Attaque");
    _attack->pressed.connect([this] { attack_requested.emit(); }, this);
    _dodge = root.add_child(
        TalvaneSkin::round_button("Esquiver", TalvaneSkin::item_icon(Rect2{{8, 392}, {16, 16}}), blue, 72));
    _dodge->set_name("Esquive");
    _dodge->pressed.connect([this] { dodge_requested.emit(); }, this);
}

void PrototypeHUD::build_skills(Control& root) {
    _energy_box = root.add_child(_panel());
    _energy_box->set_name("Energie");
    // Replaces the box that _panel() gave with one of smaller margins, since the energy panel is
    // only 46 px high.
    _energy_box->add_theme_stylebox_override(ControlState::normal,
                                             TalvaneSkin::box(TalvaneSkin::texture(TalvaneSkin::PANEL), 16, 8, 6, 8, 6));
    _energy = _energy_box->add_child(_label("Énergie 100", 13, GOLD));
    _energy->set_h_align(HAlign::center);
    _energy->set_v_align(VAlign::center);
    // Clipping keeps a longer text from widening the box beyond the 100 x 46 px that
    // update_safe_area gives it.
    _energy->set_clip_text(true);
    const TextureRef blue = TalvaneSkin::texture(TalvaneSkin::RING_BLUE);
    // The player reads 1 to 4, but the signal carries the index 0 to 3.
    for (int slot = 0; slot < 4; ++slot) {
        auto button = TalvaneSkin::round_button(fmt::format("Compétence {}", slot + 1), nullptr, blue,
                                                static_cast<int>(SKILL_SIZE));
        button->set_name(fmt::format("Competence{}", slot + 1));
        // The ring shows the button's own text; the caption is only the tooltip.
        if (Control* caption = button->child_control("Caption")) caption->hide();
        button->set_text(fmt::format("{}", slot + 1));
        button->add_theme_font_size_override(13);
        // The ink is set for each of these states, so the digit does not change colour when the
        // button is hovered, pressed, focused or disabled.
        for (ControlState state : {ControlState::normal, ControlState::hover, ControlState::pressed,
                                   ControlState::focus, ControlState::disabled})
            button->add_theme_color_override(state, Color::hex(TalvaneSkin::BUTTON_INK));
        button->pressed.connect([this, slot] { skill_requested.emit(slot); }, this);
        _skills[static_cast<size_t>(slot)] = root.add_child(std::move(button));
    }
}

void PrototypeHUD::build_views(Control& root) {
    map_overlay = root.add_child(std::make_unique<HudMapOverlay>());
    map_overlay->legend()->set_text(LEGEND_ON_FOOT);
    map_overlay->close_requested.connect([this] { hide_map(); }, this);
    map_overlay->pressed_at.connect([this](Vec2 at) { map_pressed(at); }, this);
    // Passes on the game pointer the HUD holds at this point, which may be null, since the minimap
    // did not exist until now.
    map_overlay->minimap()->game = _minimap_game;

    build_chat(root);
    build_menu(root);
}

// Each panel speaks through its signals only, and the HUD sends its requests on under signals of
// its own, so the game connects to the HUD and not to the panels. Closing goes through the HUD's
// hide methods, so a panel does not close behind the HUD's back.
void PrototypeHUD::build_panels(Control& root) {
    inventory = root.add_child(std::make_unique<TalvaneInventory>());
    inventory->close_requested.connect([this] { hide_inventory(); }, this);
    inventory->craft_requested.connect(
        [this](int64_t station, std::string recipe, int64_t batches) { craft_requested.emit(station, recipe, batches); },
        this);
    inventory->use_requested.connect([this](std::string item) { use_requested.emit(item); }, this);
    // Asked anew at each call, so the answer follows the game's state. Without a host the answer
    // is an empty string, which lets the HUD be built with no game behind it.
    inventory->best_balm = [this] { return host != nullptr ? host->best_balm() : std::string(); };
    storage = root.add_child(std::make_unique<TalvaneStoragePanel>());
    storage->close_requested.connect([this] { hide_storage(); }, this);
    storage->transfer_requested.connect(
        [this](std::string operation, std::string item, int64_t amount) {
            storage_requested.emit(operation, item, amount);
        },
        this);

    // Drawn in this order: the shop, the class panel, the gift, the professions.
    shop = root.add_child(std::make_unique<TalvaneShopPanel>());
    shop->close_requested.connect([this] { hide_shop(); }, this);
    shop->trade_requested.connect(
        [this](std::string operation, std::string item, int64_t amount) {
            trade_requested.emit(operation, item, amount);
        },
        this);
    class_panel = root.add_child(std::make_unique<TalvaneClassPanel>());
    class_panel->close_requested.connect([this] { hide_classes(); }, this);
    class_panel->class_requested.connect([this](std::string id) { class_requested.emit(id); }, this);
    class_panel->talent_requested.connect([this](std::string id) { talent_requested.emit(id); }, this);
    gift = root.add_child(std::make_unique<TalvaneGiftPanel>());
    gift->close_requested.connect([this] { hide_gift(); }, this);
    gift->gift_requested.connect([this](std::string item, int64_t amount) { gift_requested.emit(item, amount); },
                                 this);
    jobs_panel = root.add_child(std::make_unique<TalvaneJobsPanel>());
    jobs_panel->close_requested.connect([this] { hide_jobs(); }, this);
}

void PrototypeHUD::build_seed_menu(Control& root) {
    // The menu is a child of the layer itself, whereas the character screen below goes under the
    // root like the other views.
    seed_menu = add_child(std::make_unique<PopupMenu>("Semis"));
    seed_menu->set_font_size(20);
    HudFactories::dress_menu(*seed_menu);
    // The id of the pressed entry is used as a position in `seed_options`, so the menu has to be
    // filled in the same order as that list. An id outside the list is dropped.
    seed_menu->id_pressed.connect(
        [this](int index) {
            // The choice reaches the game only while the one who asked still lives.
            if (index < 0 || static_cast<size_t>(index) >= seed_options.size()) return;
            // The owner is watched through a weak reference, so waiting for a choice does not keep
            // it alive. Once it is gone the callback may hold dead pointers and must not run.
            if (!_seed_choice || _seed_owner.expired()) return;
            _seed_choice(seed_options[static_cast<size_t>(index)]);
        },
        this);
    // After the panels, so that it covers them all.
    character_screen = root.add_child(std::make_unique<TalvaneCharacterScreen>());
    character_screen->character_confirmed.connect(
        [this](std::string name, std::string look) { character_confirmed.emit(name, look); }, this);
    character_screen->online_requested.connect([this] { character_online_requested.emit(); }, this);
    character_screen->solo_requested.connect([this] { character_solo_requested.emit(); }, this);
    character_screen->lan_requested.connect([this] { character_lan_requested.emit(); }, this);
}

// --- layouts ---------------------------------------------------------------------

void PrototypeHUD::set_touch_mode(bool enabled) {
    // Before the HUD is built only the flag is kept, and _enter_tree then replaces it with the
    // platform's own choice. Afterwards every visibility is worked out again from the current
    // flags, so a call with an unchanged value serves as a refresh.
    _touch_mode = enabled;
    if (_root == nullptr) return;
    const bool touch = enabled, m = _modal_open, b = building_mode;
    // Hiding the stick (leaving the touch layout too) lets go of it.
    joystick->set_shown(touch && !m && !b);
    // The action button and the prompt panel announce the same thing and are never visible
    // together: touch shows the button, desktop the panel. Both need a prompt, no open modal view
    // and no building mode.
    _action->set_visible(touch && has_prompt && !m && !b);
    _prompt_panel->set_visible(!touch && has_prompt && !m && !b);
    // With a single target there is nothing to cycle through, so the button needs at least two.
    _target->set_visible(touch && target_count > 1 && !m && !b);
    _attack->set_visible(touch && !m && !b);
    _dodge->set_visible(touch && !m && !b);
    // Skills belong to both layouts, unlike the attack and dodge buttons; only a modal view or
    // building mode hides them.
    for (Button* skill : _skills) skill->set_visible(!m && !b);
    _energy_box->set_visible(!m && !b);
    _energy->set_visible(!touch);
    // The hints and the hotbar do not look at the modal flag, so they stay visible behind an open
    // view and give way only to building mode.
    _hints->set_visible(!touch && !b);
    _hotbar->set_visible(!b);
    apply_hotbar_visibility();
    _status_row->set_visible(!touch);
    // On desktop the text always shows. In touch it follows `quest_expanded`, which keeps its
    // value while the layout changes.
    _objective_text->set_visible(!touch || quest_expanded);
    _objectives->set_tooltip_text(touch ? QUEST_TOOLTIP : "");
    place_chat_log();

    const double side = touch ? TOP_BUTTON_TOUCH : TOP_BUTTON;
    for (Button* top : _top_buttons) top->set_custom_minimum_size({side, side});
    _toast->set_autowrap(touch);
    _toast->add_theme_font_size_override(touch ? 15 : 17);
    // A wrapping label needs a width to wrap at, hence 420 px in touch. On desktop 0 lets the
    // toast be as wide as its single line.
    _toast->set_custom_minimum_size({touch ? 420.0 : 0.0, 0});
    // `_prompt_text` is stored without the key names, so changing layout adds or drops them
    // without ever doubling them.
    _prompt->set_text(touch ? _prompt_text : std::string(PROMPT_KEYS) + _prompt_text);
    // Comes after the flag is set, because the skills have different spots in the two layouts.
    update_safe_area();
}

void PrototypeHUD::apply_hotbar_visibility() {
    for (size_t i = 0; i < _slots.size(); ++i) {
        // Desktop shows all the slots, empty ones too. Touch shows only those that hold an item,
        // up to its own limit, so with no items the whole bar is empty there.
        const bool shown = !_touch_mode || (i < TOUCH_HOTBAR_SIZE && i < hotbar_items.size());
        _slots[i]->set_visible(shown);
    }
}

// `centre` is measured from the root's bottom right corner, so both coordinates are negative, and
// the right and bottom insets move the control further in. For {-330, -173} and {100, 46} with a
// right inset of 30 and a bottom one of 20, left is -330 - 30 - 50 = -410 and top is -173 - 20 -
// 23 = -216; right and bottom follow as -310 and -170.
void PrototypeHUD::place_corner(Control& control, Vec2 centre, Vec2 size) const {
    const double left = centre.x - _insets[2] - size.x / 2.0;
    const double top = centre.y - _insets[3] - size.y / 2.0;
    control.set_anchors_preset(LayoutPreset::bottom_right);
    control.set_offsets(left, top, left + size.x, top + size.y);
}

void PrototypeHUD::update_safe_area() {
    // A null root means nothing is built yet. Once it is set, the margins, the buttons and the
    // storage panel are used unchecked, so no call may arrive in the middle of _enter_tree's build
    // steps.
    if (_root == nullptr) return;
    // Left, top, right, bottom. These fixed margins hold on every platform; a mobile screen adds
    // its unsafe strips to them.
    std::array<double, 4> insets{INSET_X, INSET_Y, INSET_X, INSET_Y};
    const UiRoot* ui = UiRoot::of(tree());
    if (ui != nullptr && ui->is_mobile()) {
        const Vec2 screen = ui->screen_size();
        const Rect2 safe = ui->safe_rect();
        const Vec2 root = ui->root_size();
        // A zero screen size would divide by zero below, and an empty safe rectangle would count
        // the whole screen as unsafe. In both cases the fixed margins stand alone.
        if (screen.x > 0 && screen.y > 0 && safe.size.x > 0 && safe.size.y > 0) {
            // The unsafe strips, from screen pixels to the HUD's.
            const double sx = root.x / screen.x, sy = root.y / screen.y;
            // A safe rectangle reaching past the screen leaves no strip there,
            // never a negative one that would push the buttons off screen.
            const auto strip = [](double px) { return std::max(0.0, px); };
            // For a screen 2400 px wide, a safe area 2200 wide starting at 100 and a root 1200
            // wide, sx is 0.5 and the left and right strips each add 50.
            insets[0] += strip(safe.position.x) * sx;
            insets[1] += strip(safe.position.y) * sy;
            insets[2] += strip(screen.x - safe.position.x - safe.size.x) * sx;
            insets[3] += strip(screen.y - safe.position.y - safe.size.y) * sy;
        }
    }
    // Drops the fraction so that margins and buttons fall on whole pixels: 34.8 becomes 34.
    for (double& inset : insets) inset = static_cast<double>(static_cast<int64_t>(inset));
    // Stored before the placements below, since place_corner reads the member and would otherwise
    // use the insets of the previous layout.
    _insets = insets;
    margins->set_margins(insets[0], insets[1], insets[2], insets[3]);

    // The sizes here and in the next two lines repeat those given to round_button when the buttons
    // were built, so the two places have to change together.
    place_corner(*_attack, ATTACK_CENTER, {136, 136});
    place_corner(*_dodge, DODGE_SPOT, {72, 72});
    place_corner(*_action, ACTION_SPOT, {96, 96});
    for (int n = 0; n < 4; ++n) {
        // A row whose centres are 64 px apart, counted from the right: skill 3 lands at -24 - 0 -
        // 30 = -54 and skill 0 at -24 - 192 - 30 = -246.
        const Vec2 desktop{-24.0 - (3 - n) * 64.0 - 30.0, -173.0};
        place_corner(*_skills[static_cast<size_t>(n)], _touch_mode ? SKILL_SPOTS[static_cast<size_t>(n)] : desktop,
                     {SKILL_SIZE, SKILL_SIZE});
    }
    // On the same line as the desktop skills. The box reaches from -380 to -280, which leaves it
    // to the left of the first skill's centre at -246.
    place_corner(*_energy_box, {-330, -173}, {100, 46});
    storage->update_safe_area(insets[0], insets[1], insets[2], insets[3]);
    place_corner(*_target, {-146, -355}, {244, 50});
    const double chat_bottom = _touch_mode ? 212.0 : 120.0;
    (void)chat_bottom;  // the chat log arrives with its own view
}

// Finds a control by a short name, so that callers need not know the tree. The result is null for
// an unknown name, before the HUD is built, or when the named control does not exist, such as
// "home" without a pause menu.
Control* PrototypeHUD::element(std::string_view name) const {
    if (_root == nullptr) return nullptr;
    const std::pair<std::string_view, Control*> named[] = {
        {"stick", joystick},          {"action", _action},       {"prompt", _prompt_panel},
        {"target", _target},          {"attack", _attack},       {"dodge", _dodge},
        {"energy", _energy_box},      {"energy_label", _energy}, {"hints", _hints},
        {"hotbar", _hotbar},          {"status_row", _status_row}, {"objective_text", _objective_text},
        {"objectives", _objectives},  {"toast", _toast_panel},   {"health_bar", _health_bar},
        {"health_label", _health_label}, {"coins", _coins},      {"location", _location},
        {"session", _session},        {"energy_text", _energy},  {"home", pause_menu != nullptr ? pause_menu->home_button : nullptr},
        {"chat_button", _chat_button}, {"banner_text", _banner_text},
    };
    for (const auto& [key, control] : named)
        if (key == name) return control;
    // The names count from 1, so "skill1" is index 0. Only the prefix and the length are looked
    // at, and the caller must give a digit from 1 to 4.
    if (name.rfind("skill", 0) == 0 && name.size() == 6) return _skills[static_cast<size_t>(name[5] - '1')];
    // Same rule for the hotbar: "slot1" is index 0, and the single digit must lie between 1 and
    // the number of slots.
    if (name.rfind("slot", 0) == 0 && name.size() == 5) return _slots[static_cast<size_t>(name[4] - '1')];
    if (name.rfind("top:", 0) == 0) {
        for (Button* top : _top_buttons)
            if (top->name() == name.substr(4)) return top;
    }
    return nullptr;
}

void PrototypeHUD::play(std::string_view sound) {
    // An empty name stands for no sound, so callers can pass one on without checking it first.
    if (!sound.empty()) TalvaneAudio::sfx(sound);
}
