#pragma once

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "client/hud_port.h"
#include "engine/scene/node.h"

// A HUD that shows nothing and records every call the controller makes, in
// order, as one line each ("toast:Bienvenue…", "set_floor:1:preview"). The
// state a real HUD would hold (modal flag, open panels) is plain fields a
// test sets; the request signals are the port's own, for a test to emit.
class FakeHud : public Node, public HudPort {
public:
    explicit FakeHud(std::string name = "HUD") : Node(std::move(name)) {}

    std::vector<std::string> calls;
    std::vector<std::string> toasts;
    std::vector<std::string> network_errors;
    std::shared_ptr<PrototypeProgress> shown_progress;
    int progress_updates = 0;
    PrototypeGame* minimap_game = nullptr;
    bool modal = false;
    bool touch = false;
    bool inventory = false;
    bool chest = false;
    bool character_screen = false;

    // How many recorded calls begin with `prefix`.
    int count(std::string_view prefix) const {
        int found = 0;
        for (const std::string& call : calls) found += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return found;
    }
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
    void set_session(const std::string& status, bool online) override {
        calls.push_back(fmt::format("set_session:{}:{}", status, online ? "online" : "local"));
    }
    void show_network_error(const std::string& text) override {
        calls.push_back("show_network_error:" + text);
        network_errors.push_back(text);
    }
    void show_menu() override { calls.emplace_back("show_menu"); }
    void set_lan_address(const std::string& address) override { calls.push_back("set_lan_address:" + address); }
    void set_lan_port(int64_t port) override { calls.push_back(fmt::format("set_lan_port:{}", port)); }
    void set_lan_profile(const std::string& profile) override { calls.push_back("set_lan_profile:" + profile); }
    void open_lan_dialog() override { calls.emplace_back("open_lan_dialog"); }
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
    void hide_chest() override {
        calls.emplace_back("hide_chest");
        chest = false;
    }
    void hide_shop() override { calls.emplace_back("hide_shop"); }
    void hide_gift() override { calls.emplace_back("hide_gift"); }
    void set_floor(int level, bool preview) override {
        calls.push_back(fmt::format("set_floor:{}:{}", level, preview ? "preview" : "live"));
    }
    void set_building_mode(bool enabled) override {
        calls.push_back(fmt::format("set_building_mode:{}", enabled));
    }
    void set_minimap_game(PrototypeGame* game) override {
        calls.emplace_back("set_minimap_game");
        minimap_game = game;
    }
    bool modal_open() const override { return modal; }
    bool touch_mode() const override { return touch; }
};
