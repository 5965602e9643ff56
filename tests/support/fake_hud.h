/*
 * Replaces the real HUD in tests: calls that act on the screen append a line to `calls`, and many
 * also change a plain field that the matching query returns. show_shop, for instance, sets `shop`,
 * which shop_shown reports until hide_shop clears it. Some values, such as the prompt, the health
 * or the skill cooldowns, skip the log and overwrite one field instead. Three calls also forward
 * to a callback a test may install, after their own state is recorded. Panels do not touch one
 * another's flags, so a test can hold combinations that it sets up itself.
 */
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "client/hud_port.h"
#include "engine/scene/node.h"

// A HUD that shows nothing and records every call the controller makes, in
// order, as one line each ("toast:Bienvenue…", "set_floor:1:preview"). The
// state a real HUD would hold (modal flag, open panels) is plain fields a
// test sets; the request signals are the port's own, for a test to emit.
class FakeHud : public Node, public HudPort {
public:
    explicit FakeHud(std::string name = "HUD") : Node(std::move(name)) {}

    // The parts of a line are joined with ':' and nothing is escaped, so a text that holds a colon
    // itself cannot be split back reliably. Compare whole lines or prefixes.
    std::vector<std::string> calls;
    // The same texts as the toast lines in `calls`, without the prefix. The two lists are
    // separate, so clearing one leaves the other.
    std::vector<std::string> toasts;
    std::vector<std::string> network_errors;
    // The progress last handed over by update_progress, refresh_classes or a panel's show call. It
    // is shared, not copied, so later changes to that object are visible here too.
    std::shared_ptr<PrototypeProgress> shown_progress;
    // Counts update_progress alone; show_inventory and the others that replace shown_progress
    // leave it as it is.
    int progress_updates = 0;
    // Not owned: the game must outlive any use made of this pointer.
    MinimapGame* minimap_game = nullptr;
    // Changed by show_menu and hide_menu only. Opening a panel or the chat does not raise it, so a
    // test that needs modal_open to answer true there sets it itself.
    bool modal = false;
    bool touch = false;
    bool inventory = false;
    bool chest = false;
    bool character_screen = false;
    bool chat = false;
    // No call changes this. open_chat raises `chat` but not the focus, and close_chat leaves the
    // focus alone, so a test keeps the two consistent.
    bool chat_focus = false;
    bool restart_confirm = false;
    bool shop = false;
    bool gift = false;
    // For jobs and classes there is a hide call but no show call here, so a test opens either
    // panel by setting its field.
    bool jobs = false;
    bool classes = false;
    bool map = false;
    std::set<std::string> ignored;
    std::array<double, 4> margins{20.0, 16.0, 20.0, 16.0};

    // How many recorded calls begin with `prefix`.
    int count(std::string_view prefix) const {
        int found = 0;
        // Starting rfind at 0 lets it match only at the beginning, which makes this a prefix test.
        // The prefix "set_floor:1" counts "set_floor:1:live" but also "set_floor:12:live"; end it
        // with a colon to avoid that. An empty prefix counts every line.
        for (const std::string& call : calls) found += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return found;
    }
    // back() on an empty vector is undefined, hence the check. An empty answer can therefore mean
    // no toast or an empty one.
    std::string last_toast() const { return toasts.empty() ? std::string() : toasts.back(); }

    void toast(const std::string& text) override {
        calls.push_back("toast:" + text);
        toasts.push_back(text);
    }
    void update_progress(const std::shared_ptr<PrototypeProgress>& progress) override {
        calls.emplace_back("update_progress");
        shown_progress = progress;
        ++progress_updates;
    }
    // Logged and nothing more: shown_progress and progress_updates keep their values.
    void forget_progress_shown() override { calls.emplace_back("forget_progress_shown"); }
    void set_character(const std::string& name, const std::string& look) override {
        calls.push_back("set_character:" + name + ":" + look);
    }
    void show_character_screen(bool creation, const Value& character) override {
        calls.push_back(fmt::format("show_character_screen:{}:{}", creation ? "creation" : "home",
                                    dump_json(character)));
        character_screen = true;
    }
    void hide_character_screen() override {
        calls.emplace_back("hide_character_screen");
        character_screen = false;
    }
    void show_update(const std::string& version) override { calls.push_back("show_update:" + version); }
    // The flag is logged as a word: status "Solo" with `online` false gives
    // "set_session:Solo:local".
    void set_session(const std::string& status, bool online) override {
        calls.push_back(fmt::format("set_session:{}:{}", status, online ? "online" : "local"));
    }
    void show_network_error(const std::string& text) override {
        calls.push_back("show_network_error:" + text);
        network_errors.push_back(text);
    }
    void show_menu() override {
        calls.emplace_back("show_menu");
        modal = true;
    }
    void set_lan_address(const std::string& address) override { calls.push_back("set_lan_address:" + address); }
    void set_lan_port(int64_t port) override { calls.push_back(fmt::format("set_lan_port:{}", port)); }
    void set_lan_profile(const std::string& profile) override { calls.push_back("set_lan_profile:" + profile); }
    void open_lan_dialog() override { calls.emplace_back("open_lan_dialog"); }
    // The station is only logged, not kept: net id 7 with station "forge" gives
    // "show_inventory:7:forge".
    void show_inventory(const std::shared_ptr<PrototypeProgress>& progress, int64_t station_net_id,
                        const std::string& station_id) override {
        calls.push_back(fmt::format("show_inventory:{}:{}", station_net_id, station_id));
        shown_progress = progress;
        inventory = true;
    }
    bool inventory_shown() const override { return inventory; }
    void hide_inventory() override {
        calls.emplace_back("hide_inventory");
        inventory = false;
    }
    bool chest_shown() const override { return chest; }
    // Clears the flag but not chest_at, so chest_place still names the last chest shown.
    void hide_chest() override {
        calls.emplace_back("hide_chest");
        chest = false;
    }
    void hide_shop() override {
        calls.emplace_back("hide_shop");
        shop = false;
    }
    void hide_gift() override {
        calls.emplace_back("hide_gift");
        gift = false;
    }
    void set_floor(int level, bool preview) override {
        calls.push_back(fmt::format("set_floor:{}:{}", level, preview ? "preview" : "live"));
    }
    // fmt writes a bool as a word, so the line reads "set_building_mode:true", not ":1".
    void set_building_mode(bool enabled) override {
        calls.push_back(fmt::format("set_building_mode:{}", enabled));
    }
    void set_minimap_game(MinimapGame* game) override {
        calls.emplace_back("set_minimap_game");
        minimap_game = game;
    }
    bool modal_open() const override { return modal; }
    bool touch_mode() const override { return touch; }
    std::array<double, 4> safe_margins() const override { return margins; }
    void set_touch_mode(bool enabled) override {
        calls.push_back(fmt::format("set_touch_mode:{}", enabled));
        touch = enabled;
    }
    // Leaves no line in `calls`, so count("set_health") stays 0; a test reads last_health and
    // last_in_combat instead.
    void set_health(int64_t health, bool in_combat) override {
        last_health = health;
        last_in_combat = in_combat;
    }
    bool chat_open() const override { return chat; }
    bool chat_has_focus() const override { return chat_focus; }
    void open_chat() override {
        calls.emplace_back("open_chat");
        chat = true;
    }
    void close_chat() override {
        calls.emplace_back("close_chat");
        chat = false;
    }
    bool restart_confirm_shown() const override { return restart_confirm; }
    bool character_screen_shown() const override { return character_screen; }
    bool shop_shown() const override { return shop; }
    bool gift_shown() const override { return gift; }
    bool jobs_shown() const override { return jobs; }
    void hide_jobs() override {
        calls.emplace_back("hide_jobs");
        jobs = false;
    }
    bool classes_shown() const override { return classes; }
    void hide_classes() override {
        calls.emplace_back("hide_classes");
        classes = false;
    }
    bool map_shown() const override { return map; }
    void hide_map() override {
        calls.emplace_back("hide_map");
        map = false;
    }
    void set_party(const Value& members, int64_t own_id) override {
        calls.push_back(fmt::format("set_party:{}:{}", members.dump(), own_id));
    }
    void add_chat(const std::string& author, const std::string& text, int64_t id) override {
        calls.push_back(fmt::format("add_chat:{}:{}:{}", author, text, id));
    }
    bool is_ignored(const std::string& author) const override { return ignored.count(author) != 0; }
    void hide_menu() override {
        calls.emplace_back("hide_menu");
        modal = false;
    }

    // Set on every pass, so only the last values are kept.
    void set_prompt(const std::string& text) override { prompt = text; }
    void set_target_choices(int64_t count, int64_t index) override {
        target_count = count;
        target_index = index;
    }
    void show_gift(const std::shared_ptr<PrototypeProgress>& progress, const std::string& name) override {
        calls.push_back("show_gift:" + name);
        shown_progress = progress;
        gift = true;
    }
    void show_shop(const std::shared_ptr<PrototypeProgress>& progress) override {
        calls.emplace_back("show_shop");
        shown_progress = progress;
        shop = true;
    }
    // Raises `chest`, the flag behind chest_shown. Slot 2, level 1 and cell (3, 4) are logged as
    // "show_storage:2:1:3,4", and the same three values become the answer of chest_place.
    void show_storage(const std::shared_ptr<PrototypeProgress>& progress, int64_t slot, int64_t level,
                      Vec2i cell) override {
        calls.push_back(fmt::format("show_storage:{}:{}:{},{}", slot, level, cell.x, cell.y));
        shown_progress = progress;
        chest = true;
        chest_at = {slot, level, cell};
    }
    // Keeps the callback instead of asking anyone; a second call replaces the first callback.
    // Crops "a" and "b" are logged as "choose_seed:a,b", an empty list as "choose_seed:". The node
    // argument is ignored.
    void choose_seed(const std::vector<std::string>& crops, std::function<void(const std::string&)> chosen,
                     NodeRef<Node>) override {
        calls.push_back(fmt::format("choose_seed:{}", fmt::join(crops, ",")));
        seed_chosen = std::move(chosen);
    }
    ChestPlace chest_place() const override { return chest_at; }
    // Flips whatever `map` holds, including a value set by the test, so two calls in a row end
    // where they began.
    void toggle_map() override {
        calls.emplace_back("toggle_map");
        map = !map;
    }
    void update_party_health(const std::map<int64_t, int64_t>& health) override { party_health = health; }
    void update_skills(const std::shared_ptr<PrototypeProgress>&, const std::array<double, 4>& cooldowns,
                       double energy) override {
        skill_cooldowns = cooldowns;
        skill_energy = energy;
    }
    void set_clock_text(const std::string& text) override { clock_text = text; }

    // Only logged: last_health does not go back to -1.
    void reset_shown_health() override { calls.emplace_back("reset_shown_health"); }
    void refresh_classes(const std::shared_ptr<PrototypeProgress>& progress) override {
        calls.emplace_back("refresh_classes");
        shown_progress = progress;
        // The hook runs last, so it finds the line logged and shown_progress already updated.
        // Calling an empty std::function throws, hence the check.
        if (on_refresh_classes) on_refresh_classes(progress);
    }
    void set_class_result(const std::string& text) override {
        calls.push_back("set_class_result:" + text);
        class_result = text;
        if (on_class_result) on_class_result(text);
    }
    // Hand the class panel's refresh and result on, as the real HUD does.
    std::function<void(const std::shared_ptr<PrototypeProgress>&)> on_refresh_classes;
    std::function<void(const std::string&)> on_class_result;

    std::string class_result;

    void finish_request(Panel panel, const std::string& message) override {
        // Indexed by the enum's numeric value, so the order must follow Panel. A new enumerator
        // needs a name here too, or the index runs past the end.
        static constexpr const char* NAMES[] = {"inventory", "storage", "shop", "gift"};
        calls.push_back(fmt::format("finish_request:{}:{}", NAMES[static_cast<int>(panel)], message));
        // Keeps the message without its panel; the panel is found in the matching line of `calls`.
        finished.push_back(message);
        if (on_finish) on_finish(panel, message);
    }
    // Hands each answer on, as the real HUD gives it to its panel.
    std::function<void(Panel, const std::string&)> on_finish;
    void update_objective(const std::shared_ptr<PrototypeProgress>&) override {
        calls.emplace_back("update_objective");
    }

    // Every panel answer, in order.
    std::vector<std::string> finished;
    std::string last_finished() const { return finished.empty() ? std::string() : finished.back(); }

    // The health display is set on every pass, so only its last values are kept.
    int64_t last_health = -1;
    bool last_in_combat = false;
    std::string prompt;
    int64_t target_count = -1;
    int64_t target_index = -1;
    ChestPlace chest_at;
    // Empty until choose_seed runs. A test plays the player's choice by calling it with a crop.
    std::function<void(const std::string&)> seed_chosen;
    std::map<int64_t, int64_t> party_health;
    std::array<double, 4> skill_cooldowns{};
    double skill_energy = -1.0;
    std::string clock_text;
};
