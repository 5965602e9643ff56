/*
 * Reads a tileset's JSON and answers lookups by local tile id. The parse goes from the name and
 * the counts to the atlas picture and then to the list of single tiles, and stops at the first
 * failed check. Whether an atlas picture was found decides everything later: with one, the tile
 * count says which ids exist; without one, the set is a collection and the map of tiles says it.
 */
#include "world/tiled_tileset.h"

#include <fmt/format.h>
#include "engine/core/shown_text.h"

namespace {

std::optional<TiledTileset> fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

}  // namespace

// The ids of a collection may have gaps, so each one needs an entry with a picture of its own. An
// atlas has no gaps: a tile count of 4 covers ids 0 to 3.
bool TiledTileset::covers(int64_t id) const {
    if (id < 0) return false;
    if (is_collection()) {
        const auto it = tiles.find(static_cast<int>(id));
        return it != tiles.end() && !it->second.image.empty();
    }
    return id < tile_count;
}

// A null result is an ordinary answer: an atlas tile without an entry still belongs to the set, it
// just has no properties, picture or shapes. The pointer leads into `tiles`, so it must not
// outlive this tileset or its entry.
const TiledTile* TiledTileset::tile(int id) const {
    const auto it = tiles.find(id);
    return it == tiles.end() ? nullptr : &it->second;
}

std::optional<TiledTileset> TiledTileset::parse(const Value& json, std::string_view folder, uint32_t first_gid,
                                                tiled::Budget& budget, std::string* error) {
    if (!json.is_object()) return fail(error, "a tileset is not a JSON object");
    TiledTileset out;
    out.first_gid = first_gid;
    std::string why;
    std::optional<std::string> name = tiled::name(json, &why);
    if (!name) return fail(error, why);
    out.name = std::move(*name);
    // Holds `out` by reference and prints its name, so it is set up only after the name has been
    // stored.
    auto in_set = [&out](const std::string& text) { return fmt::format("tileset {}: {}", shown_text(out.name), text); };

    const std::optional<int64_t> count = tiled::whole(json, "tilecount", 0, tiled::MAX_TILE_COUNT, std::nullopt, &why);
    const std::optional<int64_t> columns = tiled::whole(json, "columns", 0, tiled::MAX_TILE_COUNT, 0, &why);
    if (!count || !columns) return fail(error, in_set(why));
    out.tile_count = static_cast<int>(*count);
    out.columns = static_cast<int>(*columns);
    // Added up in 64 bits because a 32-bit sum could wrap round and pass: 4294967290 + 10 would
    // come out as 4. Ids must also stay below the flag bits, or they would be read as flipped
    // tiles.
    if (static_cast<uint64_t>(first_gid) + static_cast<uint64_t>(out.tile_count) > ~tiled::FLAG_BITS) {
        return fail(error, in_set("its tile ids run past the largest tile id"));
    }

    // Without an "image" the path stays empty, which makes the set a collection; the size, margin
    // and column rules inside do not apply to it.
    if (const Value* image = json_field(json, "image")) {
        if (!image->is_string()) return fail(error, in_set("\"image\" is not a text"));
        std::optional<std::string> path = tiled::resolve(folder, image->get<std::string>(), &why);
        if (!path) return fail(error, in_set(why));
        out.image = std::move(*path);
        // Atlas coordinates only name 16 px regions when the picture is cut
        // without margins or gaps.
        const std::optional<int64_t> width = tiled::whole(json, "tilewidth", 0, 4096, std::nullopt, &why);
        const std::optional<int64_t> height = tiled::whole(json, "tileheight", 0, 4096, std::nullopt, &why);
        const std::optional<int64_t> margin = tiled::whole(json, "margin", 0, 4096, 0, &why);
        const std::optional<int64_t> spacing = tiled::whole(json, "spacing", 0, 4096, 0, &why);
        if (!width || !height || !margin || !spacing) return fail(error, in_set(why));
        // The column count defaults to 0 when absent, but atlas_cell divides by it, so an atlas
        // needs at least 1. With 8 columns, id 19 lies at cell (3, 2).
        if (*width != TILE || *height != TILE || *margin != 0 || *spacing != 0 || out.columns < 1) {
            return fail(error, in_set("an atlas needs 16 x 16 tiles, no margin, no spacing and at least one column"));
        }
    }

    const Value* tiles = json_field(json, "tiles");
    // An atlas whose tiles carry nothing extra has no such list and is complete here.
    if (tiles == nullptr) return out;
    if (!tiles->is_array()) return fail(error, in_set("\"tiles\" is not a list"));
    if (tiles->size() > static_cast<std::size_t>(tiled::MAX_TILE_COUNT)) return fail(error, in_set("too many tiles"));
    for (const Value& entry : *tiles) {
        const std::optional<int64_t> id = tiled::whole(entry, "id", 0, tiled::MAX_TILE_COUNT - 1, std::nullopt, &why);
        std::optional<Value> properties = tiled::properties(entry, &why);
        if (!entry.is_object() || !id || !properties) return fail(error, in_set(why));
        // Checked again for each entry because an id is not held to the tile count: a collection
        // of two pictures may use ids 0 and 9.
        if (static_cast<uint64_t>(first_gid) + static_cast<uint64_t>(*id) > ~tiled::FLAG_BITS) {
            return fail(error, in_set("a tile id runs past the largest tile id"));
        }
        TiledTile tile;
        tile.properties = std::move(*properties);
        if (const Value* image = json_field(entry, "image")) {
            if (!image->is_string()) return fail(error, in_set("a tile's \"image\" is not a text"));
            std::optional<std::string> path = tiled::resolve(folder, image->get<std::string>(), &why);
            const std::optional<double> width = tiled::coordinate(entry, "imagewidth", 0, &why);
            const std::optional<double> height = tiled::coordinate(entry, "imageheight", 0, &why);
            if (!path || !width || !height) return fail(error, in_set(why));
            tile.image = std::move(*path);
            tile.image_size = {*width, *height};
        }
        if (const Value* group = json_field(entry, "objectgroup")) {
            const Value* objects = json_field(*group, "objects");
            if (objects != nullptr && !objects->is_array()) return fail(error, in_set("a tile's shapes are not a list"));
            if (objects != nullptr) {
                for (const Value& shape : *objects) {
                    // Shapes draw on the same object budget as the caller's other objects, so many
                    // tiles with a few shapes each can also reach the limit.
                    std::optional<TiledObject> object = TiledObject::parse(shape, budget, &why);
                    if (!object) return fail(error, in_set(why));
                    tile.shapes.push_back(std::move(*object));
                }
            }
        }
        // If an id is listed twice, the later entry replaces the earlier one whole; the two are
        // not merged.
        out.tiles[static_cast<int>(*id)] = std::move(tile);
    }
    return out;
}
