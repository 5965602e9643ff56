/*
 * Runs a modal build session on the player's own plot and turns pointer, touch and key events into
 * requests for its host. Events reach `input`, which moves the cursor, extends a terrain stroke or
 * confirms; `submit` and its helpers then send one request and block further ones through
 * `pending` until `finish` clears it. Selection, cursor, rotation and level are shared state, and
 * changing them is followed by `refresh`, which redraws the palette from them. The fixed-rate
 * update steps the cursor from held keys and ends the session once the player is no longer on the
 * level being edited. `start` must have succeeded before input has an effect.
 */
#include "housing/talvane_build_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/printf.h>

#include "client/hud_port.h"
#include "data/talvane_catalog.h"
#include "engine/core/utf8.h"
#include "engine/input/input_event.h"
#include "engine/input/input_map.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/ui_root.h"
#include "housing/build_host.h"
#include "housing/talvane_building.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_houses.h"
#include "housing/talvane_housing.h"
#include "housing/talvane_plot.h"
#include "professions/prototype_progress.h"

namespace {

// A text shorter than `head` is simply unequal: `substr` from position 0 clamps the length and
// cannot throw.
bool starts_with(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

// Static because `current_plot` returns a reference, which has to outlive the call even when there
// is no host to read a plot from.
const TalvanePlot& empty_plot() {
    static const TalvanePlot plot;
    return plot;
}

}  // namespace

TalvaneBuildController::TalvaneBuildController() : Node2D("BuildController") {}

TalvaneBuildController::~TalvaneBuildController() = default;

// Matches the bare prefix "house", so both "house:cabane" and "house_remove" fall in the house
// category. Whatever is neither house nor terrain, "pick" included, counts as furniture.
std::string TalvaneBuildController::category_of(std::string_view id) {
    if (starts_with(id, "house")) return "house";
    if (std::find(TERRAIN.begin(), TERRAIN.end(), id) != TERRAIN.end()) return "terrain";
    return "furniture";
}

// An item without a catalogue record is shown by its id: 12 planks and 1 iron_ingot, both without
// a record, give "12 planks, 1 iron_ingot". An empty cost gives an empty text.
std::string TalvaneBuildController::cost_text(const ItemCounts& cost) {
    std::string text;
    for (const auto& [item, count] : cost) {
        const TalvaneItem* record = TalvaneCatalog::item(item);
        const std::string name = record != nullptr ? record->display_name : item;
        if (!text.empty()) text += ", ";
        text += fmt::sprintf("%d %s", count, utf8::to_lower(name));
    }
    return text;
}

// --- what the controller reads ---------------------------------------------

int TalvaneBuildController::own_slot() const { return game != nullptr ? game->build_record().plot.slot : -1; }

// The plot the housing view shows takes precedence over the host's record, so aiming, picking and
// the revision sent all refer to what is on screen. The record serves when the view has no plot
// for the slot.
const TalvanePlot& TalvaneBuildController::current_plot() const {
    const int slot = own_slot();
    if (housing != nullptr) {
        if (const TalvanePlot* shown = housing->plot(slot)) return *shown;
    }
    return game != nullptr ? game->build_record().plot : empty_plot();
}

// The level is checked before it indexes the floor array, so callers can use a null result as
// their one test for "nothing valid is picked". The pointer leads into the current plot: read it
// before sending, since a request may be answered, and the plot changed, inside the call.
const FurniturePiece* TalvaneBuildController::picked_entry() const {
    if (picked.empty() || level < 0 || level >= TalvanePlot::FLOORS) return nullptr;
    return current_plot().furniture[static_cast<size_t>(level)].find(picked);
}

// Being inside somebody else's house does not count: the player's housing slot must also be the
// own one.
bool TalvaneBuildController::indoors() const {
    return game != nullptr && game->player_floor() >= 1 && game->player_housing_slot() == own_slot();
}

// Reading the flag also clears it, so one key press is reported at most once.
bool TalvaneBuildController::take_key_stop() { return std::exchange(_key_stop, false); }

// The order of the tests matters. "house_remove" belongs to the house category and would otherwise
// end as a placement, and a piece being moved must win over `selected`, which is still "pick" at
// that point.
std::pair<std::string, std::string> TalvaneBuildController::operation() const {
    if (selected == "house_remove") return {"remove", "house"};
    if (moving) return {"move", picked};
    if (category_of(selected) == "terrain") return {"terrain", selected};
    return {"place", selected};
}

// --- start and stop ----------------------------------------------------------

void TalvaneBuildController::start() {
    if (game == nullptr) return;
    const int slot = own_slot();
    if (slot < 0) {
        if (hud != nullptr) hud->toast(NO_PLOT);
        return;
    }
    // Inside the own house the distance test is skipped, because the player's position then
    // belongs to an indoor level and not to the outdoor plot.
    const bool inside = game->player_floor() >= 1 && game->player_housing_slot() == slot;
    if (!inside && game->player_position().distance_to(TalvanePlot::center(slot)) > TalvaneBuilding::BUILD_RANGE) {
        if (hud != nullptr) hud->toast(TOO_FAR);
        return;
    }
    if (hud != nullptr && hud->modal_open()) return;

    active = true;
    pending = false;
    // The level is fixed here for the whole session; `check_level` ends the session when the
    // player's floor stops matching it.
    level = inside ? game->player_floor() : 0;
    game->set_building_input(true);
    game->stop_player();
    if (housing != nullptr) {
        housing->own_slot = slot;
        housing->editing = true;
        housing->set_view(level, slot);
    }
    const Vec2 local = game->player_position() - TalvanePlot::level_origin(slot, level);
    // The cursor starts one row below the player's cell. With 16-unit cells, a local position of
    // (40, 40) is in cell (2, 2) and puts the cursor at (2, 3).
    cursor = Vec2i{static_cast<int>(std::floor(local.x / CELL)), static_cast<int>(std::floor(local.y / CELL)) + 1};
    // Needs `level` and `cursor` set above, because selecting refreshes the preview. Indoors, or
    // once a house stands, the session opens on furniture; a bare plot opens on houses.
    set_category(inside || current_plot().house.has_value() ? "furniture" : "house");
    if (palette != nullptr) palette->show();
    if (hud != nullptr) hud->set_building_mode(true);
    layout_palette();
    refresh();
}

// A stroke under way is dropped without being sent, while a request already sent is not recalled
// and may still be answered through `finish`. The picked piece is left as it is; the next `start`
// clears it by selecting anew.
void TalvaneBuildController::stop() {
    active = false;
    pending = false;
    stroking = false;
    stroke.clear();
    if (game != nullptr) game->set_building_input(false);
    if (housing != nullptr) {
        housing->editing = false;
        housing->ghost_cells.clear();
        // Editing may have shown another view than the player's, so the view goes back to the
        // floor and house the player is really in.
        if (game != nullptr) housing->set_view(game->player_floor(), game->player_housing_slot());
        housing->queue_redraw();
    }
    if (palette != nullptr) palette->hide();
    if (hud != nullptr) hud->set_building_mode(false);
    if (game != nullptr) game->raise_interaction_cooldown(STOP_COOLDOWN);
}

// Settles the selection after an answer, judging by the plot and not by the message. After a move
// the old key is gone and the expected one exists, so the selection follows the piece. After a
// store no key is expected and the old one is gone, so the selection is cleared. After a turn in
// place both keys are equal, and the piece stays picked.
void TalvaneBuildController::finish(const std::string& message) {
    pending = false;
    if (!picked.empty() && level >= 0 && level < TalvanePlot::FLOORS) {
        const FurnitureLevel& pieces = current_plot().furniture[static_cast<size_t>(level)];
        const bool still_there = pieces.contains(picked);
        // A move refused because a piece of the same kind already stands at
        // the target finds that other piece under the expected key: the
        // picked one only follows when it left its own key.
        if (!expected_key.empty() && pieces.contains(expected_key) && (!still_there || picked == expected_key)) {
            picked = expected_key;
            moving = false;
        } else if (!still_there) {
            picked.clear();
            moving = false;
        }
    }
    expected_key.clear();
    refresh();
    // Comes after `refresh`, which writes its own status line and would replace the answer.
    if (status != nullptr) status->set_text(message);
}

// --- categories and selection ---------------------------------------------------

void TalvaneBuildController::set_category(const std::string& value) {
    show_category(value);
    if (category == "house") {
        const TalvanePlot& plot = current_plot();
        // Offers the model already standing on the plot, or the "cabane" when there is no house.
        select("house:" + (plot.house ? plot.house->model : std::string("cabane")));
    } else if (category == "terrain") {
        select("land");
    } else {
        select("pick");
    }
}

// Choosing an entry, even the current one, drops the picked piece and any move in progress, so the
// next confirmation cannot act on the earlier piece.
void TalvaneBuildController::select(const std::string& id) {
    const std::string wanted = category_of(id);
    if (wanted != category) show_category(wanted);
    selected = id;
    picked.clear();
    moving = false;
    refresh();
}

// --- picked pieces -----------------------------------------------------------------

void TalvaneBuildController::turn() {
    // With nothing picked, or with a piece being moved, only the preview turns; the rotation is
    // sent with the later confirmation.
    if (picked.empty() || moving) {
        turns = (turns + 1) % 4;
        refresh();
        return;
    }
    if (pending) return;
    const FurniturePiece* piece = picked_entry();
    const std::optional<Vec2i> anchor = TalvaneFurniture::anchor(picked);
    if (piece == nullptr || !anchor) return;
    // Starts from the piece's stored rotation and wraps after four: 3 becomes (3 + 1) % 4 = 0.
    turns = (piece->rotation + 1) % 4;
    // A turn is a move to the piece's own anchor with another rotation.
    send_move(*anchor, turns);
}

// Touching an empty spot deselects, as `picked` is cleared first and stays empty when no piece is
// hit. A hit also takes over the piece's anchor and rotation, so a following move starts from
// where it stands.
void TalvaneBuildController::pick_at(Vec2 point) {
    const int slot = own_slot();
    picked.clear();
    if (level >= 0 && level < TalvanePlot::FLOORS) {
        const FurnitureLevel& pieces = current_plot().furniture[static_cast<size_t>(level)];
        picked = TalvaneFurniture::pick(pieces, point - TalvanePlot::level_origin(slot, level));
        if (const FurniturePiece* piece = pieces.find(picked)) {
            if (const std::optional<Vec2i> anchor = TalvaneFurniture::anchor(picked)) cursor = *anchor;
            turns = piece->rotation;
        }
    }
    refresh();
}

void TalvaneBuildController::begin_move() {
    const FurniturePiece* piece = picked_entry();
    if (piece == nullptr || pending) return;
    moving = true;
    if (const std::optional<Vec2i> anchor = TalvaneFurniture::anchor(picked)) cursor = *anchor;
    turns = piece->rotation;
    refresh();
}

// Sends nothing, and leaves the piece picked so it can still be turned or stored.
void TalvaneBuildController::cancel_move() {
    moving = false;
    refresh();
}

void TalvaneBuildController::send_move(Vec2i cell, int rotation) {
    const FurniturePiece* piece = picked_entry();
    if (piece == nullptr) return;
    // Set before sending: if `finish` ran inside the request call, setting it afterwards would
    // leave the controller waiting for an answer that had already come.
    pending = true;
    expected_key = TalvaneFurniture::key(piece->kind, cell);
    refresh();
    send("move", cell, picked, rotation);
}

void TalvaneBuildController::store() {
    const std::optional<Vec2i> anchor = TalvaneFurniture::anchor(picked);
    if (picked_entry() == nullptr || !anchor || pending) return;
    // The rule takes away whatever covers the anchor first: on a rug that is
    // the piece standing on it, which would go to the bag instead.
    if (TalvaneFurniture::at(current_plot().furniture[static_cast<size_t>(level)], *anchor) != picked) {
        if (status != nullptr) status->set_text(RUG_COVERED);
        return;
    }
    pending = true;
    // With no expected key, `finish` can only keep the picked piece or clear it, never switch to
    // another.
    expected_key.clear();
    refresh();
    send("remove", *anchor, "unfurnish", 0);
}

void TalvaneBuildController::upgrade(const std::string& kind) {
    if (pending) return;
    pending = true;
    expected_key.clear();
    refresh();
    send("upgrade", {0, 0}, kind, 0);
}

// --- aiming and confirming -----------------------------------------------------------

Vec2i TalvaneBuildController::cell_at(Vec2 point) const {
    const Vec2 local = point - TalvanePlot::level_origin(own_slot(), level);
    // Rounds down instead of truncating, so points left of or above the origin get negative cells:
    // x = -3 gives -1, where a plain cast would give 0 and mix them with the first column.
    return {static_cast<int>(std::floor(local.x / CELL)), static_cast<int>(std::floor(local.y / CELL))};
}

void TalvaneBuildController::aim(Vec2 point) {
    if (category == "furniture" && selected == "pick" && !moving) {
        pick_at(point);
        return;
    }
    Vec2i cell = cell_at(point);
    if (starts_with(selected, "house:")) {
        // The pointer lands on the bottom-middle cell of the footprint.
        const Vec2i size = TalvaneHouses::footprint(selected.substr(6));
        // For a footprint of 6 x 5 the anchor is moved by (3, 4): pointing at (7, 8) anchors at
        // (4, 4), which covers columns 4 to 9 and ends on row 8.
        cell -= Vec2i{size.x / 2, size.y - 1};
    } else if (moving) {
        const FurniturePiece* piece = picked_entry();
        const Vec2i size = TalvaneFurniture::size_of(piece != nullptr ? piece->kind : std::string(), turns);
        // The size already accounts for the current rotation. Even widths favour the left of the
        // two middle cells: a width of 2 shifts by 0, a width of 3 by 1.
        cell -= Vec2i{(size.x - 1) / 2, size.y - 1};
    }
    cursor = cell;
    refresh();
}

// In pick mode, confirming goes in stages: the first picks the piece under the cursor, the next
// starts moving it, and the one after that sends the move.
void TalvaneBuildController::submit() {
    if (!active || pending) return;
    if (category == "furniture" && selected == "pick" && !moving) {
        if (picked.empty()) {
            const FurnitureLevel& pieces = current_plot().furniture[static_cast<size_t>(level)];
            picked = TalvaneFurniture::at(pieces, cursor);
            if (const FurniturePiece* piece = pieces.find(picked)) turns = piece->rotation;
            refresh();
        } else {
            begin_move();
        }
        return;
    }
    // The "interact" key gets here without going through the button, so the button's disabled
    // state has to be checked here as well.
    if (confirm_button != nullptr && confirm_button->is_disabled()) return;
    if (moving) {
        send_move(cursor, turns);
        return;
    }
    pending = true;
    refresh();
    if (selected == "house_remove") {
        const TalvanePlot& plot = current_plot();
        // The house is removed at its stored cell, wherever the cursor is.
        send("remove", plot.house ? plot.house->cell : cursor, "house", turns);
    } else if (category_of(selected) == "terrain") {
        send("terrain", cursor, selected, turns);
    } else {
        send("place", cursor, selected, turns);
    }
}

void TalvaneBuildController::send(const std::string& operation, Vec2i cell, const std::string& piece, int rotation) {
    // Recorded before the request, so that `removing` is already right if the answer comes inside
    // the call.
    _removing = operation == "remove" || (operation == "terrain" && piece == "clear");
    const int64_t revision = current_plot().revision;
    game->request_build(operation, own_slot(), cell, piece, rotation, revision, level);
}

// Must run before the stroke is cleared, as the batch is built from it. Setting `pending` is left
// to the caller.
void TalvaneBuildController::send_stroke() {
    Value entries = Value::array();
    for (Vec2i cell : stroke) entries.push_back(Value::array({cell.x, cell.y, 0}));
    _removing = selected == "clear";
    game->request_build_batch("terrain", own_slot(), entries, selected, current_plot().revision, 0);
}

// --- input ---------------------------------------------------------------------------

void TalvaneBuildController::_enter_tree() {
    build_palette();
    if (UiRoot* root = UiRoot::of(tree())) {
        _input_connection = static_cast<int>(root->unhandled_input.connect([this](const InputEvent& event) { input(event); }, this));
    }
}

void TalvaneBuildController::_exit_tree() {
    if (UiRoot* root = UiRoot::of(tree())) root->unhandled_input.disconnect(static_cast<ConnectionId>(_input_connection));
    _input_connection = 0;
}

void TalvaneBuildController::_notification(Notification what) {
    if (what == Notification::viewport_resized) call_deferred([this] { layout_palette(); });
}

// Undoes the canvas transform: with a scale of 2 and an offset of (10, 0), the screen point (50,
// 40) is the world point (20, 20).
Vec2 TalvaneBuildController::world_point(Vec2 screen) const {
    return tree()->canvas_transform().affine_inverse().xform(screen);
}

void TalvaneBuildController::input(const InputEvent& event) {
    if (!active || game == nullptr) return;
    const InputMap* map = tree()->services().input_map;
    const bool fresh_key = event.type == InputEvent::Type::key && event.pressed && !event.repeat;
    // The R key is a fallback for when there is no input map or it has no "build_rotate" action;
    // otherwise the mapped action alone decides.
    const bool rotate = map != nullptr && map->has_action("build_rotate") ? map->event_presses(event, "build_rotate")
                                                                          : fresh_key && event.key == Key::r;
    if (rotate) {
        turn();
        return;
    }
    if (fresh_key && event.key == Key::b) {
        stop();
        _key_stop = true;
        return;
    }
    if (map != nullptr && map->event_presses(event, "interact")) {
        submit();
        return;
    }
    // A stroke takes every terrain press, so such a press does not go on to `aim`.
    if (category == "terrain" && stroke_input(event)) return;
    const bool mouse_press = event.type == InputEvent::Type::mouse_button && event.pressed &&
                             event.mouse_button == MouseButton::left;
    const bool touch_press = event.type == InputEvent::Type::touch && event.pressed;
    if (mouse_press || touch_press) aim(world_point(event.position));
}

void TalvaneBuildController::show_ghost_cells() {
    if (housing == nullptr) return;
    housing->ghost_cells = stroke;
    housing->queue_redraw();
}

bool TalvaneBuildController::stroke_input(const InputEvent& event) {
    using Type = InputEvent::Type;
    const bool left = event.mouse_button == MouseButton::left;
    const bool press = (event.type == Type::touch && event.pressed) ||
                       (event.type == Type::mouse_button && event.pressed && left);
    const bool release = (event.type == Type::touch && !event.pressed) ||
                         (event.type == Type::mouse_button && !event.pressed && left);
    const bool drag = event.type == Type::touch_drag ||
                      (event.type == Type::mouse_motion &&
                       (event.mouse_buttons_held & InputEvent::button_bit(MouseButton::left)) != 0);
    if (press) {
        const Vec2i cell = cell_at(world_point(event.position));
        stroking = true;
        // A new press replaces any earlier stroke. The pressed cell is the first entry, which the
        // drag code relies on when it continues from `stroke.back()`.
        stroke = {cell};
        cursor = cell;
        show_ghost_cells();
        refresh();
        return true;
    }
    // Without a press of its own, a drag or release is left to the caller, for instance one that
    // began before the terrain category was shown.
    if (!stroking) return false;
    if (drag) {
        const Vec2i target = cell_at(world_point(event.position));
        const auto holds = [this](Vec2i cell) { return std::find(stroke.begin(), stroke.end(), cell) != stroke.end(); };
        const auto limit = static_cast<size_t>(TalvaneBuilding::MAX_BATCH);
        if (holds(target) || stroke.size() >= limit) return true;
        Vec2i step = stroke.back();
        // Pointer events can skip cells, so the gap is walked one cell at a time along the longer
        // remaining axis, x on a tie. From (2, 3) to (5, 4) it adds (3, 3), (4, 3), (5, 3) and (5,
        // 4). Each step shortens the distance by one, so the walk ends even where cells are left
        // out.
        while (step != target && stroke.size() < limit) {
            const int dx = target.x - step.x;
            const int dy = target.y - step.y;
            if (std::abs(dx) >= std::abs(dy)) {
                step.x += dx > 0 ? 1 : -1;
            } else {
                step.y += dy > 0 ? 1 : -1;
            }
            // One cell outside the yard would make the rule refuse the whole
            // batch, so the stroke keeps to the yard.
            if (!holds(step) && TalvanePlot::YARD.has_point(step)) stroke.push_back(step);
        }
        cursor = target;
        show_ghost_cells();
        refresh();
        return true;
    }
    if (release) {
        stroking = false;
        // A single touched cell is not sent: it has only placed the cursor, and waits for a
        // confirmation through `submit`. A longer stroke finished while a request is pending is
        // discarded.
        if (stroke.size() > 1 && !pending) {
            pending = true;
            refresh();
            send_stroke();
        }
        stroke.clear();
        show_ghost_cells();
        return true;
    }
    return false;
}

// --- the fixed-rate update -------------------------------------------------------------

void TalvaneBuildController::_physics_process(double delta) {
    if (active) {
        check_level();
        // Tested again because `check_level` may just have ended the session.
        if (active) step_cursor(delta);
    }
    // The game controller has read the key by now, if it ever will.
    _key_stop = false;
}

// Ends the session when the player enters the own house while editing outdoors, leaves it while
// editing indoors, or changes floor inside it.
void TalvaneBuildController::check_level() {
    if (game == nullptr) return;
    const bool inside = indoors();
    if ((level >= 1 && !inside) || (level == 0 && inside) || (inside && game->player_floor() != level)) stop();
}

void TalvaneBuildController::step_cursor(double delta) {
    repeat_time = std::max(0.0, repeat_time - delta);
    const InputMap* map = tree()->services().input_map;
    const Vec2 move =
        map != nullptr ? map->get_vector("move_left", "move_right", "move_up", "move_down", 0.0) : Vec2{};
    if (move.length() <= 0.5) {
        // Let go: the next press steps at once.
        repeat_time = 0.0;
        return;
    }
    if (repeat_time > 0.0) return;
    cursor += Vec2i{static_cast<int>(std::lround(move.x)), static_cast<int>(std::lround(move.y))};
    // While a direction is held, the cursor steps again once this time has run out. At 60 updates
    // a second, 0.16 s means every tenth update.
    repeat_time = KEY_REPEAT;
    refresh();
}
