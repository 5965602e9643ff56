// Making one candidate the target: its kind's field, the marker over it, and
// the prompt the HUD shows for it.
#include <fmt/printf.h>

#include "actors/player/prototype_player.h"
#include "client/candidate_fields.h"
#include "client/hud_port.h"
#include "client/prototype_game.h"
#include "client/session_port.h"
#include "commerce/talvane_board.h"
#include "commerce/talvane_commission.h"
#include "engine/core/clock.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_garden.h"
#include "housing/talvane_houses.h"
#include "housing/talvane_housing.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_fishing.h"
#include "professions/talvane_runes.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"
#include "world/talvane_farm.h"
#include "world/talvane_interaction_marker.h"
#include "world/talvane_npc.h"
#include "world/talvane_sea.h"

namespace {

// Filled with the position counted from 1 and the total, both passed as int to suit %d: index 1 of
// 4 reads " · 2/4".
constexpr const char* COUNT_SUFFIX = " · %d/%d";
constexpr const char* CYCLE_HINT = " · F / clic stick droit : cible";

using candidate_fields::text;
using candidate_fields::whole;

// The station a home furniture kind stands for; a piece without a kind is a
// craft table.
std::string station_of(const Value& data) {
    const std::string kind = text(data, "kind", "craft_table");
    const std::string* station = TalvaneFurniture::STATIONS().find(kind);
    // A kind that has no station in the table counts as "table" too, which leads to the workbench
    // prompt.
    return station != nullptr ? *station : std::string("table");
}

}  // namespace

// Puts each target field back to its "none" value, so that at most one kind is set after a
// selection. The resource's selected flag must be lowered before the pointer is dropped, or the
// old node would stay marked.
void PrototypeGame::_clear_targets() {
    if (target != nullptr) target->selected = false;
    target = nullptr;
    target_stair = target_lamp = target_chest = target_bed = Value::object();
    target_table = target_garden = target_party = Value::object();
    target_market = target_stele = target_board = false;
    target_fishing.clear();
    target_commission.clear();
    target_farm.clear();
    target_crypt.clear();
    target_rune = target_gift = target_revive = -1;
    // Not -1 as for the other ids, because -1 is a real destination, the hub.
    target_travel = -2;
    target_npc = nullptr;
}

// Clears the old target, sets the one field that belongs to the chosen kind, then sends the prompt
// and the count to the HUD. It runs on every pass, so selecting the same entry again must give the
// same state.
void PrototypeGame::_select_interaction(size_t index) {
    _clear_targets();
    const bool any = !interaction_choices.empty();
    const bool modal = hud != nullptr && hud->modal_open();
    // A modal window or build mode hides only the marker; the target and the prompt are still set
    // below.
    if (target_marker != nullptr) target_marker->set_visible(any && !modal && !building_active());
    if (!any) {
        if (hud != nullptr) {
            hud->set_prompt("");
            hud->set_target_choices(0, 0);
        }
        return;
    }
    // The early return above guarantees at least one entry, without which size() - 1 would wrap
    // around. An index past the end falls back to the last entry.
    index = std::min(index, interaction_choices.size() - 1);
    const InteractionCandidate& chosen = interaction_choices[index];
    if (target_marker != nullptr) target_marker->set_position(chosen.point);
    const Value& data = chosen.data;
    const std::string& kind = chosen.kind;
    if (kind == "resource") {
        const int64_t id = whole(data, "node");
        // The node's id doubles as its index in world->resources. An id out of range leaves target
        // null, while the prompt code below still runs.
        if (world != nullptr && id >= 0 && id < static_cast<int64_t>(world->resources.size())) {
            target = world->resources[static_cast<size_t>(id)];
            target->selected = true;
        }
    } else if (kind == "npc" || kind == "commission") {
        const int64_t id = whole(data, "npc");
        TalvaneNpc* npc = world != nullptr && id >= 0 && id < static_cast<int64_t>(world->npcs.size())
                              ? world->npcs[static_cast<size_t>(id)]
                              : nullptr;
        // A commission sets only target_commission, with the giver's kind, and leaves target_npc
        // null, so the two actions on one npc stay distinct.
        if (kind == "npc") target_npc = npc;
        if (kind == "commission" && npc != nullptr) target_commission = npc->kind;
    } else if (kind == "stair") {
        target_stair = data;
    } else if (kind == "lamp") {
        target_lamp = data;
    } else if (kind == "chest") {
        target_chest = data;
    } else if (kind == "bed") {
        target_bed = data;
    } else if (kind == "table") {
        target_table = data;
    } else if (kind == "garden") {
        target_garden = data;
    } else if (kind == "party") {
        target_party = data;
    } else if (kind == "rune") {
        target_rune = whole(data, "index");
    } else if (kind == "farm") {
        target_farm = text(data, "source");
    } else if (kind == "travel") {
        // A missing destination falls back to -2, the same "none" that _clear_targets writes.
        target_travel = whole(data, "destination", -2);
    } else if (kind == "revive") {
        target_revive = whole(data, "peer");
    } else if (kind == "gift") {
        target_gift = whole(data, "peer");
    } else if (kind == "crypt") {
        target_crypt = text(data, "op");
    } else if (kind == "board") {
        target_board = true;
    } else if (kind == "stele") {
        target_stele = true;
    } else if (kind == "fishing") {
        target_fishing = text(data, "water");
    } else if (kind == "market") {
        target_market = true;
    }
    std::string prompt = interaction_prompt(chosen);
    const size_t count = interaction_choices.size();
    // A single target gets neither the count nor the hint, as there is nothing to cycle to.
    if (count > 1) {
        prompt += fmt::sprintf(COUNT_SUFFIX, static_cast<int>(index) + 1, static_cast<int>(count));
        // Without a HUD the hint is still added to the text, but nothing shows it; in touch mode
        // it is left out, since it names a key and a stick.
        if (hud == nullptr || !hud->touch_mode()) prompt += CYCLE_HINT;
    }
    if (hud != nullptr) {
        hud->set_prompt(prompt);
        hud->set_target_choices(static_cast<int64_t>(count), static_cast<int64_t>(index));
    }
}

// Builds the text from the candidate's data and the present state without changing either. It
// needs progress to be set, while a missing player counts as floor 0. An unknown kind or an index
// out of range gives an empty text.
std::string PrototypeGame::interaction_prompt(const InteractionCandidate& chosen) const {
    const Value& data = chosen.data;
    const std::string& kind = chosen.kind;
    const int64_t now = TalvaneGarden::now();
    const int64_t own = progress->plot.slot;
    const int floor = player != nullptr ? player->floor_index : 0;
    if (kind == "resource") {
        const int64_t id = whole(data, "node");
        if (world == nullptr || id < 0 || id >= static_cast<int64_t>(world->resources.size())) return {};
        return world->resources[static_cast<size_t>(id)]->prompt();
    }
    if (kind == "stair") {
        const int64_t destination = whole(data, "destination", 0);
        // From floor 0 a stair can only lead in, so this is settled before any comparison of
        // levels.
        if (floor == 0) return fmt::sprintf("Entrer : %s", TalvaneHouses::label(text(data, "house")));
        // Floor numbers in the text are one lower than the level: from level 1, a stair to level 2
        // reads "étage 1".
        if (destination > floor) return fmt::sprintf("Monter à l'étage %d", static_cast<int>(destination - 1));
        return destination == 0 ? "Sortir de la maison" : "Descendre";
    }
    if (kind == "lamp") {
        const auto lit = data.find("lit");
        // A lamp whose "lit" is missing or not a boolean counts as unlit, so the prompt offers to
        // light it.
        return lit != data.end() && lit->is_boolean() && lit->get<bool>() ? "Éteindre la lampe" : "Allumer la lampe";
    }
    if (kind == "chest") return whole(data, "slot") == own ? "Ouvrir votre coffre" : "Coffre privé";
    if (kind == "bed") return whole(data, "slot") == own ? "Choisir ce lit comme foyer" : "Lit privé";
    if (kind == "table") {
        // Ownership is checked before the station, so another player's kitchen or still reads as
        // private too.
        if (whole(data, "slot") != own) return "Atelier privé";
        const std::string station = station_of(data);
        if (station == "kitchen") return "Cuisiner au fourneau";
        if (station == "apothecary") return "Préparer un baume à l'alambic";
        return "Utiliser l'établi (bois et métal)";
    }
    if (kind == "garden") {
        const auto entry = data.find("entry");
        return TalvaneGarden::prompt(entry != data.end() ? *entry : Value::object(), now, true);
    }
    if (kind == "npc" || kind == "commission") {
        const int64_t id = whole(data, "npc");
        if (world == nullptr || id < 0 || id >= static_cast<int64_t>(world->npcs.size())) return {};
        const TalvaneNpc& npc = *world->npcs[static_cast<size_t>(id)];
        if (kind == "npc") return "Parler à " + npc.display_name;
        // The offer is rebuilt from what _gather_ground stored, so the text describes the offer
        // that was gathered even if a new one has since begun.
        const Value entry = data.value("entry", Value::object());
        TalvaneCommission::Offer offer;
        offer.giver = npc.kind;
        offer.item = text(entry, "item");
        offer.amount = whole(entry, "amount", 0);
        offer.reward = whole(entry, "reward", 0);
        return fmt::sprintf(TalvaneCommission::TARGET, TalvaneCommission::describe(offer), npc.display_name,
                            static_cast<int>(offer.reward));
    }
    if (kind == "rune") {
        const int64_t index = whole(data, "index");
        // The gathered index comes from the pedestals, not from OF, so it is checked against the
        // size of OF before use.
        if (index < 0 || index >= static_cast<int64_t>(TalvaneRunes::OF.size())) return {};
        return fmt::sprintf("Toucher la rune %s", std::string(TalvaneRunes::OF[static_cast<size_t>(index)]));
    }
    if (kind == "travel") return travel_label(whole(data, "destination", -2));
    if (kind == "farm") return TalvaneFarm::prompt(*progress, text(data, "source"), now);
    if (kind == "crypt") return text(data, "label");
    if (kind == "revive") return fmt::sprintf("Relever %s", text(data, "name"));
    if (kind == "party") {
        return fmt::sprintf(text(data, "op") == "accept" ? "Rejoindre le groupe de %s" : "Inviter %s dans le groupe",
                            text(data, "name"));
    }
    if (kind == "gift") return fmt::sprintf("Offrir un cadeau à %s", text(data, "name"));
    if (kind == "board") {
        return TalvaneBoard::prompt(*progress, current_board(), network != nullptr && network->is_active());
    }
    if (kind == "stele") return "Lire la stèle";
    if (kind == "fishing") {
        const TalvaneFishing::Water* water = TalvaneFishing::WATERS().find(text(data, "water"));
        // A water name absent from the table gives an empty prompt.
        return water != nullptr ? TalvaneFishing::PROMPT + water->label : std::string();
    }
    if (kind == "market") return "Parler à la marchande";
    return {};
}

std::string PrototypeGame::travel_label(int64_t destination) const {
    // Tested first because boarding is not a dock and has no plot or owner to look up.
    if (destination == TalvaneSea::EMBARK) return "Prendre la barque";
    std::string owner;
    if (world != nullptr && world->housing != nullptr) {
        // Without housing or a plot for that number the owner stays empty, and dock_label must
        // word the dock without one.
        if (const TalvanePlot* plot = world->housing->plot(static_cast<int>(destination))) owner = plot->owner_label;
    }
    return TalvaneSea::dock_label(static_cast<int>(destination), static_cast<int>(progress->plot.slot), owner);
}

BoardState PrototypeGame::current_board() const {
    // In an active session the board is the one the world holds; in solo play it is worked out on
    // each call from the progress and the current time.
    if (network != nullptr && network->is_active() && world != nullptr) return world->board;
    return TalvaneBoard::solo_board(*progress, Clock::current().unix_time());
}
