// What the interact key means now: every target within reach, gathered anew
// on each pass, sorted, and the one the player cycled to kept while it is
// still offered. Only the chosen id and where it was chosen survive a pass.
#include <fmt/format.h>

#include "actors/player/prototype_player.h"
#include "client/hud_port.h"
#include "client/interaction_sort.h"
#include "client/prototype_game.h"
#include "client/session_port.h"
#include "commerce/talvane_board.h"
#include "commerce/talvane_commission.h"
#include "commerce/talvane_gift.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_garden.h"
#include "housing/talvane_housing.h"
#include "multiplayer/talvane_party.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_fishing.h"
#include "professions/talvane_runes.h"
#include "combat/talvane_soul.h"
#include "engine/scene/sprite_2d.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"
#include "world/talvane_critter.h"
#include "world/talvane_farm.h"
#include "world/talvane_island.h"
#include "world/talvane_npc.h"
#include "world/talvane_ranch.h"
#include "world/talvane_ruins.h"
#include "world/talvane_sea.h"

namespace {

// The id is what outlives a pass: _chosen_index looks it up in the next list, so a target must get
// the same id each time it is gathered. The kind picks the branch in _select_interaction and
// interaction_prompt, and data must hold the keys that branch reads. The distance ranks the entry
// and may be shifted from the real one to favour it or hold it back.
InteractionCandidate candidate(std::string id, std::string_view kind, Value data, Vec2 point, double distance) {
    InteractionCandidate made;
    made.id = std::move(id);
    made.kind = std::string(kind);
    made.data = std::move(data);
    made.point = point;
    made.distance = distance;
    return made;
}

// Up is negative y: up(16) gives {0, -16}, which lifts the marker above the target's own point.
constexpr Vec2 up(double pixels) { return {0.0, -pixels}; }

}  // namespace

// Rebuilds the list, sorts it, then selects. The sort must come before _chosen_index, whose result
// is a position in the sorted list. An empty list still goes through _select_interaction, which
// clears the previous target and prompt.
void PrototypeGame::_update_target() {
    interaction_choices.clear();
    if (player == nullptr || world == nullptr) {
        _select_interaction(0);
        return;
    }
    const Vec2 here = player->position();
    const int64_t now = TalvaneGarden::now();
    if (world->housing != nullptr) {
        // This assignment replaces the whole list, so it has to run before _gather_ground appends
        // to it.
        interaction_choices = world->housing->interaction_candidates(here, INTERACTION_RANGE, player->floor_index,
                                                                     player->housing_slot);
    }
    if (player->floor_index == 0) {
        _gather_ground(interaction_choices, now);
        // The nest shows eggs only while they are there to collect.
        const bool full = TalvaneFarm::ready(*progress, "eggs", now);
        // The sprite is touched only when readiness changes. Without a nest, nest_full keeps its
        // old value, so the change is still pending once a nest exists.
        if (full != nest_full && world->nest != nullptr) {
            TalvaneFarm::show_nest(world->nest->ref_as<Sprite2D>(), full);
            nest_full = full;
        }
    }
    InteractionSort::sort(interaction_choices);
    _select_interaction(_chosen_index(here));
}

// Steps to the next target in sorted order and records it as the player's choice, which later
// passes of _update_target then keep.
void PrototypeGame::cycle_interaction() {
    if (hud == nullptr || hud->modal_open() || building_active()) return;
    // Gathering again first means the step is taken through what is in reach now, and a choice
    // that has lapsed is already dropped.
    _update_target();
    if (interaction_choices.size() < 2 || player == nullptr) return;
    // With no choice recorded the first entry is the one selected, so the first press moves on to
    // the second.
    size_t current = 0;
    for (size_t i = 0; i < interaction_choices.size(); ++i) {
        if (!chosen_target.empty() && interaction_choices[i].id == chosen_target) current = i;
    }
    // Wraps at the end: with three entries, index 2 is followed by (2 + 1) % 3 = 0.
    const size_t next = (current + 1) % interaction_choices.size();
    chosen_target = interaction_choices[next].id;
    // Each press moves the anchor, so the keep distance is measured from where the player last
    // cycled.
    choice_position = player->position();
    _select_interaction(next);
}

// Needs player, world and progress to be set; _update_target checks the first two before calling.
// Entries can be appended in any order, since the caller sorts the list afterwards.
void PrototypeGame::_gather_ground(std::vector<InteractionCandidate>& list, int64_t now) {
    const Vec2 here = player->position();
    for (size_t i = 0; i < world->npcs.size(); ++i) {
        const TalvaneNpc* npc = world->npcs[i];
        const double distance = here.distance_to(npc->position());
        if (distance < INTERACTION_RANGE) {
            list.push_back(candidate("npc:" + npc->display_name, "npc", Value{{"npc", i}}, npc->position() + up(4),
                                     distance));
        }
    }
    // A separate pass, because one npc can offer both a talk and a delivery, each with its own id
    // and its own range.
    for (size_t i = 0; i < world->npcs.size(); ++i) {
        const TalvaneNpc* npc = world->npcs[i];
        const double distance = here.distance_to(npc->position());
        if (distance >= TalvaneCommission::RANGE || !TalvaneCommission::is_giver(npc->kind)) continue;
        if (TalvaneCommission::done(*progress, npc->kind, now)) continue;
        const auto offer = TalvaneCommission::offer(npc->kind, now);
        // The full amount must be there: an offer of 5 with 4 in progress->items adds no entry.
        if (!offer || progress->items.get(offer->item, 0) < offer->amount) continue;
        // The half unit puts the delivery ahead of the talk entry of the same npc: at distance 30
        // they rank 29.5 and 30.
        list.push_back(candidate("deliver:" + npc->kind, "commission", Value{{"npc", i}, {"entry", offer->to_data()}},
                                 npc->position() + up(4), distance - 0.5));
    }
    const std::vector<Vec2> pedestals = TalvaneRunes::PEDESTALS();
    for (size_t i = 0; i < pedestals.size(); ++i) {
        const double distance = here.distance_to(pedestals[i]);
        if (distance < TalvaneRunes::RANGE) {
            list.push_back(candidate(fmt::format("rune:{}", i), "rune", Value{{"index", i}}, pedestals[i] + up(16),
                                     distance));
        }
    }
    _gather_farm(list);
    _gather_places(list);
    _gather_session(list);
    for (InteractionCandidate& entry : crypt_choices()) list.push_back(std::move(entry));

    const Vec2 board = TalvaneBoard::POINT();
    if (here.distance_to(board) < TalvaneBoard::RANGE) {
        list.push_back(candidate("board", "board", Value::object(), board + up(18), here.distance_to(board) - 2.0));
    }
    const Vec2 stele = TalvaneRuins::STELE();
    if (here.distance_to(stele) < INTERACTION_RANGE) {
        list.push_back(candidate("stele", "stele", Value::object(), stele + up(10), here.distance_to(stele)));
    }
    const std::string water = TalvaneFishing::water_near(here, player->floor_index);
    if (!water.empty()) {
        // Fixed just past the reach, so any target in reach comes first.
        list.push_back(candidate("fish:" + water, "fishing", Value{{"water", water}},
                                 TalvaneFishing::bobber_point(water, here), INTERACTION_RANGE + 1.0));
    }
    if (here.distance_to(world->market_point) < INTERACTION_RANGE) {
        list.push_back(candidate("market", "market", Value::object(), world->market_point,
                                 here.distance_to(world->market_point)));
    }
    for (const PrototypeResource* node : world->resources) {
        const double distance = here.distance_to(node->position());
        if (!node->available() || distance >= INTERACTION_RANGE) continue;
        // Housing can rule a node out for the player's position; without housing, range and
        // availability decide alone.
        if (world->housing != nullptr && !world->housing->interaction_clear(here, node->position(), 0, -1)) continue;
        // The net_id is stored, not the loop position, and _select_interaction uses it as an index
        // into world->resources. The two must therefore agree for each node.
        list.push_back(candidate(fmt::format("resource:{}", node->net_id), "resource", Value{{"node", node->net_id}},
                                 node->position(), distance));
    }
}

void PrototypeGame::_gather_farm(std::vector<InteractionCandidate>& list) {
    const Vec2 here = player->position();
    const Vec2 nest = TalvaneFarm::NEST();
    if (here.distance_to(nest) < TalvaneFarm::NEST_RANGE) {
        // Offered whether or not eggs are ready; interaction_prompt leaves the wording to
        // TalvaneFarm::prompt, which gets the progress and the time.
        list.push_back(candidate("farm:eggs", "farm", Value{{"source", "eggs"}}, nest + up(8), here.distance_to(nest)));
    }
    for (size_t i = 0; i < world->cows.size(); ++i) {
        const std::string source = fmt::format("cow{}", i);
        const Vec2 cow = world->cows[i]->position();
        const double distance = here.distance_to(cow);
        if (distance >= TalvaneFarm::COW_TOUCH) continue;
        // Two reaches must hold: one to the cow where it stands now, and one to the point
        // TalvaneFarm gives for its source.
        if (here.distance_to(TalvaneFarm::point(source)) > TalvaneFarm::reach(source)) continue;
        list.push_back(candidate("farm:" + source, "farm", Value{{"source", source}}, cow + up(18), distance));
    }
    const std::vector<Vec2> hives = TalvaneFarm::HIVES();
    for (size_t i = 0; i < hives.size(); ++i) {
        const double distance = here.distance_to(hives[i]);
        if (distance >= TalvaneFarm::HIVE_RANGE) continue;
        const std::string source = fmt::format("hive{}", i);
        list.push_back(candidate("farm:" + source, "farm", Value{{"source", source}}, hives[i] + up(14), distance));
    }
    const int own = static_cast<int>(progress->plot.slot);
    // A negative slot matches no island here. Ranch animals are offered only while the player
    // stands on the island of their own slot.
    if (own < 0 || TalvaneIsland::slot_at(here) != own) return;
    // Only the furniture of level 0 is searched, and each animal's source is derived from its key
    // in that map.
    for (const auto& [key, piece] : progress->plot.furniture[0]) {
        if (!TalvaneFurniture::is_animal(piece.kind)) continue;
        const std::string source = TalvaneRanch::source_for(key);
        const Vec2 point = TalvaneRanch::point(*progress, source);
        const double distance = here.distance_to(point);
        if (distance < TalvaneRanch::REACH) {
            list.push_back(candidate("farm:" + source, "farm", Value{{"source", source}}, point + up(14), distance));
        }
    }
}

// Offers at most one travel entry. In a boat it names the dock to land at; on foot it offers
// boarding.
void PrototypeGame::_gather_places(std::vector<InteractionCandidate>& list) {
    const Vec2 here = player->position();
    if (player->boating()) {
        const int dock = TalvaneSea::dock_in_reach(here);
        if (dock == TalvaneIsland::NO_DOCK) return;
        const Vec2 arrival = TalvaneIsland::arrival(dock);
        const double distance = here.distance_to(arrival);
        if (distance <= TalvaneSea::DOCK_REACH) {
            list.push_back(
                candidate(fmt::format("travel:{}", dock), "travel", Value{{"destination", dock}}, arrival, distance));
        }
        return;
    }
    const int dock = TalvaneIsland::dock_near(here);
    if (dock == TalvaneIsland::NO_DOCK) return;
    const Vec2 arrival = TalvaneIsland::arrival(dock);
    const double distance = here.distance_to(arrival);
    if (distance <= TalvaneIsland::DOCK_RANGE) {
        // The destination is EMBARK whichever dock is near, so the id stays the same from dock to
        // dock.
        list.push_back(candidate("travel:embark", "travel", Value{{"destination", TalvaneSea::EMBARK}},
                                 arrival + Vec2{0.0, 12.0}, distance));
    }
}

// Adds nothing outside an active session. One peer can yield several entries at once, such as a
// party invitation and a gift, told apart by the prefix of their ids.
void PrototypeGame::_gather_session(std::vector<InteractionCandidate>& list) {
    if (network == nullptr || !network->is_active()) return;
    const Vec2 here = player->position();
    const int64_t own = network->own_peer();
    const auto party = network->party_members();
    for (const auto& [peer, actor] : network->peer_actors()) {
        if (actor == nullptr || peer == own || actor == player) continue;
        const double distance = here.distance_to(actor->position());
        const std::string name = actor->display_name();
        if (actor->down() && distance < TalvaneSoul::REVIVE_RANGE) {
            // A fixed rank, whatever the real distance: -10 comes before even an accept entry,
            // which cannot go below -5.
            list.push_back(candidate(fmt::format("revive:{}", peer), "revive", Value{{"peer", peer}, {"name", name}},
                                     actor->position() + up(20), -10.0));
        }
        const bool same_floor = actor->floor_index == player->floor_index;
        if (same_floor && distance < TalvaneParty::INVITE_RANGE) {
            bool member = false;
            for (const auto& entry : party) member = member || entry.first == peer;
            // An open invitation is tested first, so accepting takes precedence over inviting.
            // Both entries use the id "party:" plus the peer, so a cycled choice survives the
            // change from one to the other.
            if (network->invite_open(peer)) {
                list.push_back(candidate(fmt::format("party:{}", peer), "party",
                                         Value{{"peer", peer}, {"op", "accept"}, {"name", name}},
                                         actor->position() + up(30), distance - 5.0));
            } else if (!member && party.size() < static_cast<size_t>(TalvaneParty::MAX)) {
                // An empty party has size 0, so a player without one can still invite. The added
                // 22 ranks this behind the gift: for a peer at distance 10, accept ranks 5, gift
                // 30 and invite 32.
                list.push_back(candidate(fmt::format("party:{}", peer), "party",
                                         Value{{"peer", peer}, {"op", "invite"}, {"name", name}},
                                         actor->position() + up(30), distance + 22.0));
            }
        }
        // Stricter than the party entries: the housing slot must match as well as the floor.
        if (same_floor && actor->housing_slot == player->housing_slot && distance < TalvaneGift::RANGE) {
            list.push_back(candidate(fmt::format("gift:{}", peer), "gift", Value{{"peer", peer}, {"name", name}},
                                     actor->position() + up(30), distance + 20.0));
        }
    }
}
