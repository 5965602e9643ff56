/*
 * Builds the map window once, in the constructor, as a tree of children under a full-screen
 * control, and leaves it hidden. The overlay stops the pointer while the shade, the containers and
 * the labels ignore it, so a press beside the button ends in _gui_input. From there the position
 * goes out through `pressed_at`, and the button has its own signal, so the overlay neither closes
 * itself nor acts on a press.
 */
#include "ui/hud_map_overlay.h"

#include "engine/input/input_event.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "ui/hud_factories.h"
#include "ui/talvane_minimap.h"
#include "ui/talvane_skin.h"

HudMapOverlay::HudMapOverlay() : Control("Carte") {
    set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    set_mouse_filter(MouseFilter::stop);
    auto* shade = add_child(std::make_unique<ColorRect>("Ombre", Color{0.0f, 0.0f, 0.0f, static_cast<float>(SHADE)}));
    shade->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    shade->set_mouse_filter(MouseFilter::ignore);

    auto* centre = add_child(std::make_unique<CenterContainer>("Centre"));
    centre->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    centre->set_mouse_filter(MouseFilter::ignore);
    // The window lets presses through to the overlay: a press on the map is
    // a press on the overlay.
    auto* window = centre->add_child(std::make_unique<PanelContainer>("Fenetre"));
    window->add_theme_stylebox_override(ControlState::normal, TalvaneSkin::window());
    window->set_mouse_filter(MouseFilter::ignore);
    auto* column = window->add_child(std::make_unique<VBoxContainer>("Colonne"));
    column->set_mouse_filter(MouseFilter::ignore);
    column->set_separation(10);
    auto* header = column->add_child(std::make_unique<HBoxContainer>("Entete"));
    header->set_mouse_filter(MouseFilter::ignore);
    auto* title = header->add_child(HudFactories::label("Carte de Talvane", 22, HudFactories::GOLD));
    title->set_name("Titre");
    title->set_h_size_flags(SIZE_EXPAND_FILL);
    _close = header->add_child(HudFactories::button("Fermer", [this] { close_requested.emit(); }));
    _close->set_name("Fermer");
    _map = column->add_child(std::make_unique<TalvaneMinimap>("Minimap"));
    _map->set_custom_minimum_size({MAP_WIDTH, MAP_HEIGHT});
    _legend = column->add_child(HudFactories::label("", 13, HudFactories::MUTED));
    _legend->set_name("Legende");
    _legend->set_autowrap(true);
    // Autowrap needs a width to wrap at, here the map's own; the height of 0 lets the legend grow
    // with its lines.
    _legend->set_custom_minimum_size({MAP_WIDTH, 0});
    // Reads `_map` when called, not now, and stays a plain function object that can be replaced
    // from outside.
    pick_dock = [this](Vec2 point) { return _map->pick_dock(point); };
    hide();
}

Control* HudMapOverlay::map_view() const { return _map; }

// Only the start of a press is taken. Releases and moves return false and are left unhandled, so
// one click is reported once.
bool HudMapOverlay::_gui_input(const InputEvent& event) {
    const bool press = (event.type == InputEvent::Type::mouse_button || event.type == InputEvent::Type::touch) &&
                       event.pressed;
    if (!press) return false;
    pressed_at.emit(event.position);
    return true;
}
