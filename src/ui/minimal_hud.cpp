#include "ui/minimal_hud.h"

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "ui/talvane_skin.h"

namespace {

// A skinned panel holding one label, anchored at the bottom centre of the
// screen `lift` px above its edge and growing up and to both sides, so a
// longer text stays centred.
PanelContainer* bottom_panel(Control& root, const std::string& name, double lift, Label** label, Color color) {
    auto* panel = root.add_child(std::make_unique<PanelContainer>(name));
    panel->add_theme_stylebox_override(ControlState::normal, TalvaneSkin::panel());
    panel->set_mouse_filter(MouseFilter::ignore);
    panel->set_anchor(Side::left, 0.5);
    panel->set_anchor(Side::right, 0.5);
    panel->set_anchor(Side::top, 1.0);
    panel->set_anchor(Side::bottom, 1.0);
    panel->set_offsets(0, -lift, 0, -lift);
    panel->set_h_grow_direction(GrowDirection::both);
    panel->set_v_grow_direction(GrowDirection::begin);
    *label = panel->add_child(std::make_unique<Label>("Texte"));
    (*label)->add_theme_font_size_override(MinimalHud::FONT_SIZE);
    (*label)->add_theme_color_override(ControlState::normal, color);
    (*label)->set_mouse_filter(MouseFilter::ignore);
    panel->hide();
    return panel;
}

}  // namespace

MinimalHud::MinimalHud() : UiLayer("HUD", LAYER) {}

MinimalHud::~MinimalHud() = default;

void MinimalHud::_enter_tree() {
    // Toasts fade while the world stands still.
    set_process_mode(ProcessMode::always);
    auto* root = add_child(std::make_unique<Control>("Racine"));
    root->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    root->set_mouse_filter(MouseFilter::ignore);
    root->set_default_font_size(FONT_SIZE);
    root->set_default_font_color(Color::hex(TalvaneSkin::INK));

    _name_card = root->add_child(std::make_unique<PanelContainer>("Statut"));
    _name_card->add_theme_stylebox_override(ControlState::normal, TalvaneSkin::panel());
    _name_card->set_mouse_filter(MouseFilter::ignore);
    _name_card->set_offsets(20, 16, 20, 16);
    _name = _name_card->add_child(std::make_unique<Label>("Nom", DEFAULT_NAME));
    _name->add_theme_font_size_override(NAME_FONT_SIZE);
    _name->add_theme_color_override(ControlState::normal, Color::hex(GOLD));
    _name->set_mouse_filter(MouseFilter::ignore);

    // The toast sits above the prompt, as in the full HUD's bottom column.
    _toast_panel = bottom_panel(*root, "Annonce", 96, &_toast, Color::hex(GOLD));
    _prompt_panel = bottom_panel(*root, "Invite", 40, &_prompt, Color::hex(TalvaneSkin::INK));

    set_touch_mode(tree()->platform().mobile);
}

void MinimalHud::_process(double delta) {
    if (_toast_time <= 0.0) return;
    _toast_time -= delta;
    _toast_panel->set_visible(_toast_time > 0.0);
}

void MinimalHud::apply_visibility() {
    if (_prompt_panel == nullptr) return;
    _prompt_panel->set_visible(!_touch && !_prompt_text.empty() && !_modal && !_building);
}

std::string MinimalHud::shown_toast() const {
    return _toast_panel != nullptr && _toast_panel->is_visible() ? _toast->text() : std::string();
}

std::string MinimalHud::shown_prompt() const {
    return _prompt_panel != nullptr && _prompt_panel->is_visible() ? _prompt->text() : std::string();
}

std::string MinimalHud::shown_name() const { return _name != nullptr ? _name->text() : std::string(); }

void MinimalHud::toast(const std::string& text) {
    if (_toast == nullptr) return;
    // One at a time: a new one replaces the text and restarts the time.
    _toast->set_text(text);
    _toast_time = TOAST_SECONDS;
    _toast_panel->show();
}

void MinimalHud::update_progress(const std::shared_ptr<PrototypeProgress>& progress) { _progress = progress; }

void MinimalHud::set_character(const std::string& name, const std::string&) {
    if (_name != nullptr) _name->set_text(name.empty() ? std::string(DEFAULT_NAME) : name);
}

void MinimalHud::show_character_screen(bool, const Value&) {
    // The controller pauses the world for the screen right after this call;
    // the deferred choice runs once start-up is over and lets it go again.
    _character_screen = true;
    _modal = true;
    apply_visibility();
    call_deferred([this] {
        if (_character_screen) character_solo_requested.emit();
    });
}

void MinimalHud::hide_character_screen() {
    if (!_character_screen) return;
    _character_screen = false;
    _modal = false;
    apply_visibility();
    modal_changed.emit(false);
}

void MinimalHud::show_network_error(const std::string& text) {
    // No dialog yet: the player reads it as a toast, and the log keeps it.
    logging::warning(text);
    toast(text);
}

void MinimalHud::set_building_mode(bool enabled) {
    _building = enabled;
    apply_visibility();
}

void MinimalHud::set_touch_mode(bool enabled) {
    _touch = enabled;
    apply_visibility();
}

void MinimalHud::set_prompt(const std::string& text) {
    _prompt_text = text;
    if (_prompt != nullptr) _prompt->set_text(_touch ? text : std::string(PROMPT_KEYS) + text);
    apply_visibility();
}
