#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vec2.h"
#include "world/tiled_object.h"
#include "world/tiled_tileset.h"

// One layer of a Tiled map.
struct TiledLayer {
    enum class Kind { tiles, objects, group, other };

    Kind kind = Kind::other;
    std::string name;
    // The layer's offset in pixels (Tiled's "offsetx", "offsety").
    Vec2 offset;
    // Tile layers: width x height tile ids, row by row, flags masked off
    // (0 for an empty cell).
    int width = 0;
    int height = 0;
    std::vector<uint32_t> cells;
    // Cells stored flipped or turned (the game draws them as they are in the
    // tileset): how many, and the index of the first; -1 when none.
    int flipped_cells = 0;
    int first_flipped = -1;
    // Object layers: the objects in list order.
    std::vector<TiledObject> objects;
    // Group layers: the layers inside, in list order.
    std::vector<TiledLayer> layers;

    // The first child layer with that name and kind.
    const TiledLayer* child(std::string_view child_name, Kind child_kind) const;
    uint32_t cell(int x, int y) const { return cells[static_cast<std::size_t>(y) * width + x]; }
};

// A Tiled map file (.tmj) with its tilesets, as far as the game reads maps:
// finite, orthogonal, 16 px tiles, CSV or uncompressed base64 layer data.
// Everything else, and anything past the limits of tiled_json.h, is refused.
struct TiledMap {
    static constexpr int TILE = 16;

    std::string path;
    // Size in tiles.
    Vec2i size;
    std::vector<TiledTileset> tilesets;
    std::vector<TiledLayer> layers;

    // The first top-level layer with that name and kind.
    const TiledLayer* layer(std::string_view name, TiledLayer::Kind kind) const;

    // A tile id resolved to its tileset and local id.
    struct TileRef {
        const TiledTileset* tileset = nullptr;
        int id = 0;
    };
    // Nothing for the empty id 0 (every other id was checked when reading).
    std::optional<TileRef> tile(uint32_t gid) const;
    const TiledTile* tile_data(uint32_t gid) const;

    // Reads the map at a game path, and its external tilesets beside it.
    static std::optional<TiledMap> read(std::string_view game_path, std::string* error);
    // The same from the map's text; `game_path` places its relative references.
    static std::optional<TiledMap> parse(std::string_view text, std::string_view game_path, std::string* error);
};
