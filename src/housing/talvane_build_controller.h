#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/item_counts.h"
#include "engine/core/ordered_map.h"
#include "engine/core/vec2.h"
#include "engine/scene/node_2d.h"
#include "housing/plot_entries.h"

class BuildHost;
class Button;
class HBoxContainer;
class HudPort;
class Label;
class PanelContainer;
class ScrollContainer;
class TalvaneHousing;
class TalvanePlot;
class UiLayer;
struct InputEvent;

// Build mode: the player stands still while a palette at the bottom of the
// screen offers the houses, the furniture and the terrain pieces, a cursor on
// the plot's grid shows a ghost of the chosen piece judged by the building
// rules at every move, and a confirmation sends one request (or one batch for
// a traced terrain stroke). It also picks, moves, turns and stores placed
// furniture and offers the room and floor upgrades.
//
// It changes no game state: every change is a request of its host, whose
// answer comes back through `finish`. In solo play that answer arrives inside
// the request call, so every request sets `pending` and `expected_key` and
// refreshes the palette before it is made. It works on the own plot only.
//
// Its host, HUD and housing view are set by its maker before it enters the
// tree; it builds its palette on a screen layer of its own when it enters.
class TalvaneBuildController : public Node2D {
public:
    static constexpr int LAYER = 2;
    static constexpr double CELL = 16.0;
    static constexpr double KEY_REPEAT = 0.16;
    static constexpr double STOP_COOLDOWN = 0.15;
    static constexpr double SEPARATION = 6.0;
    static constexpr double ROW_SEPARATION = 8.0;
    static constexpr double ROW_HEIGHT = 64.0;
    static constexpr double ICON_WIDTH = 34.0;
    static constexpr double TOUCH_TOP = 176.0;
    static constexpr double DESKTOP_TOP = 150.0;
    static constexpr double BOTTOM_GAP = 2.0;
    static constexpr double TOUCH_BUTTON_HEIGHT = 56.0;
    static constexpr double DESKTOP_BUTTON_HEIGHT = 44.0;
    static constexpr double TITLE_SIZE = 17.0;
    static constexpr double STATUS_SIZE = 15.0;

    static constexpr std::array<std::string_view, 16> OUTDOOR{
        "bench", "plant",        "rug",          "torch", "chest", "craft_table", "stove",   "alembic",
        "home_sawmill", "home_furnace", "tree", "ore_rock", "chicken", "cow", "beehive", "trough"};
    static constexpr std::array<std::string_view, 13> INDOOR{
        "bed",  "chest", "rug",   "chair",       "bench", "dresser", "clock",
        "plant", "torch", "craft_table", "stove", "alembic", "stairs"};
    static constexpr std::array<std::string_view, 3> TERRAIN{"land", "bridge", "clear"};

    static constexpr const char* NO_PLOT = "Attendez l'attribution d'une parcelle.";
    static constexpr const char* TOO_FAR =
        "Votre maison se bâtit sur votre île : prenez la barque au port, au ponton du sud-est du bourg.";
    static constexpr const char* RUG_COVERED = "Retirez d'abord ce qui est posé sur le tapis.";
    static constexpr const char* SENDING = "Envoi…";
    static constexpr const char* PICK_NOTHING =
        "Touchez un meuble pour le déplacer, le pivoter ou le ranger ; ou choisissez un meuble à poser dans la "
        "liste.";
    static constexpr const char* PICK_ONE = "%s sélectionné : Déplacer, Pivoter ou Ranger dans le sac.";
    static constexpr const char* MOVE_HINT = "Déplacer : %s — touchez la nouvelle place, puis « Valider ».";
    static constexpr const char* MOVE_ERROR = "Déplacer : %s — %s";
    static constexpr const char* TERRAIN_HINT =
        "%s%s — touchez une case puis « %s », ou glissez le doigt pour en tracer plusieurs d'un coup.";
    static constexpr const char* PLACE_HINT = "%s%s — touchez pour placer l'aperçu, puis « %s ».";
    static constexpr const char* ERROR_LINE = "%s%s — %s";

    // Set by the maker before the controller enters the tree.
    BuildHost* game = nullptr;
    HudPort* hud = nullptr;
    TalvaneHousing* housing = nullptr;

    bool active = false;
    std::string selected = "pick";
    std::string category = "furniture";
    int level = 0;
    Vec2i cursor;
    int turns = 0;
    double repeat_time = 0.0;
    bool pending = false;
    std::string picked;
    bool moving = false;
    std::string expected_key;
    std::vector<Vec2i> stroke;
    bool stroking = false;

    // The palette's controls, made when the controller enters the tree.
    UiLayer* layer = nullptr;
    PanelContainer* palette = nullptr;
    Label* title = nullptr;
    Label* status = nullptr;
    Button* rotate_button = nullptr;
    Button* confirm_button = nullptr;
    Button* finish_button = nullptr;
    HBoxContainer* action_row = nullptr;
    Button* move_button = nullptr;
    Button* store_button = nullptr;
    Button* cancel_button = nullptr;
    HBoxContainer* upgrade_row = nullptr;
    Button* extension_button = nullptr;
    Button* floor_button = nullptr;
    OrderedMap<std::string, Button*> choices;
    OrderedMap<std::string, Button*> tabs;
    OrderedMap<std::string, ScrollContainer*> lists;

    TalvaneBuildController();
    ~TalvaneBuildController() override;

    void start();
    void stop();
    void finish(const std::string& message);

    void set_category(const std::string& value);
    void select(const std::string& id);
    void turn();
    void pick_at(Vec2 world_point);
    void begin_move();
    void cancel_move();
    void send_move(Vec2i cell, int rotation);
    void store();
    void upgrade(const std::string& kind);
    void aim(Vec2 world_point);
    void submit();
    void refresh();
    // The safe-area layout of the palette.
    void layout_palette();

    // The confirmation's operation and piece.
    std::pair<std::string, std::string> operation() const;
    const TalvanePlot& current_plot() const;
    // The picked piece on `level` of the current plot, or null.
    const FurniturePiece* picked_entry() const;
    bool indoors() const;
    // Whether the last request sent removed something: the house, a stored
    // piece or cleared terrain. The game controller picks its sound by it.
    bool removing() const { return _removing; }
    // True once after build mode was ended by the B key, so that the game
    // controller's own build toggle, which hears the same key, does not
    // start it again in the same step.
    bool take_key_stop();

    // "%d %s" per item, the item's name in lower case, joined by ", ".
    static std::string cost_text(const ItemCounts& cost);
    static std::string category_of(std::string_view id);

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _physics_process(double delta) override;
    void _notification(Notification what) override;

private:
    void build_palette();
    Button* add_choice(HBoxContainer& row, const std::string& id, const std::string& label);
    void show_category(const std::string& value);
    void input(const InputEvent& event);
    // The stroke's part of the input; true when it took the event.
    bool stroke_input(const InputEvent& event);
    void step_cursor(double delta);
    void check_level();
    Vec2 world_point(Vec2 screen) const;
    Vec2i cell_at(Vec2 world_point) const;
    int own_slot() const;
    void send(const std::string& operation, Vec2i cell, const std::string& piece, int rotation);
    void send_stroke();
    void show_ghost_cells();
    // Refresh steps 7 to 13: the ghost, the confirm button and the status.
    void refresh_preview();

    bool _removing = false;
    bool _key_stop = false;
    int _input_connection = 0;
};
