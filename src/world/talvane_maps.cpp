/*
 * Turns the Tiled maps of the hub, the model island, the crypt and the island slots into records
 * and answers for them by name. A request for one of the three required maps goes through
 * read_once(), which returns the record held by the current world context, or parses the file and
 * has read_hub(), read_island() or read_crypt() fill it. Lookups of names a map lacks give a
 * fallback and a warning, kept in that same context. Island slots take their own path in
 * island_classes(), where a bad file is a warning and leaves load_error() alone.
 */
#include "world/talvane_maps.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <fmt/printf.h>

#include "engine/core/det.h"
#include "engine/core/log.h"
#include "engine/core/shown_text.h"
#include "engine/vfs/game_data.h"
#include "housing/talvane_furniture.h"
#include "world/talvane_hub_layout.h"
#include "world/talvane_world_context.h"
#include "world/tiled_map.h"

namespace {

using Kind = TiledLayer::Kind;
using Shape = TiledObject::Shape;

// The object layer that holds a holder's own markers, beside its groups.
constexpr const char* MARKERS = "Reperes";
constexpr int ISLAND_TILES = TalvaneIslandGen::TILES;

MapCache& cache() {
    return TalvaneWorldContext::current().maps;
}

void warn(const std::string& text) {
    logging::warning(text);
    cache().warnings.push_back(text);
}

// The whole text is the key, so messages that differ in one name or number both get through:
// point() asked for one absent name with two different fallbacks warns twice.
void warn_once(const std::string& text) {
    if (cache().warned.insert(text).second) warn(text);
}

// A map value shown in a message: a text quoted, escaped and cut, anything
// else as its JSON on one line, cut.
std::string shown(const Value& value) {
    return value.is_string() ? shown_text(value.get_ref<const std::string&>()) : shown_line(dump_json(value), 40);
}

struct Places {
    OrderedMap<std::string, Vec2> points;
    OrderedMap<std::string, MapGroup> groups;
};

// The children of a holder: its marker layer gives points, every other object
// layer a group placed by its offset. A group layer is a group too, but what
// it holds are layers, never markers, so it stays empty.
Places read_places(const std::vector<TiledLayer>& children) {
    Places places;
    for (const TiledLayer& child : children) {
        // In the hub and the crypt the group around these layers bears the same name, so the kind
        // is tested along with it.
        if (child.kind == Kind::objects && child.name == MARKERS) {
            for (const TiledObject& object : child.objects) {
                if (object.shape == Shape::point) places.points.set(object.name, object.position);
            }
        } else if (child.kind == Kind::objects) {
            MapGroup group;
            for (const TiledObject& object : child.objects) {
                if (object.shape != Shape::point) continue;
                // The layer's offset is added here: at offset (32, 0) a marker at (10, 5) lands at
                // (42, 5). Points of the marker layer above are taken as they stand.
                group.push_back({object.name, object.position + child.offset, object.properties});
            }
            places.groups.set(child.name, std::move(group));
        } else if (child.kind == Kind::group) {
            places.groups.set(child.name, MapGroup{});
        }
    }
    return places;
}

// Metadata that names a table entry is replaced by the default when it names
// nothing in the table, so that no map text picks a file or a behaviour.
template <typename Known>
void replace_unknown(MapGroup* group, const char* key, const char* fallback, Known known, const char* what) {
    if (group == nullptr) return;
    for (MapMarker& marker : *group) {
        const Value* value = json_field(marker.metadata, key);
        // A marker without the key is left as it is, with no warning. A value that is not text
        // counts as unknown: an animal "horse" or 7 becomes "bird".
        if (value == nullptr || (value->is_string() && known(value->get_ref<const std::string&>()))) continue;
        warn(fmt::format("{}: marker {} names the {} {}, which does not exist; using \"{}\"", TalvaneMaps::BOURG,
                         shown_text(marker.name), what, shown(*value), fallback));
        marker.metadata[key] = fallback;
    }
}

// The mask has one bit per quarter of a tile: 0 top left, 1 top right, 2 bottom left, 3 bottom
// right. With 16 px tiles the point (25, 6) falls in tile (1, 0), 9 px from its left edge and 6 px
// from its top, so the quarter is 1: a mask of 2 makes it wet, a mask of 1 leaves it dry.
bool wet(const std::map<Vec2i, int>& water, Vec2 point) {
    if (!point.is_finite()) return false;
    const double cell_x = std::floor(point.x / TalvaneHubLayout::TILE);
    const double cell_y = std::floor(point.y / TalvaneHubLayout::TILE);
    // Casting a double beyond the range of int is undefined, so cells that far out are answered as
    // dry before the cast.
    constexpr double LIMIT = std::numeric_limits<int>::max() / 2;
    if (std::fabs(cell_x) > LIMIT || std::fabs(cell_y) > LIMIT) return false;
    const Vec2i cell{static_cast<int>(cell_x), static_cast<int>(cell_y)};
    const auto it = water.find(cell);
    if (it == water.end()) return false;
    const double half = TalvaneHubLayout::TILE / 2.0;
    const int quarter = (point.y - cell_y * TalvaneHubLayout::TILE >= half ? 2 : 0) +
                        (point.x - cell_x * TalvaneHubLayout::TILE >= half ? 1 : 0);
    return (it->second >> quarter & 1) != 0;
}

// The water mask a ground tile carries; a tile without one is dry.
int water_mask(const TiledMap& map, uint32_t gid) {
    const TiledTile* tile = map.tile_data(gid);
    const Value* value = tile ? json_field(tile->properties, "eau") : nullptr;
    if (value == nullptr) return 0;
    if (const std::optional<int64_t> mask = num::whole(*value, 0, 15)) return static_cast<int>(*mask);
    warn_once(fmt::format("{}: a ground tile has \"eau\" {}, not a whole number from 0 to 15; it is dry",
                          TalvaneMaps::BOURG, shown(*value)));
    return 0;
}

// Fills one record per tile layer of the ground group and gathers the water masks on the way.
// Water comes from the layer "Base" alone; an "eau" on a tile of another layer does not reach
// hub.water.
void read_ground(const TiledMap& map, const TiledLayer& ground, HubMap& hub) {
    for (const TiledLayer& layer : ground.layers) {
        if (layer.kind != Kind::tiles) continue;
        MapTileLayer cells;
        const bool base = layer.name == "Base";
        for (int y = 0; y < layer.height; ++y) {
            for (int x = 0; x < layer.width; ++x) {
                const std::optional<TiledMap::TileRef> ref = map.tile(layer.cell(x, y));
                if (!ref) continue;
                const TiledTileset& set = *ref->tileset;
                const std::string& picture = set.is_collection() ? set.tile(ref->id)->image : set.image;
                if (std::find(cells.atlases.begin(), cells.atlases.end(), picture) == cells.atlases.end()) {
                    cells.atlases.push_back(picture);
                }
                // A picture of its own has no place in an atlas to draw from.
                if (set.is_collection()) continue;
                cells.cells[{x, y}] = set.atlas_cell(ref->id);
                if (!base) continue;
                // A mask of 0 is not stored; wet() takes a missing cell as dry.
                if (const int mask = water_mask(map, layer.cell(x, y)); mask != 0) hub.water[{x, y}] = mask;
            }
        }
        hub.tiles.set(layer.name, std::move(cells));
    }
}

void read_relief(const TiledMap& map, const TiledLayer& relief, HubMap& hub) {
    for (const TiledObject& object : relief.objects) {
        if (object.shape != Shape::tile) continue;
        const TiledTile* tile = map.tile_data(object.gid);
        if (tile == nullptr || tile->image.empty()) continue;
        ReliefPiece piece;
        piece.image = tile->image;
        piece.size = object.size.x > 0 && object.size.y > 0 ? object.size : tile->image_size;
        // Tiled anchors a tile object at its bottom left corner on an orthogonal map, while a
        // piece is placed by its top left. An object at (100, 200), 32 wide and 48 high, gives a
        // piece at (100, 152).
        piece.position = object.position - Vec2{0, piece.size.y};
        for (const TiledObject& shape : tile->shapes) {
            if (shape.shape == Shape::rectangle && !shape.disabled()) {
                piece.shapes.push_back(Rect2(piece.position + shape.position, shape.size));
            }
        }
        hub.relief.push_back(std::move(piece));
    }
}

// Row runs of 8 px water cells, so that collision needs one rectangle per run.
std::vector<Rect2> water_runs(const std::map<Vec2i, int>& water) {
    std::vector<Rect2> runs;
    constexpr int CELL = TalvaneHubLayout::CELL;
    constexpr int COLUMNS = TalvaneHubLayout::SIZE.x / CELL;
    constexpr int ROWS = TalvaneHubLayout::SIZE.y / CELL;
    for (int row = 0; row < ROWS; ++row) {
        int start = -1;
        // One column past the end is visited and counts as dry, which closes a run that touches
        // the right edge. Wet columns 3, 4 and 5 of row 2 set start to 3, and column 6 then adds a
        // rectangle at (24, 16), 24 by 8 px.
        for (int column = 0; column <= COLUMNS; ++column) {
            // The centre of the cell is tested, so the point lies well inside one quarter of a
            // tile and not on a border between two.
            const bool is_wet = column < COLUMNS && wet(water, {column * CELL + CELL / 2.0, row * CELL + CELL / 2.0});
            if (is_wet && start < 0) start = column;
            if (!is_wet && start >= 0) {
                runs.push_back(Rect2(start * CELL, row * CELL, (column - start) * CELL, CELL));
                start = -1;
            }
        }
    }
    return runs;
}

// The solids are joined after collisions, relief and ground are read, since they are built from
// those three. An absent layer does not stop the reading: its has_ flag is not set, and
// missing_parts() reports that afterwards.
HubMap read_hub(const TiledMap& map) {
    HubMap hub;
    hub.size = {map.size.x * TiledMap::TILE, map.size.y * TiledMap::TILE};
    if (const TiledLayer* holder = map.layer(MARKERS, Kind::group)) {
        Places places = read_places(holder->layers);
        hub.points = std::move(places.points);
        hub.groups = std::move(places.groups);
    }
    replace_unknown(hub.groups.find("Arbres"), "sprite", TalvaneMaps::DEFAULT_TREE,
                    [](const std::string& name) { return TalvaneHubLayout::ORIGINS().contains(name); }, "sprite");
    replace_unknown(hub.groups.find("Animaux"), "kind", TalvaneMaps::DEFAULT_ANIMAL, [](const std::string& kind) {
        const auto& kinds = TalvaneMaps::ANIMAL_KINDS;
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    }, "animal");

    if (const TiledLayer* collisions = map.layer("Collisions", Kind::objects)) {
        hub.has_collisions = true;
        for (const TiledObject& object : collisions->objects) {
            if (object.shape == Shape::rectangle && !object.disabled()) {
                hub.collisions.push_back(Rect2(object.position, object.size));
            }
        }
    }
    if (const TiledLayer* relief = map.layer("Relief", Kind::objects)) {
        hub.has_relief = true;
        read_relief(map, *relief, hub);
    }
    if (const TiledLayer* ground = map.layer("Sol", Kind::group)) {
        hub.has_ground = true;
        read_ground(map, *ground, hub);
    }

    // One flat list for collision: the drawn rectangles, then the relief shapes, then the water
    // runs. These are copies, so a later change to the relief or the water would not reach it.
    hub.solids = hub.collisions;
    for (const ReliefPiece& piece : hub.relief) hub.solids.insert(hub.solids.end(), piece.shapes.begin(), piece.shapes.end());
    const std::vector<Rect2> runs = water_runs(hub.water);
    hub.solids.insert(hub.solids.end(), runs.begin(), runs.end());

    if (const TiledLayer* routes = map.layer("Routes", Kind::objects)) {
        for (const TiledObject& object : routes->objects) {
            if (object.shape != Shape::polyline || object.points.empty()) continue;
            std::vector<Vec2> points;
            // Tiled stores the points of a polyline relative to its object: with the object at
            // (100, 50), the point (16, 0) becomes (116, 50).
            for (Vec2 point : object.points) points.push_back(object.position + point);
            hub.routes.set(object.name, std::move(points));
        }
    }
    return hub;
}

// A half goes away from zero: 2.5 gives 3 and -2.5 gives -3, so offsets on both sides of an origin
// round alike.
int nearest_whole(double value) {
    return static_cast<int>(det::round_half_away(value));
}

Vec2 island_point(const OrderedMap<std::string, Vec2>& points, const char* name, Vec2 fallback) {
    if (const Vec2* point = points.find(name)) return *point;
    warn(fmt::format("{}: no marker \"{}\"; using ({}, {})", TalvaneMaps::ISLAND, name, fallback.x, fallback.y));
    return fallback;
}

IslandMap read_island(const TiledMap& map) {
    IslandMap island;
    island.size = {map.size.x * TiledMap::TILE, map.size.y * TiledMap::TILE};
    // The island's marker layer lies at the top of the map, not inside a group, so the map's own
    // layers are passed. Its other top-level object layers become groups too.
    Places places = read_places(map.layers);
    island.points = std::move(places.points);
    island.groups = std::move(places.groups);
    // Settled before the starter pieces, whose cells are measured from it.
    island.plot = island_point(island.points, "Parcelle", TalvaneMaps::PLOT_FALLBACK);
    island.dock = island_point(island.points, "Ponton", TalvaneMaps::DOCK_FALLBACK);
    if (const MapGroup* starter = island.groups.find("Depart")) {
        for (const MapMarker& marker : *starter) {
            const Value* kind = json_field(marker.metadata, "kind");
            if (kind == nullptr) continue;
            if (!kind->is_string() || !TalvaneFurniture::ITEMS().contains(kind->get_ref<const std::string&>())) {
                warn(fmt::format("{}: starter marker {} names the furniture {}, which does not exist; skipped",
                                 TalvaneMaps::ISLAND, shown_text(marker.name), shown(*kind)));
                continue;
            }
            // Pixels from the plot become whole tiles: a marker two tiles to its right and one
            // above gives (2, -1).
            const Vec2 offset = (marker.position - island.plot) / TiledMap::TILE;
            island.starter.emplace_back(kind->get<std::string>(), Vec2i{nearest_whole(offset.x), nearest_whole(offset.y)});
        }
    }
    return island;
}

// The layer's rectangles in tiles, not pixels; empty when the layer is absent. Position and size
// are rounded separately, so a frame drawn slightly off the grid still snaps to it.
std::vector<Rect2i> frames(const TiledMap& map, const char* holder) {
    std::vector<Rect2i> out;
    const TiledLayer* layer = map.layer(holder, Kind::objects);
    if (layer == nullptr) return out;
    constexpr double TILE = TiledMap::TILE;
    for (const TiledObject& object : layer->objects) {
        if (object.shape != Shape::rectangle) continue;
        out.push_back(Rect2i(nearest_whole(object.position.x / TILE), nearest_whole(object.position.y / TILE),
                             nearest_whole(object.size.x / TILE), nearest_whole(object.size.y / TILE)));
    }
    return out;
}

// Floor division and not a plain cast, which cuts toward zero: a point 1 px left of the origin
// belongs to column -1, where a cast would give 0.
Vec2i cell_of(Vec2 point) {
    return {static_cast<int>(det::floor_div(point.x, double{TiledMap::TILE})),
            static_cast<int>(det::floor_div(point.y, double{TiledMap::TILE}))};
}

// Apart from its size, the crypt is kept in tiles. The markers of a group are reduced to their
// cells, in map order, so their own names and properties are not kept.
CryptMap read_crypt(const TiledMap& map) {
    CryptMap crypt;
    crypt.size = {map.size.x * TiledMap::TILE, map.size.y * TiledMap::TILE};
    crypt.rooms = frames(map, "Salles");
    crypt.halls = frames(map, "Couloirs");
    if (const TiledLayer* holder = map.layer(MARKERS, Kind::group)) {
        const Places places = read_places(holder->layers);
        for (const auto& [name, point] : places.points) crypt.cells.set(name, cell_of(point));
        for (const auto& [name, group] : places.groups) {
            std::vector<Vec2i> cells;
            for (const MapMarker& marker : group) cells.push_back(cell_of(marker.position));
            crypt.lists.set(name, std::move(cells));
        }
    }
    return crypt;
}

// What a required map lacks that the world cannot be built without; empty
// when nothing is missing. Only the hub has such parts.
std::string missing_parts(const HubMap& hub, const std::string& file) {
    std::vector<std::string> missing;
    if (!hub.has_ground) missing.push_back("the group layer \"Sol\"");
    if (!hub.has_relief) missing.push_back("the object layer \"Relief\"");
    if (!hub.has_collisions) missing.push_back("the object layer \"Collisions\"");
    if (missing.empty()) return {};
    return fmt::format("{}: the hub needs {}", file, fmt::join(missing, ", "));
}
std::string missing_parts(const IslandMap&, const std::string&) { return {}; }
std::string missing_parts(const CryptMap&, const std::string&) { return {}; }

// Fills the slot on both outcomes, so that callers get a valid reference and a broken file is not
// read again at the next request. A reader must not ask TalvaneMaps for its own map: the slot is
// still empty while it runs, and the read would start over.
template <typename Record, typename Read>
const Record& read_once(std::optional<Record>& slot, const char* path, Read read) {
    if (slot) return *slot;
    const std::string file = std::string(path) + TalvaneMaps::EXTENSION;
    std::string error;
    const std::optional<TiledMap> map = TiledMap::read(file, &error);
    if (map) {
        slot = read(*map);
        // Empty when the record has its parts. An incomplete hub stays in the slot but still sets
        // the load error below.
        error = missing_parts(*slot, file);
    } else {
        slot.emplace();
    }
    if (!error.empty()) {
        logging::error("cannot read a required map: " + error);
        if (cache().load_error.empty()) cache().load_error = error;
    }
    return *slot;
}

}  // namespace

const HubMap& TalvaneMaps::hub() {
    return read_once(cache().hub, BOURG, read_hub);
}

const IslandMap& TalvaneMaps::island() {
    return read_once(cache().island, ISLAND, read_island);
}

const CryptMap& TalvaneMaps::crypt() {
    return read_once(cache().crypt, CRYPT, read_crypt);
}

// When several maps fail, the first error recorded is the one returned, even if a request made
// before this call met it.
std::string TalvaneMaps::load() {
    hub();
    island();
    crypt();
    return load_error();
}

const std::string& TalvaneMaps::load_error() {
    return cache().load_error;
}

Vec2 TalvaneMaps::point(std::string_view name, Vec2 fallback) {
    if (const Vec2* point = hub().points.find(name)) return *point;
    warn_once(fmt::format("{}: no marker {}; using ({}, {})", BOURG, shown_text(name), fallback.x, fallback.y));
    return fallback;
}

const MapGroup& TalvaneMaps::group(std::string_view name) {
    static const MapGroup none;
    if (const MapGroup* group = hub().groups.find(name)) return *group;
    warn_once(fmt::format("{}: no group {}; it is empty", BOURG, shown_text(name)));
    return none;
}

std::vector<Vec2> TalvaneMaps::positions(std::string_view name) {
    std::vector<Vec2> out;
    for (const MapMarker& marker : group(name)) out.push_back(marker.position);
    return out;
}

const std::vector<Vec2>& TalvaneMaps::route(std::string_view name) {
    static const std::vector<Vec2> none;
    if (const std::vector<Vec2>* route = hub().routes.find(name)) return *route;
    warn_once(fmt::format("{}: no route {}", BOURG, shown_text(name)));
    return none;
}

const std::vector<Rect2>& TalvaneMaps::hub_solids() {
    return hub().solids;
}

bool TalvaneMaps::water_at(Vec2 point) {
    return wet(hub().water, point);
}

std::string TalvaneMaps::island_scene(int slot) {
    if (slot < 0 || slot >= ISLAND_SCENE_COUNT) return {};
    return fmt::sprintf(ISLAND_SCENES, slot) + EXTENSION;
}

const std::optional<IslandGrid>& TalvaneMaps::island_classes(int slot) {
    static const std::optional<IslandGrid> none;
    const std::string path = island_scene(slot);
    // Slots out of range are turned away before the cache, so it gets no entries for them.
    if (path.empty()) return none;
    auto& known = cache().island_classes;
    if (const auto it = known.find(slot); it != known.end()) return it->second;

    std::optional<IslandGrid> grid;
    // A slot without a file is an ordinary case and gives no warning; a file that is there but
    // unusable does.
    if (GameData::exists(path)) {
        std::string error;
        const std::optional<TiledMap> map = TiledMap::read(path, &error);
        const TiledLayer* layer = map ? map->layer("Classes", Kind::tiles) : nullptr;
        if (!map) {
            warn("island map ignored, the island keeps its generated shape: " + error);
        } else if (layer == nullptr) {
            warn(path + " has no tile layer \"Classes\"; the island keeps its generated shape");
        } else {
            grid.emplace();
            grid->fill(TalvaneIslandGen::SEA);
            // The grid keeps its fixed size whatever the map's: a larger layer is cropped, a
            // smaller one leaves sea to its right and below.
            for (int y = 0; y < std::min(layer->height, ISLAND_TILES); ++y) {
                for (int x = 0; x < std::min(layer->width, ISLAND_TILES); ++x) {
                    const TiledTile* tile = map->tile_data(layer->cell(x, y));
                    const Value* value = tile ? json_field(tile->properties, "classe") : nullptr;
                    const std::optional<int64_t> code = value ? num::whole(*value, 0, 3) : std::nullopt;
                    // Sea is already in place, so tiles with no valid code, or with code 1, are
                    // skipped. The stride is the grid's width, not the layer's: tile (3, 2) goes
                    // to index 2 * ISLAND_TILES + 3.
                    if (code && *code != 1) (*grid)[static_cast<std::size_t>(y * ISLAND_TILES + x)] = static_cast<uint8_t>(*code);
                }
            }
        }
    }
    // An empty result is stored as well, so a slot without a usable map is not looked for again in
    // this context.
    return known.emplace(slot, std::move(grid)).first->second;
}
