#pragma once

#include <cstdint>
#include <map>

#include <string>

#include "engine/core/json.h"
#include "engine/ui/panel_container.h"

class Label;
class VBoxContainer;

// The party at the top left, under the status cards: "GROUPE", then one row
// per member in joining order, named "Membre_<peer id>" so that its health
// can be found again. Shown only for a party of two or more.
class TalvanePartyList final : public PanelContainer {
public:
    static constexpr Vec2 POSITION{24, 222};
    static constexpr float OPACITY = 0.92f;
    static constexpr const char* OWN = "  (vous)";
    static constexpr const char* HEALTH = "  ·  %d PV";

    TalvanePartyList();

    // `members` holds [peer id, name] pairs; entries of another shape are
    // skipped. Whether the list now shows.
    bool set_party(const Value& members, int64_t own_id);
    // Each known row's health suffix becomes the given one; unknown ids are skipped.
    void update_health(const std::map<int64_t, int64_t>& health);
    Label* row(int64_t peer_id) const;

private:
    VBoxContainer* _column = nullptr;
    // Each row's name part, so that the health suffix is replaced whatever
    // the name holds.
    std::map<int64_t, std::string> _names;
};
