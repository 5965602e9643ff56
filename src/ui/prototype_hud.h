/*
 * Turns game state into labels, buttons and modal views, and turns presses back into actions.
 * State comes in through the `HudPort` overrides, while presses go to private handlers such as
 * `press_slot`, `map_pressed` and `send_chat`. The `shown_` fields keep what was last drawn, so
 * that a setter can compare before it redraws, and `_insets`, `_modal_open` and `_touch_mode` are
 * state that the port's queries read back. The control pointers start null, so the build has to
 * run before a setter can reach the control behind one.
 */
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/hud_port.h"
#include "engine/core/vec2.h"
#include "engine/ui/ui_layer.h"
#include "ui/hud_factories.h"
#include "ui/talvane_chat_ignore_list.h"

// Forward declarations are enough here because these types appear only behind pointers, references
// and `unique_ptr` results. A source file that calls into one, or lets such a `unique_ptr` destroy
// its object, needs the full header.
class AcceptDialog;
class Button;
class ConfirmationDialog;
class Control;
class HBoxContainer;
class HudHost;
class HudMapOverlay;
class Label;
class LineEdit;
class MarginContainer;
class PanelContainer;
class PopupMenu;
class ProgressBar;
class TalvaneChatBar;
class TalvaneChatLog;
class TalvanePartyList;
class PrototypeJoystick;
class TalvaneCharacterScreen;
class TalvaneClassPanel;
class TalvaneGiftPanel;
class TalvaneInventory;
class TalvaneJobsPanel;
class TalvaneLanDialog;
class TalvanePanel;
class TalvanePauseMenu;
class TalvaneShopPanel;
class TalvaneStoragePanel;
class TextureRect;
class VBoxContainer;

// The whole in-game interface: the status and objectives cards, the top
// buttons, the prompt, the hotbar, health and skills, the touch layout with
// its stick and buttons, the toasts, and every modal view, shown one at a
// time through a single modal flag. It reads its game through `HudHost` and
// answers it only through the port's signals.
class PrototypeHUD final : public UiLayer, public HudPort {
public:
    static constexpr int LAYER = 2;
    // The palette is aliased from `HudFactories`, so a colour changed there reaches the HUD and
    // the views that use these names together.
    static constexpr std::string_view INK = HudFactories::INK;
    static constexpr std::string_view MUTED = HudFactories::MUTED;
    static constexpr std::string_view GOLD = HudFactories::GOLD;
    static constexpr std::string_view DANGER = HudFactories::DANGER;
    static constexpr std::string_view OUTLINE = HudFactories::OUTLINE;

    // Also the length of `_slots`, so slot indices run from 0 to 7.
    static constexpr int HOTBAR_SIZE = 8;
    // Must stay at or below `HOTBAR_SIZE`, since `_slots` holds no further buttons to show.
    static constexpr int TOUCH_HOTBAR_SIZE = 5;
    // Bounded by the spacing in `SKILL_SPOTS`: the last two spots are 68 apart on one row, which
    // leaves a gap of 8 at size 60. Above 68 those two buttons would overlap.
    static constexpr double SKILL_SIZE = 60.0;
    // The touch spots are negative on both axes: offsets back from a corner, not screen positions,
    // so they hold at any resolution. `DODGE_SPOT` sits 80 below the first skill spot in the same
    // column, so moving one means checking the other.
    static constexpr Vec2 ATTACK_CENTER{-92, -104};
    static constexpr Vec2 DODGE_SPOT{-206, -56};
    static constexpr Vec2 ACTION_SPOT{-300, -210};
    // One spot per skill, in the same order and number as `_skills` and the four cooldowns given
    // to `update_skills`. A fifth skill means changing all three sizes together.
    static constexpr std::array<Vec2, 4> SKILL_SPOTS{Vec2{-206, -136}, Vec2{-180, -214}, Vec2{-110, -234},
                                                     Vec2{-42, -234}};
    static constexpr double TOAST_SECONDS = 3.5;
    static constexpr double FONT_SIZE = 17.0;
    // Starting margins as well: `_insets` is filled from these two, so the layout has usable
    // values before `update_safe_area` has run.
    static constexpr double INSET_X = 20.0;
    static constexpr double INSET_Y = 16.0;
    static constexpr double SLOTTED_OPACITY = 0.55;
    static constexpr size_t VERB_LENGTH = 18;

    static constexpr const char* DEFAULT_NAME = "Voyageur de Talvane";
    // The two trailing spaces separate the keys from the text that follows, so the prompt can be
    // appended directly.
    static constexpr const char* PROMPT_KEYS = "[ E / A ]  ";
    static constexpr const char* CONTROLS_HINT =
        "ZQSD / WASD / flèches  Déplacer    Maj  Courir    E  Interagir    Espace / J  Attaquer    1–4  "
        "Compétences    I  Sac";
    static constexpr const char* QUEST_TOOLTIP = "Toucher : afficher ou replier les objectifs";
    static constexpr const char* OBJECTIVES_TITLE = "S'INSTALLER À TALVANE";
    // A printf pattern: it takes a C string, then a plain `int`. With "Blé" and 5 it gives "Semer
    // : Blé (5 min)". A `std::string` or an `int64_t` passed as it stands would not match the
    // specifiers.
    static constexpr const char* SEED_ITEM = "Semer : %s (%d min)";
    static constexpr const char* LEGEND_AT_SEA =
        "En barque : touchez un ponton pour y aller en pilotage automatique (or : votre île). Les îles sauvages "
        "sont au large : explorez pour les faire apparaître. Le joystick reprend la barre ; touchez ailleurs pour "
        "fermer.";
    // Starts with its own separator, so it is meant to follow other footer text and not to stand
    // alone.
    static constexpr const char* FOOTER_CREDITS = "     /     Images, sons et musique créés pour Talvane";
    static constexpr const char* STATUS_SOLO = "Solo local";
    static constexpr const char* LEGEND_ON_FOOT =
        "Points dorés : ateliers · rouges : monstres · violet : brèche · vous : blanc. Touchez pour fermer.";

    // `host` may be null: no record, a player on foot.
    explicit PrototypeHUD(HudHost* host = nullptr);
    ~PrototypeHUD() override;

    // --- the builders and fields other views use ------------------------------
    std::unique_ptr<Label> _label(std::string text, double font_size = HudFactories::LABEL_FONT_SIZE,
                                  std::string_view color = INK) const;
    // The caller receives ownership and has to hand the button on to a parent, or it is destroyed
    // at the end of the statement. Whatever `pressed` captures must live as long as the button can
    // be pressed.
    std::unique_ptr<Button> _button(std::string text, std::function<void()> pressed) const;
    std::unique_ptr<PanelContainer> _panel() const;

    // Plain pointers from here on: the HUD deletes none of these through them, and a null one
    // means not built yet or, for `host`, not given.
    HudHost* host = nullptr;
    MarginContainer* margins = nullptr;
    Label* clock_label = nullptr;
    PrototypeJoystick* joystick = nullptr;
    HudMapOverlay* map_overlay = nullptr;
    TalvaneInventory* inventory = nullptr;
    TalvaneStoragePanel* storage = nullptr;
    TalvaneShopPanel* shop = nullptr;
    TalvaneGiftPanel* gift = nullptr;
    TalvaneClassPanel* class_panel = nullptr;
    TalvaneJobsPanel* jobs_panel = nullptr;
    TalvaneCharacterScreen* character_screen = nullptr;
    TalvanePauseMenu* pause_menu = nullptr;
    TalvaneChatBar* chat_bar = nullptr;
    LineEdit* chat_line = nullptr;
    TalvaneChatLog* chat_log = nullptr;
    PopupMenu* moderation_menu = nullptr;
    // The line the moderation menu was last opened for; kept once set.
    struct ModerationTarget {
        int64_t id = -1;
        std::string author;
    };
    // Empty means that no line was ever chosen. An `id` of -1 cannot say that, because it also
    // marks the player's own lines.
    std::optional<ModerationTarget> moderation_target;
    // Looked up by author name and not by peer id, as `is_ignored` shows.
    TalvaneChatIgnoreList ignored;
    TalvanePartyList* party_list = nullptr;
    ConfirmationDialog* confirm_reset = nullptr;
    TalvaneLanDialog* network_dialog = nullptr;
    AcceptDialog* network_error = nullptr;
    // The hints panel's last line: the version and the kind of game.
    Label* footer = nullptr;
    PopupMenu* seed_menu = nullptr;
    // Made at the first show_update.
    PanelContainer* update_banner = nullptr;

    bool building_mode = false;
    bool has_prompt = false;
    int64_t target_count = 0;
    // -1 matches no real health, so the first value always counts as a change.
    int64_t shown_health = -1;
    bool shown_combat = false;
    // Shares ownership, so the record stays alive while it is remembered here. The same object can
    // change in place, which is why the counts and levels below are kept as separate copies:
    // comparing pointers alone would miss a new craft.
    std::shared_ptr<PrototypeProgress> shown_progress;
    int64_t shown_crafted = 0;
    int64_t shown_smelted = 0;
    int64_t shown_balms = 0;
    std::map<std::string, int> shown_levels;
    // Its length is not tied to the eight buttons, so a slot index needs checking against this
    // size before use.
    std::vector<std::string> hotbar_items;
    bool quest_expanded = false;
    // Counts in seconds, like `TOAST_SECONDS` and the `delta` of `_process`.
    double toast_time = 0.0;
    bool online = false;
    std::vector<std::string> seed_options;

    // The safe-area insets in use: left, top, right, bottom.
    std::array<double, 4> insets() const { return _insets; }
    // Computes the insets from the display and places the corner elements.
    void update_safe_area();

    // --- what the player sees, for tests and the scenario runner ----------------
    std::string shown_toast() const;
    std::string shown_prompt() const;
    std::string shown_name() const;
    Control* element(std::string_view name) const;

    // --- HudPort --------------------------------------------------------------
    void toast(const std::string& text) override;
    void update_progress(const std::shared_ptr<PrototypeProgress>& progress) override;
    void forget_progress_shown() override;
    void set_character(const std::string& name, const std::string& look) override;
    void show_character_screen(bool creation, const Value& character) override;
    void hide_character_screen() override;
    void show_update(const std::string& version) override;
    // The parameter `online` hides the field of the same name, so the body has to write
    // `this->online` to store it.
    void set_session(const std::string& status, bool online) override;
    void show_network_error(const std::string& text) override;
    void show_menu() override;
    void set_lan_address(const std::string& address) override;
    void set_lan_port(int64_t port) override;
    void set_lan_profile(const std::string& profile) override;
    void open_lan_dialog() override;
    // The menu's volume sliders from the sound bank, without their handlers.
    void sync_volumes();
    void show_inventory(const std::shared_ptr<PrototypeProgress>& progress, int64_t station_net_id,
                        const std::string& station_id) override;
    bool inventory_shown() const override;
    void hide_inventory() override;
    bool chest_shown() const override;
    // The port's name for closing the chest view; it forwards so that both names share one closing
    // path.
    void hide_chest() override { hide_storage(); }
    void hide_storage();
    void hide_shop() override;
    void hide_gift() override;
    void set_floor(int level, bool preview) override;
    void set_building_mode(bool enabled) override;
    void set_minimap_game(MinimapGame* game) override;
    bool modal_open() const override { return _modal_open; }
    bool touch_mode() const override { return _touch_mode; }
    std::array<double, 4> safe_margins() const override { return _insets; }
    void set_touch_mode(bool enabled) override;
    void set_health(int64_t health, bool in_combat) override;
    // Chat has its own flag, apart from `_modal_open`, so code that must hold back game input has
    // to ask about both.
    bool chat_open() const override { return _chat_open; }
    bool chat_has_focus() const override;
    void open_chat() override;
    void close_chat() override;
    bool restart_confirm_shown() const override;
    bool character_screen_shown() const override;
    bool shop_shown() const override;
    bool gift_shown() const override;
    bool jobs_shown() const override;
    void show_jobs(const std::shared_ptr<PrototypeProgress>& progress);
    void hide_jobs() override;
    bool classes_shown() const override;
    void show_classes(const std::shared_ptr<PrototypeProgress>& progress);
    void hide_classes() override;
    bool map_shown() const override;
    void hide_map() override;
    void hide_menu() override;
    bool menu_shown() const;
    void set_prompt(const std::string& text) override;
    void set_target_choices(int64_t count, int64_t index) override;
    void show_gift(const std::shared_ptr<PrototypeProgress>& progress, const std::string& name) override;
    void show_shop(const std::shared_ptr<PrototypeProgress>& progress) override;
    void show_storage(const std::shared_ptr<PrototypeProgress>& progress, int64_t slot, int64_t level,
                      Vec2i cell) override;
    // `chosen` runs after this call has returned, once the player picks, so it must not capture
    // references to the caller's locals. `owner` travels with it to tie the choice to a node.
    void choose_seed(const std::vector<std::string>& crops, std::function<void(const std::string&)> chosen,
                     NodeRef<Node> owner) override;
    // Returned by value, so a caller keeps the place as it was when asked, even if another chest
    // is opened later.
    ChestPlace chest_place() const override { return _chest_place; }
    void toggle_map() override;
    void update_party_health(const std::map<int64_t, int64_t>& health) override;
    void update_skills(const std::shared_ptr<PrototypeProgress>& progress, const std::array<double, 4>& cooldowns,
                       double energy) override;
    void set_clock_text(const std::string& text) override;
    // Makes the next `set_health` count as a change even at the same value: with 80 shown, a new
    // 80 differs from -1 and is drawn again.
    void reset_shown_health() override { shown_health = -1; }
    void refresh_classes(const std::shared_ptr<PrototypeProgress>& progress) override;
    void set_class_result(const std::string& text) override;
    void finish_request(Panel panel, const std::string& message) override;
    void update_objective(const std::shared_ptr<PrototypeProgress>& progress) override;
    void set_party(const Value& members, int64_t own_id) override;
    // A chat line; `id` is the sender's peer id, -1 for the player's own lines.
    void add_chat(const std::string& author, const std::string& text, int64_t id) override;
    bool is_ignored(const std::string& author) const override { return ignored.contains(author); }
    void set_ignored(const std::string& author, bool value);
    // Reads the ignore list; the HUD does it once, when it builds the chat.
    void load_ignored() { ignored.load(); }
    // The moderation menu for one line, its corner beside `at`.
    void open_moderation(int64_t id, const std::string& author, Vec2 at);

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    // The build, in the order that fixes what is drawn on top.
    void build_status(Control& frame);
    // Builders that take `frame` add to the inset area, while those that take `root` work on the
    // whole layer, where corner controls are placed by hand from the insets.
    void build_objectives(Control& frame);
    void build_top_buttons(Control& frame);
    void build_bottom_column(Control& frame);
    void build_touch_buttons(Control& root);
    void build_skills(Control& root);
    void build_views(Control& root);
    void build_menu(Control& root);
    void build_chat(Control& root);
    void place_chat_log();
    void place_party_list();
    void send_chat(const std::string& typed);
    void moderation_chosen(int index);
    void build_dialogs();
    // Static, so it cannot read the `online` field; the caller passes the state it wants
    // described.
    static std::string footer_text(bool online);
    void build_panels(Control& root);
    void build_seed_menu(Control& root);

    // Takes the control's centre, not its top left corner: a 60 by 60 button reaches 30 to either
    // side of the point given.
    void place_corner(Control& control, Vec2 centre, Vec2 size) const;
    void refresh_hotbar(const PrototypeProgress& progress);
    void apply_hotbar_visibility();
    void press_slot(int slot);
    void map_pressed(Vec2 at);
    bool in_boat() const;
    // The modal protocol's two halves, once the opener's own steps are done.
    void open_view(Control& view, std::string_view sound, const std::function<void()>& open = {});
    void close_view(Control& view, std::string_view sound);
    static void play(std::string_view sound);

    Control* _root = nullptr;
    Control* _frame = nullptr;
    Label* _name = nullptr;
    Label* _coins = nullptr;
    ProgressBar* _health_bar = nullptr;
    Label* _health_label = nullptr;
    Label* _location = nullptr;
    Label* _session = nullptr;
    HBoxContainer* _status_row = nullptr;
    PanelContainer* _objectives = nullptr;
    Label* _objective_title = nullptr;
    Label* _objective_text = nullptr;
    std::vector<Button*> _top_buttons;
    Button* _chat_button = nullptr;
    PanelContainer* _toast_panel = nullptr;
    Label* _toast = nullptr;
    PanelContainer* _prompt_panel = nullptr;
    Label* _prompt = nullptr;
    HBoxContainer* _hotbar = nullptr;
    std::array<Button*, HOTBAR_SIZE> _slots{};
    PanelContainer* _hints = nullptr;
    Button* _action = nullptr;
    Button* _target = nullptr;
    Button* _attack = nullptr;
    Button* _dodge = nullptr;
    PanelContainer* _energy_box = nullptr;
    Label* _energy = nullptr;
    std::array<Button*, 4> _skills{};
    Label* _banner_text = nullptr;

    // Order is left, top, right, bottom, here 20, 16, 20, 16. `insets` and `safe_margins` both
    // hand out copies of this one array.
    std::array<double, 4> _insets{INSET_X, INSET_Y, INSET_X, INSET_Y};
    bool _modal_open = false;
    bool _touch_mode = false;
    bool _chat_open = false;
    std::string _prompt_text;
    // Held from `choose_seed` until the menu answers, together with `_seed_owner` and the public
    // `seed_options`. The three describe one request, so a new one has to replace them all.
    std::function<void(const std::string&)> _seed_choice;
    NodeRef<Node> _seed_owner;
    ChestPlace _chest_place;
    // Not owned: the game passed to `set_minimap_game` must outlive its use here or be replaced
    // first.
    MinimapGame* _minimap_game = nullptr;
};
