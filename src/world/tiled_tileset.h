#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/vec2.h"
#include "world/tiled_json.h"
#include "world/tiled_object.h"

// One tile of a tileset that says more than its place in the atlas.
struct TiledTile {
    Value properties = Value::object();
    // Image-collection tiles: the picture's game path and size.
    std::string image;
    Vec2 image_size;
    // Collision shapes drawn on the tile, relative to its picture's top-left.
    std::vector<TiledObject> shapes;
};

// A Tiled tileset: either one atlas picture cut into 16 px tiles, or an image
// collection with one picture per tile.
struct TiledTileset {
    static constexpr int TILE = 16;

    uint32_t first_gid = 1;
    std::string name;
    // The atlas picture's game path; empty for an image collection.
    std::string image;
    int columns = 0;
    int tile_count = 0;
    // Tiles with properties, a picture or shapes, by local id.
    std::map<int, TiledTile> tiles;

    bool is_collection() const { return image.empty(); }
    // True when the local id names a tile of this set.
    bool covers(int64_t id) const;
    // The tile's place in the atlas, in tiles.
    Vec2i atlas_cell(int id) const { return {id % columns, id / columns}; }
    const TiledTile* tile(int id) const;

    // A tileset document (an external .tsj, or the entry embedded in a map).
    // Its picture paths are relative to `folder`, the game folder of the file
    // that holds it.
    static std::optional<TiledTileset> parse(const Value& json, std::string_view folder, uint32_t first_gid,
                                             tiled::Budget& budget, std::string* error);
};
