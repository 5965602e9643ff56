/*
 * Maps island slots to places in the world and to the ground found there. Positions start from a
 * cell: cell_of picks it, cell_rect and rect turn it into world squares, and the plot and dock are
 * offsets inside the inner one; slot_at and dock_near go the other way. Ground starts from
 * base_grid, which grid then composes with the edits kept by set_land. One process-wide state
 * holds wild seeds, edits and cached grids, so a new wild seed can move and reshape its island at
 * the next query.
 */
#include "world/talvane_island.h"

#include <algorithm>
#include <map>
#include <optional>

#include "engine/core/det.h"
#include "world/talvane_maps.h"
#include "world/talvane_sea.h"

namespace {

constexpr std::array<int64_t, 4> STARTING_WILD_SEEDS{1, 2, 3, 4};

// Process-wide: one set of wild seeds and land edits for the whole world.
struct SlotState {
    std::array<int64_t, 4> wild_seeds = STARTING_WILD_SEEDS;
    int wild_featured = 0;
    std::map<int, PlotLand> land;
    std::map<int, int64_t> land_version;
    // Filled for player slots only and kept until reset(), as edits do not change it. Wild grids
    // stay out because their seed can change through wild_seeds().
    std::map<int, IslandGrid> base;
    // Base plus stored edits, valid only for the edits now in land, so set_land drops the entry.
    std::map<int, IslandGrid> composed;
};

SlotState& state() {
    static SlotState s;
    return s;
}

bool is_player(int slot) { return slot >= 0 && slot < TalvaneIsland::COUNT; }

// Equal content, whatever the order the edits were made in: the ground
// they give is the same.
bool same_edits(const PlotLand& a, const PlotLand& b) {
    // The loop looks up only the keys of a, so without this check a b with extra edits would pass
    // as equal.
    if (a.size() != b.size()) return false;
    for (const auto& [key, kind] : a) {
        const std::string* other = b.find(key);
        if (!other || *other != kind) return false;
    }
    return true;
}

const PlotLand& no_land() {
    static const PlotLand empty;
    return empty;
}

// A model island that could not be read at all stops the program at start-up;
// until then (and in tools and tests without the maps) the islands take the
// values every peer uses for a missing marker, never the empty record's zeros.
const IslandMap* model_island() {
    const IslandMap& island = TalvaneMaps::island();
    return island.size == Vec2i{} ? nullptr : &island;
}


}  // namespace

const std::array<std::vector<Vec2i>, 4>& TalvaneIsland::WILD_CELLS() {
    // The four lists share no cell with each other or with PLAYER_CELLS, so no choice of seeds can
    // put two islands in one place. Their order counts, as cell_of picks by index.
    static const std::array<std::vector<Vec2i>, 4> cells{
        std::vector<Vec2i>{{-1, -1}, {0, -1}, {1, -1}, {2, -1}, {-1, 0}, {-1, 1}},
        std::vector<Vec2i>{{3, -1}, {4, -1}, {5, -1}, {6, -1}, {6, 0}, {6, 1}},
        std::vector<Vec2i>{{-1, 3}, {0, 3}, {1, 3}, {2, 3}, {-1, 2}},
        std::vector<Vec2i>{{3, 3}, {4, 3}, {5, 3}, {6, 3}, {6, 2}},
    };
    return cells;
}

Vec2 TalvaneIsland::PLOT_OFFSET() {
    const IslandMap* island = model_island();
    return island ? island->plot : TalvaneMaps::PLOT_FALLBACK;
}

Vec2 TalvaneIsland::DOCK_OFFSET() {
    const IslandMap* island = model_island();
    return island ? island->dock : TalvaneMaps::DOCK_FALLBACK;
}

Vec2 TalvaneIsland::HUB_DOCK() { return TalvaneMaps::point("Port", HUB_DOCK_FALLBACK); }

std::array<int64_t, 4>& TalvaneIsland::wild_seeds() { return state().wild_seeds; }

int& TalvaneIsland::wild_featured() { return state().wild_featured; }

Vec2i TalvaneIsland::cell_of(int slot) {
    if (is_wild(slot)) {
        const std::vector<Vec2i>& candidates = WILD_CELLS()[slot - COUNT];
        // Seeds lie in 0 to 2^31 - 1, where the product fits in 64 bits; the
        // unsigned product keeps any other seed from overflowing.
        const auto seed = static_cast<uint64_t>(wild_seeds()[slot - COUNT]);
        // With seed 1, slot 16 gets 2654435761 >> 7 = 20737779, whose remainder by 6 is 3: cell
        // (2, -1). pos_mod keeps the index in range when the shifted value is negative.
        const auto mixed = static_cast<int64_t>(seed * 2654435761ULL) >> 7;
        return candidates[det::pos_mod(mixed, static_cast<int64_t>(candidates.size()))];
    }
    return PLAYER_CELLS[std::clamp(slot, 0, COUNT - 1)];
}

double TalvaneIsland::column_x(int column) {
    const int last = static_cast<int>(COLUMN_X.size()) - 1;
    return COLUMN_X[std::clamp(column - FIRST_COLUMN, 0, last)];
}

double TalvaneIsland::row_y(int row) {
    const int last = static_cast<int>(ROW_Y.size()) - 1;
    return ROW_Y[std::clamp(row - FIRST_ROW, 0, last)];
}

Rect2 TalvaneIsland::cell_rect(int slot) {
    const Vec2i cell = cell_of(slot);
    return {column_x(cell.x), row_y(cell.y), CELL, CELL};
}

Rect2 TalvaneIsland::rect(int slot) {
    const Rect2 cell = cell_rect(slot);
    return {cell.position + Vec2(MARGIN, MARGIN), Vec2(SIZE, SIZE)};
}

Vec2 TalvaneIsland::plot_origin(int slot) { return rect(slot).position + PLOT_OFFSET(); }

Vec2 TalvaneIsland::dock(int slot) { return rect(slot).position + DOCK_OFFSET(); }

int TalvaneIsland::slot_at(Vec2 point) {
    if (!OCEAN.has_point(point) || HUB_BLOCK.has_point(point)) return -1;
    for (int slot = 0; slot < TOTAL; ++slot) {
        if (cell_rect(slot).has_point(point)) return slot;
    }
    return -1;
}

int TalvaneIsland::dock_near(Vec2 point, double slack) {
    const double reach = DOCK_RANGE + slack;
    // The hub dock is tested by itself because it need not lie in the hub block: the fallback
    // (1286, 532) falls in the cell of slot 5, where slot_at would answer 5.
    if (point.distance_to(HUB_DOCK()) <= reach) return HUB;
    const int slot = slot_at(point);
    if (slot >= 0 && point.distance_to(dock(slot)) <= reach) return slot;
    return NO_DOCK;
}

// Without the test, a destination of -1 would reach cell_of, be clamped to 0 and land the
// traveller on the first player's island.
Vec2 TalvaneIsland::arrival(int destination) { return destination < 0 ? HUB_DOCK() : dock(destination); }

std::string TalvaneIsland::arrival_message(int destination, int own) {
    if (destination < 0) return "Retour au bourg de Talvane, le HUB de toutes et tous.";
    if (destination == own) {
        return "Bienvenue sur votre île ! Construisez, cultivez et installez-vous comme vous le souhaitez.";
    }
    if (is_wild(destination)) return "Terre en vue ! Une île sauvage : bois, filons, un coffre… et ses gardiens.";
    return "Vous accostez sur une île voisine. Soyez le bienvenu !";
}

IslandGrid TalvaneIsland::base_grid(int slot) {
    if (is_wild(slot)) return TalvaneIslandGen::classes(wild_seeds()[slot - COUNT], false);
    if (!is_player(slot)) return TalvaneIslandGen::all_sea();
    auto& cache = state().base;
    const auto found = cache.find(slot);
    if (found != cache.end()) return found->second;

    IslandGrid grid;
    if (const std::optional<IslandGrid>& drawn = TalvaneMaps::island_classes(slot)) {
        // A drawn island keeps the plot and dock areas as grass; its cliffs
        // are as drawn.
        grid = *drawn;
        for (const Rect2i area : {TalvaneIslandGen::plot_cells(), TalvaneIslandGen::dock_cells()}) {
            for (int y = area.position.y; y < area.end().y; ++y) {
                for (int x = area.position.x; x < area.end().x; ++x) {
                    // The areas follow map markers and may overhang the grid; an unchecked x would
                    // write into a neighbouring row.
                    if (x >= 0 && y >= 0 && x < TalvaneIslandGen::TILES && y < TalvaneIslandGen::TILES) {
                        grid[y * TalvaneIslandGen::TILES + x] = TalvaneIslandGen::GRASS;
                    }
                }
            }
        }
    } else {
        grid = TalvaneIslandGen::classes(player_seed(slot), true);
    }
    cache.emplace(slot, grid);
    return grid;
}

IslandGrid TalvaneIsland::grid(int slot) {
    if (!is_player(slot)) return base_grid(slot);
    const PlotLand& edits = land(slot);
    if (edits.empty()) return base_grid(slot);
    auto& cache = state().composed;
    const auto found = cache.find(slot);
    if (found != cache.end()) return found->second;
    const IslandGrid composed = TalvaneIslandGen::compose(base_grid(slot), edits);
    cache.emplace(slot, composed);
    return composed;
}

IslandGrid TalvaneIsland::grid_with(int slot, const PlotLand& overrides) {
    return TalvaneIslandGen::compose(base_grid(slot), overrides);
}

bool TalvaneIsland::set_land(int slot, const PlotLand& value) {
    if (!is_player(slot)) return false;
    SlotState& s = state();
    if (same_edits(land(slot), value)) return false;
    s.land[slot] = value;
    ++s.land_version[slot];
    // The next grid() must compose again; a kept entry would go on showing the ground of the
    // former edits.
    s.composed.erase(slot);
    return true;
}

// The reference stays tied to the stored entry, so later set_land calls show through it. For a
// slot never set it refers to a shared empty record instead and does not follow. A reset() ends
// references to stored entries.
const PlotLand& TalvaneIsland::land(int slot) {
    const auto& stored = state().land;
    const auto found = stored.find(slot);
    return found == stored.end() ? no_land() : found->second;
}

int64_t TalvaneIsland::land_version(int slot) {
    const auto& versions = state().land_version;
    const auto found = versions.find(slot);
    return found == versions.end() ? 0 : found->second;
}

void TalvaneIsland::reset() {
    // Versions fall back to 0, so a number noted before a reset says nothing after it. The shape
    // cache is cleared as well, since its key leaves out the marker areas the shapes were built
    // with.
    state() = SlotState{};
    TalvaneIslandGen::clear_cache();
    TalvaneSea::clear_grids();
}
