#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/hud_port.h"
#include "engine/ui/ui_layer.h"

class Label;
class PanelContainer;

// The interface of the first playable program, until the full HUD exists:
// the player's name card, the toast and the interaction prompt, drawn with
// the game's skin. Every other request of the controller is heard and shows
// nothing; the views it has no panel for report themselves closed.
//
// There is no character screen yet, so when the controller opens it the
// player takes the home screen's solo choice at once (a deferred
// `character_solo_requested`): the screen closes again in the same frame
// and play starts in the window, with no character stored.
class MinimalHud final : public UiLayer, public HudPort {
public:
    static constexpr int LAYER = 2;
    static constexpr double TOAST_SECONDS = 3.5;
    static constexpr int FONT_SIZE = 17;
    static constexpr int NAME_FONT_SIZE = 19;
    static constexpr const char* GOLD = "eed19a";
    static constexpr const char* DEFAULT_NAME = "Voyageur de Talvane";
    // What the desktop layout puts before a prompt: the keys that act on it.
    static constexpr const char* PROMPT_KEYS = "[ E / A ]  ";

    MinimalHud();
    ~MinimalHud() override;

    // What the player sees, for tests: empty when hidden.
    std::string shown_toast() const;
    std::string shown_prompt() const;
    std::string shown_name() const;
    const std::shared_ptr<PrototypeProgress>& shown_progress() const { return _progress; }

    // --- HudPort --------------------------------------------------------------
    void toast(const std::string& text) override;
    void update_progress(const std::shared_ptr<PrototypeProgress>& progress) override;
    void set_character(const std::string& name, const std::string& look) override;
    void show_character_screen(bool creation, const Value& character) override;
    void hide_character_screen() override;
    void show_update(const std::string&) override {}
    void set_session(const std::string&, bool) override {}
    void show_network_error(const std::string& text) override;
    void show_menu() override {}
    void set_lan_address(const std::string&) override {}
    void set_lan_port(int64_t) override {}
    void set_lan_profile(const std::string&) override {}
    void open_lan_dialog() override {}
    void show_inventory(const std::shared_ptr<PrototypeProgress>&, int64_t, const std::string&) override {}
    bool inventory_shown() const override { return false; }
    void hide_inventory() override {}
    bool chest_shown() const override { return false; }
    void hide_chest() override {}
    void hide_shop() override {}
    void hide_gift() override {}
    void set_floor(int, bool) override {}
    void set_building_mode(bool enabled) override;
    void set_minimap_game(PrototypeGame*) override {}
    bool modal_open() const override { return _modal; }
    bool touch_mode() const override { return _touch; }
    void set_touch_mode(bool enabled) override;
    void set_health(int64_t, bool) override {}
    bool chat_open() const override { return false; }
    bool chat_has_focus() const override { return false; }
    void open_chat() override {}
    void close_chat() override {}
    bool restart_confirm_shown() const override { return false; }
    bool character_screen_shown() const override { return _character_screen; }
    bool shop_shown() const override { return false; }
    bool gift_shown() const override { return false; }
    bool jobs_shown() const override { return false; }
    void hide_jobs() override {}
    bool classes_shown() const override { return false; }
    void hide_classes() override {}
    bool map_shown() const override { return false; }
    void hide_map() override {}
    void hide_menu() override {}
    void set_prompt(const std::string& text) override;
    void set_target_choices(int64_t, int64_t) override {}
    void show_gift(const std::shared_ptr<PrototypeProgress>&, const std::string&) override {}
    void show_shop(const std::shared_ptr<PrototypeProgress>&) override {}
    void show_storage(const std::shared_ptr<PrototypeProgress>&, int64_t, int64_t, Vec2i) override {}
    // No seed menu: nothing is chosen, so nothing is sown.
    void choose_seed(const std::vector<std::string>&, std::function<void(const std::string&)>) override {}
    ChestPlace chest_place() const override { return {}; }
    void toggle_map() override {}
    void update_party_health(const std::map<int64_t, int64_t>&) override {}
    void update_skills(const std::shared_ptr<PrototypeProgress>&, const std::array<double, 4>&, double) override {}
    void set_clock_text(const std::string&) override {}
    void reset_shown_health() override {}
    void refresh_classes(const std::shared_ptr<PrototypeProgress>&) override {}
    void set_class_result(const std::string&) override {}
    // No panel waits for an answer: none is ever shown.
    void finish_request(Panel, const std::string&) override {}
    void update_objective(const std::shared_ptr<PrototypeProgress>&) override {}

    // No party list to show yet.
    void set_party(const Value&, int64_t) override {}

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    void apply_visibility();

    PanelContainer* _name_card = nullptr;
    Label* _name = nullptr;
    PanelContainer* _toast_panel = nullptr;
    Label* _toast = nullptr;
    PanelContainer* _prompt_panel = nullptr;
    Label* _prompt = nullptr;
    std::shared_ptr<PrototypeProgress> _progress;
    std::string _prompt_text;
    double _toast_time = 0.0;
    bool _modal = false;
    bool _touch = false;
    bool _building = false;
    bool _character_screen = false;
};
