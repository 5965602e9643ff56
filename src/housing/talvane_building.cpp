/*
 * Decides whether one building operation on a player's plot is allowed and, if so, carries it out.
 * `preview` copies the plot, containers and home into a candidate; `work_out` checks the request,
 * has an `Edit` change the candidate, then tests the result as a whole, leaving the player's state
 * alone. `apply` runs the same preview and stores the candidate only after the payment has gone
 * through. Refusals travel as player-facing text and an empty string means success. A refused
 * candidate may already be half changed, so `error` has to be read before anything else in it.
 */
#include "housing/talvane_building.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "housing/talvane_furniture.h"
#include "housing/talvane_home.h"
#include "housing/talvane_houses.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_jobs.h"
#include "world/talvane_island.h"

namespace {

constexpr const char* BAD_LEVEL = "Étage invalide.";
constexpr const char* NO_SLOT = "Aucune parcelle attribuée.";
constexpr const char* STALE = "La parcelle a changé. Réessayez.";
constexpr const char* CELL_BY_CELL = "La construction case par case est remplacée par les maisons toutes faites.";
constexpr const char* HOUSE_OUTDOORS = "La maison se pose dehors, sur votre île.";
constexpr const char* OFF_ISLAND = "Posez le mobilier sur votre île.";
constexpr const char* OFF_HOUSE = "Posez le mobilier dans la maison.";
constexpr const char* BAD_ROTATION = "Rotation invalide.";
constexpr const char* UNKNOWN_ACTION = "Action de construction inconnue.";
constexpr const char* UNKNOWN_MODEL = "Modèle de maison inconnu.";
constexpr const char* HOUSE_OCCUPIED = "Un joueur occupe l'emplacement de la maison.";
constexpr const char* ALREADY_HERE = "Il y a déjà ce meuble ici.";
constexpr const char* PIECE_OCCUPIED = "Un joueur occupe l'emplacement du meuble.";
constexpr const char* UNKNOWN_ELEMENT = "Élément inconnu.";
constexpr const char* NO_HOUSE_TO_REMOVE = "Aucune maison à retirer.";
constexpr const char* FURNISHED_HOUSE = "Videz d'abord la maison de son mobilier.";
constexpr const char* SOMEONE_INSIDE = "Quelqu'un se trouve encore dans la maison.";
constexpr const char* NOTHING_HERE = "Aucun meuble à retirer ici.";
constexpr const char* FULL_CHEST = "Videz le coffre avant de le retirer.";
constexpr const char* SOMEONE_UPSTAIRS = "Quelqu'un se trouve encore à l'étage.";
constexpr const char* NOTHING_TO_REMOVE = "Aucun élément à retirer.";
constexpr const char* TERRAIN_OUTDOORS = "La terre et les ponts se posent dehors.";
constexpr const char* NO_ADDED_TILE = "Rien à retirer ici (seule la terre ou un pont posés se retirent).";
constexpr const char* TILE_OCCUPIED = "Un joueur se tient sur cette case.";
constexpr const char* TILE_TAKEN = "Il y a déjà de la terre ou un pont ici.";
constexpr const char* UNKNOWN_TERRAIN = "Terrain inconnu.";
constexpr const char* HOUSE_FIRST = "Construisez d'abord une maison.";
constexpr const char* ROOM_AT_MAX = "La pièce est déjà à sa taille maximale.";
constexpr const char* FLOORS_AT_MAX = "Tous les étages sont déjà débloqués.";
constexpr const char* UNKNOWN_UPGRADE = "Agrandissement inconnu.";
constexpr const char* PIECE_GONE = "Ce meuble n'est plus là.";
constexpr const char* NO_LAMP = "Il n'y a pas de lampe ici.";
constexpr const char* NO_DOOR = "Il n'y a pas de porte ici.";

// Side of one cell in world units: cell (2, 3) starts 32 right of and 48 below its origin.
constexpr double CELL = 16.0;
constexpr std::string_view HOUSE_PREFIX = "house:";

// Covers both spellings: plain "house" is what `remove` expects, "house:" plus a model is what
// `place` expects. `work_out` keeps both to the outdoor level.
bool is_house_piece(std::string_view piece) { return piece == "house" || piece.starts_with(HOUSE_PREFIX); }

// Which pieces an operation may name: furniture, the removal tools and
// houses, except for the operations whose piece is a key or a kind of their own.
bool piece_allowed(std::string_view operation, std::string_view piece) {
    // These three read `piece` in their own way (a furniture key, an upgrade name, a terrain kind)
    // and refuse unknown values themselves.
    if (operation == "move" || operation == "upgrade" || operation == "terrain") return true;
    return TalvaneFurniture::ITEMS().contains(piece) || piece == "unfurnish" || is_house_piece(piece);
}

// Counts units whatever the item: 5 planks and 1 ingot make 6. `apply` turns this into builder
// experience.
int64_t total(const ItemCounts& counts) {
    int64_t sum = 0;
    for (const auto& [id, count] : counts) sum += count;
    return sum;
}

// The player's feet: 8 px wide and 10 px high around the point. Boxes that
// only touch the area do not stand on it.
bool anyone_on(const std::vector<Vec2>& positions, const Rect2& area) {
    // A player at (100, 100) covers x 96 to 104 and y 92 to 102, so most of the box lies above the
    // point.
    for (Vec2 p : positions)
        if (Rect2{p.x - 4.0, p.y - 8.0, 8.0, 10.0}.intersects(area)) return true;
    return false;
}

// A tile key made in 64-bit arithmetic, so a wild cell still names a tile
// (one the land rules then refuse) instead of wrapping around.
std::string tile_key(int64_t x, int64_t y) { return std::to_string(x) + "," + std::to_string(y); }

// One operation worked out on the candidate copies of a preview.
class Edit {
public:
    // Keeps references and a string view, not copies, so the arguments must outlive the object;
    // `work_out` uses it within a single call. Level and rotation must already be in range.
    Edit(const PrototypeProgress& state, BuildPreview& out, Vec2i cell, std::string_view piece, int rotation,
         int level, const std::vector<Vec2>& positions, const std::vector<Vec2>& upper_positions,
         const FloorPositions& all_positions)
        : _state(state), _out(out), _cell(cell), _piece(piece), _rotation(rotation), _level(level),
          _positions(positions), _upper(upper_positions), _all(all_positions) {}

    // Runs one step on the candidate and returns its refusal, or an empty string. "toggle" is
    // known but has nothing to act on, so it is answered with the door message instead of the one
    // for unknown actions.
    std::string run(std::string_view operation) {
        if (operation == "place") return place();
        if (operation == "remove") return remove();
        if (operation == "terrain") return terrain();
        if (operation == "upgrade") return upgrade();
        if (operation == "move") return move();
        if (operation == "toggle_light") return toggle_light();
        if (operation == "toggle") return NO_DOOR;
        return UNKNOWN_ACTION;
    }

private:
    // The candidate's plot, which the steps may change freely; `_state` stays the untouched
    // original.
    TalvanePlot& plot() { return _out.plot; }
    // Indexes without a check, relying on `work_out` having refused levels outside the plot.
    FurnitureLevel& furniture() { return _out.plot.furniture[static_cast<std::size_t>(_level)]; }

    // Who stands on a level of this plot: the map of every level first, then
    // the lists the caller gave for the edited level and for level 1.
    const std::vector<Vec2>* occupants(int level) const {
        const auto found = _all.find(level);
        // An entry in the map wins even when its list is empty: it then means that nobody is
        // there.
        if (found != _all.end()) return &found->second;
        if (level == _level) return &_positions;
        if (level == 1) return &_upper;
        // Null means nothing is known about the level, which `anyone_above` counts as nobody.
        return nullptr;
    }
    bool anyone_above(int level) const {
        // Starts one level up, so `anyone_above(0)` looks through the whole inside of the house.
        for (int l = level + 1; l < TalvanePlot::FLOORS; ++l) {
            const std::vector<Vec2>* list = occupants(l);
            if (list && !list->empty()) return true;
        }
        return false;
    }

    // World rectangle a piece covers, with the anchor as its top-left cell. A piece 2 cells wide
    // and 1 high at anchor (3, 4) starts 48 and 64 from the level's origin and measures 32 by 16.
    Rect2 piece_area(std::string_view kind, Vec2i anchor, int rotation) const {
        const Vec2 corner = TalvanePlot::level_origin(_out.plot.slot, _level) + anchor.to_vec2() * CELL;
        return {corner, TalvaneFurniture::size_of(kind, rotation).to_vec2() * CELL};
    }

    // Adds the piece to the candidate first and tests for players afterwards. How it fits with the
    // rest of the plot is left to the whole-candidate tests in `work_out`.
    std::string place() {
        if (_piece.starts_with(HOUSE_PREFIX)) return place_house(_piece.substr(HOUSE_PREFIX.size()));
        const FurnitureItem* item = TalvaneFurniture::ITEMS().find(_piece);
        if (!item) return UNKNOWN_ELEMENT;
        if (!item->job.empty()) {
            // An item that names a job but no positive level asks for at least level 1.
            std::string missing = TalvaneJobs::requirement_error(_state, item->job, item->level > 0 ? item->level : 1);
            if (!missing.empty()) return missing;
        }
        const std::string key = TalvaneFurniture::key(_piece, _cell);
        // The key is made from the kind and the anchor cell, so this refuses a second piece of the
        // same kind on the same anchor.
        if (furniture().contains(key)) return ALREADY_HERE;
        furniture().set(key, FurniturePiece{std::string(_piece), _rotation, true});
        if (_piece == "chest") {
            // Contents already filed under this key stay with the new chest;
            // overwriting them would lose items.
            const std::string chest = TalvaneStorage::key(_level, _cell);
            if (!_out.containers.contains(chest)) _out.containers.set(chest, {});
        }
        // Set before the occupancy test, so a preview refused because of a player still carries
        // the price for the palette to show.
        _out.cost = item->cost;
        // A rug may be laid under someone's feet; any other piece would trap the player.
        if (_piece != "rug" && anyone_on(_positions, piece_area(_piece, _cell, _rotation))) return PIECE_OCCUPIED;
        return {};
    }

    std::string place_house(std::string_view model) {
        if (!TalvaneHouses::valid(model)) return UNKNOWN_MODEL;
        // Worked out before the house is overwritten below, since the refund also needs the old
        // model.
        const bool same_model = plot().house && plot().house->model == model;
        // Changing the model refunds the old house in full and charges the new one in full: from
        // 40 planks to 60, the cost is 60 and the refund 40. Placing the same model again only
        // moves it, with neither cost nor refund.
        if (plot().house && !same_model) _out.refund = TalvaneHouses::cost(plot().house->model);
        if (!same_model) _out.cost = TalvaneHouses::cost(model);
        plot().house = PlotHouse{std::string(model), _cell};
        const Rect2 footprint{TalvanePlot::origin(plot().slot) + _cell.to_vec2() * CELL,
                              TalvaneHouses::footprint(model).to_vec2() * CELL};
        // Houses are placed on level 0 only, so the positions of the edited level are the people
        // outdoors.
        if (anyone_on(_positions, footprint)) return HOUSE_OCCUPIED;
        return {};
    }

    std::string remove() {
        if (_piece == "house") return remove_house();
        if (_piece == "unfurnish") return unfurnish();
        // Also the answer for "house:" with a model, which is a name for placing and not for
        // removing.
        return NOTHING_TO_REMOVE;
    }

    std::string remove_house() {
        if (!plot().house) return NO_HOUSE_TO_REMOVE;
        // Starts at level 1: furniture standing outdoors does not keep the house from being
        // removed.
        for (int level = 1; level < TalvanePlot::FLOORS; ++level)
            if (!plot().furniture[static_cast<std::size_t>(level)].empty()) return FURNISHED_HOUSE;
        // Nobody may be left in rooms that no longer have a door.
        if (anyone_above(0)) return SOMEONE_INSIDE;
        // Refunds the price of the house itself. The extension and floor counts stay on the plot
        // and are not paid back.
        _out.refund = TalvaneHouses::cost(plot().house->model);
        plot().house.reset();
        return {};
    }

    std::string unfurnish() {
        const std::string key = TalvaneFurniture::at(furniture(), _cell);
        if (key.empty()) return NOTHING_HERE;
        // Copied, because the entry is erased further down while its kind is still needed.
        const FurniturePiece piece = *furniture().find(key);
        const Vec2i anchor = *TalvaneFurniture::anchor(key);
        // Contents are filed under the chest's anchor, which need not be the cell that was asked
        // for, so the anchor is read back from the key.
        const std::string chest = TalvaneStorage::key(_level, anchor);
        if (piece.kind == "chest") {
            const ItemCounts* contents = _out.containers.find(chest);
            if (contents && !contents->empty()) return FULL_CHEST;
        }
        // The stairs are the only way down from the levels above them.
        if (piece.kind == "stairs" && anyone_above(_level)) return SOMEONE_UPSTAIRS;
        furniture().erase(key);
        // The container is known to be empty or absent by now, and it goes with its chest so that
        // no record is left without a piece.
        if (piece.kind == "chest") _out.containers.erase(chest);
        const FurnitureItem* item = TalvaneFurniture::ITEMS().find(piece.kind);
        if (item) _out.refund = item->cost;
        return {};
    }

    std::string terrain() {
        if (_level != 0) return TERRAIN_OUTDOORS;
        // The cell counts from the plot's corner while land is stored in tiles of the whole
        // island, so the plot's offset is added. With an offset of (10, 8), cell (2, 3) becomes
        // the key "12,11".
        const int64_t tile_x = int64_t{_cell.x} + TalvanePlot::PLOT_TILE.x;
        const int64_t tile_y = int64_t{_cell.y} + TalvanePlot::PLOT_TILE.y;
        const std::string key = tile_key(tile_x, tile_y);
        PlotLand& land = plot().land;
        if (_piece == "clear") {
            const std::string* kind = land.find(key);
            // Only added tiles are recorded in `land`, so the island's natural ground is never
            // found here and cannot be taken away.
            if (!kind) return NO_ADDED_TILE;
            // Read before the erase, as `kind` points into the entry being removed.
            _out.refund = TalvanePlot::LAND_COSTS().get(*kind);
            land.erase(key);
            // Measured from the island's corner and not from the plot's, because the tile numbers
            // now count from there.
            const Vec2 corner = TalvaneIsland::rect(plot().slot).position +
                                Vec2{static_cast<double>(tile_x), static_cast<double>(tile_y)} * CELL;
            // Taking a tile away must not pull the ground from under a player. Adding one has no
            // such test.
            if (anyone_on(_positions, Rect2{corner, {CELL, CELL}})) return TILE_OCCUPIED;
            return {};
        }
        if (_piece == "land" || _piece == "bridge") {
            if (land.contains(key)) return TILE_TAKEN;
            land.set(key, std::string(_piece));
            _out.cost = TalvanePlot::LAND_COSTS().get(_piece);
            return {};
        }
        return UNKNOWN_TERRAIN;
    }

    // Buys the next extension or floor. Neither cell nor rotation is used, and the house must
    // exist first.
    std::string upgrade() {
        if (!plot().house) return HOUSE_FIRST;
        if (_piece == "extension") {
            if (plot().extension >= TalvanePlot::MAX_EXTENSION) return ROOM_AT_MAX;
            // The current count picks the price, then goes up by one: from 0, entry 0 is charged
            // and the count becomes 1. A negative stored count is treated as 0, which keeps the
            // index valid, and the maximum has been refused above.
            const int now = std::max(plot().extension, 0);
            _out.cost = TalvanePlot::EXTENSION_COSTS()[static_cast<std::size_t>(now)];
            plot().extension = now + 1;
            return {};
        }
        if (_piece == "floor") {
            if (plot().floors >= TalvanePlot::MAX_FLOORS) return FLOORS_AT_MAX;
            // Same steps as for the extension, with the table of floor prices.
            const int now = std::max(plot().floors, 0);
            _out.cost = TalvanePlot::FLOOR_COSTS()[static_cast<std::size_t>(now)];
            plot().floors = now + 1;
            return {};
        }
        return UNKNOWN_UPGRADE;
    }

    // Here `piece` is the key of an existing piece and the cell is its new anchor on the same
    // level. Moving costs nothing and refunds nothing, and the piece keeps its other properties,
    // such as whether it is lit.
    std::string move() {
        const std::string old_key(_piece);
        const FurniturePiece* entry = furniture().find(old_key);
        const std::optional<Vec2i> old_anchor = TalvaneFurniture::anchor(old_key);
        if (!entry || !old_anchor) return PIECE_GONE;
        // Copied before the erase, which would leave `entry` pointing at nothing.
        FurniturePiece moved = *entry;
        moved.rotation = _rotation;
        const std::string new_key = TalvaneFurniture::key(moved.kind, _cell);
        // Taken out first, so a piece turned in place goes to the end of the
        // level like any moved piece: the order decides which of two pieces
        // over one point is picked.
        furniture().erase(old_key);
        // With the old entry gone, a piece turned on its own spot no longer collides with itself;
        // only another piece under the same key is refused.
        if (furniture().contains(new_key)) return ALREADY_HERE;
        furniture().set(new_key, moved);
        // Chests and beds have records elsewhere that name their cell, so these have to move
        // along. Without that, contents would stay filed under the old cell and the home would
        // lose its bed.
        if (moved.kind == "chest") move_container(*old_anchor);
        if (moved.kind == "bed") follow_home(*old_anchor);
        if (moved.kind != "rug" && anyone_on(_positions, piece_area(moved.kind, _cell, moved.rotation)))
            return PIECE_OCCUPIED;
        return {};
    }

    void move_container(Vec2i old_anchor) {
        const std::string from = TalvaneStorage::key(_level, old_anchor);
        const std::string to = TalvaneStorage::key(_level, _cell);
        const ItemCounts* contents = _out.containers.find(from);
        // Where either side is missing or taken, the storage check refuses
        // the candidate rather than letting contents merge or vanish.
        if (from == to || !contents || _out.containers.contains(to)) return;
        // Copied out first, because erasing the old entry ends the life of what `contents` points
        // to.
        ItemCounts carried = *contents;
        _out.containers.erase(from);
        _out.containers.set(to, std::move(carried));
    }

    // The home follows its bed. Stored homes may hold the level as a
    // whole-valued real, so the fields are compared, not the records.
    void follow_home(Vec2i old_anchor) {
        // Tested against the plot as it was before the move: in the candidate the bed already
        // stands in its new place, so a good home would look broken. A home that is empty or no
        // longer valid is left as it is.
        if (_out.home.empty() || !TalvaneHome::state_error(_state.plot, _out.home).empty()) return;
        if (json_whole(_out.home, "level", 0, TalvanePlot::FLOORS - 1) != _level) return;
        // Only the home tied to this very bed follows; moving another bed leaves it alone.
        if (json_text(_out.home, "cell") != TalvanePlot::key(old_anchor)) return;
        _out.home = TalvaneHome::record(_level, _cell);
    }

    std::string toggle_light() {
        // Looks the torch up by its anchor cell and flips it on the candidate, at no cost. The new
        // state is kept once `apply` stores the plot.
        FurniturePiece* torch = furniture().find(TalvaneFurniture::key("torch", _cell));
        if (!torch || torch->kind != "torch") return NO_LAMP;
        torch->lit = !torch->lit;
        return {};
    }

    const PrototypeProgress& _state;
    BuildPreview& _out;
    Vec2i _cell;
    std::string_view _piece;
    int _rotation;
    int _level;
    const std::vector<Vec2>& _positions;
    const std::vector<Vec2>& _upper;
    const FloorPositions& _all;
};

// The checks every operation passes, in order, then the operation's own
// step on the candidate copies, then the tests of the whole candidate.
std::string work_out(BuildPreview& out, const PrototypeProgress& state, std::string_view operation, Vec2i cell,
                     std::string_view piece, int64_t rotation, int64_t revision, const std::vector<Vec2>& positions,
                     int64_t level, const std::vector<Vec2>& upper_positions, const FloorPositions& all_positions) {
    // Checked first, since the level is narrowed to an int and used as an array index later on.
    if (level < 0 || level >= TalvanePlot::FLOORS) return BAD_LEVEL;
    if (state.plot.slot < 0) return NO_SLOT;
    // The request must have been made against the plot as it is now. `apply` advances the revision
    // after each success, so a second request sent with the old number is refused instead of
    // acting on a changed plot.
    if (revision != state.plot.revision) return STALE;
    if (!piece_allowed(operation, piece)) return CELL_BY_CELL;
    if (is_house_piece(piece) && level != 0) return HOUSE_OUTDOORS;
    const int floor = static_cast<int>(level);
    // An upgrade has no cell, and terrain may reach beyond the furniture area, so both skip this
    // range test. Every other operation needs a cell that is valid for its level, even removing
    // the house.
    if (operation != "upgrade" && operation != "terrain" && !TalvanePlot::furniture_cell_in_range(cell, floor))
        return floor == 0 ? OFF_ISLAND : OFF_HOUSE;
    // Tested for every operation, including those that do not use the rotation.
    if (rotation < 0 || rotation > 3) return BAD_ROTATION;

    Edit edit(state, out, cell, piece, static_cast<int>(rotation), floor, positions, upper_positions, all_positions);
    std::string refusal = edit.run(operation);
    if (!refusal.empty()) return refusal;

    // Each test runs only while there is no refusal, so the first problem found is the one
    // reported: the plot's layout, then the match between chests and containers, then whether the
    // player can pay and take the refund.
    refusal = out.plot.validation_error(all_positions);
    if (refusal.empty()) refusal = TalvaneStorage::state_error(out.plot, out.containers);
    if (refusal.empty()) refusal = state.transaction_error(out.cost, out.refund);
    if (!refusal.empty()) return refusal;
    // A home whose bed went away is simply forgotten.
    if (!TalvaneHome::state_error(out.plot, out.home).empty()) out.home = Value::object();
    return {};
}

}  // namespace

// Writes out the candidate even when `error` is set, so a reader has to look at that field first.
Value BuildPreview::to_value() const {
    Value out = Value::object();
    out["error"] = error;
    out["plot"] = plot.to_data();
    out["containers"] = TalvaneStorage::to_data(containers);
    out["home"] = home;
    out["cost"] = item_counts_to_value(cost);
    out["refund"] = item_counts_to_value(refund);
    return out;
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const OrderedMap<std::string, ItemCounts>& TalvaneBuilding::COSTS() {
    static const OrderedMap<std::string, ItemCounts> costs{
        {"floor", {{"planks", 1}}},
        {"wall", {{"planks", 2}}},
        {"door", {{"planks", 2}, {"iron_ingot", 1}}},
        {"stair", {{"planks", 5}, {"iron_ingot", 1}}},
        {"roof", {{"planks", 1}}},
    };
    return costs;
}

bool TalvaneBuilding::in_range(Vec2 point, int64_t slot, int64_t actor_level, int64_t actor_slot) {
    // Someone inside the house on this plot is measured against the room on their level, widened
    // by a margin, and that answer is final. Anyone else, including a guest whose own slot
    // differs, is measured by the distance to the plot's centre.
    if (actor_level >= 1 && actor_level < TalvanePlot::FLOORS && actor_slot == slot) {
        const Rect2 room = TalvanePlot::interior_rect(static_cast<int>(slot), static_cast<int>(actor_level));
        return room.grow(INDOOR_MARGIN).has_point(point);
    }
    if (slot < 0 || slot >= TalvanePlot::SLOT_COUNT) return false;
    // The limit itself still counts as in range.
    return point.distance_to(TalvanePlot::center(static_cast<int>(slot))) <= BUILD_RANGE;
}

// Leaves `state` untouched. The copies are made before the checks, so even an early refusal
// returns a complete plot, containers and home, then still equal to the current ones.
BuildPreview TalvaneBuilding::preview(const PrototypeProgress& state, std::string_view operation, Vec2i cell,
                                      std::string_view piece, int64_t rotation, int64_t revision,
                                      const std::vector<Vec2>& positions, int64_t level,
                                      const std::vector<Vec2>& upper_positions,
                                      const FloorPositions& all_positions) {
    BuildPreview out;
    out.plot = state.plot;
    out.containers = state.containers;
    out.home = state.home;
    out.error = work_out(out, state, operation, cell, piece, rotation, revision, positions, level, upper_positions,
                         all_positions);
    return out;
}

std::string TalvaneBuilding::apply(PrototypeProgress& state, std::string_view operation, Vec2i cell,
                                   std::string_view piece, int64_t rotation, int64_t revision,
                                   const std::vector<Vec2>& positions, int64_t level,
                                   const std::vector<Vec2>& upper_positions, const FloorPositions& all_positions) {
    // Worked out afresh from the current state, so an earlier preview is never taken on trust.
    BuildPreview candidate =
        preview(state, operation, cell, piece, rotation, revision, positions, level, upper_positions, all_positions);
    if (!candidate.error.empty()) return candidate.error;
    // The payment comes before the other changes: if it fails, plot, home and containers are still
    // the old ones.
    if (!state.transact(candidate.cost, candidate.refund)) return state.last_error;
    // Two points for each unit spent, less the units refunded. Spending 6 units passes 12 and a
    // refund of 6 passes -12, so building and taking down again adds up to zero.
    TalvaneJobs::add(state, "builder", 2 * (total(candidate.cost) - total(candidate.refund)));
    state.plot = std::move(candidate.plot);
    state.home = std::move(candidate.home);
    // Compared before the move, so the storage revision steps only when contents or chests really
    // changed; placing a chair leaves it alone.
    if (!(candidate.containers == state.containers)) {
        state.containers = std::move(candidate.containers);
        state.storage_revision = TalvaneStorage::next_revision(state.storage_revision);
    }
    // Must follow the assignment above, because the candidate still carries the old revision and
    // would overwrite the new one.
    state.plot.advance_revision();
    return {};
}
