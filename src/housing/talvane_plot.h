#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/item_counts.h"
#include "engine/core/json.h"
#include "engine/core/ordered_map.h"
#include "engine/core/rect2.h"
#include "engine/core/vec2.h"
#include "housing/plot_entries.h"

// Which edge a key names: the horizontal edge on top of `cell` ("h:") or the
// vertical edge on its left ("v:").
struct PlotEdge {
    bool horizontal = true;
    Vec2i cell;
    bool operator==(const PlotEdge&) const = default;
};

// Where a chest stands: its level and its anchor cell.
struct ChestPlace {
    int level = 0;
    Vec2i cell;
    bool operator==(const ChestPlace&) const = default;
};

// The house interior a world point lies in; slot -1 (and level 0) outside
// every interior.
struct InteriorPlace {
    int slot = -1;
    int level = 0;
    bool operator==(const InteriorPlace&) const = default;
};

// Where the players stand, by level: what building checks are given.
using FloorPositions = std::map<int64_t, std::vector<Vec2>>;

// What converting an older plot gave back: the items to return to the bag
// and the indoor levels whose furniture was taken away.
struct LegacyStrip {
    ItemCounts refund;
    std::vector<int> levels;

    // {"refund": {item: count}, "levels": [level, ...]}.
    Value to_value() const;
    bool operator==(const LegacyStrip&) const = default;
};

// The plot's island tiles with its land applied, remembered with the slot
// and land they were made from. A copy starts empty, so copying a plot never
// carries tiles that belong to another record; they are rebuilt on demand.
struct IslandGridCache {
    bool built = false;
    int slot = -1;
    PlotLand land;
    std::vector<uint8_t> grid;  // row by row, one class byte per tile

    IslandGridCache() = default;
    IslandGridCache(const IslandGridCache&) {}
    IslandGridCache(IslandGridCache&&) noexcept {}
    IslandGridCache& operator=(const IslandGridCache&) {
        clear();
        return *this;
    }
    IslandGridCache& operator=(IslandGridCache&&) noexcept {
        clear();
        return *this;
    }
    void clear() {
        built = false;
        slot = -1;
        land.clear();
        grid.clear();
    }
    // The cache is derived data: two plots are equal whatever they cached.
    bool operator==(const IslandGridCache&) const { return true; }
};

// One player's plot: the house on the player's island, its rooms and floors,
// the furniture of every level, the garden strip and the land the player
// added. A plain record: copies are independent (copy construction or
// copy_from), and every key format of the housing rules is made and read here.
class TalvanePlot {
public:
    static constexpr int SIZE = 10;
    static constexpr int EXTENT = 160;
    static constexpr int GARDEN_ROWS = 3;
    static constexpr int SLOT_COUNT = 16;
    static constexpr int FLOORS = 4;
    // Index 0 to 3 is the rotation, side or direction number: up, right, down, left.
    static constexpr std::array<Vec2i, 4> DIRECTIONS{Vec2i{0, -1}, Vec2i{1, 0}, Vec2i{0, 1}, Vec2i{-1, 0}};
    static constexpr int FORMAT = 2;
    static constexpr Vec2 INTERIOR_BASE{4096.0, 64.0};
    static constexpr Vec2 INTERIOR_STRIDE{256.0, 256.0};
    static constexpr double LEVEL_STRIDE = 1024.0;
    // Room size in cells by number of extensions 0, 1, 2.
    static constexpr std::array<Vec2i, 3> ROOM_SIZES{Vec2i{10, 10}, Vec2i{14, 10}, Vec2i{14, 14}};
    static constexpr Vec2i ROOM_MAX{14, 14};
    static constexpr int MAX_EXTENSION = 2;
    static constexpr int MAX_FLOORS = 2;
    static constexpr int MAX_LAND = 200;
    // The most pieces one level may hold: the stored form reads no more, so
    // play must never make more.
    static constexpr int MAX_PIECES = 200;
    // Island tile of plot cell (0, 0).
    static constexpr Vec2i PLOT_TILE{6, 5};
    // Outdoor placement area in plot cells: exactly the island's 28 x 28 tiles.
    static constexpr Rect2i YARD{-6, -5, 28, 28};

    // Cost of the next extension or floor, indexed by the current count.
    static const std::array<ItemCounts, 2>& EXTENSION_COSTS();
    static const std::array<ItemCounts, 2>& FLOOR_COSTS();
    // Cost of one added tile: "land" and "bridge".
    static const OrderedMap<std::string, ItemCounts>& LAND_COSTS();

    int slot = -1;                // 0 to 15; -1 while no slot is assigned
    std::string owner_label;      // at most 20 code points
    int64_t revision = 0;         // change counter quoted by building requests
    std::optional<PlotHouse> house;
    int extension = 0;            // 0 to MAX_EXTENSION
    int floors = 0;               // 0 to MAX_FLOORS
    std::array<FurnitureLevel, FLOORS> furniture;  // indexed by level
    OrderedMap<std::string, GardenPlanting> garden;  // garden cell key -> planting
    PlotLand land;                // island tile key -> "land" or "bridge"
    // Older cell-by-cell layers: level 0, level 1, then levels 2 and 3
    // (higher_levels[0] is level 2, higher_levels[1] level 3).
    LegacyCells cells;
    LegacyEdges edges;
    LegacyStairs stairs;
    LegacyCells upper_cells;
    LegacyEdges upper_edges;
    LegacyStairs upper_stairs;
    std::array<LegacyLayer, 2> higher_levels;
    LegacyRoofs roofs;

    TalvanePlot() = default;

    // Makes this record a deep copy of `other`; the island cache is not
    // copied and will be rebuilt when asked for.
    void copy_from(const TalvanePlot& other);

    // Counts one change. Play never limits the count: the stored form reads
    // revisions up to the revision bound (any visitor can raise it by
    // switching the owner's lamps). Only a count that would leave that bound,
    // or a corrupt negative one, starts again at 1; 0 stays the mark of a plot
    // never changed.
    void advance_revision();

    // --- Keys ---------------------------------------------------------------

    // "x,y" in plain decimal.
    static std::string key(Vec2i cell);
    // The cell a canonical cell key names. Nothing for anything else: an
    // empty text, a missing or extra comma, signs other than a leading minus,
    // blanks, leading zeros, "-0", fractions or numbers beyond int.
    static std::optional<Vec2i> coordinate(std::string_view key);

    // The edge key of side 0 to 3 (top, right, bottom, left) of a cell; the
    // empty text for another side.
    static std::string edge_key(Vec2i cell, int side);
    // The axis and cell of an "h:x,y" or "v:x,y" key with a canonical cell key.
    static std::optional<PlotEdge> parse_edge_key(std::string_view key);
    // The two cells an edge separates, the cell named in the key first.
    static std::optional<std::pair<Vec2i, Vec2i>> adjacent_cells(std::string_view edge_key);

    // A chest's container key: "level:x,y".
    static std::string chest_key(int level, Vec2i cell);
    // Nothing unless the level is a canonical 0 to FLOORS - 1 and the rest a
    // canonical cell key.
    static std::optional<ChestPlace> parse_chest_key(std::string_view key);

    // Checks of stored keys (canonical keys only).
    static bool _valid_cell_key(std::string_view key);   // within the 10 x 10 plot grid
    static bool _valid_room_key(std::string_view key);   // within the largest room
    static bool _valid_furniture_cell_key(std::string_view key, int level);
    static bool _valid_edge_key(std::string_view key);

    // --- Cells and levels ---------------------------------------------------

    static bool valid_garden_cell(Vec2i cell);
    // The cell one step away in the direction of `rotation` (taken modulo 4).
    static Vec2i landing(Vec2i cell, int rotation);
    // Level 0: inside YARD; indoors: inside `room` counted from (0, 0).
    // A level outside 0 to FLOORS - 1 holds no cell.
    static bool furniture_cell_in_range(Vec2i cell, int level, Vec2i room = ROOM_MAX);
    // "Dehors", "Maison", "Étage %d"; anything below the house reads as outdoors.
    static std::string level_name(int level);
    // Physics layer bits of a level: 1 outdoors, 1 << (level + 1) indoors,
    // 0 (colliding with nothing) for a level the plot does not have.
    static uint32_t collision_layer_for(int level);

    // ROOM_SIZES at `extension`, limited to 0 to 2.
    Vec2i room_size() const;
    // The highest usable level: 1 + `floors` limited to 0 to 2.
    int top_level() const;

    // --- Geometry (talvane_plot_geometry.cpp) ------------------------------
    // World pixels. Level 0 lies on the plot's island; levels 1 to 3 are rooms
    // in the interior area, far to the right of the ocean.

    // Top-left corner of the slot's 10 x 10 plot grid on its island, as the
    // island slots place it (a slot below 0 reads as slot 0).
    static Vec2 origin(int slot);
    static Vec2 center(int slot);
    // The garden strip of GARDEN_ROWS rows directly below the plot grid.
    static Rect2 garden_rect(int slot);
    static Vec2 garden_cell_center(int slot, Vec2i cell);
    // Midpoint of an edge, measured from the level-0 origin whatever the level;
    // nothing for a text that is not an edge key.
    static std::optional<Vec2> edge_center(int slot, std::string_view edge_key);
    // The 16 x 4 ("h:") or 4 x 16 ("v:") rectangle centred on the edge.
    static std::optional<Rect2> edge_rect(int slot, std::string_view edge_key);
    // Corner of the slot's interiors at level 1.
    static Vec2 interior_origin(int slot);
    // `origin` for level 0 (and below), else the level's room corner.
    static Vec2 level_origin(int slot, int level);
    // The room of a level (levels below 1 read as 1), sized by room_size_of.
    static Rect2 interior_rect(int slot, int level = 1);
    // The interior whose area (the largest room grown by 24 px) holds the
    // point: the lower level first, then the lower slot, where areas overlap.
    static InteriorPlace interior_place(Vec2 point);

    // The process-wide room size of each slot: written when the housing view
    // registers a plot, never cleared by it; a slot never recorded reads
    // 10 x 10, whatever its plot's extensions.
    static Vec2i room_size_of(int slot);
    // False (nothing recorded) for a slot outside 0 to 15 or a size that is
    // not one of ROOM_SIZES.
    static bool record_room_size(int slot, Vec2i size);
    // Forgets every recorded size (a new world, or a test starting afresh).
    static void reset_room_sizes();

    // For levels 1 to 3, the footprint cells of the level's first furniture
    // entry of kind "stairs"; empty for other levels or when there is none.
    std::vector<Vec2i> stairs_cells(int level) const;

    // --- Older layers -------------------------------------------------------

    // True when any older layer holds anything.
    bool has_built() const;
    // The live older dictionaries of a level; null for a level outside 0 to 3.
    LegacyCells* level_cells(int level);
    const LegacyCells* level_cells(int level) const;
    LegacyEdges* level_edges(int level);
    const LegacyEdges* level_edges(int level) const;
    LegacyStairs* level_stairs(int level);
    const LegacyStairs* level_stairs(int level) const;
    // Replaces a level's older stairs; false (and nothing changed) for a level
    // outside 0 to 3.
    bool set_stairs(int level, LegacyStairs value);

    // --- Plot rules (talvane_plot_rules.cpp) ---------------------------------
    // Each returns the French refusal text, empty when the plot is sound, and
    // changes nothing.

    // The one test of a plot under the current model. The positions are
    // accepted for the callers' sake; no current rule reads them.
    std::string validation_error(const FloorPositions& positions = {}) const;
    // The tiles added to the island: inside its waters, off the dock's lane,
    // on sea or cliff (bridges on sea only), and joined to the island.
    std::string land_error() const;
    // Whether outdoor furniture may stand on a plot cell.
    std::string yard_error(Vec2i cell) const;
    // The slot's island tiles with this plot's land, row by row; empty for a
    // plot without a player slot. Made again only when the land changes.
    const std::vector<uint8_t>& island_grid() const;
    // Whether a player may stand on the cell at that level.
    bool walkable(int level, Vec2i cell) const;
    // True when every layout cell that is not an obstacle can be walked to
    // through side neighbours, crossing no wall edge. Elevated walks start
    // from `starts` and keep to the layout within the largest room; ground
    // walks start from the 10 x 10 grid's open border and may cross cells
    // outside the layout.
    static bool accessible(const std::set<Vec2i>& layout, const LegacyEdges& edges = {},
                           const std::vector<Vec2i>& starts = {}, bool elevated = false,
                           const std::set<Vec2i>& obstacles = {});

    // --- Older plots (talvane_plot_legacy.cpp) ------------------------------

    // True when the plot must be converted: older layers, or anything else
    // the current rules refuse (indoor furniture without a house, a piece on
    // the house, stairs outdoors), which only a plot read under the older
    // rules can hold.
    bool has_legacy() const;
    // Empties the older layers and every indoor level's furniture, then takes
    // away whatever the current rules still refuse (drop_refused), and says
    // what all that gives back. Afterwards validation_error is empty, so the
    // plot written back is read back. The garden and the revision stay.
    LegacyStrip strip_legacy();
    // Takes away, adding what each cost to `refund`: the added tiles the
    // land rules refuse, then a house that may not stand, then, in stored
    // order, each outdoor piece refused beside the pieces kept before it.
    // Meant for a plot whose indoor levels are empty.
    void drop_refused(ItemCounts& refund);
    // The test of a plot read under the older cell-by-cell rules; only
    // whether it is empty matters. Land and the house's ground were not
    // judged then: the conversion takes away what the current rules refuse.
    std::string legacy_validation_error() const;

    // --- Stored form (talvane_plot_data.cpp) --------------------------------

    // The whole plot as stored and sent; the same record always writes the
    // same text.
    Value to_data() const;
    // Reads a stored plot whole: true when accepted and now held, false with
    // the record untouched otherwise, and then `refusal`, when given, says
    // which rule refused it (for people checking a save; never shown in
    // play). `internal_level` reads a single older layer (slot, label,
    // revision, cells and edges) and nothing else.
    bool apply_data(const Value& data, bool internal_level = false, std::string* refusal = nullptr);
    // One older layer read through apply_data on a fresh record.
    static std::optional<TalvanePlot> _parse_layer(const Value& cells, const Value& edges, const Value& header);
    // An older stairs dictionary; nothing when any entry breaks the rules.
    static std::optional<LegacyStairs> _parse_steps(const Value& data);
    // Walls and doors of the first stored format, which kept them on the
    // floor cells, as edges. `cells` is that format's checked cell dictionary.
    static LegacyEdges _migrate_edges(const Value& cells, bool follow_outline);

    bool operator==(const TalvanePlot&) const = default;

private:
    // apply_data's reading: the refusal, empty when the plot is now held.
    std::string _read(const Value& data, bool internal_level);

    mutable IslandGridCache _island_cache;
};
