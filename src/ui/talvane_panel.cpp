/*
 * Builds the frame shared by the HUD's modal panels and runs their wait for an answer. _enter_tree
 * makes the veil, window and header once, then lets the derived panel fill the body through
 * _build. _begin_request and finish_request switch the pending flag and call refresh, which
 * derived panels write to follow it.
 */
#include "ui/talvane_panel.h"

#include "engine/core/color.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "ui/hud_factories.h"

TalvanePanel::TalvanePanel(std::string name, float veil_opacity, std::string close_text, std::string_view veil_color)
    : Control(std::move(name)),
      _veil_opacity(veil_opacity),
      _close_text(std::move(close_text)),
      _veil_color(veil_color) {}

void TalvanePanel::_enter_tree() {
    // Entering the tree again keeps the controls already built.
    if (built()) return;
    set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    set_mouse_filter(MouseFilter::ignore);

    auto* veil = add_child(std::make_unique<ColorRect>("Voile", Color::hex(_veil_color).with_alpha(_veil_opacity)));
    veil->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    veil->set_mouse_filter(MouseFilter::stop);
    _veil = veil;

    _outer = add_child(std::make_unique<MarginContainer>("Marges"));
    _outer->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    // The margins and the centring container cover the veil, so they must let presses through to
    // it.
    _outer->set_mouse_filter(MouseFilter::ignore);
    auto* centre = _outer->add_child(std::make_unique<CenterContainer>("Centre"));
    centre->set_mouse_filter(MouseFilter::ignore);

    _window = centre->add_child(HudFactories::panel());
    _window->set_name("Fenetre");
    // The window keeps presses between its controls from the world.
    _window->set_mouse_filter(MouseFilter::stop);
    auto* body = _window->add_child(std::make_unique<VBoxContainer>("Corps"));
    body->set_separation(8);
    body->set_mouse_filter(MouseFilter::ignore);

    auto* header = body->add_child(std::make_unique<HBoxContainer>("Entete"));
    header->set_mouse_filter(MouseFilter::ignore);
    // The title comes from a virtual method, which the base constructor could not have sent to the
    // derived panel.
    _title = header->add_child(HudFactories::label(_initial_title(), 24, HudFactories::GOLD));
    _title->set_name("Titre");
    _title->set_h_size_flags(SIZE_EXPAND_FILL);
    _title->set_v_align(VAlign::center);
    if (!_close_text.empty()) {
        _close = header->add_child(HudFactories::button(_close_text, [this] { close_requested.emit(); }));
        _close->set_name("Fermer");
        _close->set_focus_mode(FocusMode::all);
    }

    _build(*body);
    hide();
}

std::unique_ptr<Label> TalvanePanel::_make_result_line() {
    auto line = HudFactories::label("", 16, HudFactories::MUTED);
    line->set_name("Resultat");
    line->set_autowrap(true);
    // Ownership goes to the caller while _result keeps a plain pointer, so the label must live as
    // long as the panel uses it.
    _result = line.get();
    return line;
}

void TalvanePanel::_open() {
    // Cleared before refresh, so that the panel is rebuilt as not waiting.
    _pending = false;
    show();
    refresh();
    if (_close != nullptr) _close->grab_focus();
}

void TalvanePanel::_begin_request() {
    _pending = true;
    refresh();
}

void TalvanePanel::_show_result(const std::string& message) {
    if (_result != nullptr) _result->set_text(message);
}

void TalvanePanel::finish_request(const std::string& message) {
    _pending = false;
    // The message goes in after refresh, which may rewrite the result line.
    refresh();
    _show_result(message);
}
