// Actions of the bag, shop and gift panels: trading at the market, crafting
// at a station or the home workbench, and gifts, which exist only online.
#include <fmt/printf.h>

#include "actors/player/prototype_player.h"
#include "audio/talvane_audio.h"
#include "client/hud_port.h"
#include "client/local_action.h"
#include "client/prototype_game.h"
#include "client/session_port.h"
#include "commerce/talvane_shop.h"
#include "data/talvane_catalog.h"
#include "housing/talvane_furniture.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_interactions.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"

namespace {

// Also the answer when there is no player at all, since the two cases share one test.
constexpr const char* CRAFT_UPSTAIRS = "Rejoignez l'atelier au RDC pour fabriquer.";
constexpr const char* CRAFT_NO_STATION = "Approchez un atelier pour fabriquer.";
constexpr const char* CRAFT_TOO_FAR = "Approchez-vous de l'atelier.";
constexpr const char* GESTURE_RUNNING = "Attendez la fin du geste.";
// Seconds a solo craft holds the next one back.
constexpr double CRAFT_COOLDOWN = 0.32;

}  // namespace

// The same operation, item and amount go to the session or to TalvaneShop::trade. The local path
// first requires the player to be near the market, and a refusal by the shop reaches the panel as
// the message of the outcome.
void PrototypeGame::request_trade(const std::string& operation, const std::string& item, int64_t amount) {
    LocalAction action;
    action.answer = [this](const std::string& text) {
        if (hud != nullptr) hud->finish_request(HudPort::Panel::shop, text);
    };
    action.forward = [operation, item, amount](SessionPort& session) {
        return session.request_trade(operation, item, amount);
    };
    action.checks = [this] {
        // The pointers are tested first because the distance needs both. A missing player, a
        // missing world, another floor and too great a distance all end in the same text. A
        // distance of exactly RANGE is accepted.
        const bool near = player != nullptr && world != nullptr && player->floor_index == 0 &&
                          player->position().distance_to(world->market_point) <= TalvaneShop::RANGE;
        return near ? std::string() : TalvaneShop::TOO_FAR;
    };
    action.rule = [operation, item, amount](PrototypeProgress& record) {
        const RuleResult result = TalvaneShop::trade(record, operation, item, amount);
        ActionOutcome outcome;
        outcome.changed = result.changed;
        outcome.message = result.message;
        // The bag is shown again only after a change.
        outcome.refresh = result.changed;
        return outcome;
    };
    action.save_failed = TalvaneShop::SAVE_FAILED;
    action.carries_on = true;
    // A change undone by a failed save still sounds: the player did trade
    // before the record was put back.
    action.effects = [](const ActionOutcome& outcome) {
        // A refused trade makes no sound.
        if (outcome.changed) TalvaneAudio::sfx("transfer");
    };
    run_action(action);
}

void PrototypeGame::request_craft(int64_t station_id, const std::string& recipe_id, int64_t batches) {
    // This id stands for the home workbench and is not an index. It must be sorted out first,
    // because the tests below take the id as a position in world->resources.
    if (station_id == TABLE_STATION) return request_table_craft(recipe_id, batches);
    LocalAction action;
    action.answer = [this](const std::string& text) {
        if (hud != nullptr) hud->finish_request(HudPort::Panel::inventory, text);
    };
    // The checks further down use player and world without testing them and index the resources
    // directly, so these tests must have passed before they run.
    action.first = [this, station_id] {
        if (player == nullptr || player->floor_index != 0) return std::string(CRAFT_UPSTAIRS);
        // A missing world counts as having no stations, which refuses any id. With 12 resources
        // the ids 0 to 11 pass, while -1 and 12 are refused.
        const int64_t stations = world != nullptr ? static_cast<int64_t>(world->resources.size()) : 0;
        return station_id < 0 || station_id >= stations ? std::string(CRAFT_NO_STATION) : std::string();
    };
    action.forward = [station_id, recipe_id, batches](SessionPort& session) {
        return session.request_craft(station_id, recipe_id, batches);
    };
    // Set by the checks and read by the rule through a reference, so the rule depends on the
    // checks having run and on this function not having returned.
    PrototypeResource* station = nullptr;
    action.checks = [this, station_id, &station] {
        station = world->resources[static_cast<size_t>(station_id)];
        if (player->position().distance_to(station->position()) > INTERACTION_RANGE)
            return std::string(CRAFT_TOO_FAR);
        // The loop runs this wait down. In steps of 1/60 s, 0.32 s ends on the 20th step. While
        // the chat is open the loop returns before counting, so the wait stands still.
        return interaction_cooldown > 0.0 ? std::string(GESTURE_RUNNING) : std::string();
    };
    // No snapshot: a craft is kept in memory even when its save fails.
    action.rule = [this, &station, recipe_id, batches](PrototypeProgress& record) {
        // Set before the craft is tried, so a refused craft holds the next one back as well.
        interaction_cooldown = CRAFT_COOLDOWN;
        const InteractionResult result = TalvaneInteractions::execute(record, *station, recipe_id, batches);
        // The difference points from the player to the station and gives the gesture its
        // direction. It is played even if nothing was crafted, unlike at the workbench.
        player->animate_action(station->position() - player->position());
        if (result.changed) _progress_changed();
        ActionOutcome outcome;
        outcome.message = result.message;
        outcome.refresh = false;
        return outcome;
    };
    run_action(action);
}

void PrototypeGame::request_table_craft(const std::string& recipe_id, int64_t batches) {
    LocalAction action;
    action.answer = [this](const std::string& text) {
        if (hud != nullptr) hud->finish_request(HudPort::Panel::inventory, text);
    };
    // The context is read when the request is sent, not copied beforehand, so it names the
    // workbench open at that moment.
    action.forward = [this, recipe_id, batches](SessionPort& session) {
        return session.request_table_craft(table_context, recipe_id, batches);
    };
    // The workbench may have been removed, left or moved away from since it
    // was opened: checked again at every craft.
    action.checks = [this] {
        // The workbench error takes precedence: a player who has walked away hears about that
        // rather than about the unfinished gesture.
        const std::string error = table_error(table_context);
        if (error.empty() && interaction_cooldown > 0.0) return std::string(GESTURE_RUNNING);
        return error;
    };
    action.rule = [this, recipe_id, batches](PrototypeProgress& record) {
        interaction_cooldown = CRAFT_COOLDOWN;
        // Kept when the context is not an object, has no kind, or holds a kind that is not a
        // string.
        std::string furniture = "craft_table";
        if (table_context.is_object()) {
            const auto kind = table_context.find("kind");
            if (kind != table_context.end() && kind->is_string()) furniture = kind->get<std::string>();
        }
        const RuleResult result = table_craft(record, furniture, recipe_id, batches);
        ActionOutcome outcome;
        outcome.refresh = false;
        outcome.message = result.message;
        // A refused craft ends here with its message, without gesture or progress notice, though
        // the wait set above already runs.
        if (!result.changed) return outcome;
        if (player != nullptr) player->animate_action();
        _progress_changed();
        return outcome;
    };
    run_action(action);
}

// Crafts on the given record and words the result. A refusal changes nothing in the result but the
// message, taken from the record's last_error.
RuleResult PrototypeGame::table_craft(PrototypeProgress& record, const std::string& kind,
                                     const std::string& recipe_id, int64_t batches) {
    // Furniture without an entry in the station table is treated as a plain "table" rather than
    // refused.
    const std::string* station = TalvaneFurniture::STATIONS().find(kind);
    RuleResult result;
    if (!record.craft(recipe_id, batches, station != nullptr ? *station : std::string("table"))) {
        result.message = record.last_error;
        return result;
    }
    // The craft is already done, so a failed lookup affects the wording only: without a recipe the
    // batches are counted, and without an item the recipe id serves as the name.
    const TalvaneRecipe* recipe = TalvaneCatalog::recipe(recipe_id);
    const TalvaneItem* made = recipe != nullptr ? TalvaneCatalog::item(recipe->output_item) : nullptr;
    result.changed = true;
    // An output of 2 per batch and 3 batches give "+6" and the item's name.
    result.message = fmt::sprintf("+%d %s", recipe != nullptr ? recipe->output_amount * batches : batches,
                                  made != nullptr ? made->display_name : recipe_id);
    return result;
}

// No rule is set, because the checks refuse whatever is asked. A gift can thus take effect only
// through the session, and the recipient is read when it is sent.
void PrototypeGame::request_gift(const std::string& item, int64_t amount) {
    LocalAction action;
    action.answer = [this](const std::string& text) {
        if (hud != nullptr) hud->finish_request(HudPort::Panel::gift, text);
    };
    action.forward = [this, item, amount](SessionPort& session) {
        return session.request_gift(gift_recipient, item, amount);
    };
    // The same text as in the checks, so the player gets one answer whichever way the gift fails
    // to leave.
    action.unsent = GIFT_ONLINE_ONLY;
    // Gifts pass between two players online only.
    action.checks = [] { return std::string(GIFT_ONLINE_ONLY); };
    run_action(action);
}
