/*
 * Draws one stack as an icon above its count and hands pointer events to a callback along with the
 * cell's index. The constructor creates both controls empty; show_stack() fills or clears them and
 * keeps no copy of the stack, so the owner has to call it again after each change.
 */
#include "ui/talvane_item_cell.h"

#include <fmt/printf.h>

#include "data/talvane_catalog.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "professions/prototype_progress.h"
#include "ui/hud_factories.h"
#include "ui/talvane_item_icons.h"
#include "ui/talvane_skin.h"

TalvaneItemCell::TalvaneItemCell(std::string name, int index) : PanelContainer(std::move(name)), _index(index) {
    add_theme_stylebox_override(ControlState::normal, TalvaneSkin::box(TalvaneSkin::texture(TalvaneSkin::SLOT), 18, 4, 4, 4, 4));
    set_custom_minimum_size({SIZE, SIZE});
    set_mouse_filter(MouseFilter::stop);
    auto* column = add_child(std::make_unique<VBoxContainer>("Pile"));
    column->set_separation(0);
    column->set_mouse_filter(MouseFilter::ignore);
    auto icon = std::make_unique<TextureRect>("Icone");
    icon->set_custom_minimum_size({ICON, ICON});
    icon->set_stretch(TextureRect::Stretch::keep_aspect_centered);
    icon->set_texture_nearest(true);
    icon->set_h_size_flags(SIZE_SHRINK_CENTER);
    _icon = column->add_child(std::move(icon));
    _count = column->add_child(HudFactories::label("", 13, HudFactories::INK));
    _count->set_name("Nombre");
    _count->set_outline(2, Color::hex(HudFactories::OUTLINE));
    _count->set_h_align(HAlign::right);
}

void TalvaneItemCell::show_stack(const BagSlot& stack) {
    // Both parts are cleared, since a reused cell may still show its previous stack. The id is not
    // read in this case and may be empty.
    if (stack.quantity <= 0) {
        _icon->set_texture(nullptr);
        _count->set_text("");
        return;
    }
    _icon->set_texture(TalvaneItemIcons::icon(stack.id));
    _count->set_text(fmt::sprintf("×%d", stack.quantity));
}

// An event that arrives before on_input is set counts as not handled; calling an empty
// std::function would throw.
bool TalvaneItemCell::_gui_input(const InputEvent& event) {
    return on_input ? on_input(_index, event) : false;
}
