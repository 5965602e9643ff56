/*
 * Keeps the rows of party members and their health. set_party rebuilds the rows and stores their
 * name parts in _names; update_health then finds a row by peer id and writes its text anew from
 * the stored name.
 */
#include "ui/talvane_party_list.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "engine/core/color.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "ui/hud_factories.h"
#include "ui/talvane_skin.h"

TalvanePartyList::TalvanePartyList() : PanelContainer("Groupe") {
    add_theme_stylebox_override(ControlState::normal, TalvaneSkin::panel());
    set_modulate(Color{1.0f, 1.0f, 1.0f, OPACITY});
    set_mouse_filter(MouseFilter::ignore);
    set_position(POSITION);
    _column = add_child(std::make_unique<VBoxContainer>("Lignes"));
    _column->set_separation(2);
    _column->set_mouse_filter(MouseFilter::ignore);
    hide();
}

bool TalvanePartyList::set_party(const Value& members, int64_t own_id) {
    // Rows are plain labels that emit nothing: they can go at once.
    for (Node* child : _column->children()) _column->remove_child(child);
    // Cleared along with the rows, so no name outlives its row.
    _names.clear();
    const bool shown = members.is_array() && members.size() > 1;
    set_visible(shown);
    if (!shown) return false;
    _column->add_child(HudFactories::label("GROUPE", 12, HudFactories::GOLD))->set_name("Titre");
    for (const Value& entry : members) {
        // The size is tested before the elements are read, so a short entry is skipped without
        // touching entry[1].
        if (!entry.is_array() || entry.size() < 2 || !entry[0].is_number_integer() || !entry[1].is_string()) continue;
        const int64_t id = entry[0].get<int64_t>();
        // A name is another player's text: shown as it is.
        std::string text = entry[1].get<std::string>();
        if (id == own_id) text += OWN;
        // Stored with the own mark but without health, so the health suffix comes after both.
        _names[id] = text;
        _column->add_child(HudFactories::label(text, 14))->set_name(fmt::format("Membre_{}", id));
    }
    return true;
}

Label* TalvanePartyList::row(int64_t peer_id) const {
    return dynamic_cast<Label*>(_column->find_child(fmt::format("Membre_{}", peer_id), false));
}

void TalvanePartyList::update_health(const std::map<int64_t, int64_t>& health) {
    for (const auto& [id, points] : health) {
        Label* line = row(id);
        const auto name = _names.find(id);
        if (line == nullptr || name == _names.end()) continue;
        // Starting from the stored name keeps suffixes from piling up: 12 and then 9 points leave
        // just "9 PV" after the name.
        line->set_text(name->second + fmt::sprintf(HEALTH, points));
    }
}
