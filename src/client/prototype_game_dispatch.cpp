// The interact key: the selected target is acted on through its handler, and
// each kind then holds the key back for its own short while, so one press
// never acts twice and a held key does not hammer a handler.
#include <fmt/printf.h>

#include "audio/talvane_audio.h"
#include "actors/player/prototype_player.h"
#include "client/candidate_fields.h"
#include "client/hud_port.h"
#include "client/prototype_game.h"
#include "client/session_port.h"
#include "commerce/talvane_commission.h"
#include "commerce/talvane_shop.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_garden.h"
#include "housing/talvane_housing.h"
#include "housing/talvane_plot.h"
#include "housing/talvane_storage.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_interactions.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"
#include "world/talvane_npc.h"
#include "world/talvane_ruins.h"

namespace {

// Used both by interact, when the targeted table's slot is not the record's own plot, and by
// table_error, so the two checks answer with the same words. The three texts below are returned by
// table_error alone.
constexpr const char* OTHER_TABLE = "Cet établi appartient à un autre joueur.";
constexpr const char* TABLE_NO_PLOT = "Approchez-vous de votre établi.";
constexpr const char* TABLE_REMOVED = "Cet atelier a été retiré.";
constexpr const char* TABLE_FLOOR = "Rejoignez l'établi à son étage.";
constexpr const char* TABLE_FAR = "Approchez-vous de l'établi.";
// A workbench answers a little beyond the interaction reach.
constexpr double TABLE_SLACK = 8.0;

// One row ties a target kind to the seconds the interact key stays held back after it. The kind
// must be spelled exactly as interact spells it, since the lookup compares whole strings.
struct Cooldown {
    std::string_view kind;
    double seconds;
};
// A new branch in interact needs a row here as well, or its kind gets no hold at all. The resource
// row is read by _interact_resource, not through the common exit of interact.
constexpr Cooldown COOLDOWNS[]{
    {"rune", 0.35},   {"travel", 0.6},  {"farm", 0.4},  {"party", 0.5},     {"revive", 0.5},
    {"crypt", 0.35},  {"gift", 0.4},    {"board", 0.4}, {"stele", 0.4},     {"commission", 0.4},
    {"npc", 0.3},     {"market", 0.15}, {"fishing", 0.4}, {"garden", 0.32}, {"table", 0.15},
    {"bed", 0.32},    {"chest", 0.15},  {"lamp", 0.32}, {"stair", 0.32},    {"resource", 0.32},
};

using candidate_fields::text;
using candidate_fields::whole;

}  // namespace

double PrototypeGame::cooldown_of(std::string_view kind) {
    for (const Cooldown& row : COOLDOWNS) {
        if (row.kind == kind) return row.seconds;
    }
    // An unknown or empty kind gives zero, which leaves the key free at once instead of failing.
    return 0.0;
}

// The order of the branches is the priority between targets: the first one that is set takes the
// press and the rest are ignored. With both a rune and a chest targeted, for example, only the
// rune is pressed.
void PrototypeGame::interact() {
    if (hud == nullptr || hud->modal_open() || interaction_cooldown > 0.0) return;
    if (player == nullptr || player->down()) return;
    // With a line out, the key means the strike, whatever else is targeted. The early return
    // matters: reel_fishing sets its own longer cooldown, and the assignment at the end of this
    // method would overwrite it.
    if (!fishing.empty()) {
        reel_fishing();
        return;
    }
    const int64_t now = TalvaneGarden::now();
    std::string kind;
    if (target_rune >= 0) {
        request_rune(target_rune);
        kind = "rune";
    } else if (target_travel != -2) {
        // The value for "no travel target" is -2, not -1, so -1 reaches request_travel as a real
        // destination.
        request_travel(target_travel);
        kind = "travel";
    } else if (!target_farm.empty()) {
        request_farm(target_farm);
        kind = "farm";
    } else if (!target_party.empty()) {
        network->request_party(text(target_party, "op"), whole(target_party, "peer"));
        kind = "party";
    } else if (target_revive >= 0) {
        network->request_revive(target_revive);
        kind = "revive";
    } else if (!target_crypt.empty()) {
        request_crypt(target_crypt);
        kind = "crypt";
    } else if (target_gift >= 0) {
        // The recipient is looked up again among the connected peers. If that peer has gone or has
        // no actor, no gift view opens and gift_recipient keeps its old value, but the key is
        // still held back.
        for (const auto& [peer, actor] : network->peer_actors()) {
            if (peer != target_gift || actor == nullptr) continue;
            gift_recipient = peer;
            hud->show_gift(progress, actor->display_name());
            break;
        }
        kind = "gift";
    } else if (target_board) {
        request_board();
        kind = "board";
    } else if (target_stele) {
        const std::vector<std::string> pages = TalvaneRuins::pages(now);
        // The index only ever grows and is wrapped here, so successive presses walk through the
        // pages and start over: with three pages, index 4 shows the second one. The empty test
        // also keeps the modulo from dividing by zero.
        if (!pages.empty()) hud->toast(pages[static_cast<size_t>(stele_index) % pages.size()]);
        ++stele_index;
        TalvaneAudio::sfx("chat");
        kind = "stele";
    } else if (!target_commission.empty()) {
        request_deliver(target_commission);
        kind = "commission";
    } else if (target_npc != nullptr) {
        _interact_npc();
        kind = "npc";
    } else if (target_market) {
        hud->show_shop(progress);
        kind = "market";
    } else if (!target_fishing.empty()) {
        cast_fishing(target_fishing);
        kind = "fishing";
    } else if (!target_garden.empty()) {
        _interact_garden();
        kind = "garden";
    } else if (!target_table.empty()) {
        // Only a table on the player's own plot opens the inventory; another player's gives a
        // toast and nothing is stored in table_context.
        if (whole(target_table, "slot") != progress->plot.slot) {
            hud->toast(OTHER_TABLE);
        } else {
            const std::string furniture = text(target_table, "kind", "craft_table");
            // Keeps a copy of which table was opened, because target_table follows the current
            // target and may change later. Slot, level and kind are keys table_error reads back
            // from a context; a missing level counts as the ground floor.
            table_context = Value{{"slot", whole(target_table, "slot")},
                                  {"level", whole(target_table, "level", 0)},
                                  {"cell", target_table.value("cell", Value::array({0, 0}))},
                                  {"kind", furniture}};
            // Furniture without an entry in the station map falls back to the plain table station.
            const std::string* station = TalvaneFurniture::STATIONS().find(furniture);
            hud->show_inventory(progress, TABLE_STATION, station != nullptr ? *station : std::string("table"));
        }
        kind = "table";
    } else if (!target_bed.empty()) {
        request_home("bind", whole(target_bed, "slot"), whole(target_bed, "level", 0), candidate_fields::cell(target_bed),
                     whole(target_bed, "revision"));
        kind = "bed";
    } else if (!target_chest.empty()) {
        const int64_t slot = whole(target_chest, "slot");
        const int64_t level = whole(target_chest, "level", 0);
        const Vec2i cell = candidate_fields::cell(target_chest);
        // An empty string means access is granted; otherwise the text is the reason, shown as it
        // is. The check takes the player's floor and housing slot as well as the position.
        const std::string refusal = TalvaneStorage::access_error(*progress, slot, level, cell, player->position(),
                                                                 player->floor_index, player->housing_slot);
        if (refusal.empty()) {
            hud->show_storage(progress, slot, level, cell);
        } else {
            hud->toast(refusal);
        }
        kind = "chest";
    } else if (!target_lamp.empty()) {
        TalvaneAudio::sfx("toggle");
        request_build("toggle_light", whole(target_lamp, "slot"), candidate_fields::cell(target_lamp), "torch", 0,
                      whole(target_lamp, "revision"), player->floor_index);
        kind = "lamp";
    } else if (!target_stair.empty()) {
        // Stacked stairs: the candidate says which floor it leads to.
        request_climb(whole(target_stair, "slot"), candidate_fields::cell(target_stair), player->floor_index,
                      whole(target_stair, "source"), whole(target_stair, "destination", -1));
        kind = "stair";
    } else {
        // The return skips the common cooldown below. Here kind is still empty, so falling through
        // would write 0.0 over the 0.32 seconds _interact_resource may just have set.
        _interact_resource();
        return;
    }
    // Applied whether or not the handler achieved anything: a refused chest still holds the key
    // for 0.15 seconds. It runs after the handler, so it replaces any cooldown set inside one.
    interaction_cooldown = cooldown_of(kind);
}

void PrototypeGame::_interact_resource() {
    PrototypeResource* node = target;
    if (node == nullptr || world == nullptr) return;
    // Gone or out of reach since the pass that offered it: nothing, and the key stays free.
    if (!node->available() || player->position().distance_to(node->position()) > INTERACTION_RANGE) return;
    // A station opens a view instead of being harvested, so it returns before the cooldown is set
    // and before anything is sent to the server.
    if (!node->station_id().empty()) {
        hud->show_inventory(progress, node->net_id, node->station_id());
        return;
    }
    interaction_cooldown = cooldown_of("resource");
    // Online, only the node's id is sent and the local record is left alone. The rule below runs
    // solely when there is no active session.
    if (network != nullptr && network->is_active()) {
        network->request_interaction(node->net_id);
        return;
    }
    const InteractionResult result = TalvaneInteractions::execute(*progress, *node);
    player->animate_action(node->position() - player->position(), !result.tool.empty(), result.tool);
    hud->toast(result.message);
    // The follow-up work on the progress is done only for a real change; a refusal still gets its
    // animation and its message.
    if (result.changed) _progress_changed();
}

void PrototypeGame::_interact_npc() {
    TalvaneNpc* npc = target_npc;
    const int64_t now = TalvaneGarden::now();
    // The villager asks for a delivery only if its kind gives commissions and the player has
    // unlocked them. Otherwise chat receives an empty request.
    const bool asks = TalvaneCommission::is_giver(npc->kind) && TalvaneCommission::unlocked(*progress);
    const std::string request = asks ? TalvaneCommission::request_line(*progress, npc->kind, now) : std::string();
    npc->say(npc->chat(request));
    TalvaneAudio::sfx("chat");
    // Talking to the vendor also opens the shop, but only near the market point. The distance is
    // measured from the player to that point, not to the vendor.
    if (npc->kind == "vendor" && world != nullptr &&
        player->position().distance_to(world->market_point) <= TalvaneShop::RANGE) {
        hud->show_shop(progress);
    }
}

void PrototypeGame::_interact_garden() {
    const int64_t slot = whole(target_garden, "slot");
    const Vec2i cell = candidate_fields::cell(target_garden);
    const std::vector<std::string> crops = TalvaneGarden::available(*progress);
    const auto entry = target_garden.find("entry");
    // A missing entry, one that is not an object and an empty object all count as a bare cell,
    // where a seed has to be picked.
    const bool empty = entry == target_garden.end() || !entry->is_object() || entry->empty();
    if (empty && crops.size() > 1) {
        // Slot and cell are captured by value because the answer comes after this method has
        // returned, when target_garden may name another cell. With one crop or none there is
        // nothing to choose, and the request goes out without a named crop.
        hud->choose_seed(
            crops, [this, slot, cell](const std::string& crop) { request_garden(slot, cell, crop); }, ref());
        return;
    }
    request_garden(slot, cell);
}

// Gives an empty string when the table in the context can be used, otherwise the first reason it
// cannot. The order counts: the plot must exist before its furniture is read, and ownership is
// settled before the table is looked for.
std::string PrototypeGame::table_error(const Value& context) const {
    const TalvanePlot* plot = nullptr;
    if (context.is_object() && !context.empty() && world != nullptr && world->housing != nullptr) {
        plot = world->housing->plot(static_cast<int>(whole(context, "slot")));
    }
    if (plot == nullptr) return TABLE_NO_PLOT;
    const int64_t slot = whole(context, "slot");
    if (slot != progress->plot.slot) return OTHER_TABLE;
    const int64_t level = whole(context, "level", 0);
    const Vec2i cell = candidate_fields::cell(context);
    const std::string key = TalvaneFurniture::key(text(context, "kind", "craft_table"), cell);
    // The level is tested first because it indexes the furniture array; the short-circuit keeps a
    // negative or too high level from being used as an index. The key joins kind and cell, so a
    // table moved elsewhere counts as removed.
    if (level < 0 || level >= TalvanePlot::FLOORS || !plot->furniture[static_cast<size_t>(level)].contains(key)) {
        return TABLE_REMOVED;
    }
    // On the ground floor the floor number is enough. Upstairs the housing slot must match too,
    // since the same floor number can belong to another house.
    if (player == nullptr || player->floor_index != level || (level > 0 && player->housing_slot != slot)) {
        return TABLE_FLOOR;
    }
    // Turns the cell into a world point, offset from the origin of that level. Cell (2, 3) gives 2
    // * 16 + 16 = 48 across and 3 * 16 + 8 = 56 down.
    const Vec2 point = TalvanePlot::level_origin(static_cast<int>(slot), static_cast<int>(level)) +
                       Vec2{cell.x * 16.0 + 16.0, cell.y * 16.0 + 8.0};
    if (player->position().distance_to(point) > INTERACTION_RANGE + TABLE_SLACK) return TABLE_FAR;
    return {};
}
