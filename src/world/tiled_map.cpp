/*
 * Builds a TiledMap from a map file's JSON and answers lookups on it by layer name and tile id.
 * TiledMap::read() loads the text and passes it to parse(), which gives it to a MapParser made for
 * that one map. The parser reads the tilesets, then the layers, then checks that each tile id used
 * belongs to a tileset, and its running totals cover the whole map. The first failure leaves its
 * reason in `_error`, which callers extend with the layer or group on the way out. The id lookup
 * is a binary search, so it depends on the tilesets being sorted by first id.
 */
#include "world/tiled_map.h"

#include <algorithm>
#include <map>
#include <set>

#include <fmt/format.h>

#include "engine/core/shown_text.h"
#include "engine/vfs/game_data.h"

namespace {

using Kind = TiledLayer::Kind;

// Keeps the tile id without its flip flags, counting the cells that had some.
void add_cell(TiledLayer& layer, uint32_t gid) {
    // The counter goes up only for a cell with a flag, and only the first such cell sets the
    // index, which is the place it is about to take. If the third cell is 0x80000005,
    // first_flipped becomes 2 and the id stored is 5.
    if ((gid & tiled::FLAG_BITS) != 0 && layer.flipped_cells++ == 0) {
        layer.first_flipped = static_cast<int>(layer.cells.size());
    }
    layer.cells.push_back(gid & ~tiled::FLAG_BITS);
}

// Reads one map file; the first refusal stops it and names the reason.
class MapParser {
public:
    explicit MapParser(std::string_view path) : _path(path), _folder(tiled::folder_of(path)) {}

    std::optional<TiledMap> run(std::string_view text) {
        TiledMap map;
        map.path = _path;
        // parse() can be called with text that did not come through read(), so the size is checked
        // here as well.
        if (text.size() > tiled::MAX_FILE_BYTES) {
            return refuse(fmt::format("the file is larger than {} bytes", tiled::MAX_FILE_BYTES));
        }
        const std::optional<Value> json = parse_json(text, tiled::MAP_JSON);
        if (!json || !json->is_object()) return refuse("not a JSON map");
        if (json_text(*json, "orientation").value_or("") != "orthogonal") return refuse("the map is not orthogonal");
        // Absent or false are the two accepted forms; even the number 0 is refused, because it is
        // not equal to a JSON false.
        if (const Value* infinite = json_field(*json, "infinite"); infinite && *infinite != Value(false)) {
            return refuse("the map is infinite");
        }
        std::string why;
        // The four fields are read before any is tested and share `why`, so if several are wrong
        // the last one is reported.
        const auto width = tiled::whole(*json, "width", 1, tiled::MAX_LAYER_SIDE, std::nullopt, &why);
        const auto height = tiled::whole(*json, "height", 1, tiled::MAX_LAYER_SIDE, std::nullopt, &why);
        // The range is wider than the one size accepted, so that a map of 32 px tiles is told
        // about 16 x 16 rather than about a range.
        const auto tile_width = tiled::whole(*json, "tilewidth", 0, 4096, std::nullopt, &why);
        const auto tile_height = tiled::whole(*json, "tileheight", 0, 4096, std::nullopt, &why);
        if (!width || !height || !tile_width || !tile_height) return refuse(why);
        if (*tile_width != TiledMap::TILE || *tile_height != TiledMap::TILE) return refuse("the tiles are not 16 x 16");
        map.size = {static_cast<int>(*width), static_cast<int>(*height)};

        // The order matters: check_tiles() looks ids up through map.tile(), which needs the sorted
        // tilesets. The chain stops at the first failure, so `_error` still holds that reason.
        if (!read_tilesets(*json, map) || !read_layers(*json, map.layers) || !check_tiles(map, map.layers)) {
            return refuse(_error);
        }
        return map;
    }

    const std::string& last_error() const { return _error; }

private:
    // Puts the map's path in front of the reason, which is why run() alone uses it and the nested
    // readers use fail(). `why` may be `_error` itself: the new text is complete before it is
    // assigned.
    std::optional<TiledMap> refuse(const std::string& why) {
        _error = fmt::format("{}: {}", _path, why);
        return std::nullopt;
    }
    // Returns false in every case, so that a reader can store its reason and stop in one
    // statement.
    bool fail(std::string why) {
        _error = std::move(why);
        return false;
    }

    bool read_tilesets(const Value& json, TiledMap& map) {
        const Value* list = json_field(json, "tilesets");
        if (list == nullptr) return true;
        if (!list->is_array()) return fail("\"tilesets\" is not a list");
        if (list->size() > static_cast<std::size_t>(tiled::MAX_TILESETS)) return fail("too many tilesets");
        std::string why;
        for (const Value& entry : *list) {
            // Id 0 means an empty cell, so numbering starts at 1. The upper bound, 0x0FFFFFFF, is
            // the largest id left once the flag bits are removed from a cell.
            const auto first_gid = tiled::whole(entry, "firstgid", 1, ~tiled::FLAG_BITS, std::nullopt, &why);
            if (!entry.is_object() || !first_gid) return fail("a tileset entry: " + why);
            std::optional<TiledTileset> tileset;
            if (const Value* source = json_field(entry, "source")) {
                if (!source->is_string()) return fail("a tileset \"source\" is not a text");
                const std::optional<std::string> path = tiled::resolve(_folder, source->get<std::string>(), &why);
                if (!path) return fail(why);
                const TilesetFile* file = tileset_file(*path);
                // tileset_file() has already stored the reason.
                if (file == nullptr) return false;
                // A cached tileset is added again each time it is named, since every naming is
                // parsed below into a TiledTileset of its own.
                _tileset_bytes += file->bytes;
                if (_tileset_bytes > tiled::MAX_MAP_TILESET_BYTES) {
                    return fail(fmt::format("the tilesets come to more than {} bytes", tiled::MAX_MAP_TILESET_BYTES));
                }
                // An external tileset gets its own folder as the base for relative paths, while
                // one embedded in the map gets the map's folder. Both draw on the same budget as
                // the map's objects.
                tileset = TiledTileset::parse(file->document, tiled::folder_of(*path), static_cast<uint32_t>(*first_gid),
                                              _budget, &why);
                if (!tileset) return fail(fmt::format("{}: {}", shown_text(*path), why));
            } else {
                tileset = TiledTileset::parse(entry, _folder, static_cast<uint32_t>(*first_gid), _budget, &why);
                if (!tileset) return fail(why);
            }
            if (!count_pictures(*tileset)) return false;
            map.tilesets.push_back(std::move(*tileset));
        }
        // The file may list tilesets in any order. The overlap test compares neighbours only, and
        // TiledMap::tile() searches by halves, so both need ascending first ids.
        std::sort(map.tilesets.begin(), map.tilesets.end(),
                  [](const TiledTileset& a, const TiledTileset& b) { return a.first_gid < b.first_gid; });
        // Overlapping id ranges would give one id two tiles.
        for (std::size_t i = 0; i + 1 < map.tilesets.size(); ++i) {
            const TiledTileset& set = map.tilesets[i];
            // Tile ids may have gaps and run past the tile count. With 3 tiles numbered 0, 1 and 7
            // the span is 8, so a set starting at 1 takes up ids 1 to 8 and the next may start at
            // 9 but not at 5. The sum is made in 64 bits so that it cannot wrap.
            uint64_t span = static_cast<uint64_t>(set.tile_count);
            if (!set.tiles.empty()) span = std::max<uint64_t>(span, static_cast<uint64_t>(set.tiles.rbegin()->first) + 1);
            if (set.first_gid + span > map.tilesets[i + 1].first_gid) {
                return fail(fmt::format("the tilesets {} and {} share tile ids", shown_text(set.name),
                                        shown_text(map.tilesets[i + 1].name)));
            }
        }
        return true;
    }

    struct TilesetFile {
        Value document;
        // Size of the file's text, kept so that a repeated naming can be charged without reading
        // the file again.
        std::size_t bytes = 0;
    };

    // A tileset named several times is read and parsed once.
    const TilesetFile* tileset_file(const std::string& path) {
        // The pointer handed out stays valid while more tilesets are added, because a std::map
        // does not move its entries. A failed read is not stored, but it ends the whole parse
        // anyway.
        if (const auto found = _tileset_files.find(path); found != _tileset_files.end()) return &found->second;
        std::string why;
        const std::optional<std::string> text = GameData::read_at_most(path, tiled::MAX_TILESET_BYTES, &why);
        if (!text) {
            fail("cannot read the tileset " + why);
            return nullptr;
        }
        std::optional<Value> document = parse_json(*text, tiled::TILESET_JSON);
        if (!document) {
            fail(shown_text(path) + " is not JSON");
            return nullptr;
        }
        return &_tileset_files.emplace(path, TilesetFile{std::move(*document), text->size()}).first->second;
    }

    // Adds the decoded size of the pictures the tileset names for the first
    // time in this map.
    bool count_pictures(const TiledTileset& set) {
        auto add = [this](const std::string& path, uint64_t bytes) {
            // insert() reports whether the path is new, so a picture shared by several tilesets or
            // tiles is charged once, at the size given where it first appears.
            if (path.empty() || !_pictures.insert(path).second) return true;
            _picture_bytes += bytes;
            if (_picture_bytes <= tiled::MAX_MAP_PICTURE_BYTES) return true;
            return fail(fmt::format("the pictures come to more than {} bytes decoded", tiled::MAX_MAP_PICTURE_BYTES));
        };
        if (!set.is_collection()) {
            // Rounds up to full rows: 10 tiles in 4 columns give (10 + 3) / 4 = 3 rows, charged as
            // 12 cells. The division needs a column count above 0.
            const uint64_t rows = (static_cast<uint64_t>(set.tile_count) + set.columns - 1) / set.columns;
            const uint64_t side = TiledTileset::TILE;
            if (!add(set.image, static_cast<uint64_t>(set.columns) * side * rows * side * 4)) return false;
        }
        for (const auto& [id, tile] : set.tiles) {
            // Negative sizes become 0 first, because converting a negative double to an unsigned
            // integer is undefined.
            const double pixels = std::max(0.0, tile.image_size.x) * std::max(0.0, tile.image_size.y);
            if (!add(tile.image, static_cast<uint64_t>(pixels) * 4)) return false;
        }
        return true;
    }

    // Calls itself through read_layer() for groups, with the nesting held by the JSON depth limit
    // of 64. On failure `out` keeps the layers read so far, but run() then discards the map.
    bool read_layers(const Value& json, std::vector<TiledLayer>& out) {
        const Value* list = json_field(json, "layers");
        if (list == nullptr) return true;
        if (!list->is_array()) return fail("\"layers\" is not a list");
        for (const Value& entry : *list) {
            // Counted before the layer is read, so a group is charged ahead of the layers inside
            // it; number 4,097 is refused.
            if (++_budget.layers > tiled::MAX_LAYERS) return fail(fmt::format("more than {} layers", tiled::MAX_LAYERS));
            TiledLayer layer;
            if (!read_layer(entry, layer)) return false;
            out.push_back(std::move(layer));
        }
        return true;
    }

    bool read_layer(const Value& json, TiledLayer& layer) {
        if (!json.is_object()) return fail("a layer is not a JSON object");
        std::string why;
        std::optional<std::string> name = tiled::name(json, &why);
        const auto x = tiled::coordinate(json, "offsetx", 0, &why);
        const auto y = tiled::coordinate(json, "offsety", 0, &why);
        if (!name || !x || !y) return fail("a layer: " + why);
        layer.name = std::move(*name);
        layer.offset = {*x, *y};
        // A layer of another type, such as an image layer, is not an error: it keeps its name, its
        // offset and the default kind, and its content is not read.
        const std::string type = json_text(json, "type").value_or("");
        if (type == "tilelayer") {
            layer.kind = Kind::tiles;
            // The inner reason is wrapped at each level on the way out, so a nested fault reads
            // like "group Town: layer Roof: ...".
            if (!read_tile_data(json, layer)) return fail(fmt::format("layer {}: {}", shown_text(layer.name), _error));
        } else if (type == "objectgroup") {
            layer.kind = Kind::objects;
            const Value* objects = json_field(json, "objects");
            // A missing list means a layer without objects, whereas a list of the wrong type is
            // refused.
            if (objects != nullptr && !objects->is_array()) return fail(fmt::format("layer {}: no object list", shown_text(layer.name)));
            if (objects != nullptr) {
                for (const Value& entry : *objects) {
                    std::optional<TiledObject> object = TiledObject::parse(entry, _budget, &why);
                    if (!object) return fail(fmt::format("layer {}: {}", shown_text(layer.name), why));
                    layer.objects.push_back(std::move(*object));
                }
            }
        } else if (type == "group") {
            layer.kind = Kind::group;
            if (!read_layers(json, layer.layers)) return fail(fmt::format("group {}: {}", shown_text(layer.name), _error));
        }
        return true;
    }

    bool read_tile_data(const Value& json, TiledLayer& layer) {
        if (json.contains("chunks")) return fail("infinite layers (chunks) are not read");
        if (const Value* compression = json_field(json, "compression"); compression && *compression != Value("")) {
            return fail("compressed layer data is not read");
        }
        std::string why;
        // The layer has its own size, which is not compared with the map's. A side of 0 is
        // accepted and then requires empty data.
        const auto width = tiled::whole(json, "width", 0, tiled::MAX_LAYER_SIDE, std::nullopt, &why);
        const auto height = tiled::whole(json, "height", 0, tiled::MAX_LAYER_SIDE, std::nullopt, &why);
        if (!width || !height) return fail(why);
        layer.width = static_cast<int>(*width);
        layer.height = static_cast<int>(*height);
        // Multiplied as 64-bit integers; with both sides at 512 this is 262,144 cells.
        const std::size_t count = static_cast<std::size_t>(*width * *height);
        const Value* data = json_field(json, "data");
        if (data == nullptr) return fail("no \"data\"");
        // Tiled may leave the encoding out for plain lists, so an absent one is read as CSV.
        const std::string encoding = json_text(json, "encoding").value_or("csv");
        if (encoding == "csv" && data->is_array()) {
            // An exact match keeps the rule that `cells` holds width times height entries,
            // whichever encoding was used.
            if (data->size() != count) return fail(fmt::format("{} cells for a {} x {} layer", data->size(), *width, *height));
            layer.cells.reserve(count);
            for (const Value& cell : *data) {
                // The full 32-bit range is allowed because flipped tiles use the top bits, which
                // add_cell() then removes.
                const std::optional<int64_t> gid = num::whole(cell, 0, UINT32_MAX);
                if (!gid) return fail("a cell is not a tile id");
                add_cell(layer, static_cast<uint32_t>(*gid));
            }
            return true;
        }
        if (encoding == "base64" && data->is_string()) {
            const std::optional<std::vector<uint8_t>> bytes = tiled::decode_base64(data->get_ref<const std::string&>());
            if (!bytes || bytes->size() != count * 4) return fail("the base64 data does not hold one id per cell");
            layer.cells.reserve(count);
            for (std::size_t i = 0; i < count; ++i) {
                const uint8_t* b = bytes->data() + i * 4;
                // Ids are stored lowest byte first, and joining them byte by byte gives the same
                // result on any machine. The bytes 05 00 00 80 make 0x80000005, which is tile 5
                // with a flag.
                const uint32_t gid = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
                add_cell(layer, gid);
            }
            return true;
        }
        return fail("the data is neither CSV nor base64");
    }

    // Follows groups downward, so once this succeeds map.tile() finds a tile for every cell of the
    // map that is not 0. Objects are looked up only when their shape is a tile.
    bool check_tiles(const TiledMap& map, const std::vector<TiledLayer>& layers) {
        auto known = [&map](uint32_t gid) { return gid == 0 || map.tile(gid).has_value(); };
        for (const TiledLayer& layer : layers) {
            for (uint32_t gid : layer.cells) {
                if (!known(gid)) return fail(fmt::format("layer {}: tile id {} matches no tileset", shown_text(layer.name), gid));
            }
            for (const TiledObject& object : layer.objects) {
                if (object.shape == TiledObject::Shape::tile && !known(object.gid)) {
                    return fail(fmt::format("object {}: tile id {} matches no tileset", shown_text(object.name), object.gid));
                }
            }
            if (!check_tiles(map, layer.layers)) return false;
        }
        return true;
    }

    std::string _path;
    std::string _folder;
    // The reason without the map's path until run() ends in refuse().
    std::string _error;
    // Objects and layers counted so far over the whole map. Like the totals below it never goes
    // back to zero, so a parser serves one map.
    tiled::Budget _budget;
    std::map<std::string, TilesetFile> _tileset_files;
    std::size_t _tileset_bytes = 0;
    std::set<std::string> _pictures;
    uint64_t _picture_bytes = 0;
};

}  // namespace

// Looks at direct children only and returns the first match in file order. The kind must match
// too, so a group and a tile layer may share a name. The pointer leads into `layers` and lasts as
// long as that list is unchanged.
const TiledLayer* TiledLayer::child(std::string_view child_name, Kind child_kind) const {
    for (const TiledLayer& layer : layers) {
        if (layer.kind == child_kind && layer.name == child_name) return &layer;
    }
    return nullptr;
}

// Searches the top level only; a layer inside a group is reached through that group's child().
const TiledLayer* TiledMap::layer(std::string_view name, TiledLayer::Kind kind) const {
    for (const TiledLayer& candidate : layers) {
        if (candidate.kind == kind && candidate.name == name) return &candidate;
    }
    return nullptr;
}

std::optional<TiledMap::TileRef> TiledMap::tile(uint32_t gid) const {
    if (gid == 0) return std::nullopt;
    // Finds the first tileset that starts above `gid`; the one before it is the only candidate.
    // With first ids 1 and 100, id 99 falls to the first set as its tile 98, and id 100 to the
    // second as its tile 0. Flag bits must already be gone from `gid`.
    const auto after = std::upper_bound(tilesets.begin(), tilesets.end(), gid,
                                        [](uint32_t id, const TiledTileset& set) { return id < set.first_gid; });
    if (after == tilesets.begin()) return std::nullopt;
    const TiledTileset& set = *(after - 1);
    const int64_t id = static_cast<int64_t>(gid) - set.first_gid;
    // The candidate may end before this id, since gaps between tilesets are allowed.
    if (!set.covers(id)) return std::nullopt;
    // The reference points into this map's `tilesets`, so it must not outlive them.
    return TileRef{&set, static_cast<int>(id)};
}

// Gives null for id 0 and for an id that no tileset covers; otherwise the answer is the tileset's
// own for its local id.
const TiledTile* TiledMap::tile_data(uint32_t gid) const {
    const std::optional<TileRef> ref = tile(gid);
    return ref ? ref->tileset->tile(ref->id) : nullptr;
}

std::optional<TiledMap> TiledMap::read(std::string_view game_path, std::string* error) {
    std::string why;
    const std::optional<std::string> text = GameData::read_at_most(game_path, tiled::MAX_FILE_BYTES, &why);
    if (!text) {
        if (error) *error = why;  // it names the path already
        return std::nullopt;
    }
    return parse(*text, game_path, error);
}

// `game_path` is not opened here: it prefixes error texts and is the base for relative references,
// though external tilesets are still read from the game data. `error` is written only on failure
// and may be null.
std::optional<TiledMap> TiledMap::parse(std::string_view text, std::string_view game_path, std::string* error) {
    MapParser parser(game_path);
    std::optional<TiledMap> map = parser.run(text);
    if (!map && error) *error = parser.last_error();
    return map;
}
