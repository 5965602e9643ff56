#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/vec2.h"
#include "engine/scene/node_ref.h"
#include "engine/scene/signal.h"

class MinimapGame;
class PrototypeProgress;

// What the game controller asks of the HUD and hears from it. The controller
// talks to the interface only through this port, so that it runs headless
// with a recording HUD in tests and the scenario runner, and the real HUD is
// one implementation among others. A member is added here when a part of the
// controller first calls it.
class HudPort {
public:
    virtual ~HudPort() = default;

    // --- requests the HUD sends to the controller, connected in this order --
    Signal<> interaction_requested;
    Signal<Vec2> touch_direction_changed;
    Signal<bool> modal_changed;
    Signal<> reset_requested;
    Signal<std::string, int64_t, std::string> join_requested;  // address, port, profile
    Signal<int64_t, std::string> host_requested;               // port, profile
    Signal<> leave_requested;
    Signal<> inventory_requested;
    Signal<int64_t, std::string, int64_t> craft_requested;  // station id, recipe id, batches
    Signal<std::string, std::string, int64_t> storage_requested;  // operation, item, amount
    Signal<> home_requested;
    Signal<> target_cycle_requested;
    Signal<> attack_requested;
    Signal<> dodge_requested;
    Signal<std::string> use_requested;
    Signal<std::string> chat_submitted;
    Signal<std::string, std::string, int64_t> trade_requested;  // operation, item, amount
    Signal<std::string, int64_t> gift_requested;                // item, amount
    Signal<int> skill_requested;
    Signal<std::string> class_requested;
    Signal<std::string> talent_requested;
    Signal<> party_leave_requested;
    Signal<std::string> emote_requested;
    Signal<int64_t, std::string> report_requested;  // message id, author
    Signal<> building_requested;
    Signal<> online_requested;
    Signal<> character_requested;
    // The character screen's own four.
    Signal<std::string, std::string> character_confirmed;  // display name, look
    Signal<> character_online_requested;
    Signal<> character_solo_requested;
    Signal<> character_lan_requested;
    // The update banner's "Mettre à jour".
    Signal<> update_requested;

    // --- what the controller tells the HUD --------------------------------
    // One short message, replacing any earlier one.
    virtual void toast(const std::string& text) = 0;
    // The record in use. The HUD keeps this very object, so a change applied
    // into it later is a change of what it shows, not a new record.
    virtual void update_progress(const std::shared_ptr<PrototypeProgress>& progress) = 0;
    // The next update_progress counts as a new record: no craft sound, no
    // level-up toast. Called before a session's first server state fills the
    // fresh record, whose totals are the account's, not rises.
    virtual void forget_progress_shown() = 0;
    virtual void set_character(const std::string& name, const std::string& look) = 0;
    virtual void show_character_screen(bool creation, const Value& character) = 0;
    virtual void hide_character_screen() = 0;
    virtual void show_update(const std::string& version) = 0;
    virtual void set_session(const std::string& status, bool online) = 0;
    virtual void show_network_error(const std::string& text) = 0;
    virtual void show_menu() = 0;
    // The local-network dialog's fields, and opening it centred.
    virtual void set_lan_address(const std::string& address) = 0;
    virtual void set_lan_port(int64_t port) = 0;
    virtual void set_lan_profile(const std::string& profile) = 0;
    virtual void open_lan_dialog() = 0;
    // The bag panel, with the nearest station's net id and id (-1 and "" for none).
    virtual void show_inventory(const std::shared_ptr<PrototypeProgress>& progress, int64_t station_net_id,
                                const std::string& station_id) = 0;
    virtual bool inventory_shown() const = 0;
    virtual void hide_inventory() = 0;
    virtual bool chest_shown() const = 0;
    virtual void hide_chest() = 0;
    virtual void hide_shop() = 0;
    virtual void hide_gift() = 0;
    virtual void set_floor(int level, bool preview) = 0;
    virtual void set_building_mode(bool enabled) = 0;
    // What the map view reads; the game controller gives itself.
    virtual void set_minimap_game(MinimapGame* game) = 0;
    // True while a modal panel is open.
    virtual bool modal_open() const = 0;
    virtual bool touch_mode() const = 0;
    // The safe-area insets of the screen: left, top, right, bottom.
    virtual std::array<double, 4> safe_margins() const = 0;
    virtual void set_touch_mode(bool enabled) = 0;
    virtual void set_health(int64_t health, bool in_combat) = 0;
    // The chat line: open, and whether its field has the keyboard.
    virtual bool chat_open() const = 0;
    virtual bool chat_has_focus() const = 0;
    virtual void open_chat() = 0;
    virtual void close_chat() = 0;
    // Views the back keys close, one at a time (the chest panel is the
    // chest pair above).
    virtual bool restart_confirm_shown() const = 0;
    virtual bool character_screen_shown() const = 0;
    virtual bool shop_shown() const = 0;
    virtual bool gift_shown() const = 0;
    virtual bool jobs_shown() const = 0;
    virtual void hide_jobs() = 0;
    virtual bool classes_shown() const = 0;
    virtual void hide_classes() = 0;
    virtual bool map_shown() const = 0;
    virtual void hide_map() = 0;
    virtual void hide_menu() = 0;

    // --- targeting and its panels -------------------------------------------
    // The interact prompt; an empty text hides it.
    virtual void set_prompt(const std::string& text) = 0;
    // How many targets are offered and which one is selected (both 0 for none).
    virtual void set_target_choices(int64_t count, int64_t index) = 0;
    virtual void show_gift(const std::shared_ptr<PrototypeProgress>& progress, const std::string& name) = 0;
    virtual void show_shop(const std::shared_ptr<PrototypeProgress>& progress) = 0;
    virtual void show_storage(const std::shared_ptr<PrototypeProgress>& progress, int64_t slot, int64_t level,
                              Vec2i cell) = 0;
    // Asks which crop to sow among `crops`; the chosen one goes to `chosen`,
    // but only while `owner` (the node the callback belongs to) still lives.
    virtual void choose_seed(const std::vector<std::string>& crops, std::function<void(const std::string&)> chosen,
                             NodeRef<Node> owner) = 0;
    // The chest the open chest panel shows.
    struct ChestPlace {
        int64_t slot = -1;
        int64_t level = 0;
        Vec2i cell;
    };
    virtual ChestPlace chest_place() const = 0;

    // --- what the play loop refreshes ---------------------------------------
    virtual void toggle_map() = 0;
    // Peer id to health, for the party list.
    virtual void update_party_health(const std::map<int64_t, int64_t>& health) = 0;
    // The skill bar: each slot's remaining cooldown (0 or less is ready) and the energy.
    virtual void update_skills(const std::shared_ptr<PrototypeProgress>& progress,
                               const std::array<double, 4>& cooldowns, double energy) = 0;
    virtual void set_clock_text(const std::string& text) = 0;

    // --- combat and the class panel -----------------------------------------
    // The health display is drawn again at its next setting, whatever it showed.
    virtual void reset_shown_health() = 0;
    // The class panel: its texts and buttons from the record, and its result line.
    virtual void refresh_classes(const std::shared_ptr<PrototypeProgress>& progress) = 0;
    virtual void set_class_result(const std::string& text) = 0;

    // --- answers of the player's actions ----------------------------------
    // The panels that wait for a request's answer.
    enum class Panel { inventory, storage, shop, gift };
    // The panel's `finish_request`: its result line gets the text.
    virtual void finish_request(Panel panel, const std::string& message) = 0;
    virtual void update_objective(const std::shared_ptr<PrototypeProgress>& progress) = 0;

    // --- what the network session tells the HUD ---------------------------
    // The party list, [peer id, name] pairs in joining order; empty outside a party.
    virtual void set_party(const Value& members, int64_t own_id) = 0;
    // A chat line for the log, by its author's peer id (pressing it opens
    // the menu to ignore or report that author); -1 for the player's own.
    virtual void add_chat(const std::string& author, const std::string& text, int64_t id) = 0;
    // The author's name is on the player's ignore list.
    virtual bool is_ignored(const std::string& author) const = 0;
};
