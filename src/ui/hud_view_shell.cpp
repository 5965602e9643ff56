#include "ui/hud_view_shell.h"

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "ui/hud_factories.h"
#include "ui/talvane_skin.h"

HudViewShell::HudViewShell(std::string name, std::string title, std::string close_text, double veil)
    : Control(std::move(name)) {
    set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    // Nothing under the view takes the pointer while it is open.
    set_mouse_filter(MouseFilter::stop);
    auto* shade = add_child(std::make_unique<ColorRect>("Voile", Color{0.0f, 0.0f, 0.0f, static_cast<float>(veil)}));
    shade->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    shade->set_mouse_filter(MouseFilter::ignore);

    auto* centre = add_child(std::make_unique<CenterContainer>("Centre"));
    centre->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    centre->set_mouse_filter(MouseFilter::ignore);
    _window = centre->add_child(std::make_unique<PanelContainer>("Fenetre"));
    _window->add_theme_stylebox_override(ControlState::normal, TalvaneSkin::window());
    _window->set_mouse_filter(MouseFilter::stop);
    auto* column = _window->add_child(std::make_unique<VBoxContainer>("Colonne"));
    column->set_separation(10);
    auto* header = column->add_child(std::make_unique<HBoxContainer>("Entete"));
    header->set_separation(24);
    _title = header->add_child(HudFactories::label(std::move(title), TITLE_FONT_SIZE, HudFactories::GOLD));
    _title->set_name("Titre");
    _title->set_h_size_flags(SIZE_FILL | SIZE_EXPAND);
    _close = header->add_child(HudFactories::button(std::move(close_text), [this] { close_requested.emit(); }));
    _close->set_name("Fermer");
    _body = column->add_child(std::make_unique<VBoxContainer>("Contenu"));
    _result = column->add_child(HudFactories::label("", 15, HudFactories::MUTED));
    _result->set_name("Resultat");
    hide();
}
