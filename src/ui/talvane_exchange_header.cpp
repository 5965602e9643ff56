/*
 * Rearranges the header row of an existing panel into portrait, title with a line of text, purse
 * and close button. The panel must already have its title and close button, and the caller keeps
 * the returned purse label to fill in later.
 */
#include "ui/talvane_exchange_header.h"

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "ui/hud_factories.h"
#include "ui/talvane_panel.h"

Label* TalvaneExchangeHeader::build(TalvanePanel& panel, TextureRef portrait, std::string line) {
    auto* header = dynamic_cast<HBoxContainer*>(panel.title()->parent());
    if (header == nullptr) return nullptr;
    header->set_separation(14);
    // Both controls come out before anything is added, because add_child appends and the order of
    // the calls is the order from left to right. The unique_ptrs own them in the meantime.
    std::unique_ptr<Node> close = header->remove_child(panel.close_button());
    std::unique_ptr<Node> title = header->remove_child(panel.title());

    if (portrait != nullptr) {
        auto* face = header->add_child(std::make_unique<TextureRect>("Portrait"));
        face->set_texture(std::move(portrait));
        face->set_texture_nearest(true);
        face->set_custom_minimum_size({PORTRAIT, PORTRAIT});
        face->set_v_size_flags(SIZE_SHRINK_CENTER);
    }
    auto* names = header->add_child(std::make_unique<VBoxContainer>("Noms"));
    names->set_separation(2);
    names->set_mouse_filter(MouseFilter::ignore);
    // The names take the spare width, which pushes the purse and the close button to the right
    // edge.
    names->set_h_size_flags(SIZE_EXPAND_FILL);
    names->set_v_size_flags(SIZE_SHRINK_CENTER);
    names->add_child(std::move(title));
    auto* said = names->add_child(HudFactories::label(std::move(line), 15, HudFactories::MUTED));
    said->set_name("Ligne");

    auto* purse = header->add_child(HudFactories::label("", 18, HudFactories::GOLD));
    purse->set_name("Bourse");
    purse->set_v_size_flags(SIZE_SHRINK_CENTER);
    Node* button = header->add_child(std::move(close));
    if (auto* control = dynamic_cast<Control*>(button)) control->set_v_size_flags(SIZE_SHRINK_CENTER);
    return purse;
}
