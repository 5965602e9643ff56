/*
 * Decides whether a housing plot obeys the building rules, and strips from a plot what breaks
 * them. validation_error checks land, then the house, then furniture level by level, and returns
 * the first refusal as text, empty when the plot is accepted. drop_refused follows the same order,
 * but removes what fails and adds its cost to a refund. Both rely on tile_error, joined_tiles,
 * house_ground and LevelCheck. Outdoor cells go through yard_error, which reads a cached grid of
 * the island with its added land, so land must be settled before anything standing on it is
 * judged.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/printf.h>

#include "housing/talvane_furniture.h"
#include "housing/talvane_houses.h"
#include "housing/talvane_plot.h"
#include "world/talvane_island.h"
#include "world/talvane_island_gen.h"

namespace {

constexpr int CELL = 16;
constexpr int TILES = TalvaneIslandGen::TILES;
// Added tiles stay this far inside the island's tile grid.
constexpr int LAND_MIN_X = 1;
// Inclusive, like the other three bounds: tile_error refuses column 27 but accepts column 26.
constexpr int LAND_MAX_X = 26;
constexpr int LAND_MIN_Y = 2;
constexpr int LAND_MAX_Y = 26;
// Boats reach the dock down a lane this many columns to each side of it.
constexpr int DOCK_LANE = 2;
// In pixels, from a cell's centre to the dock point. The test is strict, so a centre exactly 28
// pixels away is accepted.
constexpr double DOCK_CLEARANCE = 28.0;

const std::string NO_SLOT = "Aucune parcelle attribuée.";
const std::string OLDER_LAYERS = "Ancienne construction à convertir.";
const std::string HOUSE_PLACE = "Posez la maison sur l'herbe de votre île, loin du potager et du ponton.";
const std::string NO_HOUSE = "Construisez d'abord une maison pour la meubler.";
const std::string LOCKED_LEVEL = "Débloquez d'abord cet étage.";
const std::string NO_ARRIVAL = "Videz d'abord l'étage : l'escalier y mène.";
const std::string ANIMAL_INDOORS = "Animaux, arbres et rochers restent dehors.";
// This text and the next are printf formats filled with the limit through fmt::sprintf, so each
// must keep exactly one integer placeholder.
const char* const TOO_MANY_ANIMALS = "Votre île compte déjà %d animaux, arbres et rochers.";
const char* const TOO_MANY_PIECES = "Ce niveau compte déjà %d meubles.";
const std::string STAIRS_OUTDOORS = "L'escalier se pose dans la maison.";
const std::string STAIRS_NOWHERE = "Débloquez d'abord un étage : l'escalier y mène.";
const std::string SECOND_STAIRS = "Un seul escalier par niveau.";
const std::string OVERLAP = "Deux meubles ne peuvent pas se superposer.";
const std::string OFF_ISLAND = "Posez le mobilier sur votre île.";
const std::string OFF_ROOM = "Posez le mobilier dans la pièce.";
const std::string ON_HOUSE = "Gardez la maison et sa porte libres.";
const std::string ON_ENTRANCE = "Gardez l'entrée de la maison libre.";
const std::string ON_ARRIVAL = "Gardez l'arrivée de l'escalier libre.";
const std::string NO_PATH_FROM_DOOR = "Gardez un passage libre depuis la porte.";
const std::string NO_PATH_FROM_STAIRS = "Gardez un passage libre depuis l'escalier.";
const std::string LAND_FULL = "Votre île ne peut pas grandir davantage.";
const std::string LAND_OUTSIDE = "Restez dans les eaux de votre île.";
const std::string LAND_DOCK = "Gardez l'accès du ponton dégagé pour les barques.";
const std::string LAND_GRASS = "Il y a déjà de la terre ici.";
const std::string BRIDGE_ON_LAND = "Le pont se pose sur l'eau.";
const std::string LAND_LOOSE = "Reliez la terre ou le pont à votre île.";
const std::string GARDEN_CELL = "Gardez le potager libre de mobilier.";
const std::string NOT_GRASS = "Posez le mobilier sur l'herbe de votre île.";
const std::string DOCK_CELL = "Gardez le ponton dégagé.";

constexpr int MAX_PIECES = TalvanePlot::MAX_PIECES;

bool is_player_slot(int slot) { return slot >= 0 && slot < TalvanePlot::SLOT_COUNT; }

// Equal content, whatever order the tiles were added in: the ground is the same.
bool same_land(const PlotLand& a, const PlotLand& b) {
    // With equal sizes and unique keys, finding every entry of `a` in `b` is enough; the reverse
    // lookup is not needed.
    if (a.size() != b.size()) return false;
    for (const auto& [key, kind] : a) {
        const std::string* other = b.find(key);
        if (!other || *other != kind) return false;
    }
    return true;
}

Vec2i dock_tile() {
    const Vec2 offset = TalvaneIsland::DOCK_OFFSET();
    // Floors before the cast because a cast alone rounds towards zero: an offset of -8 pixels
    // belongs to tile -1, not tile 0.
    return {static_cast<int>(std::floor(offset.x / CELL)), static_cast<int>(std::floor(offset.y / CELL))};
}

// Takes 64-bit values so that yard_error can test its widened sums before narrowing them to int.
bool inside_grid(int64_t x, int64_t y) { return x >= 0 && y >= 0 && x < TILES && y < TILES; }

// Row by row: tile (3, 2) is at 2 * TILES + 3. Callers must have checked the bounds first, as
// nothing is checked here.
std::size_t tile_index(int x, int y) { return static_cast<std::size_t>(y) * TILES + static_cast<std::size_t>(x); }

bool is_rug(const std::string& kind) { return kind == "rug"; }

// Cells that step from `cell` in each direction; every neighbour exists
// because callers keep cells inside small bounds.
std::array<Vec2i, 4> neighbours(Vec2i cell) {
    std::array<Vec2i, 4> out;
    for (std::size_t side = 0; side < 4; ++side) out[side] = cell + TalvanePlot::DIRECTIONS[side];
    return out;
}

void add_counts(ItemCounts& total, const ItemCounts& counts) {
    for (const auto& [id, count] : counts) total.set(id, total.get(id, 0) + count);
}

// The first rule one added tile breaks on its own, whatever the other tiles.
std::string tile_error(const IslandGrid& base, const std::string& tile_key, const std::string& kind) {
    // The range test comes first because it also makes the grid lookup below valid: a tile that
    // passes it is meant to lie inside the base grid.
    const std::optional<Vec2i> tile = TalvanePlot::coordinate(tile_key);
    if (!tile || tile->x < LAND_MIN_X || tile->x > LAND_MAX_X || tile->y < LAND_MIN_Y || tile->y > LAND_MAX_Y) {
        return LAND_OUTSIDE;
    }
    const Vec2i dock = dock_tile();
    // The lane takes in all rows above the dock and one row below it. With a dock at tile (10, 4),
    // columns 8 to 12 are refused down to row 5, and row 6 is free.
    if (std::abs(tile->x - dock.x) <= DOCK_LANE && tile->y <= dock.y + 1) return LAND_DOCK;
    const uint8_t below = base[tile_index(tile->x, tile->y)];
    // Grass refuses every kind. Other non-grass ground, such as a beach, would refuse only a
    // bridge, which needs open sea beneath it.
    if (below == TalvaneIslandGen::GRASS) return LAND_GRASS;
    if (kind == "bridge" && below != TalvaneIslandGen::SEA) return BRIDGE_ON_LAND;
    return {};
}

// The added tiles a walk out from the island's own grass reaches, stepping
// over added tiles only.
std::set<Vec2i> joined_tiles(const IslandGrid& base, const std::set<Vec2i>& added) {
    std::set<Vec2i> joined;
    std::deque<Vec2i> queue;
    for (int y = 0; y < TILES; ++y) {
        for (int x = 0; x < TILES; ++x) {
            if (base[tile_index(x, y)] == TalvaneIslandGen::GRASS) queue.push_back({x, y});
        }
    }
    while (!queue.empty()) {
        const Vec2i tile = queue.front();
        queue.pop_front();
        for (Vec2i next : neighbours(tile)) {
            // Neighbours may fall outside the grid here, which does no harm: they are looked up in
            // `added` and never used as an index. Inserting before queueing keeps a tile from
            // being queued twice.
            if (added.count(next) != 0 && joined.insert(next).second) queue.push_back(next);
        }
    }
    return joined;
}

// The cells the house and its door cell take; nothing when one of them
// may not hold it. An empty set for a plot without a house.
std::optional<std::set<Vec2i>> house_ground(const TalvanePlot& plot) {
    // Callers must tell the two empty-looking results apart: an empty set means there is no house
    // to place, while nullopt means there is one and its ground is refused.
    std::set<Vec2i> cells;
    if (!plot.house) return cells;
    std::vector<Vec2i> taken = TalvaneHouses::cells(plot.house->cell, plot.house->model);
    taken.push_back(TalvaneHouses::door_cell(plot.house->cell, plot.house->model));
    for (Vec2i cell : taken) {
        // yard_error reads the plot's current land, so the answer can change whenever land is
        // added or removed.
        if (!plot.yard_error(cell).empty()) return std::nullopt;
        cells.insert(cell);
    }
    return cells;
}

bool is_wall(const LegacyEdges& edges, Vec2i cell, int side) {
    // An edge with no record is open, and so is one that holds any piece other than a wall.
    const LegacyEdge* edge = edges.find(TalvanePlot::edge_key(cell, side));
    return edge && edge->piece == "wall";
}

// Checks the furniture of one level under the current rules and gathers the
// cells its blocking pieces take. The empty text when every piece may stand.
struct LevelCheck {
    // Keeps references to everything but the level and the room size, so the caller's sets and
    // arrays must outlive the check. One instance judges one level once, because its layers and
    // counters are not reset between runs.
    LevelCheck(const TalvanePlot& plot_, int level_, Vec2i room_, const std::set<Vec2i>& house_cells_,
               const std::array<Vec2i, 2>& entrance_, const std::vector<Vec2i>& arrival_)
        : plot(plot_), level(level_), room(room_), house_cells(house_cells_), entrance(entrance_), arrival(arrival_) {}

    const TalvanePlot& plot;
    int level;
    Vec2i room;
    const std::set<Vec2i>& house_cells;
    const std::array<Vec2i, 2>& entrance;
    const std::vector<Vec2i>& arrival;
    // Cells of blocking pieces only, handed to the walk in validation_error. The two layers below
    // serve overlap tests instead, and hold non-blocking pieces too.
    std::set<Vec2i> blocked;
    // Rugs have a layer of their own: a chair may share a cell with a rug, but neither two rugs
    // nor two other pieces may share one.
    std::set<Vec2i> rug_layer;
    std::set<Vec2i> other_layer;
    int animals = 0;
    bool stairs_seen = false;

    // The first refusal, in stored order. With `dropped`, a refused piece is
    // listed there and left out instead, and the rest are judged without it.
    std::string run(std::vector<std::string>* dropped = nullptr) {
        const FurnitureLevel& pieces = plot.furniture[static_cast<std::size_t>(level)];
        // Without `dropped` an overfull level is refused before any piece is judged. With it, the
        // limit is applied piece by piece below.
        if (!dropped && pieces.size() > static_cast<std::size_t>(MAX_PIECES)) {
            return fmt::sprintf(TOO_MANY_PIECES, MAX_PIECES);
        }
        std::size_t kept = 0;
        for (const auto& [piece_key, piece] : pieces) {
            // Only accepted pieces count towards the limit, so a dropped piece leaves its place to
            // a later one. Once the limit is reached place() is not called, since it would mark
            // cells for a piece that is going away.
            std::string refusal = kept < static_cast<std::size_t>(MAX_PIECES) ? place(piece_key, piece)
                                                                              : fmt::sprintf(TOO_MANY_PIECES, MAX_PIECES);
            if (refusal.empty()) {
                ++kept;
                continue;
            }
            if (!dropped) return refusal;
            dropped->push_back(piece_key);
        }
        return {};
    }

    // Judges one piece against those already placed and, when it may stand,
    // places it.
    std::string place(const std::string& piece_key, const FurniturePiece& piece) {
        // All tests run before anything is recorded, so a refused piece leaves no cell, animal or
        // staircase behind to affect the pieces judged after it.
        const bool animal = TalvaneFurniture::is_animal(piece.kind);
        if (animal) {
            if (level > 0) return ANIMAL_INDOORS;
            if (animals + 1 > TalvaneFurniture::MAX_ANIMALS) {
                return fmt::sprintf(TOO_MANY_ANIMALS, TalvaneFurniture::MAX_ANIMALS);
            }
        }
        const bool stairs = piece.kind == "stairs";
        if (stairs) {
            if (level == 0) return STAIRS_OUTDOORS;
            // Stairs lead to the level above, which must be unlocked. With a top level of 2,
            // stairs may stand on level 1 but not on level 2.
            if (level >= plot.top_level()) return STAIRS_NOWHERE;
            if (stairs_seen) return SECOND_STAIRS;
        }
        const std::optional<Vec2i> anchor = TalvaneFurniture::anchor(piece_key);
        if (!anchor) return level == 0 ? OFF_ISLAND : OFF_ROOM;
        const FurnitureItem* item = TalvaneFurniture::ITEMS().find(piece.kind);
        // Only a corrupt record holds a kind outside the catalog; it takes
        // its one cell like any solid piece.
        const bool blocking = !item || item->blocking;
        const bool rug = is_rug(piece.kind);
        std::set<Vec2i>& layer = rug ? rug_layer : other_layer;
        const std::vector<Vec2i> footprint = TalvaneFurniture::cells(*anchor, piece.kind, piece.rotation);
        for (Vec2i cell : footprint) {
            if (layer.count(cell) != 0) return OVERLAP;
            // Rugs and stairs may cover the arrival cells, so the stairs of successive levels can
            // stand one above the other.
            std::string refusal = cell_error(cell, rug || stairs);
            if (!refusal.empty()) return refusal;
        }
        // From here the piece is accepted, and later pieces are judged against what is recorded
        // now.
        if (animal) ++animals;
        if (stairs) stairs_seen = true;
        for (Vec2i cell : footprint) {
            layer.insert(cell);
            if (blocking) blocked.insert(cell);
        }
        return {};
    }

    std::string cell_error(Vec2i cell, bool may_cover_arrival) const {
        // Range comes first, so the rules below see only cells that belong to the level.
        if (!TalvanePlot::furniture_cell_in_range(cell, level, room)) return level == 0 ? OFF_ISLAND : OFF_ROOM;
        if (level == 0) {
            std::string refusal = plot.yard_error(cell);
            if (!refusal.empty()) return refusal;
            if (house_cells.count(cell) != 0) return ON_HOUSE;
        } else if (level == 1) {
            // Unlike the arrival rule for the levels above, this one has no exception: even a rug
            // or the stairs may not cover the entrance.
            if (std::find(entrance.begin(), entrance.end(), cell) != entrance.end()) return ON_ENTRANCE;
        } else if (!may_cover_arrival && std::find(arrival.begin(), arrival.end(), cell) != arrival.end()) {
            return ON_ARRIVAL;
        }
        return {};
    }
};

}  // namespace

std::string TalvanePlot::validation_error(const FloorPositions& /*positions*/) const {
    if (has_built()) return OLDER_LAYERS;
    // Land precedes the house and furniture because their yard checks read the ground that the
    // added tiles make.
    std::string refusal = land_error();
    if (!refusal.empty()) return refusal;

    const std::optional<std::set<Vec2i>> house_cells = house_ground(*this);
    if (!house_cells) return HOUSE_PLACE;

    const Vec2i room = room_size();
    const std::array<Vec2i, 2> entrance = TalvaneHouses::door_cells(room);
    std::set<Vec2i> whole_room;
    for (int y = 0; y < room.y; ++y)
        for (int x = 0; x < room.x; ++x) whole_room.insert({x, y});

    for (int level = 0; level < FLOORS; ++level) {
        const bool furnished = !furniture[static_cast<std::size_t>(level)].empty();
        if (level >= 1 && furnished && !house) return NO_HOUSE;
        if (level > top_level() && furnished) return LOCKED_LEVEL;
        // The arrival is the set of cells that the stairs one level down occupy. Level 1 is
        // entered by the door, so it and the outdoors have none.
        const std::vector<Vec2i> arrival = level >= 2 ? stairs_cells(level - 1) : std::vector<Vec2i>{};
        // Furniture here depends on the stairs below: taking those away while this level is
        // furnished is refused, so the level has to be emptied first.
        if (level >= 2 && furnished && arrival.empty()) return NO_ARRIVAL;

        LevelCheck check(*this, level, room, *house_cells, entrance, arrival);
        refusal = check.run();
        if (!refusal.empty()) return refusal;

        // The walk is tested even on an empty level, but not outdoors, nor on an upper level that
        // has no stairs leading to it.
        if (level >= 1 && level <= top_level() && house && (level == 1 || !arrival.empty())) {
            const std::vector<Vec2i> starts =
                level == 1 ? std::vector<Vec2i>(entrance.begin(), entrance.end()) : arrival;
            // No edges are passed, so only furniture can stop the walk. Every cell of the room
            // that is free of blocking pieces must be reached, not just a route across it.
            if (!accessible(whole_room, {}, starts, true, check.blocked)) {
                return level == 1 ? NO_PATH_FROM_DOOR : NO_PATH_FROM_STAIRS;
            }
        }
    }
    return {};
}

std::string TalvanePlot::land_error() const {
    // Comes before the slot test, so a plot without added land passes here whatever its slot.
    if (land.empty()) return {};
    if (!is_player_slot(slot)) return NO_SLOT;
    if (land.size() > static_cast<std::size_t>(MAX_LAND)) return LAND_FULL;

    const IslandGrid base = TalvaneIsland::base_grid(slot);
    std::set<Vec2i> added;
    for (const auto& [tile_key, kind] : land) {
        std::string refusal = tile_error(base, tile_key, kind);
        if (!refusal.empty()) return refusal;
        // Dereferencing is valid because tile_error has already refused any key that gives no
        // coordinate.
        added.insert(*coordinate(tile_key));
    }
    // Tested on the whole set once it is gathered, so the order in which tiles are stored does not
    // matter.
    return joined_tiles(base, added).size() == added.size() ? std::string{} : LAND_LOOSE;
}

void TalvanePlot::drop_refused(ItemCounts& refund) {
    // Land first: what stands on a tile that goes is judged without it.
    PlotLand kept;
    // For any other slot `kept` stays empty, so all added land is removed and refunded.
    if (is_player_slot(slot)) {
        const IslandGrid base = TalvaneIsland::base_grid(slot);
        std::set<Vec2i> added;
        for (const auto& [tile_key, kind] : land) {
            // Tiles refused on their own do not use up the limit; once MAX_LAND acceptable tiles
            // are gathered, later ones are left out.
            if (added.size() == static_cast<std::size_t>(MAX_LAND) || !tile_error(base, tile_key, kind).empty()) continue;
            added.insert(*coordinate(tile_key));
        }
        // Needs a second pass, because a tile may be linked to the island only through one stored
        // after it. Removing a tile in the first pass also leaves out whatever hung on it alone.
        const std::set<Vec2i> joined = joined_tiles(base, added);
        for (const auto& [tile_key, kind] : land) {
            const std::optional<Vec2i> tile = coordinate(tile_key);
            if (tile && joined.count(*tile) != 0) kept.set(tile_key, kind);
        }
    }
    // Must run before `land` is replaced, as it finds the removed tiles by comparing the old land
    // with the new. A kind without a listed cost refunds nothing.
    for (const auto& [tile_key, kind] : land) {
        if (!kept.contains(tile_key)) add_counts(refund, LAND_COSTS().get(kind, {}));
    }
    land = std::move(kept);

    // Runs on the reduced land: a house with even one cell on a removed tile goes too. Its cost is
    // read before the reset, which discards the model.
    if (house && !house_ground(*this)) {
        add_counts(refund, TalvaneHouses::cost(house->model));
        house.reset();
    }

    // The indoor levels are empty by now, so only the outdoor pieces remain
    // to judge; each is judged against those kept before it.
    const std::set<Vec2i> house_cells = *house_ground(*this);
    const std::array<Vec2i, 2> entrance = TalvaneHouses::door_cells(room_size());
    const std::vector<Vec2i> arrival;
    LevelCheck check(*this, 0, room_size(), house_cells, entrance, arrival);
    std::vector<std::string> dropped;
    // Keys are only collected during the run and erased afterwards, so the furniture is not
    // changed while it is being iterated.
    check.run(&dropped);
    FurnitureLevel& outdoors = furniture[0];
    for (const std::string& piece_key : dropped) {
        if (const FurniturePiece* piece = outdoors.find(piece_key)) {
            // A piece whose kind is not in the catalog is still erased, but has no known cost to
            // refund.
            if (const FurnitureItem* item = TalvaneFurniture::ITEMS().find(piece->kind)) add_counts(refund, item->cost);
        }
        outdoors.erase(piece_key);
    }
}

std::string TalvanePlot::yard_error(Vec2i cell) const {
    if (slot < 0) return NO_SLOT;
    // The garden is the strip of GARDEN_ROWS rows directly below the plot's square, from row SIZE
    // on. It is tested before the ground so that it gets its own message.
    if (cell.x >= 0 && cell.x < SIZE && cell.y >= SIZE && cell.y < SIZE + GARDEN_ROWS) return GARDEN_CELL;
    // Reals, so a far cell cannot overflow the pixel arithmetic.
    const Vec2 centre = origin(slot) + cell.to_vec2() * double{CELL} + Vec2{CELL / 2.0, CELL / 2.0};
    // Plot cells count from the plot's corner, island tiles from the island's, so PLOT_TILE shifts
    // one to the other. Widening first keeps the sum from overflowing for far cells.
    const int64_t tile_x = int64_t{cell.x} + PLOT_TILE.x;
    const int64_t tile_y = int64_t{cell.y} + PLOT_TILE.y;
    const std::vector<uint8_t>& grid = island_grid();
    // The order of these tests matters: the casts and the index are reached only when the grid
    // exists and the tile lies inside it.
    const bool grass = !grid.empty() && inside_grid(tile_x, tile_y) &&
                       grid[tile_index(static_cast<int>(tile_x), static_cast<int>(tile_y))] == TalvaneIslandGen::GRASS;
    if (TalvaneIsland::slot_at(centre) != slot || !grass) return NOT_GRASS;
    if (centre.distance_to(TalvaneIsland::dock(slot)) < DOCK_CLEARANCE) return DOCK_CELL;
    return {};
}

// Though const, this may rewrite the cache. The returned reference shows new content after a call
// that follows a change of slot or land, so it should not be held across such changes.
const std::vector<uint8_t>& TalvanePlot::island_grid() const {
    IslandGridCache& cache = _island_cache;
    // Compares the land itself, so code that edits `land` has no cache to invalidate.
    if (cache.built && cache.slot == slot && same_land(cache.land, land)) return cache.grid;
    cache.clear();
    // Set for every slot, so the empty grid of a slot that is no player's is remembered as an
    // answer too.
    cache.built = true;
    cache.slot = slot;
    cache.land = land;
    if (is_player_slot(slot)) {
        const IslandGrid composed = TalvaneIsland::grid_with(slot, land);
        cache.grid.assign(composed.begin(), composed.end());
    }
    return cache.grid;
}

// Tells only whether the ground or floor exists there. Furniture is not considered, nor the cells
// the house covers outdoors.
bool TalvanePlot::walkable(int level, Vec2i cell) const {
    if (level == 0) return yard_error(cell).empty();
    if (level < 1 || level > top_level() || !house) return false;
    return Rect2i{{0, 0}, room_size()}.has_point(cell);
}

// Floods outward from the entry cells and succeeds when every unobstructed cell of `layout` was
// reached. In a room of three cells in a row entered from the first, an obstacle on the middle one
// cuts off the last and fails; an obstacle on the last one passes.
bool TalvanePlot::accessible(const std::set<Vec2i>& layout, const LegacyEdges& edges,
                             const std::vector<Vec2i>& starts, bool elevated, const std::set<Vec2i>& obstacles) {
    const Rect2i bound = elevated ? Rect2i{{0, 0}, ROOM_MAX} : Rect2i{{0, 0}, {SIZE, SIZE}};
    std::set<Vec2i> reached;
    std::deque<Vec2i> queue;
    const auto reach = [&](Vec2i cell) {
        if (reached.insert(cell).second) queue.push_back(cell);
    };

    if (elevated) {
        for (Vec2i cell : starts) {
            // Blocked starts are skipped. If none is left, nothing is reached, and the result is
            // false unless obstacles cover the whole layout.
            if (layout.count(cell) != 0 && obstacles.count(cell) == 0) reach(cell);
        }
    } else {
        // A ground walk enters from outside the grid through any border side
        // that is not walled.
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                const Vec2i cell{x, y};
                if (obstacles.count(cell) != 0) continue;
                for (int side = 0; side < 4; ++side) {
                    // One open outer side is enough. A corner cell has two, so a wall on one of
                    // them still lets the walk in by the other.
                    if (!bound.has_point(cell + DIRECTIONS[static_cast<std::size_t>(side)]) &&
                        !is_wall(edges, cell, side)) {
                        reach(cell);
                        break;
                    }
                }
            }
        }
    }

    while (!queue.empty()) {
        const Vec2i cell = queue.front();
        queue.pop_front();
        for (int side = 0; side < 4; ++side) {
            const Vec2i next = cell + DIRECTIONS[static_cast<std::size_t>(side)];
            if (!bound.has_point(next)) continue;
            // Upstairs there is no floor outside the layout, so the walk stays on it. On the
            // ground it may cross cells that are not part of the layout.
            if (elevated && layout.count(next) == 0) continue;
            if (obstacles.count(next) != 0 || reached.count(next) != 0) continue;
            // Doors never stop the walk, open or shut.
            if (is_wall(edges, cell, side)) continue;
            reach(next);
        }
    }

    for (Vec2i cell : layout) {
        if (obstacles.count(cell) == 0 && reached.count(cell) == 0) return false;
    }
    return true;
}
